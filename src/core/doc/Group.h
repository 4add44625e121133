#pragma once

#include "doc/CompPart.h"
#include "geom/DerivedBoundaries.h"

#include <memory>

namespace varnel {

class CheckBox;

// A part whose children, its members, are other parts placed in its child coordinates: it is
// placed, selected, moved, scaled, cloned and written as one. The base of the user's groups, the
// radio groups and the selection's transient group. It answers the style value sets of its
// members, paints them and rescales them into a new display rectangle; it paints nothing of its
// own.
//
// A new group's boundary is the bounding box of its members (GroupBoundary, which reads them
// through groupElements); the grouping command and the readers install a stored rectangle. The
// group owns its members through its list container.
class AbsGroup : public CompPart, public GroupBoundaryOwner {
public:
    // An empty list of members, a GroupBoundary, the null graph style.
    AbsGroup();

    // --- GroupBoundaryOwner: the member container itself ---
    std::shared_ptr<CoreComposite> groupElements() const override { return children(); }

    // --- value sets and thickness over the members groupElements answers, in member order ---
    StyleValuesSet fillColorPartSet() const override;
    StyleValuesSet lineColorPartSet() const override;
    StyleValuesSet lineThicknessPartSet() const override;
    // The opacity sets of the pages holding the members.
    StyleValuesSet opacityPageSet() const override;
    StyleValuesSet opacityPartSet() const override;

    // Members one level deeper.
    void printChildren(TabbedStream& stream) const override;
    // The thinnest member line, never above 99.0 (99.0 without members).
    double lineThicknessPartInherited() const override;
    // Only the members, in z-order in the group's child coordinates: no fill, frame, rotation or
    // test of the group's own rectangle.
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override;
    // The members' coordinates start at the group's top-left corner, read from one rectangle:
    // a group's boundary computes it from the members for every edge asked.
    void setTransformChild(MatrixStack& stack) override;
    // Every member keeps its place and size relative to the group, scaled in x and y on their own.
    // A group without display width (height) collapses its members to new.x (new.y). The group's
    // own boundary is not written.
    void setBoundaryDispNoRotation(const RectDouble& rect, bool flag) override;
    // Chained cells inside a group are re-linked like those on the page.
    bool buildChainsClone() override;

protected:
    // The parts among groupElements, in order.
    std::vector<std::shared_ptr<Part>> members() const;
    // The union of one set of every member.
    StyleValuesSet unionOf(StyleValuesSet (Part::*set)() const) const;
};

// A group that is part of the document (not the selection's transient group).
class RealGroup : public AbsGroup {
public:
    // The part's values (a clone of the boundary, number, rotation, graph style; no identifier)
    // and a clone of every member in order, in a new list of members.
    void setCloneValues(const CoreComponent& source) override;
};

// The user's group, made by the grouping command or read from a document.
class Group final : public RealGroup {
public:
    // A new group with a fresh identifier.
    static std::shared_ptr<Group> brandNew();

    QString shortName() const override { return QStringLiteral("Group"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<Group>(); }
    // Group start "group", the members, group end.
    void writeVNL(XMLWriterI& writer) override;
    QString idPrefix() const override { return QStringLiteral("group"); }
};

// A group of check boxes of which at most one is checked: checking one unchecks the others. Its
// members count as parts lying on the page. Read from documents or copied; no command makes one.
// A member that is not a check box (a file may hold one) is left out of the radio walks.
class RadioGroup final : public RealGroup {
public:
    // Leaves a checked box checked; otherwise checks the box and unchecks every other member.
    // A box that is not a member is not checked; the members are unchecked.
    void setCheck(CheckBox& box);

    bool membersArePageParts() const override { return true; }
    QString shortName() const override { return QStringLiteral("RadioGroup"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<RadioGroup>(); }
    // The part's values and a clone of every member added in z-order.
    void setCloneValues(const CoreComponent& source) override;
    using RealGroup::repaint;
    // Every member repaints itself, not the group's rectangle.
    void repaint() override;
    // Group start "radio", the members, group end.
    void writeVNL(XMLWriterI& writer) override;
    QString idPrefix() const override { return QStringLiteral("radio"); }
};

} // namespace varnel
