/*
 * Shows one book through six adapters, of which the active one supplies the display transform, the
 * painting, the focus handling and the scroll values. newBookPanelFor has to run first: until then
 * adapter lookups give null and the forwarding calls do nothing. Damage and painting are separate
 * steps, since repaint only grows one pending rectangle that paintCanvas_FX later paints and
 * clears. Hold objects raise counters while they live, and the steps that read those counters skip
 * their work.
 */
#include "ui/AbsAppBookPanel.h"

#include "base/Numeric.h"
#include "base/TabbedStream.h"
#include "doc/CoreBook.h"
#include "draw/AbsGraphicContext.h"
#include "geom/RectDouble.h"
#include "geom/Transform.h"
#include "ops/ToolInterfaces.h"
#include "ops/ZoomOperations.h"
#include "style/BookStyle.h"
#include "ui/AbsAppPackagePanel.h"
#include "view/AbsBookView.h"
#include "view/AdapterTool.h"
#include "view/BookAdapter.h"

#include <algorithm>

namespace varnel {

namespace {

// The slot of a view type in factory order; -1 outside 1 to 6.
int slotOf(int32_t viewType)
{
    switch (viewType) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    // Types 5 and 6 trade places: the whole book is type 5 but is built last, in slot 5, while the
    // eighteen-page view is type 6 in slot 4.
    case 6:
        return 4;
    case 5:
        return 5;
    default:
        return -1;
    }
}

} // namespace

AbsAppBookPanel::AbsAppBookPanel() = default;

AbsAppBookPanel::~AbsAppBookPanel()
{
    // Adapters are shared and may outlive the panel, so their link to it is cut. setView leaves
    // the previous adapter's parent set, so all six are checked, not just the active one.
    for (const auto& a : adapters_)
        if (a && a->parent() == this)
            a->parent(nullptr);
}

void AbsAppBookPanel::newBookPanelFor(AbsAppBookPanel& panel, std::shared_ptr<CoreBook> book)
{
    panel.book_ = std::move(book);
    // The old pointer aims at one of the adapters that the next statement replaces.
    panel.active_ = nullptr;
    panel.adapters_ = { BookAdapter::pageViewAdapter(panel), BookAdapter::twoPageViewAdapter(panel),
        BookAdapter::fourPageViewAdapter(panel), BookAdapter::eightPageViewAdapter(panel),
        BookAdapter::eighteenPageViewAdapter(panel), BookAdapter::bookViewAdapter(panel) };
    const BookStyle* style = panel.book_ ? panel.book_->bookStyle().get() : nullptr;
    // Without a book or a style the whole-book view is used. A stored 9 has no slot, so the next
    // line takes the default style's view instead.
    const int32_t stored = style ? style->preferredView() : BookStyle::viewBook;
    panel.setView(slotOf(stored) >= 0 ? stored : BookStyle::defaultBookStyle()->preferredView());
}

CoreBook* AbsAppBookPanel::book() const
{
    return book_ ? book_.get() : AbsAppElement::book();
}

BookAdapter* AbsAppBookPanel::adapter(int32_t viewType) const
{
    const int slot = slotOf(viewType);
    return slot >= 0 ? adapters_[static_cast<size_t>(slot)].get() : nullptr;
}

void AbsAppBookPanel::setView(int32_t viewType)
{
    BookAdapter* a = adapter(viewType);
    if (!a)
        return;
    active_ = a;
    a->parent(this);
    if (AbsBookView* view = a->view())
        view->normalizePageNum();
}

void AbsAppBookPanel::zoomFitBookAll()
{
    for (int32_t type : { 1, 2, 3, 4, 5 })
        if (BookAdapter* a = adapter(type))
            a->transform().zoom = a->zoomValueToFitBook();
}

ViewAdapterI* AbsAppBookPanel::activeViewAdapter()
{
    // The wrapper is the same whichever adapter is active; it looks the adapter up on each call
    // and so follows a later setView.
    return active_ ? &activeView_ : nullptr;
}

void AbsAppBookPanel::ActiveView::repaint(AbsAppBookPanel* panel)
{
    if (BookAdapter* a = panel_.activeAdapter())
        a->repaint(panel);
}

void AbsAppBookPanel::ActiveView::loadPages()
{
    if (panel_.viewLayoutHolds_ > 0)
        return;
    if (BookAdapter* a = panel_.activeAdapter(); a && a->view())
        a->view()->loadPages();
}

void AbsAppBookPanel::ActiveView::setView_XY_WH_Value()
{
    if (panel_.viewLayoutHolds_ > 0)
        return;
    if (BookAdapter* a = panel_.activeAdapter())
        a->setView_XY_WH_Value();
}

void AbsAppBookPanel::ActiveView::updateScrollBars()
{
    if (panel_.viewLayoutHolds_ > 0)
        return;
    if (BookAdapter* a = panel_.activeAdapter())
        a->updateScrollBars();
}

AbsAppBookPanel::ViewLayoutHold::ViewLayoutHold(AbsAppBookPanel* panel)
    : panel_(panel ? std::static_pointer_cast<AbsAppBookPanel>(panel->weak_from_this().lock()) : nullptr)
    , plain_(panel)
{
    // Counting goes through plain_, because panel_ is empty for a panel that no shared_ptr owns.
    // Holds may nest: with two alive the count is 2, and layout resumes only at 0.
    if (plain_)
        ++plain_->viewLayoutHolds_;
}

AbsAppBookPanel::ViewLayoutHold::~ViewLayoutHold()
{
    // panel_ is released after this body, so the panel still exists here even when the hold was
    // its last owner.
    if (plain_)
        --plain_->viewLayoutHolds_;
}

AbsAppBookPanel::PaintHold::PaintHold(AbsAppBookPanel* panel)
    : panel_(panel ? std::static_pointer_cast<AbsAppBookPanel>(panel->weak_from_this().lock()) : nullptr)
    , plain_(panel)
{
    if (plain_)
        ++plain_->paintHolds_;
}

AbsAppBookPanel::PaintHold::~PaintHold()
{
    if (plain_)
        --plain_->paintHolds_;
}

namespace {
int32_t& allPaintHolds()
{
    static int32_t holds = 0;
    return holds;
}
} // namespace

AbsAppBookPanel::PaintHoldAll::PaintHoldAll()
{
    ++allPaintHolds();
}

AbsAppBookPanel::PaintHoldAll::~PaintHoldAll()
{
    --allPaintHolds();
}

bool AbsAppBookPanel::allPaintsHeld()
{
    return allPaintHolds() > 0;
}

void AbsAppBookPanel::takeFocus22()
{
    if (active_)
        active_->takeFocus22();
}

void AbsAppBookPanel::loseFocus22()
{
    if (active_)
        active_->loseFocus22();
}

void AbsAppBookPanel::repaint(const RectDouble& r)
{
    // An empty rectangle covers nothing, yet merging it would stretch the pending area to its
    // position.
    if (r.w() == 0.0 || r.h() == 0.0)
        return;
    if (!pendingRect_) {
        pendingRect_ = RectDouble::make(r.x(), r.y(), r.x2(), r.y2());
        return;
    }
    // Corners (0, 0)-(10, 10) merged with (20, 5)-(30, 15) give (0, 0)-(30, 15), gaps included.
    // The new rectangle is complete before the assignment lets go of the one p refers to.
    const RectDouble& p = *pendingRect_;
    pendingRect_ = RectDouble::make(std::min(p.x(), r.x()), std::min(p.y(), r.y()), std::max(p.x2(), r.x2()),
        std::max(p.y2(), r.y2()));
}

void AbsAppBookPanel::repaint()
{
    repaint(*rect());
}

std::shared_ptr<RectDouble> AbsAppBookPanel::rect() const
{
    return RectDouble::make(0, 0, w(), h());
}

void AbsAppBookPanel::printChildren(TabbedStream& stream) const
{
    AbsAppComposite::printChildren(stream);
    ++stream.level;
    stream.tab();
    stream.write(bookCanvas_w());
    stream.write(" x ");
    stream.write(bookCanvas_h());
    stream.write(" Book Canvas DISP ");
    stream.write(rect()->rectString());
    stream.write(QString(QChar(13)));
    --stream.level;
}

std::shared_ptr<AbsGraphicContext> AbsAppBookPanel::newGraphicContext(const Transform*)
{
    return nullptr;
}

void AbsAppBookPanel::paintCanvas_FX()
{
    // An area that cannot be painted now, here or for want of a context below, stays pending for a
    // later call.
    if (!pendingRect_ || allPaintsHeld())
        return;
    const auto gc = newGraphicContext(tranDisp());
    if (!gc)
        return;
    // This second owner keeps the rectangle alive through the paint, even if a repaint meanwhile
    // puts another in pendingRect_.
    const auto area = pendingRect_;
    gc->pushClip(QStringLiteral("FX_AppBookPanel"), area);
    gc->fillRectDisp(*area, VnlColor::fromArgb(backgroundArgb));
    if (active_)
        active_->paint(*gc, *area);
    gc->popClip();
    pendingRect_.reset();
    ++paintsMade_;
}

const DesignAids& AbsAppBookPanel::designAids() const
{
    static const DesignAids none;
    const AbsAppMainWindow* w = win();
    return w ? w->designAids() : none;
}

const Transform* AbsAppBookPanel::tranDisp() const
{
    return active_ ? &active_->transform() : nullptr;
}

void AbsAppBookPanel::canvasResized(double width, double height)
{
    auto* tool = active_ ? dynamic_cast<ToolI*>(active_->tool()) : nullptr;
    // No active adapter, a tool that is not a ToolI and a tool without a state all leave tip null
    // and end in the plain repaint below.
    if (std::shared_ptr<TooltipI> tip = tool ? tool->currentState() : nullptr) {
        std::make_shared<WindowResizedWidthOperation>(std::move(tip))->exec();
        return;
    }
    repaint(RectDouble(0, 0, width, height));
    paintCanvas_FX();
}

void AbsAppBookPanel::updateScrollBar_X(int32_t, int32_t, int32_t)
{
    if (AbsAppScrollBar* bar = xScrollBar(); bar && active_)
        bar->setScrollX(roundDisplay(active_->adapterBoundary().viewX), active_->viewportWidth(), 0,
            active_->contentWidth());
}

void AbsAppBookPanel::updateScrollBar_Y(int32_t, int32_t, int32_t)
{
    // The scroll bar interface has one setter for both directions, so the vertical bar is also set
    // through setScrollX.
    if (AbsAppScrollBar* bar = yScrollBar(); bar && active_)
        bar->setScrollX(roundDisplay(active_->adapterBoundary().viewY), active_->viewportHeight(), 0,
            active_->contentHeight());
}

} // namespace varnel
