/*
 * Keeps a set of part selections, works out what a press or key means for them, and moves them
 * together through one group frame. members_ is the owning list, selections_ a typed copy that
 * sync rebuilds after a change, and primary_ a plain pointer to a member. Repaints go to the lone
 * member, or to the group frame from two members up. Arrow keys and the typed move both end in
 * moveByOp, which plays a press, drag and release through a PointHandler. Toggling, cycling and
 * unselecting are handed to the operations manager.
 */
#include "select/Marquee.h"

#include "base/TabbedStream.h"
#include "doc/CheckBox.h"
#include "doc/CoreComposite.h"
#include "doc/CorePage.h"
#include "doc/Part.h"
#include "doc/Search.h"
#include "draw/AbsGraphicContext.h"
#include "expr/Security.h"
#include "geom/MatrixStack.h"
#include "geom/RectDouble.h"
#include "ops/GroupOperations.h"
#include "ops/OperationsManager.h"
#include "ops/ViewAccess.h"
#include "select/AccessLevel.h"
#include "select/MarqueeOperations.h"
#include "select/PointHandler.h"
#include "select/PressHandlers.h"
#include "select/PointSelection.h"
#include "select/Search.h"
#include "select/TransientGroup.h"
#include "tools/Tool.h"
#include "ui/AbsConsole.h"
#include "ui/CoreInputEvent.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

#include <cmath>

namespace varnel {

std::shared_ptr<Marquee> Marquee::make(Tool* tool)
{
    auto m = std::shared_ptr<Marquee>(new Marquee());
    m->setTool(tool);
    m->init();
    return m;
}

// The tool must be set before this runs, since the view that becomes the parent of the group's
// part is looked up through it. Without a view that parent is left alone.
void Marquee::init()
{
    members_ = std::make_shared<ManyComposite>();
    members_->owner(this);
    selections_.clear();
    primary_ = nullptr;
    group_ = TransientGroupSel::make();
    group_->parent(this);
    if (AbsBookView* view = ViewAccess::viewOf(tool()))
        group_->part()->parent(view);
}

// Must follow every change to members_. Entries that are not a PartSelection are left out, and the
// static casts in member, paint and repage rely on that.
void Marquee::sync()
{
    selections_.clear();
    if (!members_)
        return;
    for (const auto& n : members_->iterator())
        if (auto sel = std::dynamic_pointer_cast<PartSelection>(n))
            selections_.append(sel);
}

// Matches by address, so another selection of the same part is not a member. The answer shares
// ownership, which lets a caller keep the member alive while it leaves the list.
std::shared_ptr<PartSelection> Marquee::memberFor(const PartSelectionI& sel) const
{
    for (const auto& m : selections_)
        if (m.get() == &sel)
            return std::dynamic_pointer_cast<PartSelection>(m);
    return nullptr;
}

void Marquee::add(std::shared_ptr<PartSelection> sel)
{
    // A shell fresh from newClone has no member list until setCloneValues gives it one.
    if (!sel || !members_)
        return;
    sel->parent(this);
    members_->add(sel);
    sync();
}

void Marquee::addSel(std::shared_ptr<PartSelectionI> sel)
{
    auto member = std::dynamic_pointer_cast<PartSelection>(sel);
    if (!member)
        return;
    // Tested before the append, while an empty list still means that this is the first member and
    // so becomes the primary.
    if (selections_.isEmpty())
        primary_ = member.get();
    add(std::move(member));
}

std::shared_ptr<PartSelection> Marquee::addPart(const std::shared_ptr<Part>& part)
{
    auto sel = AbsPartSelection::selectionFor(part);
    if (!sel)
        return nullptr;
    addSel(sel);
    part->repaint();
    sel->repaint();
    return sel;
}

void Marquee::removeSel(PartSelectionI& sel)
{
    // Holds the member through the removal; the list's reference goes with remove, and the address
    // is still compared with primary_ afterwards.
    auto gone = memberFor(sel);
    // Runs before the membership test, so a selection that is no member loses focus too, but
    // changes nothing else.
    if (auto* tip = dynamic_cast<Tooltip*>(&sel))
        tip->loseFocus();
    if (!gone)
        return;
    members_->remove(gone.get());
    sync();
    // When the primary leaves, the first remaining member takes the role and the focus. With A, B,
    // C and primary A, removing A makes B primary, while removing C leaves A in place.
    if (primary_ == gone.get()) {
        primary_ = nullptr;
        if (!selections_.isEmpty()) {
            primary_ = member(0);
            primary_->takeFocus();
        }
    }
}

void Marquee::removePart(const Part& part)
{
    if (auto sel = selectionFor(part))
        removeSel(*sel);
}

void Marquee::xorAddPart(const std::shared_ptr<Part>& part)
{
    if (!part)
        return;
    if (auto sel = selectionFor(*part))
        removeSel(*sel);
    else
        addPart(part);
}

// No selection, or the very one the part already has here, means take the part out; any other
// selection is added.
void Marquee::xorAddSel(const std::shared_ptr<PartSelectionI>& sel, const Part& part)
{
    if (!sel || sel == selectionFor(part))
        removePart(part);
    else
        addSel(sel);
}

std::shared_ptr<PartSelectionI> Marquee::selectionFor(const Part& part) const
{
    for (const auto& m : selections_)
        if (m->selectedPart().get() == &part)
            return m;
    // The transient group counts as a part too: asking for it yields the group selection, which is
    // not in the member list.
    if (group_ && &group_->group() == &part)
        return group_;
    return nullptr;
}

std::shared_ptr<PartSelectionI> Marquee::primary() const
{
    // Looks the plain pointer up among the members to get a shared one, so a primary that is not
    // in the list answers none.
    return primary_ ? memberFor(*primary_) : nullptr;
}

void Marquee::primary(std::shared_ptr<PartSelectionI> sel)
{
    // Setting a selection that is not a member clears the primary. The plain pointer outlasts the
    // temporary because the member list owns the object.
    primary_ = sel ? memberFor(*sel).get() : nullptr;
}

PartSelection* Marquee::member(int i) const
{
    // An index out of range answers null, which onlySelection relies on when there are no members.
    return i >= 0 && i < selections_.size() ? static_cast<PartSelection*>(selections_.at(i).get()) : nullptr;
}

int Marquee::count() const
{
    return static_cast<int>(selections_.size());
}

// Answers the first member whatever the count; a caller that needs exactly one must check count
// itself.
PartSelection* Marquee::onlySelection() const
{
    return member(0);
}

PartSelection* Marquee::otherSelection() const
{
    // Searches from the end: with A, B, C the answer is C while A is primary, and B while C is.
    for (int i = count() - 1; i >= 0; --i)
        if (member(i) != primary_)
            return member(i);
    return nullptr;
}

int32_t Marquee::childOffset() const
{
    // Starting from 0 means no members, or only negative offsets, answer 0.
    int32_t most = 0;
    for (int i = 0; i < count(); ++i)
        most = std::max(most, member(i)->childOffset());
    return most;
}

void Marquee::repage()
{
    // A member may change the list while it moves pages: walk a snapshot.
    const auto list = selections_;
    for (const auto& m : list)
        static_cast<PartSelection&>(*m).repage();
}

QList<std::shared_ptr<Part>> Marquee::groupElements() const
{
    QList<std::shared_ptr<Part>> parts;
    for (const auto& m : selections_)
        parts.append(m->selectedPart());
    return parts;
}

void Marquee::addToPage(CorePage& page)
{
    if (group_)
        group_->group().addToPage(page);
}

void Marquee::removeFromPage()
{
    if (group_)
        group_->group().removeFromPage();
}

std::shared_ptr<MarqueeSelectionI> Marquee::marqueeForTransfer(Tool&)
{
    // An operation or transfer needs shared ownership of this marquee, which sharedTip supplies.
    return std::dynamic_pointer_cast<Marquee>(sharedTip());
}

std::shared_ptr<Tooltip> Marquee::parentPrimaryTip() const
{
    Tool* t = tool();
    return t ? t->defaultTip() : nullptr;
}

// --- repaint, focus, paint ---

void Marquee::repaint()
{
    if (count() == 1)
        member(0)->repaint();
    else if (count() > 1 && group_)
        group_->repaint();
}

void Marquee::repaint(AbsAppBookPanel* panel)
{
    if (count() == 1)
        member(0)->repaint(panel);
    else if (count() > 1 && group_)
        group_->repaint(panel);
}

std::shared_ptr<RectDouble> Marquee::rectRepaint() const
{
    std::shared_ptr<RectDouble> r;
    if (count() == 1)
        r = member(0)->rectRepaint();
    else if (count() > 1 && group_)
        r = group_->rectRepaint();
    return r ? r : std::make_shared<RectDouble>(0, 0, 0, 0);
}

void Marquee::takeFocus()
{
    if (count() == 1)
        member(0)->takeFocus();
    if (AbsConsole* c = consoleOf(win()))
        c->loadRelativeMoveEditor();
}

void Marquee::loseFocus()
{
    if (count() == 1)
        member(0)->loseFocus();
    if (AbsConsole* c = consoleOf(win()))
        c->unloadEditor2();
}

void Marquee::printChildren(TabbedStream& stream) const
{
    ++stream.level;
    for (int i = 0; i < count(); ++i) {
        // The star marks the primary in the printed tree.
        if (member(i) == primary_)
            stream.write(QStringLiteral("*"));
        member(i)->print(stream);
    }
    --stream.level;
}

void Marquee::paint(AbsGraphicContext& gc, const RectDouble& damaged)
{
    // Walks a copy, so a change to the member list during painting cannot upset the loop; the
    // group frame test uses the same copy.
    const auto list = selections_;
    for (const auto& m : list)
        static_cast<PartSelection&>(*m).paint(gc, damaged);
    if (list.size() > 1 && group_) {
        // The group is painted inside this marquee's child transform, and the reset must follow so
        // that later drawing is not affected.
        gc.setTransformChild(*this);
        group_->paint(gc, damaged);
        gc.resetTransformChild(*this);
    }
}

// --- pointer ---

void Marquee::mousePressed(double x, double y, const CoreMouseEvent& event)
{
    if (accessLevelOf(win())->selectParts()) {
        // Order matters: the toggle goes first so that a handle drag does not swallow a Ctrl
        // press, and the frame's area goes last so that it does not swallow presses on handles
        // inside it. Without the right to select parts, all three are skipped.
        if (tryPartToggle(x, y, event) || tryPointHandler(x, y, event) || tryContains(x, y, event))
            return;
    }
    if (tryCheckBox(x, y, event))
        return;
    AbsPartSelection::mousePressed(x, y, event);
}

bool Marquee::tryPartToggle(double x, double y, const CoreMouseEvent& event)
{
    if (!(event.modifiers & CoreInputEvent::ctrlMask))
        return false;
    std::shared_ptr<Part> part;
    const auto handles = findAllPoint(x, y);
    // A single handle under the pointer names the part through its owner. With none or several,
    // the parts touching the point are searched instead, and again exactly one must be found: over
    // two overlapping parts there is no toggle, and the press goes on to the next attempt.
    if (handles->list().size() == 1) {
        if (auto* h = dynamic_cast<PointSelection*>(handles->first().get()); h && h->owner())
            part = h->owner()->part();
    } else if (AbsBookView* view = ViewAccess::viewOf(tool())) {
        const SearchResults found = Search::findPartTouching(*view, x, y);
        if (found.list().size() == 1)
            part = std::dynamic_pointer_cast<Part>(found.first());
    }
    if (!part)
        return false;
    auto handler = std::make_shared<PartToggleHandler>(std::move(part));
    handler->owner(this);
    handler->tool(tool());
    // The handler gets no mousePressed call, unlike the point handlers below, because a toggle has
    // nothing to do until the release.
    mouseHandler(std::move(handler));
    return true;
}

bool Marquee::tryPointHandler(double x, double y, const CoreMouseEvent& event)
{
    PointSelection* handle = findClosestPoint(x, y);
    if (!handle)
        return false;
    auto handler = std::make_shared<PointHandler>(handle);
    handler->owner(this);
    handler->tool(tool());
    mouseHandler(handler);
    handler->mousePressed(x, y, event);
    return true;
}

bool Marquee::tryContains(double x, double y, const CoreMouseEvent& event)
{
    if (!group_ || !group_->group().containsDisp(x, y))
        return false;
    // A press anywhere inside the frame drags its centre handle, so the whole selection moves.
    // This holds for one member as well as for many.
    auto handler = std::make_shared<PointHandler>(group_->midCenter());
    handler->owner(this);
    handler->tool(tool());
    mouseHandler(handler);
    handler->mousePressed(x, y, event);
    return true;
}

bool Marquee::tryCheckBox(double x, double y, const CoreMouseEvent&)
{
    return tryCheckBoxPress(*this, x, y);
}

std::shared_ptr<SearchResults> Marquee::findAllPoint(double x, double y) const
{
    auto results = std::make_shared<SearchResults>();
    for (int i = 0; i < count(); ++i)
        member(i)->searchPoint(x, y, *results);
    if (count() > 1 && group_)
        group_->searchPoint(x, y, *results);
    return results;
}

PointSelection* Marquee::findClosestPoint(double x, double y) const
{
    PointSelection* best = nullptr;
    double bestDistance = 0.0;
    const auto results = findAllPoint(x, y);
    for (const auto& e : results->list()) {
        auto* h = dynamic_cast<PointSelection*>(e.get());
        if (!h)
            continue;
        // Straight-line distance in display units: a centre 3 across and 4 down is 5 away and
        // loses to one 2 away. The strict comparison keeps the earlier handle on a tie.
        const double d = std::hypot(x - h->xMidDisp(), y - h->yMidDisp());
        if (!best || d < bestDistance) {
            best = h;
            bestDistance = d;
        }
    }
    return best;
}

// --- keys ---

void Marquee::moveByOp(double dx, double dy, const CoreInputEvent& event, bool typed)
{
    if (!group_)
        return;
    SelFramePoint* centre = group_->midCenter();
    // The start is read before the drag moves the centre, so the distance is exact: from (200,
    // 100) with dx 5 and dy 0, both drag and release land on (205, 100).
    const double x0 = centre->xMidDisp();
    const double y0 = centre->yMidDisp();
    // A local handler that is never installed as the mouse handler, since the whole gesture ends
    // within this call. Owner, tool and the recording flag must be set before the press.
    PointHandler handler(centre);
    handler.owner(this);
    handler.tool(tool());
    handler.recordsAnyMove(typed);
    handler.mousePressed(x0, y0, event);
    handler.mouseDragged(x0 + dx, y0 + dy, event);
    handler.mouseReleased(x0 + dx, y0 + dy, event);
}

void Marquee::nudge(double dx, double dy, const CoreKeyEvent& event)
{
    // Shift gives the fine step: the left key moves by -5 in x, or by -1 with Shift.
    const double step = (event.modifiers & CoreInputEvent::shiftMask) ? 1.0 : 5.0;
    moveByOp(dx * step, dy * step, event);
}

void Marquee::moveByForm(double dx, double dy, bool)
{
    // The primary's page supplies the scale and rotation for the whole set, so without a primary
    // on a page nothing moves.
    Part* part = primary_ ? primary_->part().get() : nullptr;
    CorePage* page = part ? part->page() : nullptr;
    const auto stack = page ? page->stackDispYesRotation() : nullptr;
    if (!stack || count() == 0)
        return;
    // The offset on the page as a display distance: what the drag moves by.
    page->setTransformChild(*stack);
    const auto from = stack->point(0.0, 0.0);
    const auto to = stack->point(dx, dy);
    // Subtracting the mapped origin removes any shift and leaves only scale and rotation. If the
    // stack doubles and shifts by 30, 0 maps to 30 and 10 maps to 50, so x is 20.
    const double x = to->x() - from->x();
    const double y = to->y() - from->y();
    // An overflowing or undefined offset is dropped before it can reach the drag.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    moveByOp(x, y, CoreInputEvent {}, true);
}

void Marquee::leftKey(const CoreKeyEvent& event) { nudge(-1, 0, event); }
void Marquee::rightKey(const CoreKeyEvent& event) { nudge(1, 0, event); }
// Display y grows downwards, so up is negative.
void Marquee::upKey(const CoreKeyEvent& event) { nudge(0, -1, event); }
void Marquee::downKey(const CoreKeyEvent& event) { nudge(0, 1, event); }

void Marquee::pageUpKey(const CoreKeyEvent&)
{
    // With fewer than two members there is no other one to cycle to. Page Up passes 1 and Page
    // Down -1 as the direction.
    if (count() < 2)
        return;
    if (OperationsManager* manager = opMan())
        manager->exec(std::make_shared<CyclePartOperation>(std::dynamic_pointer_cast<Marquee>(sharedTip()), 1));
}

void Marquee::pageDownKey(const CoreKeyEvent&)
{
    if (count() < 2)
        return;
    if (OperationsManager* manager = opMan())
        manager->exec(std::make_shared<CyclePartOperation>(std::dynamic_pointer_cast<Marquee>(sharedTip()), -1));
}

void Marquee::unselectActiveAction()
{
    if (!primary_)
        return;
    if (OperationsManager* manager = opMan())
        manager->exec(std::make_shared<UnselectActivePartOperation>(std::dynamic_pointer_cast<Marquee>(sharedTip())));
}

// --- the clipboard's two-step copy ---

std::shared_ptr<CoreComponent> Marquee::newClone() const
{
    // Skips make and init, so the shell has no tool, member list or group until setCloneValues
    // fills in the last two.
    return std::shared_ptr<Marquee>(new Marquee());
}

void Marquee::setCloneValues(const CoreComponent& source)
{
    const auto* src = dynamic_cast<const Marquee*>(&source);
    if (!src)
        return;
    group_ = src->group_;
    primary_ = src->primary_;
    members_ = std::make_shared<ManyComposite>();
    members_->owner(this);
    if (src->members_)
        for (const auto& n : src->members_->iterator())
            members_->add(n);
    sync();
}

void Marquee::preSerlialize()
{
    for (int i = 0; i < count(); ++i)
        member(i)->preSerlialize();
}

void Marquee::postSerialize()
{
    AbsPartSelection::postSerialize();
    for (int i = 0; i < count(); ++i) {
        // The parent is set first, so each member's own step already sees this marquee above it.
        // This also claims members that still had the source of a copy as parent.
        member(i)->parent(this);
        member(i)->postSerialize();
    }
    if (group_) {
        group_->parent(this);
        group_->postSerialize();
    }
}

// --- the Ctrl+click toggle ---

void PartToggleHandler::mouseReleased(double, double, const CoreMouseEvent&)
{
    Tooltip* state = owner();
    // The operation is given shared ownership of the marquee, not the handler's plain owner
    // pointer. If the owner is gone, is not a multi-part selection or has no operations manager,
    // the release does nothing.
    auto marquee = state ? std::dynamic_pointer_cast<MultiPartSelectionI>(state->sharedTip()) : nullptr;
    OperationsManager* manager = state ? state->opMan() : nullptr;
    if (marquee && manager && part_)
        manager->exec(std::make_shared<TogglePartOperation>(std::move(marquee), part_));
}

} // namespace varnel
