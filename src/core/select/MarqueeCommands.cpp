// What the multi-part selection answers and does for the commands on its parts: enable queries,
// clipboard, delete, z order, group, chain and fit. Each command is one recorded step.

#include "select/Marquee.h"

#include "doc/Cell.h"
#include "doc/Chain.h"
#include "doc/CheckBox.h"
#include "doc/CorePage.h"
#include "draw/AbsClipboard.h"
#include "ops/ArrangeOperations.h"
#include "ops/CompositeOperation.h"
#include "ops/GroupOperations.h"
#include "ops/LeafOperations.h"
#include "ops/OperationsManager.h"
#include "ops/PartOperations.h"
#include "ops/ZChainOperations.h"
#include "ops/ZoomOperations.h"
#include "select/ArrangeOnPage.h"
#include "select/TransientGroup.h"
#include "ui/AbsAppMainWindow.h"
#include "text/TextCanvas.h"

namespace varnel {

namespace {

// Null for a null selection and for a part of another kind, so callers may pass primary_ or
// otherSelection() in unchecked.
Cell* cellOf(const PartSelectionI* sel)
{
    return sel ? dynamic_cast<Cell*>(sel->selectedPart().get()) : nullptr;
}

// A chain that names no lower cell counts as not chained. A null cell answers false, so cellOf's
// result can go straight in.
bool chainedOnward(const Cell* cell)
{
    return cell && cell->chainOut() && cell->chainOut()->lowerCell();
}

// Builds one command for the marquee as a shared owner and runs it on the package's list;
// nothing without either, or when the builder answers none.
template <class Build>
void recordFor(Marquee& marquee, Build build)
{
    OperationsManager* manager = marquee.opMan();
    auto self = std::dynamic_pointer_cast<Marquee>(marquee.sharedTip());
    if (!manager || !self)
        return;
    // build runs inside this call, before recordFor returns, which is why the callers' lambdas may
    // capture locals by reference.
    if (std::shared_ptr<Operation> op = build(self))
        manager->exec(std::move(op));
}

} // namespace

// Lists the cells in selection order. Only a part that is itself a cell counts: a cell inside a
// selected group is not listed here, though canDeleteCellsWith does reach it.
QList<Cell*> Marquee::allCells() const
{
    QList<Cell*> cells;
    for (const auto& sel : selections_)
        if (Cell* cell = cellOf(sel.get()))
            cells.append(cell);
    return cells;
}

bool Marquee::canCopyOrDeleteAllParts() const
{
    return canDeleteCellsWith(parts());
}

// The parts must share one parent, compared by pointer, so parts on two pages, or one inside a
// group and one outside it, cannot be grouped.
bool Marquee::canGroup() const
{
    if (count() < 2)
        return false;
    const Node* parentOfFirst = selections_.first()->selectedPart()->parent();
    for (const auto& sel : selections_)
        if (!sel->selectedPart() || sel->selectedPart()->parent() != parentOfFirst)
            return false;
    return true;
}

bool Marquee::canUngroup() const
{
    return count() == 1 && member(0)->canUngroup();
}

// The same rule of one shared parent as canGroup, and one part that is no check box is enough to
// refuse.
bool Marquee::canRadio() const
{
    if (count() < 2)
        return false;
    const Node* parentOfFirst = selections_.first()->selectedPart()->parent();
    for (const auto& sel : selections_) {
        const Part* part = sel->selectedPart().get();
        if (!dynamic_cast<const CheckBox*>(part) || part->parent() != parentOfFirst)
            return false;
    }
    return true;
}

// The primary is the upper cell and the other member the lower one, so which part is primary
// decides the direction. The upper may already end a chain: with A chained to B, selecting B as
// primary and an empty, unchained C lets C extend it. The lower must have no chain in and an empty
// canvas.
bool Marquee::canChain() const
{
    if (count() != 2)
        return false;
    Cell* upper = cellOf(primary_);
    Cell* lower = cellOf(otherSelection());
    if (!upper || !lower || chainedOnward(upper) || lower->chainIn())
        return false;
    return lower->canvas() && lower->canvas()->isEmptyWithFirst();
}

// Counts cells only, so one cell and two images are refused. The last cell of a chain passes, as
// nothing follows it.
bool Marquee::canChainVert() const
{
    if (allCells().size() < 2)
        return false;
    for (Cell* cell : allCells())
        if (chainedOnward(cell))
            return false;
    return true;
}

// One cell with a successor is enough, because unchainAction passes over the others. The last cell
// of a chain alone does not qualify.
bool Marquee::canUnchain() const
{
    for (Cell* cell : allCells())
        if (chainedOnward(cell))
            return true;
    return false;
}

// One member that can cinch enables the command for the whole selection; canCinchY follows the
// same rule.
bool Marquee::canCinchX() const
{
    for (int i = 0; i < count(); ++i)
        if (member(i)->canCinchX())
            return true;
    return false;
}

bool Marquee::canCinchY() const
{
    for (int i = 0; i < count(); ++i)
        if (member(i)->canCinchY())
            return true;
    return false;
}

// The value comes from the transient group, not from the members, so without that group there is
// none to report.
double Marquee::lineThicknessPartInherited() const
{
    return group_ ? group_->group().lineThicknessPartInherited() : noLineThickness;
}

// The primary member speaks for the whole selection, here and in yPointValue.
double Marquee::xPointValue() const
{
    return primary_ ? primary_->xPointValue() : noPointValue;
}

double Marquee::yPointValue() const
{
    return primary_ ? primary_->yPointValue() : noPointValue;
}

// A single member copies itself in its own way. Two or more go to the clipboard as one transfer
// that keeps their selection order and the position of the primary.
void Marquee::copyAction()
{
    if (count() == 1) {
        member(0)->copyAction();
        return;
    }
    AbsClipboard* board = clipboard();
    if (count() < 2 || !board)
        return;
    // The clipboard snapshots the parts at once, so the members need no copy of their own.
    PartTransfer transfer;
    for (const auto& sel : selections_) {
        // Tested before the part is appended, so the current size is the index the part is about
        // to get: with A, B, C and B as primary, the size is 1 when B is reached and primary
        // becomes 1.
        if (sel.get() == primary_)
            transfer.primary = static_cast<int>(transfer.parts.size());
        transfer.parts.push_back(sel->selectedPart());
    }
    board->putPartData(transfer);
}

void Marquee::cutAction()
{
    // A cut that may not delete copies nothing either: the parts stay where they are.
    if (!canCut())
        return;
    // The copy reads the parts through selections_, so it has to run before the deletion takes
    // them away.
    copyAction();
    deleteKey();
}

void Marquee::deleteKey()
{
    // The commands check first, but the rule is the deletion's own: a cell taken away without
    // the rest of its chain would leave the chain naming a cell that is gone.
    if (!canDelete())
        return;
    recordFor(*this, [this](const std::shared_ptr<Marquee>& self) {
        // One composite makes the whole deletion a single undo step, however many parts are
        // selected. The pop is added last, so it comes after every member's deletion.
        auto composite = std::make_shared<CompositeOperation>(self);
        composite->add(std::make_shared<RepaintOperation>(self, self));
        for (const auto& sel : selections_)
            composite->add(std::make_shared<DeletePartOperation>(sel));
        composite->add(std::make_shared<PopMarqueeIfNecessaryOperation>(self));
        return composite;
    });
}

// Moves the primary part alone; the other members keep their place in the z order. The operation
// is built on the primary's own selection, not on the marquee, so recordFor is not used.
void Marquee::bringToFrontAction()
{
    OperationsManager* manager = opMan();
    if (std::shared_ptr<PartSelectionI> p = primary(); manager && p)
        manager->exec(std::make_shared<BringToFrontOperation>(p, p->selectedPart()));
}

// The primary alone again, as in bringToFrontAction.
void Marquee::pushToBackAction()
{
    OperationsManager* manager = opMan();
    if (std::shared_ptr<PartSelectionI> p = primary(); manager && p)
        manager->exec(std::make_shared<PushToBackOperation>(p, p->selectedPart()));
}

void Marquee::groupAction()
{
    // If make answers null, recordFor runs nothing and no step is recorded.
    recordFor(*this, [](const std::shared_ptr<Marquee>& self) { return GroupCompOperation::make(self); });
}

void Marquee::ungroupAction()
{
    recordFor(*this, [](const std::shared_ptr<Marquee>& self) { return std::make_shared<UngroupCompOperation>(self); });
}

// Takes the same roles as canChain: the primary is the upper, the other member the lower. The
// upper is passed on as a selection, the lower as a shared owner of the cell itself.
void Marquee::chainAction()
{
    std::shared_ptr<PartSelectionI> upper = primary();
    std::shared_ptr<Cell> lower = heldAs<Cell>(cellOf(otherSelection()));
    if (!upper || !lower)
        return;
    recordFor(*this, [&](const std::shared_ptr<Marquee>& self) { return addChainComposite(self, upper, lower); });
}

void Marquee::unchainAction()
{
    // Each cell with a successor adds its own composite to the outer one, so a single undo
    // restores all the links. With A, B and C chained in that order and all selected, A and B add
    // one each and C adds none. The links are tested while the composite is built, before any of
    // it runs.
    recordFor(*this, [this](const std::shared_ptr<Marquee>& self) {
        auto outer = std::make_shared<CompositeOperation>(self);
        for (const auto& sel : selections_)
            if (chainedOnward(cellOf(sel.get())))
                outer->add(deleteChainComposite(self, sel));
        return outer;
    });
}

void Marquee::fitSelectionAction()
{
    recordFor(*this, [](const std::shared_ptr<Marquee>& self) { return ZoomOperation::zoomFitSelectionAction(self); });
}

// A single part is fitted by itself, several by the transient group around them. The result is a
// plain pointer that the caller does not own, and it is null when several are selected without
// such a group.
Block* Marquee::fitBlock() const
{
    if (count() == 1)
        return selections_.first()->selectedPart().get();
    return group_ ? &group_->group() : nullptr;
}

// --- arrange ---

void Marquee::alignAndStackExec(std::shared_ptr<const MarqueeExec> mode, bool cinch)
{
    if (!mode)
        return;
    // The window's aspect setting is read once, when the button is pressed, and kept in the
    // ArrangeOnPage object. Without a window it counts as off.
    const AbsAppMainWindow* w = win();
    auto onPage = std::make_shared<ArrangeOnPage>(std::move(mode), w && w->preserveAspect());
    recordFor(*this, [&](const std::shared_ptr<Marquee>& self) {
        return std::make_shared<AlignAndStackCompositeOperation>(self, onPage, cinch);
    });
}

// Defines one button method without arguments. The buttons differ only in the mode object they
// make and in the cinch flag, which is passed through to the composite operation.
#define VARNEL_ARRANGE_BUTTON(button, Mode, cinch)                                             \
    void Marquee::button()                                                                     \
    {                                                                                          \
        alignAndStackExec(std::make_shared<Mode>(), cinch);                                    \
    }

// The mode class decides how the parts are placed. Only the four cinch buttons at the end of the
// list pass true.
VARNEL_ARRANGE_BUTTON(graphAlignLeftButton, GraphAlignLeft, false)
VARNEL_ARRANGE_BUTTON(graphAlignRightButton, GraphAlignRight, false)
VARNEL_ARRANGE_BUTTON(graphAlignTopButton, GraphAlignTop, false)
VARNEL_ARRANGE_BUTTON(graphAlignBottomButton, GraphAlignBottom, false)
VARNEL_ARRANGE_BUTTON(graphAlignXCenterButton, GraphAlignXCenter, false)
VARNEL_ARRANGE_BUTTON(graphAlignYCenterButton, GraphAlignYCenter, false)
VARNEL_ARRANGE_BUTTON(graphStackLeftButton, GraphStackLeft, false)
VARNEL_ARRANGE_BUTTON(graphStackRightButton, GraphStackRight, false)
VARNEL_ARRANGE_BUTTON(graphStackTopButton, GraphStackTop, false)
VARNEL_ARRANGE_BUTTON(graphStackBottomButton, GraphStackBottom, false)
VARNEL_ARRANGE_BUTTON(equalWidthButton, GraphEqualWidth, false)
VARNEL_ARRANGE_BUTTON(equalHeightButton, GraphEqualHeight, false)
VARNEL_ARRANGE_BUTTON(cinchButtonX, GraphCinchX, true)
VARNEL_ARRANGE_BUTTON(cinchButtonX2, GraphCinchX2, true)
VARNEL_ARRANGE_BUTTON(cinchButtonY, GraphCinchY, true)
VARNEL_ARRANGE_BUTTON(cinchButtonY2, GraphCinchY2, true)

#undef VARNEL_ARRANGE_BUTTON

} // namespace varnel
