#pragma once

#include "ops/ToolInterfaces.h"
#include "select/Selection.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {

class CompositeOperation;
class CorePage;
class ManyComposite;
class Part;
class PartSelection;
class PointSelection;
class RectDouble;
class SearchResults;
class SelFramePoint;
class TransientGroupSel;

// The multi-part selection as its members, their handles and the drag handler reach it: the
// part commands' marquee (members in order, the primary one, both repaints), grown by the
// selection of its transient group, the largest offset its members add to the group frame, and
// the re-paging of every member. Its tool is the one TooltipI answers.
class MarqueeSelectionI : public MultiPartSelectionI {
public:
    // The selection of the group framing every member; none until the marquee made it.
    virtual TransientGroupSel* groupSelection() const = 0;
    // The largest childOffset of the members, at least 0.
    virtual int32_t childOffset() const = 0;
    // Every member moves its part to the page under the part's centre.
    virtual void repage() = 0;
};

// Base of the selections of parts, single or several. A part selection is never current by
// itself: a multi-part selection holds it as a member (its parent state) and forwards painting,
// hit tests, repaints, page changes and move recording to it.
class AbsPartSelection : public Selection {
public:
    // The selection of the part's kind with its handles, not yet in any marquee; none for no
    // part and for parts of other kinds (a page among them).
    static std::shared_ptr<PartSelection> selectionFor(const std::shared_ptr<Part>& part);

    // The topmost state up the parents through part selections: itself without a parent.
    Tooltip* rootSel();
    // The multi-part selection a paste carries onto a page; none for the base.
    virtual std::shared_ptr<MarqueeSelectionI> marqueeForTransfer(Tool&) { return nullptr; }
    std::shared_ptr<Tooltip> parentPrimaryTip() const override { return nullptr; }
};

// Whether the parts can be copied or deleted together: every cell among them, or among the
// members of a group among them at any depth, has its whole chain among them too.
bool canDeleteCellsWith(const QList<Part*>& parts);

// The selection of one part: the part, the nine frame handles around it (and, for a path, one
// handle per point) and what the handles, the marquee and the commands ask about the part.
//
// Ownership: the selection shares its part; the handle list owns the handles, created once by
// the factory and never replaced, each with this selection as its (plain) parent. A handle
// computes its place from the part's current geometry on every call, so nothing is cached.
class PartSelection : public AbsPartSelection, public PartSelectionI {
public:
    using AbsPartSelection::repaint;

    ~PartSelection() override;

    const std::shared_ptr<Part>& part() const { return part_; }
    // Every handle in creation order: the nine frame handles, then the point handles.
    const std::vector<PointSelection*>& handles() const { return handleOrder_; }
    const std::shared_ptr<ManyComposite>& handleList() const { return handles_; }
    SelFramePoint* topLeft() const { return frame_[0]; }
    SelFramePoint* topCenter() const { return frame_[1]; }
    SelFramePoint* topRight() const { return frame_[2]; }
    SelFramePoint* midLeft() const { return frame_[3]; }
    SelFramePoint* midCenter() const { return frame_[4]; }
    SelFramePoint* midRight() const { return frame_[5]; }
    SelFramePoint* bottomLeft() const { return frame_[6]; }
    SelFramePoint* bottomCenter() const { return frame_[7]; }
    SelFramePoint* bottomRight() const { return frame_[8]; }

    // Appends the handle and becomes its parent.
    void add(std::shared_ptr<PointSelection> handle);
    // The unrun undo record of a move or resize of the part, taking its snapshot now: repaint,
    // move, the reflow only when shift is set, the layout refresh, repaint.
    std::shared_ptr<CompositeOperation> moveOperation(bool shift);
    // Adds every handle whose hit square holds the display point, in handle order.
    void searchPoint(double x, double y, SearchResults& results) const;
    // The area the top-left and bottom-right handles cover; none while the part is not shown.
    std::shared_ptr<RectDouble> rectRepaint() const;
    // Moves part onto page keeping its place in the view: by the difference of the two page
    // frames and by the part's offset inside its groups (a radio-group member leaves its group).
    // Nothing for no page, the part's own page, or a page or part not shown in a frame.
    void repage(CorePage* page, Part& part);
    // The consistency trace, then every handle paints.
    void paintChildren(AbsGraphicContext& gc, const RectDouble& damaged);

    // --- the slots this level adds ---
    // The nine frame handles in order.
    virtual void addPoints();
    // Display pixels this member adds to the offset of a group frame around it.
    virtual int32_t childOffset() const { return 0; }
    // Display pixels by which the frame handles stand outside the part.
    virtual int32_t offset() const { return 0; }
    // Moves the part to the page under the centre of its rectangle in the view.
    virtual void repage();
    // Whether a frame drag keeps the aspect ratio without Shift.
    virtual bool shouldPreserveAspect() const { return false; }

    // --- AbsPartSelection ---
    // A new marquee on the tool holding only this selection, as its primary, nothing repainted.
    std::shared_ptr<MarqueeSelectionI> marqueeForTransfer(Tool& tool) override;

    // --- PartSelectionI ---
    std::shared_ptr<Part> selectedPart() const override { return part_; }
    MultiPartSelectionI* marquee() const override;
    std::shared_ptr<DocElement> selectionElement() override;
    PointSelectionI* frameHandle(FrameHandle which) const override;
    // The marquee as its members see it; none outside one.
    MarqueeSelectionI* marqueeSel() const;

    // --- Tooltip ---
    // A part selection serves no style level: the console reaches parts through the marquee.
    std::shared_ptr<AbsActionAgent> styleAgent(int32_t) override { return nullptr; }
    // The part's line, two steps deeper.
    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("PartSelection"); }
    // Its own id, the part's, then each handle's (parent links renewed).
    void postSerialize() override;
    // The top-left handle, the bottom-right handle, the part.
    void repaint(AbsAppBookPanel* panel) override;
    void repaint() override;
    double lineThicknessPartInherited() const override;
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override { paintChildren(gc, damaged); }
    // The part to the clipboard; nothing without a clipboard.
    void copyAction() override;
    void mouseDragged(double, double, const CoreMouseEvent&) override { }
    void mouseReleased(double, double, const CoreMouseEvent&) override { }

protected:
    // An empty selection (no part, no handles) is a clone's shell; the factories add the handles.
    explicit PartSelection(std::shared_ptr<Part> part);

    // A new selection of the kind over part, its handles added.
    template <class Kind> static std::shared_ptr<Kind> make(std::shared_ptr<Part> part)
    {
        auto sel = std::shared_ptr<Kind>(new Kind(std::move(part)));
        sel->addPoints();
        return sel;
    }

private:
    std::shared_ptr<Part> part_;
    std::shared_ptr<ManyComposite> handles_;
    std::vector<PointSelection*> handleOrder_;
    SelFramePoint* frame_[9] = {};
};

} // namespace varnel
