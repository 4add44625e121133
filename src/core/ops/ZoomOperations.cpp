/*
 * Changes how the tip's adapter shows its view: by zoom, by a pan along one axis, or by a re-fit
 * after a resize. The builders compute a target and hand back an operation, while the zoom and pan
 * constructors read the adapter's present values for undo, so an operation has to be built before
 * the view moves. Exec and undo of a zoom or pan share one routine, given the new or the old
 * values. A zoom stores its values and then re-fits; a pan stores an offset and updates the scroll
 * bars. The adapter is looked up again on every run.
 */
#include "ops/ZoomOperations.h"

#include "base/Numeric.h"
#include "doc/Block.h"
#include "doc/CoreBook.h"
#include "doc/CorePage.h"
#include "geom/RectDouble.h"
#include "geom/Transform.h"
#include "ops/ViewAccess.h"
#include "style/BookStyle.h"
#include "style/PageSizeStyle.h"
#include "ui/AbsAppBookPanel.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

#include <cmath>

namespace varnel {

namespace {

constexpr double roomFactor = 1.72; // the page with a gap each side takes 1 / 1.72 of the panel

// Whether the view, shown at zoom z, is wider (higher) than the panel side: size × z × 1.72 in
// that order. The intermediate is kept in memory so that no fused multiply-add changes the last
// bit (the one-page fit ties exactly).
bool exceeds(double viewSize, double z, double panelSide)
{
    volatile double scaled = viewSize * z;
    const double product = scaled * roomFactor;
    // A tie counts as fitting, so a page zoomed to fill its share exactly keeps the centre 0.5.
    return product > panelSide;
}

bool usableZoom(double z)
{
    // NaN already fails the comparison with 0; isfinite is there for the infinity that a division
    // by a zero size gives.
    return z > 0 && std::isfinite(z);
}

// The adapter's current centre, or the middle without one.
void currentCentre(const TooltipI* tip, double& nx, double& ny)
{
    nx = 0.5;
    ny = 0.5;
    if (const BookAdapter* adapter = ViewAccess::adapterOf(tip)) {
        nx = adapter->adapterBoundary().normX;
        ny = adapter->adapterBoundary().normY;
    }
}

} // namespace

// --- zoom ---

ZoomOperation::ZoomOperation(std::shared_ptr<TooltipI> tip, double z, double nx, double ny)
    : AdapterOperation(std::move(tip))
    , newZoom_(z)
    , newNormX_(nx)
    , newNormY_(ny)
{
    // Reads through the member, because the parameter of the same name was moved into the base.
    // Without an adapter the old values keep their defaults.
    if (const BookAdapter* adapter = ViewAccess::adapterOf(this->tip().get())) {
        oldZoom_ = adapter->transform().zoom;
        oldNormX_ = adapter->adapterBoundary().normX;
        oldNormY_ = adapter->adapterBoundary().normY;
    }
}

std::shared_ptr<ZoomOperation> ZoomOperation::zoom(std::shared_ptr<TooltipI> tip, double z)
{
    double nx = 0.5;
    double ny = 0.5;
    // The centre has to be read before the next line moves the pointer away.
    currentCentre(tip.get(), nx, ny);
    return zoom(std::move(tip), z, nx, ny);
}

std::shared_ptr<ZoomOperation> ZoomOperation::zoom(std::shared_ptr<TooltipI> tip, double z, double nx, double ny)
{
    return std::make_shared<ZoomOperation>(std::move(tip), z, nx, ny);
}

std::shared_ptr<ZoomOperation> ZoomOperation::zoomFitPageAction(std::shared_ptr<TooltipI> tip, const CorePage& page)
{
    BookAdapter* adapter = ViewAccess::adapterOf(tip.get());
    const AbsAppBookPanel* panel = adapter ? adapter->bookPanel() : nullptr;
    const CoreBook* book = page.book();
    // A panel is found only through an adapter, so passing this test also proves the adapter
    // non-null for the lines below.
    if (!panel || !adapter->view() || !book || !book->pageSizeStyle() || !book->bookStyle())
        return nullptr;
    const double pW = book->pageSizeStyle()->pWidth();
    const double pH = book->pageSizeStyle()->pHeight();
    const double g = book->bookStyle()->pageGap();
    const double W = panel->w();
    const double H = panel->h();
    const double w = adapter->view()->boundary()->w();
    const double h = adapter->view()->boundary()->h();

    // The smaller ratio wins, so both sides fit. With a panel width of 1720, a page width of 480
    // and a gap of 10, the width gives (1720 / 1.72) / 500 = 2; if the height gives 1, the zoom is
    // 1.
    const double z = nanMin((W / roomFactor) / (pW + 2 * g), (H / roomFactor) / (pH + 2 * g));
    if (!usableZoom(z))
        return nullptr;
    // Where the view overflows the panel, the centre goes to the middle of the first page plus one
    // gap, as a fraction of the view: page 480, gap 10 and view 980 give 245 / 980 = 0.25. Each
    // axis is decided on its own.
    const double nx = exceeds(w, z, W) ? (pW + g) / 2 / w : 0.5;
    const double ny = exceeds(h, z, H) ? (pH + g) / 2 / h : 0.5;
    return zoom(std::move(tip), z, nx, ny);
}

std::shared_ptr<ZoomOperation> ZoomOperation::zoomFitSelectionAction(std::shared_ptr<FitSelectionI> selection)
{
    BookAdapter* adapter = ViewAccess::adapterOf(selection.get());
    const AbsAppBookPanel* panel = adapter ? adapter->bookPanel() : nullptr;
    Block* fit = selection ? selection->fitBlock() : nullptr;
    if (!panel || !adapter->view() || !fit)
        return nullptr;
    const auto S = fit->rectMidderDispYesRotation();
    const auto M = selection->rectRepaint();
    const auto F = fit->rectMidderFormYesRotation();
    if (!S || !M || !F)
        return nullptr;
    const double W = panel->w();
    const double H = panel->h();
    const double w = adapter->view()->boundary()->w();
    const double h = adapter->view()->boundary()->h();

    // The margin between the repaint area and the block is taken off the panel unscaled, as it is
    // not meant to grow with the zoom. The block is measured at the current zoom, so the ratio is
    // relative and is multiplied by that zoom: panel 1000, block 200, area 220 and zoom 2 give
    // (1000 - 20) / 200 * 2 = 9.8. A margin larger than the panel makes the result negative, and
    // no operation is built.
    const double z = nanMin((W - (M->w() - S->w())) / S->w(), (H - (M->h() - S->h())) / S->h())
        * adapter->transform().zoom;
    if (!usableZoom(z))
        return nullptr;
    // The block's middle, in form units like the view's own size, becomes a fraction of the view.
    const double nx = exceeds(w, z, W) ? ((F->x() + F->x2()) / 2) / w : 0.5;
    const double ny = exceeds(h, z, H) ? ((F->y() + F->y2()) / 2) / h : 0.5;
    return zoom(std::move(selection), z, nx, ny);
}

// Zoom and centre must both be stored before the re-fit, which is handed nothing but the adapter.
// The view is repainted before and after, for the place it leaves and the place it takes.
void ZoomOperation::apply(double z, double nx, double ny)
{
    BookAdapter* adapter = ViewAccess::adapterOf(tip().get());
    if (!adapter)
        return;
    repaintView();
    adapter->transform().zoom = z;
    adapter->adapterBoundary().normX = nx;
    adapter->adapterBoundary().normY = ny;
    ViewAccess::refit(*adapter);
    repaintView();
}

void ZoomOperation::repaintView() const
{
    if (AbsBookView* view = ViewAccess::viewOf(tip().get()))
        view->repaint();
}

// --- pans ---

AbsPanOperation::AbsPanOperation(std::shared_ptr<TooltipI> tip, double v, bool horizontal)
    : AdapterOperation(std::move(tip))
    , newOffset_(v)
    , horizontal_(horizontal)
{
    // Taken once, at construction. Later steps of a drag change the new offset only, so a single
    // undo returns to where the drag began.
    if (const BookAdapter* adapter = ViewAccess::adapterOf(this->tip().get()))
        oldOffset_ = horizontal ? adapter->adapterBoundary().viewX : adapter->adapterBoundary().viewY;
}

std::shared_ptr<PanXOperation> PanXOperation::xPan(std::shared_ptr<TooltipI> tip, double v)
{
    return std::make_shared<PanXOperation>(std::move(tip), v);
}

std::shared_ptr<PanYOperation> PanYOperation::yPan(std::shared_ptr<TooltipI> tip, double v)
{
    return std::make_shared<PanYOperation>(std::move(tip), v);
}

void AbsPanOperation::move(double v)
{
    BookAdapter* adapter = ViewAccess::adapterOf(tip().get());
    if (!adapter)
        return;
    if (horizontal_)
        adapter->xValueNew(v);
    else
        adapter->yValueNew(v);
    // The bars follow every pan, also one from a bar (which then shows the value already) and
    // the undo of a gesture, which would otherwise leave the thumb where the drag ended.
    adapter->updateScrollBars();
}

void AbsPanOperation::repaintFX_PRE()
{
    ViewAccess::repaintAdapterArea(ViewAccess::adapterOf(tip().get()), bookPanel());
}

void AbsPanOperation::repaintFX_POST()
{
    ViewAccess::repaintAdapterArea(ViewAccess::adapterOf(tip().get()), bookPanel());
}

// The caller sets the new offset first. Neither repaint hook runs on this path, so it repaints and
// paints by itself. A pan from 0 to 10 that is continued to 80 undoes to 0 and redoes to 80.
void AbsPanOperation::midExecContinue()
{
    move(newOffset_);
    if (AbsBookView* view = ViewAccess::viewOf(tip().get()))
        view->repaint();
    if (AbsAppBookPanel* panel = bookPanel())
        panel->paintCanvas_FX();
}

// --- re-fit after a resize ---

void WindowResizedOperation::midExec()
{
    // Zoom and centre are not written here; the re-fit starts from those the adapter already has.
    if (BookAdapter* adapter = ViewAccess::adapterOf(tip().get()))
        ViewAccess::refit(*adapter);
}

void WindowResizedOperation::repaintFX_PRE()
{
    if (AbsAppBookPanel* panel = bookPanel())
        panel->repaint();
}

void WindowResizedOperation::repaintFX_POST()
{
    if (AbsAppBookPanel* panel = bookPanel())
        panel->repaint();
}

} // namespace varnel
