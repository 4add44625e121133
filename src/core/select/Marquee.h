#pragma once

#include "select/MouseHandler.h"
#include "ops/ZoomOperations.h"
#include "select/PartSelection.h"

#include <QList>

#include <memory>

namespace varnel {

class Block;
class Cell;
class MarqueeExec;
class PointSelection;
class SearchResults;
struct CoreInputEvent;

// The multi-part selection: the state current while parts are selected with the selection tool.
// Its members are the part selections in the order they were added; the primary one (the first
// added, unless a command moved the role) is the reference of the arrangements and the target of
// the z-order commands; the transient group selection frames every member, and with two or more
// members its handles move and resize them all.
//
// Ownership: the member list owns the members, each with this marquee as its plain parent;
// primary is a plain pointer to one of them (or none); the group selection is owned, its parent
// this marquee, its group's parent the tool's view. Made through make, which runs init after
// construction.
class Marquee final : public AbsPartSelection, public MarqueeSelectionI, public FitSelectionI {
public:
    using AbsPartSelection::repaint;

    // A new marquee on the tool (none allowed: a clipboard shell), its group selection made.
    static std::shared_ptr<Marquee> make(Tool* tool);

    // An empty member list and the group selection, its group shown in the tool's view.
    void init();

    const std::shared_ptr<ManyComposite>& members() const { return members_; }
    PartSelection* primarySelection() const { return primary_; }
    // Appends the selection and becomes its parent state; nothing else.
    void add(std::shared_ptr<PartSelection> sel);
    // As addSel, for a selection building a carrier for a paste.
    void addSelNoRepaintForTransfer(std::shared_ptr<PartSelection> sel) { addSel(std::move(sel)); }
    // The selection of the part's kind added, the part and the selection repainted.
    std::shared_ptr<PartSelection> addPart(const std::shared_ptr<Part>& part);
    // The part's member leaves; nothing when the part is not selected.
    void removePart(const Part& part);
    PartSelection* onlySelection() const;
    // The last member that is not the primary; none when every member is.
    PartSelection* otherSelection() const;
    PartSelection* member(int i) const;
    int count() const;
    // The area one member or the group frame repaints; all zeros without members.
    std::shared_ptr<RectDouble> rectRepaint() const override;

    // --- press attempts: each answers whether it took the press ---
    bool tryPartToggle(double x, double y, const CoreMouseEvent& event);
    bool tryPointHandler(double x, double y, const CoreMouseEvent& event);
    bool tryContains(double x, double y, const CoreMouseEvent& event);
    bool tryCheckBox(double x, double y, const CoreMouseEvent& event);
    // Every handle whose hit square holds the point: members in order, then the group frame's
    // with two or more members.
    std::shared_ptr<SearchResults> findAllPoint(double x, double y) const;
    // The handle whose centre is nearest; the earliest among equals; none without any.
    PointSelection* findClosestPoint(double x, double y) const;
    // One simulated drag of the group frame's centre by a display distance; a typed one is
    // recorded however little it moves on the screen.
    void moveByOp(double dx, double dy, const CoreInputEvent& event, bool typed = false);

    // --- MarqueeSelectionI ---
    TransientGroupSel* groupSelection() const override { return group_.get(); }
    int32_t childOffset() const override;
    void repage() override;
    bool holdsPartSelection() const override { return !selections_.isEmpty(); }
    void addSel(std::shared_ptr<PartSelectionI> sel) override;
    void removeSel(PartSelectionI& sel) override;
    const QList<std::shared_ptr<PartSelectionI>>& selections() const override { return selections_; }
    std::shared_ptr<PartSelectionI> primary() const override;
    void primary(std::shared_ptr<PartSelectionI> sel) override;
    std::shared_ptr<PartSelectionI> selectionFor(const Part& part) const override;
    void xorAddPart(const std::shared_ptr<Part>& part) override;
    void xorAddSel(const std::shared_ptr<PartSelectionI>& sel, const Part& part) override;
    void repaint() override;
    void repaint(AbsAppBookPanel* panel) override;
    QList<std::shared_ptr<Part>> groupElements() const override;
    void addToPage(CorePage& page) override;
    void removeFromPage() override;

    // --- AbsPartSelection ---
    std::shared_ptr<MarqueeSelectionI> marqueeForTransfer(Tool&) override;

    // --- queries and commands on the selected parts ---
    // The members' parts that are text cells, in member order.
    QList<Cell*> allCells() const;
    // Every text cell among the parts goes with its whole chain.
    bool canCopyOrDeleteAllParts() const;
    bool atLeastOnePartSelected() const override { return count() > 0; }
    bool atLeastOnePageSelected() const override { return count() > 0; }
    bool atLeastOneCellSelected() const override { return !allCells().isEmpty(); }
    bool canFitSelection() const override { return count() > 0; }
    bool canBringToFront() const override { return count() > 0; }
    bool canPushToBack() const override { return count() > 0; }
    bool canPerformGeometry() const override { return count() >= 2; }
    bool canCopy() const override { return count() > 0 && canCopyOrDeleteAllParts(); }
    bool canCut() const override { return canCopy(); }
    bool canDelete() const override { return canCopy(); }
    bool canGroup() const override;
    bool canUngroup() const override;
    bool canRadio() const override;
    bool canChain() const override;
    bool canChainVert() const override;
    bool canUnchain() const override;
    bool canCinchX() const override;
    bool canCinchY() const override;
    // The transient group's: the thinnest member line.
    double lineThicknessPartInherited() const override;
    double xPointValue() const override;
    double yPointValue() const override;
    // The relative-move editor's Apply: every selected part moved by the offset in points, as one
    // undo step, through the arrow keys' move. The aspect flag means nothing to a move.
    void moveByForm(double dx, double dy, bool keepAspect) override;
    void copyAction() override;
    void cutAction() override;
    void deleteKey() override;
    void bringToFrontAction() override;
    void pushToBackAction() override;
    void groupAction() override;
    void ungroupAction() override;
    void chainAction() override;
    void unchainAction() override;
    void fitSelectionAction() override;
    // --- FitSelectionI ---
    // The one selected part, else the transient group framing them all.
    Block* fitBlock() const override;

    // --- arrange ---
    // One recorded arrangement of the members against the primary, on page positions, each
    // handle move keeping the aspect ratio as the window's preserve-aspect switch says.
    void alignAndStackExec(std::shared_ptr<const MarqueeExec> mode, bool cinch);
    void graphAlignLeftButton() override;
    void graphAlignRightButton() override;
    void graphAlignTopButton() override;
    void graphAlignBottomButton() override;
    void graphAlignXCenterButton() override;
    void graphAlignYCenterButton() override;
    void graphStackLeftButton() override;
    void graphStackRightButton() override;
    void graphStackTopButton() override;
    void graphStackBottomButton() override;
    void equalWidthButton() override;
    void equalHeightButton() override;
    void cinchButtonX() override;
    void cinchButtonX2() override;
    void cinchButtonY() override;
    void cinchButtonY2() override;

    // --- style targets ---
    // The members' parts, and the pages they lie on, each once in member order.
    QList<Part*> parts() const;
    QList<CorePage*> pages() const;
    // The book, the parts or their pages at levels 1, 2 and 5; none at the text levels.
    std::shared_ptr<AbsActionAgent> styleAgent(int32_t level) override;

    // --- Tooltip ---
    std::shared_ptr<Tooltip> parentPrimaryTip() const override;
    QString shortName() const override { return QStringLiteral("Marquee"); }
    void takeFocus() override;
    void loseFocus() override;
    void printChildren(TabbedStream& stream) const override;
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override;
    void mousePressed(double x, double y, const CoreMouseEvent& event) override;
    bool canLeftKey() const override { return true; }
    bool canRightKey() const override { return true; }
    bool canUpKey() const override { return true; }
    bool canDownKey() const override { return true; }
    void leftKey(const CoreKeyEvent& event) override;
    void rightKey(const CoreKeyEvent& event) override;
    void upKey(const CoreKeyEvent& event) override;
    void downKey(const CoreKeyEvent& event) override;
    void pageUpKey(const CoreKeyEvent& event) override;
    void pageDownKey(const CoreKeyEvent& event) override;
    void unselectActiveAction() override;

    // --- the clipboard's two-step copy ---
    std::shared_ptr<CoreComponent> newClone() const override;
    // Shares the source's group selection, primary and member selections (in a new list); the
    // members' parent stays the source.
    void setCloneValues(const CoreComponent& source) override;
    void preSerlialize() override;
    void postSerialize() override;

private:
    Marquee() = default;
    void sync();
    void nudge(double dx, double dy, const CoreKeyEvent& event);
    std::shared_ptr<PartSelection> memberFor(const PartSelectionI& sel) const;

    std::shared_ptr<ManyComposite> members_;
    // The members as the part commands read them, kept in step with members_.
    QList<std::shared_ptr<PartSelectionI>> selections_;
    PartSelection* primary_ = nullptr;
    std::shared_ptr<TransientGroupSel> group_;
};

// Why a Ctrl+click toggles: the part to add or take out, acted on at the release only.
class PartToggleHandler final : public MouseHandler {
public:
    explicit PartToggleHandler(std::shared_ptr<Part> part)
        : part_(std::move(part))
    {
    }
    const std::shared_ptr<Part>& part() const { return part_; }
    void mouseDragged(double, double, const CoreMouseEvent&) override { }
    // One recorded toggle of the part in the owning marquee.
    void mouseReleased(double x, double y, const CoreMouseEvent& event) override;
    QString shortName() const override { return QStringLiteral("PartToggleHandler"); }

private:
    std::shared_ptr<Part> part_;
};

} // namespace varnel
