/*
 * Lets a group of parts act as one part: style questions are answered from the members, and
 * resizing the group scales each member's rectangle. The shared behaviour reaches members either
 * through groupElements, by way of members(), or through the parts held. Real groups add cloning
 * and writing of their own members, and a radio group also keeps its check boxes exclusive.
 */
#include "doc/Group.h"

#include "doc/CheckBox.h"
#include "doc/CorePage.h"
#include "doc/XMLWriterI.h"
#include "expr/Value.h"
#include "geom/MatrixStack.h"
#include "style/GraphStyle.h"

#include <vector>

namespace varnel {

// --- AbsGroup ---

AbsGroup::AbsGroup()
{
    boundary(std::make_shared<GroupBoundary>(this));
    graphStyle(GraphStyle::inheritGraphStyle());
}

// Returns a snapshot that shares ownership of the members. It is empty when there is no element
// container, and elements that are not parts are left out.
std::vector<std::shared_ptr<Part>> AbsGroup::members() const
{
    std::vector<std::shared_ptr<Part>> list;
    if (const auto elements = groupElements())
        for (const auto& e : elements->iterator())
            if (auto part = std::dynamic_pointer_cast<Part>(e))
                list.push_back(std::move(part));
    return list;
}

// A call through a pointer to a virtual method still picks the member's own override, so one loop
// serves all the style sets.
StyleValuesSet AbsGroup::unionOf(StyleValuesSet (Part::*set)() const) const
{
    StyleValuesSet values;
    for (const auto& member : members())
        values.addAll(((*member).*set)());
    return values;
}

StyleValuesSet AbsGroup::fillColorPartSet() const
{
    return unionOf(&Part::fillColorPartSet);
}

StyleValuesSet AbsGroup::lineColorPartSet() const
{
    return unionOf(&Part::lineColorPartSet);
}

StyleValuesSet AbsGroup::lineThicknessPartSet() const
{
    return unionOf(&Part::lineThicknessPartSet);
}

StyleValuesSet AbsGroup::opacityPartSet() const
{
    return unionOf(&Part::opacityPartSet);
}

StyleValuesSet AbsGroup::opacityPageSet() const
{
    StyleValuesSet values;
    for (const auto& member : members())
        if (const CorePage* page = member->page())
            values.addAll(page->opacityPartSet());
    return values;
}

void AbsGroup::printChildren(TabbedStream& stream) const
{
    stream.level += 1;
    for (const auto& member : children()->iterator())
        if (member)
            member->print(stream);
    stream.level -= 1;
}

double AbsGroup::lineThicknessPartInherited() const
{
    // Members of 2.0, 0.5 and 1.0 give 0.5. The start value is also the answer for a group without
    // members and the ceiling for one whose members are all thicker.
    double thinnest = 99.0;
    for (const auto& member : members()) {
        const double t = member->lineThicknessPartInherited();
        if (t < thinnest)
            thinnest = t;
    }
    return thinnest;
}

void AbsGroup::paint(AbsGraphicContext& gc, const RectDouble& damaged)
{
    paintChildren(gc, damaged);
}

void AbsGroup::setTransformChild(MatrixStack& stack)
{
    // Moves the origin to the group's corner, so that members are placed relative to it.
    const auto r = boundary()->rect();
    stack.translate(shortName(), r->x(), r->y());
}

void AbsGroup::setBoundaryDispNoRotation(const RectDouble& rect, bool)
{
    const auto old = rectMidderDisp();
    if (!old)
        return;
    // A side of zero length cannot be scaled, so its factor is 0 and all members collapse onto the
    // new edge in that direction instead of dividing by zero.
    const double sx = old->w() == 0.0 ? 0.0 : rect.w() / old->w();
    const double sy = old->h() == 0.0 ? 0.0 : rect.h() / old->h();
    // Every member's rectangle is read before any moves: a group whose boundary follows its
    // members moves its origin while they move.
    struct Move {
        std::shared_ptr<Part> member;
        std::shared_ptr<RectDouble> from;
    };
    std::vector<Move> moves;
    // Members without a rectangle are not recorded and so stay as they are.
    for (auto& member : parts())
        if (auto m = member->rectMidderDisp())
            moves.push_back({member, std::move(m)});
    // Each corner is taken relative to the old origin, scaled, and set against the new one. With
    // the old x at 10 and width 100, and the new x at 20 and width 200, sx is 2 and a member from
    // 30 to 60 ends up from 60 to 120.
    for (const auto& [member, m] : moves)
        member->setBoundaryDispNoRepage(RectDouble((m->x() - old->x()) * sx + rect.x(),
                                                   (m->y() - old->y()) * sy + rect.y(),
                                                   (m->x2() - old->x()) * sx + rect.x(),
                                                   (m->y2() - old->y()) * sy + rect.y()));
}

bool AbsGroup::buildChainsClone()
{
    bool linked = true;
    // The member is called before the running result is tested, so one failure does not stop the
    // rest from linking.
    for (const auto& member : parts())
        linked = member->buildChainsClone() && linked;
    return linked;
}

// --- RealGroup ---

void RealGroup::setCloneValues(const CoreComponent& source)
{
    AbsGroup::setCloneValues(source);
    const auto* other = dynamic_cast<const RealGroup*>(&source);
    if (!other)
        return;
    // A fresh list replaces whatever the container held before, so the clone ends up with copies
    // of the source's members only.
    setChildren(std::make_shared<ManyComposite>());
    for (const auto& member : other->children()->iterator()) {
        auto copy = std::dynamic_pointer_cast<Node>(member ? member->cloneVNL() : nullptr);
        if (!copy)
            continue;
        // Adding to the container directly bypasses the group's add, so the parent link is set
        // here.
        children()->add(copy);
        copy->parent(this);
    }
}

// --- Group ---

std::shared_ptr<Group> Group::brandNew()
{
    auto group = std::make_shared<Group>();
    group->setUUID();
    return group;
}

void Group::writeVNL(XMLWriterI& writer)
{
    writer.writeGroup(*this, QStringLiteral("group"));
    RealGroup::writeVNL(writer);
    writer.endGroup();
}

// --- RadioGroup ---

void RadioGroup::setCheck(CheckBox& box)
{
    // A box that is already checked ends the call, leaving the other members untouched.
    if (box.isChecked())
        return;
    // With A checked and B passed in, A is set to false, B to true and C to false, in member
    // order. Members that are not check boxes are skipped.
    for (const auto& member : parts()) {
        auto* other = dynamic_cast<CheckBox*>(member.get());
        if (!other)
            continue;
        if (other == &box)
            other->setValue(Bool::TRUE());
        else
            other->setValue(Bool::FALSE());
    }
}

void RadioGroup::setCloneValues(const CoreComponent& source)
{
    // Not the real group's step: the members go in through the z-ordered add.
    AbsGroup::setCloneValues(source);
    const auto* other = dynamic_cast<const RadioGroup*>(&source);
    // A source of another group kind contributes no members, only what the shared step above took
    // from it.
    if (!other)
        return;
    setChildren(std::make_shared<ManyComposite>());
    for (const auto& member : other->children()->iterator())
        if (auto copy = std::dynamic_pointer_cast<DocComposite>(member ? member->cloneVNL() : nullptr))
            CompPart::add(std::move(copy));
}

void RadioGroup::repaint()
{
    for (const auto& member : parts())
        member->repaint();
}

void RadioGroup::writeVNL(XMLWriterI& writer)
{
    // The name written here is what tells a radio group from a plain one in the output; the
    // members are written the same way.
    writer.writeGroup(*this, QStringLiteral("radio"));
    RealGroup::writeVNL(writer);
    writer.endGroup();
}

} // namespace varnel
