#include "tools/CreationTools.h"

#include "doc/Cell.h"
#include "doc/CorePage.h"
#include "doc/Path.h"
#include "doc/TwoPoint.h"
#include "draw/AbsGraphicContext.h"
#include "ops/PartOperations.h"
#include "ops/ViewAccess.h"
#include "select/Search.h"
#include "ui/AbsAppBookPanel.h"
#include "view/AbsBookView.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// The part's coordinates made relative to the page's origin. A path's boundary follows its
// points and ignores the edge setters, so its points are moved instead.
void relativeToPage(Part& part, const CorePage& page)
{
    if (auto* path = dynamic_cast<Path*>(&part)) {
        const Boundary& origin = *page.boundary();
        path->boundary()->moveBy(-origin.x(), -origin.y());
        return;
    }
    part.adjustToPage(page);
}

} // namespace

// --- CreationTip ---

void CreationTip::repaint()
{
    if (lastPart_)
        lastPart_->repaint();
}

// --- RectBasedTooltip: the band ---

RectDouble RectBasedTooltip::bandBox() const
{
    // Truncated as doubles: a corner far off the canvas must not overflow an integer.
    return RectDouble(std::trunc(std::min(pressX_, dragX_)), std::trunc(std::min(pressY_, dragY_)),
        std::trunc(std::max(pressX_, dragX_)), std::trunc(std::max(pressY_, dragY_)));
}

std::shared_ptr<CreatePartOperation> RectBasedTooltip::bandOperation()
{
    std::shared_ptr<Tooltip> self = sharedTip();
    if (!self)
        return nullptr;
    auto op = std::make_shared<CreatePartOperation>(std::move(self), pressX_, pressY_);
    op->secondCorner(dragX_, dragY_);
    return op;
}

void RectBasedTooltip::mousePressed(double x, double y, const CoreMouseEvent&)
{
    pressX_ = dragX_ = x;
    pressY_ = dragY_ = y;
    pressing_ = true;
}

void RectBasedTooltip::mouseDragged(double x, double y, const CoreMouseEvent&)
{
    if (!pressing_)
        return;
    const auto band = bandOperation();
    if (band)
        band->repaintFX_PRE(); // the old band
    dragX_ = x;
    dragY_ = y;
    if (!band)
        return;
    band->secondCorner(x, y);
    band->repaintFX_PRE(); // the new band
    band->drawFX();
}

void RectBasedTooltip::paintSelf(AbsGraphicContext& gc, const RectDouble&)
{
    if (pressing_)
        gc.drawRectFrameDisp(1.0, bandBox(), VnlColor(0, 0, 255, 255));
}

void RectBasedTooltip::repaint()
{
    CreationTip::repaint();
    Tool* t = tool();
    if (AbsAppBookPanel* panel = t ? t->bookPanel() : nullptr)
        panel->repaint(bandBox());
}

void RectBasedTooltip::endRelease()
{
    pressing_ = false;
    repaint();
    // The box repaint above leaves out the frame's right and bottom edge; the band area with its
    // margins covers them.
    if (const auto band = bandOperation()) {
        band->repaintFX_PRE();
        band->drawFX();
    }
}

// --- RectBasedTooltip: the release ---

std::shared_ptr<CorePage> RectBasedTooltip::targetPage() const
{
    AbsBookView* view = ViewAccess::viewOf(tool());
    if (!view)
        return nullptr;
    const RectDouble box = bandBox();
    auto page = Search::findPageFrameDisp(*view, (box.x() + box.x2()) / 2.0, (box.y() + box.y2()) / 2.0);
    // A placeholder page is never written, and the next layout of the view drops it.
    if (!page || page->placeholder())
        return nullptr;
    if (!view->containsDisp(pressX_, pressY_) || !view->containsDisp(dragX_, dragY_))
        return nullptr;
    return page;
}

std::optional<std::pair<double, double>> RectBasedTooltip::toPage(CorePage& page, double x, double y)
{
    const auto stack = page.stackDispYesRotation();
    if (!stack || stack->isSingular())
        return std::nullopt;
    const Matrix& m = stack->inverse();
    return std::pair { m.mapX(x, y), m.mapY(x, y) };
}

void RectBasedTooltip::mouseReleased(double, double, const CoreMouseEvent&)
{
    if (!pressing_)
        return;
    if (const auto page = targetPage()) {
        const auto a = toPage(*page, pressX_, pressY_);
        const auto b = toPage(*page, dragX_, dragY_);
        if (a && b) {
            const double x = std::min(a->first, b->first), x2 = std::max(a->first, b->first);
            const double y = std::min(a->second, b->second), y2 = std::max(a->second, b->second);
            // Written so that a size that is not a number is refused too.
            if (x2 - x >= minimumSize && y2 - y >= minimumSize) {
                if (const auto part = create(page, x, y, x2, y2))
                    part->repaint();
            }
        }
    }
    endRelease();
}

std::shared_ptr<Part> RectBasedTooltip::create(
    const std::shared_ptr<CorePage>& page, double x, double y, double x2, double y2)
{
    if (!page || !opMan())
        return nullptr;
    auto part = createPart(x, y, x2, y2);
    const auto op = part ? bandOperation() : nullptr;
    if (!op)
        return nullptr;
    relativeToPage(*part, *page);
    op->setPart(page, part);
    execOnList(op);
    lastPart_ = part;
    return part;
}

// --- the four tools ---

std::shared_ptr<Part> RectangleTooltip::createPart(double x, double y, double x2, double y2)
{
    return RectPart::brandNew(x, y, x2, y2);
}

std::shared_ptr<Part> EllipseTooltip::createPart(double x, double y, double x2, double y2)
{
    return EllipsePart::brandNew(x, y, x2, y2);
}

std::shared_ptr<Part> TextBoxTooltip::createPart(double x, double y, double x2, double y2)
{
    return Cell::brandNew(x, y, x2, y2);
}

std::shared_ptr<Part> TextBoxTooltip::create(
    const std::shared_ptr<CorePage>& page, double x, double y, double x2, double y2)
{
    auto cell = RectBasedTooltip::create(page, x, y, x2, y2);
    if (cell) {
        cell->setMetricsPropagate();
        cell->cachePropagate();
    }
    return cell;
}

std::shared_ptr<Part> LineTooltip::createPart(double x, double y, double x2, double y2)
{
    return Path::brandNewLineSegment(x, y, x2, y2);
}

void LineTooltip::mouseReleased(double, double, const CoreMouseEvent&)
{
    if (!pressing_)
        return;
    if (const auto page = targetPage()) {
        // From where the button went down to the last drag position, of any length.
        const auto start = toPage(*page, pressX(), pressY());
        const auto end = toPage(*page, dragX(), dragY());
        if (start && end) {
            if (const auto part = create(page, start->first, start->second, end->first, end->second))
                part->repaint();
        }
    }
    endRelease();
}

} // namespace varnel
