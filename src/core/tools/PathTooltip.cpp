/*
 * Draws a path click by click and turns it into a path part on a page. A press writes a point into
 * the active sub-tool's buffer, drags rewrite that slot, and the release records one composite
 * step that adds the start, a finished segment or a pending point. Built segments sit in subPath_,
 * and painting and repainting chain the two: segments first, then the pending points from where
 * the last segment ended. Coordinates stay in display pixels until create maps them for the page
 * that finishPage picks. initPath or path must run before any event, since the handlers use
 * subPath_ unchecked.
 */
#include "tools/PathTooltip.h"

#include "doc/CorePage.h"
#include "doc/Path.h"
#include "draw/AbsGraphicContext.h"
#include "geom/PathBoundary.h"
#include "geom/PathSegments.h"
#include "ops/CompositeOperation.h"
#include "ops/LeafOperations.h"
#include "ops/PartOperations.h"
#include "ops/ViewAccess.h"
#include "select/Search.h"
#include "ui/AbsAppBookPanel.h"
#include "view/AbsBookView.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// Made on the first call, so it does not depend on the initialisation order between source files,
// and the reference stays valid while the program runs.
const VnlColor& built()
{
    static const VnlColor blue(0, 0, 255, 255);
    return blue;
}

const VnlColor& pending()
{
    static const VnlColor red(255, 0, 0, 255);
    return red;
}

// The line from (x, y) to (x2, y2) between whole pixels.
void lineDev(AbsGraphicContext& gc, double x, double y, double x2, double y2, const VnlColor& color)
{
    // Each end is cut towards zero, as PathTip::repaint does with its box, so 10.9 draws at 10 and
    // the queued area matches the drawn ends.
    gc.drawLineDev(1.0, RectDouble(std::trunc(x), std::trunc(y), std::trunc(x2), std::trunc(y2)), color);
}

AbsAppBookPanel* panelOf(const Tooltip& tip)
{
    Tool* t = tip.tool();
    return t ? t->bookPanel() : nullptr;
}

} // namespace

// --- the sub-tools ---

PathTip::PathTip(PathTooltip* owner, int32_t n)
    : owner_(owner)
    , n_(n)
    , xs_(static_cast<size_t>(n), 0.0)
    , ys_(static_cast<size_t>(n), 0.0)
{
}

void PathTip::paintSelf(AbsGraphicContext& gc, double lx, double ly) const
{
    // An index of -1 draws nothing, and holdsSlot ends the loop at the buffer's size whatever the
    // index says. With two points pending it draws from the last segment's end to slot 0, then
    // from slot 0 to slot 1.
    for (int32_t i = 0; i <= index_ && holdsSlot(i); ++i) {
        const auto k = static_cast<size_t>(i);
        lineDev(gc, lx, ly, xs_[k], ys_[k], pending());
        lx = xs_[k];
        ly = ys_[k];
    }
}

void PathTip::repaint(AbsAppBookPanel& panel, double lx, double ly) const
{
    // The box starts as the one pixel at the segment's end and grows over the pending points. An
    // end at (10.4, 20.7) and a point at (5.9, 30.2) queue (5, 20, 11, 31). A Bezier curve stays
    // within the hull of its points, so the box spans the cubic preview too.
    double x = std::trunc(lx), y = std::trunc(ly), x2 = x, y2 = y;
    for (int32_t i = 0; i <= index_ && holdsSlot(i); ++i) {
        const auto k = static_cast<size_t>(i);
        x = std::min(x, std::trunc(xs_[k]));
        y = std::min(y, std::trunc(ys_[k]));
        x2 = std::max(x2, std::trunc(xs_[k]));
        y2 = std::max(y2, std::trunc(ys_[k]));
    }
    panel.repaint(RectDouble(x, y, x2 + 1.0, y2 + 1.0));
}

std::shared_ptr<PathSegment> PolyTip::buildSubPath() const
{
    return LineSegment::make(xs_[0], ys_[0]);
}

bool PolyTip::canPathFinish() const
{
    // The pending index is not looked at: the one-slot buffer is full on the press, and the
    // release makes the segment from it.
    const auto sub = owner_ ? owner_->currentSubPath() : nullptr;
    return sub && sub->count() >= 2;
}

std::shared_ptr<PathSegment> BezierTip::buildSubPath() const
{
    // The slots are in click order, which is also the constructors' order: control points first,
    // the end last. The curve's start is not stored, being the end of the segment before it.
    if (n_ == 2)
        return std::make_shared<QuadSegment>(xs_[0], ys_[0], xs_[1], ys_[1]);
    return std::make_shared<CubicSegment>(xs_[0], ys_[0], xs_[1], ys_[1], xs_[2], ys_[2]);
}

bool BezierTip::canPathFinish() const
{
    const auto sub = owner_ ? owner_->currentSubPath() : nullptr;
    // create reads only subPath_, so a path finished with a control point still pending would lose
    // that point.
    return sub && sub->count() >= 2 && index_ == -1;
}

void BezierTip::paintSelf(AbsGraphicContext& gc, double lx, double ly) const
{
    PathTip::paintSelf(gc, lx, ly);
    // Index 2 is reached by the third press, before the release builds the segment, so the curve
    // already shows while the button is down.
    if (n_ == 3 && index_ == 2)
        gc.drawBezierDev(pending(), lx, ly, xs_[0], ys_[0], xs_[1], ys_[1], xs_[2], ys_[2]);
}

// --- the tool ---

PathTooltip::PathTooltip()
    : polyTip_(std::make_shared<PolyTip>(this))
    , cubicTip_(std::make_shared<BezierTip>(this, 3))
    , quadTip_(std::make_shared<BezierTip>(this, 2))
    , activeTip_(polyTip_)
{
}

std::shared_ptr<PathTooltip> PathTooltip::make(Tool* tool)
{
    auto t = std::make_shared<PathTooltip>();
    t->setTool(tool);
    t->initPath();
    return t;
}

std::shared_ptr<PathToolI> PathTooltip::self()
{
    // The steps take the tool as PathToolI, a second base beside the tooltip one, hence the
    // cross-cast. Callers that get null record nothing.
    return std::dynamic_pointer_cast<PathToolI>(sharedTip());
}

void PathTooltip::path(std::shared_ptr<Path> path, std::shared_ptr<SubPath> subPath)
{
    // The two must belong together: painting reads the segments of subPath_, while repaint and
    // finishPage take their bounds from path_.
    path_ = std::move(path);
    subPath_ = std::move(subPath);
}

void PathTooltip::initPath()
{
    path_ = Path::brandNew();
    subPath_ = SubPath::make();
    path_->appendSubPath(subPath_);
}

void PathTooltip::activateTip(std::shared_ptr<PathTipI> tip)
{
    std::shared_ptr<PathTip> chosen;
    for (const std::shared_ptr<PathTip>& own : { std::shared_ptr<PathTip>(polyTip_), std::shared_ptr<PathTip>(quadTip_),
             std::shared_ptr<PathTip>(cubicTip_) }) {
        // Comparing by identity turns the interface pointer into one of the tool's own PathTip
        // pointers; null matches none of them.
        if (own == tip)
            chosen = own;
    }
    if (!chosen || chosen == activeTip_)
        return;
    // The other buffer's pending points show instead: both areas are queued.
    repaint();
    activeTip_->deactivate();
    activeTip_ = std::move(chosen);
    activeTip_->activate();
    repaint();
}

void PathTooltip::chooseTip(const std::shared_ptr<PathTip>& tip)
{
    if (tip == activeTip_)
        return;
    // The step gets both the old and the new sub-tool. After construction activeTip_ itself
    // changes only in activateTip.
    if (const auto me = self())
        execOnList(std::make_shared<PathChangeTipOperation>(me, activeTip_, tip));
}

void PathTooltip::activatePoly()
{
    chooseTip(polyTip_);
}

void PathTooltip::activateQuad()
{
    chooseTip(quadTip_);
}

void PathTooltip::activateBezier()
{
    chooseTip(cubicTip_);
}

// --- clicks ---

void PathTooltip::placePending(double x, double y)
{
    PathTip& tip = *activeTip_;
    // An index outside the buffer writes nothing, which keeps the vector access in range.
    if (tip.holdsSlot(tip.index())) {
        tip.xs()[static_cast<size_t>(tip.index())] = x;
        tip.ys()[static_cast<size_t>(tip.index())] = y;
    }
    // Shown at once: the pending shapes are seen while the button is down.
    repaint();
    if (AbsAppBookPanel* panel = panelOf(*this))
        panel->paintCanvas_FX();
}

void PathTooltip::mousePressed(double x, double y, const CoreMouseEvent&)
{
    // Set before the early return: the first click has no pending point, yet its release needs the
    // flag to place the start.
    pressing_ = true;
    if (subPath_->count() == 0)
        return;
    PathTip& tip = *activeTip_;
    // The next slot, wrapping at the end: with three slots -1 gives 0, 1 gives 2 and 2 gives 0.
    // C++ keeps the sign of the remainder, so -3 gives -2, which holdsSlot then rejects.
    tip.index((tip.index() + 1) % tip.size());
    placePending(x, y);
}

void PathTooltip::mouseDragged(double x, double y, const CoreMouseEvent&)
{
    if (!pressing_ || subPath_->count() == 0)
        return;
    // Queues the area of the old position before the point moves; placePending queues the new one.
    // Without this call a shrinking box would leave red lines behind.
    repaint();
    placePending(x, y);
}

void PathTooltip::mouseReleased(double x, double y, const CoreMouseEvent&)
{
    if (!pressing_)
        return;
    pressing_ = false;
    const auto me = self();
    if (!me)
        return;
    // The release coordinates matter for the start alone. Later points stay where the press or the
    // last drag put them.
    auto steps = std::make_shared<CompositeOperation>(me);
    if (subPath_->count() == 0) {
        // The release point, not the press point, starts the path.
        steps->add(std::make_shared<PathAddSegmentOperation>(me, MoveSegment::make(x, y)));
    } else if (activeTip_->index() == activeTip_->size() - 1) {
        // Reached when the last slot is filled: on a line's single click, or on the third click of
        // a cubic after two that took the branch below.
        steps->add(std::make_shared<PathAddSegmentOperation>(me, activeTip_->buildSubPath()));
        steps->add(std::make_shared<PathInitTipOperation>(me));
    } else {
        steps->add(std::make_shared<PathAddPointOperation>(me));
    }
    steps->add(std::make_shared<RepaintOperation>(me, sharedTip()));
    execOnList(steps);
}

// --- finishing ---

std::shared_ptr<CorePage> PathTooltip::finishPage() const
{
    AbsBookView* view = ViewAccess::viewOf(tool());
    const PathBoundary* bounds = path_->pathBoundary();
    const auto r = bounds ? bounds->rect() : nullptr;
    if (!view || !r)
        return nullptr;
    // The page is looked up at the centre of the bounds in display pixels: a path from (100, 50)
    // to (300, 150) asks at (200, 100).
    auto page = Search::findPageFrameDisp(*view, (r->x() + r->x2()) / 2, (r->y() + r->y2()) / 2);
    // A placeholder page is never written, and the next layout of the view drops it: the path
    // would be lost.
    return page && !page->placeholder() ? page : nullptr;
}

void PathTooltip::finish(bool closed)
{
    // These checks and the two lookups below come before any change, so a refused finish leaves
    // the path under construction as it was.
    if (!canPathFinish() || !opMan())
        return;
    const auto page = finishPage();
    const auto me = self();
    if (!page || !me)
        return;
    std::shared_ptr<CloseSegment> close;
    if (closed) {
        close = CloseSegment::make();
        // Put in only so that create copies it into the part. The tool's own path is closed by a
        // recorded step further down.
        subPath_->appendSegment(close);
    }
    const auto part = create(*page);
    // Taken out before the null check, so a failed create leaves no stray close segment in the
    // path.
    if (close)
        subPath_->removeSegment(close.get());
    if (!part)
        return;
    auto steps = std::make_shared<CompositeOperation>(me);
    // The preview's own area: a path without height or width repaints none of its own.
    steps->add(std::make_shared<RepaintOperation>(me, sharedTip()));
    if (closed) {
        steps->add(std::make_shared<PathAddSegmentOperation>(me, CloseSegment::make()));
        steps->add(std::make_shared<CreatePartOperation>(me, page, part));
        steps->add(std::make_shared<RepaintOperation>(me, part));
        steps->add(std::make_shared<PathInitPathToolOperation>(me));
    } else {
        steps->add(std::make_shared<CreatePartOperation>(me, page, part));
        steps->add(std::make_shared<PathInitPathToolOperation>(me));
        steps->add(std::make_shared<RepaintOperation>(me, part));
    }
    execOnList(steps);
}

void PathTooltip::finishAndLeaveOpenAction()
{
    finish(false);
}

void PathTooltip::finishAndcloseAction()
{
    finish(true);
}

std::shared_ptr<Path> PathTooltip::create(CorePage& page) const
{
    // A point goes through the inverse of the page's stack and then loses the page's origin: one
    // mapped to (120, 90) on a page starting at (100, 50) lands at (20, 40). A singular matrix has
    // no inverse, so null is returned and finish gives up.
    const auto stack = page.stackDispYesRotation();
    if (!stack || stack->isSingular())
        return nullptr;
    const Matrix& m = stack->inverse();
    const double ox = page.boundary()->x();
    const double oy = page.boundary()->y();
    auto mx = [&](double x, double y) { return m.mapX(x, y) - ox; };
    auto my = [&](double x, double y) { return m.mapY(x, y) - oy; };

    auto part = Path::brandNew();
    auto sub = SubPath::make();
    part->appendSubPath(sub);
    for (int i = 0; i < subPath_->count(); ++i) {
        const auto seg = subPath_->segment(i);
        if (const auto* p = dynamic_cast<const PointSegment*>(seg.get())) {
            const double x = p->point()->x(), y = p->point()->y();
            // The segment makes its own counterpart at the mapped point, so its exact kind need
            // not be known here.
            sub->appendSegment(p->newPointSegment(mx(x, y), my(x, y)));
        } else if (const auto* q = dynamic_cast<const QuadSegment*>(seg.get())) {
            // Only control and end points are mapped; for an affine matrix that gives exactly the
            // mapped curve.
            const PointDouble& c = *q->control();
            const PointDouble& e = *q->end();
            sub->appendSegment(std::make_shared<QuadSegment>(
                mx(c.x(), c.y()), my(c.x(), c.y()), mx(e.x(), e.y()), my(e.x(), e.y())));
        } else if (const auto* k = dynamic_cast<const CubicSegment*>(seg.get())) {
            const PointDouble& c1 = *k->control1();
            const PointDouble& c2 = *k->control2();
            const PointDouble& e = *k->end();
            sub->appendSegment(std::make_shared<CubicSegment>(mx(c1.x(), c1.y()), my(c1.x(), c1.y()),
                mx(c2.x(), c2.y()), my(c2.x(), c2.y()), mx(e.x(), e.y()), my(e.x(), e.y())));
        } else if (dynamic_cast<const CloseSegment*>(seg.get())) {
            sub->appendSegment(CloseSegment::make());
        }
        // Other kinds are left out.
    }
    return part;
}

// --- paint ---

void PathTooltip::paintSelf(AbsGraphicContext& gc, const RectDouble&)
{
    if (subPath_->count() == 0)
        return;
    // Segments hold no start of their own, so lx and ly carry the end of the one before.
    // mouseReleased puts a move segment first, which replaces these zeros before a line is drawn.
    double lx = 0, ly = 0;
    for (int i = 0; i < subPath_->count(); ++i) {
        const auto seg = subPath_->segment(i);
        if (dynamic_cast<const MoveSegment*>(seg.get())) {
            // Nothing drawn: the next segment starts here.
        } else if (const auto* q = dynamic_cast<const QuadSegment*>(seg.get())) {
            gc.drawQuadDev(lx, ly, q->x(), q->y(), q->x2(), q->y2());
        } else if (const auto* k = dynamic_cast<const CubicSegment*>(seg.get())) {
            const PointDouble& c2 = *k->control2();
            gc.drawBezierDev(built(), lx, ly, k->x(), k->y(), c2.x(), c2.y(), k->x2(), k->y2());
        } else {
            lineDev(gc, lx, ly, seg->x2(), seg->y2(), built());
        }
        lx = seg->x2();
        ly = seg->y2();
    }
    activeTip_->paintSelf(gc, lx, ly);
}

void PathTooltip::repaint()
{
    AbsAppBookPanel* panel = panelOf(*this);
    const PathBoundary* bounds = path_ ? path_->pathBoundary() : nullptr;
    // paintSelf draws nothing for an empty sub-path either, and there would be no last segment to
    // read below.
    if (!panel || !bounds || subPath_->count() == 0)
        return;
    if (const auto r = bounds->rect())
        panel->repaint(RectDouble(r->x(), r->y(), r->x2() + 1.0, r->y2() + 1.0));
    const auto last = subPath_->lastSegment();
    activeTip_->repaint(*panel, last->x2(), last->y2());
}

} // namespace varnel
