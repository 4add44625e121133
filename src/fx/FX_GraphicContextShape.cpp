/*
 * Turns drawing calls into items that stay in a QGraphicsScene instead of painting at once.
 * Rectangles, lines, ellipses, pictures and characters become children of root_ during the call,
 * while a path is gathered in path_ and mirrored into currentPath_. A path therefore needs its
 * calls in order: startNewPath drops the last one, moves, lines and curves extend it, and
 * printPath gives it brush and pen. Text and path points are mapped through stack_ as they arrive,
 * so a change to that stack affects later calls only. Clips work by changing the rectangle of
 * root_.
 */
#include "FX_GraphicContextShape.h"

#include "FX_GraphicContext.h"
#include "FX_TextRun.h"
#include "FxGuard.h"
#include "VnlFxImage.h"

#include "doc/CoreImage.h"
#include "doc/DocElement.h"
#include "doc/Path.h"
#include "geom/PathBoundary.h"
#include "geom/PathSegments.h"
#include "geom/Transform.h"
#include "text/TextCellI.h"
#include "text/VisibleToken.h"

#include <QGlyphRun>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// Alpha is fixed at 255, so a colour stored by setColorFill or setColorLine is solid. Partial
// opacity reaches fillColor_ only through fillRectDispOpacity.
QColor opaque(const VnlColor& c)
{
    return QColor(c.red(), c.green(), c.blue(), 255);
}

} // namespace

// --- the glyph item ---

FX_GlyphItem::FX_GlyphItem(
    const QRawFont& font, const QString& character, QPointF origin, QColor color, QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , font_(font)
    , character_(character)
    , origin_(origin)
    , color_(color)
{
    const QList<quint32> glyphs = font_.isValid() ? font_.glyphIndexesForString(character_) : QList<quint32>();
    // Index 0 is a font's missing-glyph shape, used when the face returns no index. Only the first
    // index is kept, because an item draws a single glyph.
    glyph_ = glyphs.isEmpty() ? 0 : glyphs.first();
}

QRectF FX_GlyphItem::boundingRect() const
{
    // The font gives the glyph's box relative to its baseline point, so it is moved by origin_ to
    // match where paint draws. An invalid font gives an empty box.
    return font_.isValid() ? font_.boundingRect(glyph_).translated(origin_) : QRectF();
}

void FX_GlyphItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    fxGuarded("FX_GlyphItem::paint", [&] {
        if (!font_.isValid())
            return;
        QGlyphRun run;
        run.setRawFont(font_);
        run.setGlyphIndexes({ glyph_ });
        run.setPositions({ origin_ });
        painter->setPen(color_);
        // Drawn at (0, 0) because the run's position already holds origin_; passing origin_ here
        // as well would shift the glyph twice.
        painter->drawGlyphRun(QPointF(0, 0), run);
    });
}

// --- the context ---

FX_GraphicContextShape::FX_GraphicContextShape(const Transform& tran, int32_t mode, QGraphicsScene& scene)
    : tran_(tran)
    , clipStack_(RectDouble::make(0, 0, 40000, 40000))
    , rotationMatrix_(Matrix::identity())
    , mode_(mode)
    , root_(new QGraphicsRectItem(0, 0, 40000, 40000))
    , currentPath_(std::make_unique<QGraphicsPathItem>())
{
    // Children are clipped to the item's shape, and Qt counts a pen's stroke as part of a
    // rectangle item's shape. With a pen the clip would reach past the rectangle.
    root_->setPen(Qt::NoPen);
    root_->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    scene.addItem(root_);
}

// Defined here, where QGraphicsPathItem is a complete type, as the unique_ptr needs that to delete
// it. The root is left alone: the scene owns it, and the drawn items outlive the context.
FX_GraphicContextShape::~FX_GraphicContextShape() = default;

void FX_GraphicContextShape::setColorFill(const std::optional<VnlColor>& color)
{
    fillColor_ = color ? std::optional<QColor>(opaque(*color)) : std::nullopt;
}

void FX_GraphicContextShape::setColorLine(const VnlColor& color)
{
    strokeColor_ = opaque(color);
}

void FX_GraphicContextShape::fillRect(const RectDouble& rect, const VnlColor& color)
{
    fillRectDisp(rect, color);
}

void FX_GraphicContextShape::fillRectDisp(const RectDouble& rect, const VnlColor& color)
{
    setColorFill(color);
    addFilledRect(rect);
}

void FX_GraphicContextShape::fillRectOpacity(const RectDouble& rect, const VnlColor& color, double opacity)
{
    fillRectDispOpacity(rect, color, opacity);
}

void FX_GraphicContextShape::fillRectDispOpacity(const RectDouble& rect, const VnlColor& color, double opacity)
{
    // Set directly rather than through setColorFill, which would put the alpha back to 255.
    fillColor_ = FX_GraphicContext::colorAtOpacity(color, opacity);
    addFilledRect(rect);
}

void FX_GraphicContextShape::addFilledRect(const RectDouble& rect)
{
    auto* item = new QGraphicsRectItem(rect.x(), rect.y(), rect.x2() - rect.x(), rect.y2() - rect.y(), root_);
    item->setPen(Qt::NoPen);
    // With no fill colour set the brush is empty and the rectangle shows nothing.
    item->setBrush(fillColor_ ? QBrush(*fillColor_) : QBrush());
}

void FX_GraphicContextShape::drawLine(double, const RectDouble& rect, const VnlColor& color)
{
    setColorFill(color);
    const auto d = stack_.rectNotProper(rect);
    new QGraphicsLineItem(d->x(), d->y(), d->x2(), d->y2(), root_);
}

void FX_GraphicContextShape::printEllipse(
    double, const RectDouble& rect, const VnlColor& fillColor, const VnlColor& lineColor, double, double)
{
    const double rx = rect.w() / 2;
    const double ry = rect.h() / 2;
    const double cx = (rect.x() + rect.x2()) / 2;
    const double cy = (rect.y() + rect.y2()) / 2;
    new QGraphicsEllipseItem(cx - rx, cy - ry, 2 * rx, 2 * ry, root_);
    setColorLine(lineColor);
    setColorFill(fillColor);
}

void FX_GraphicContextShape::drawImage(const CoreImage& image, const RectDouble& rect)
{
    // The cast also yields null when the image holds no picture at all, so that case ends here
    // too.
    const auto* picture = dynamic_cast<const VnlFxImage*>(image.image().get());
    if (!picture || picture->image().isNull())
        return;
    const QImage& pixels = picture->image();
    // Fitted into the rectangle with the picture's proportions kept.
    const double scale = std::min(rect.w() / pixels.width(), rect.h() / pixels.height());
    auto* item = new QGraphicsPixmapItem(QPixmap::fromImage(pixels), root_);
    // The picture sits at the top left, not centred: 200 × 100 pixels in a 100 × 100 rectangle get
    // min(0.5, 1) = 0.5 and cover its upper 100 × 50.
    item->setPos(rect.x(), rect.y());
    // A zero, negative or non-finite scale from a degenerate rectangle is not applied, and the
    // item keeps its scale of 1.
    if (std::isfinite(scale) && scale > 0)
        item->setScale(scale);
}

void FX_GraphicContextShape::drawString(
    const QString& text, const RectDouble& rect, const VisibleToken& token, const VnlColor& color, double)
{
    const auto size = FX_GraphicContext::pixelSize(token, tran_);
    if (!size)
        return;
    const QRawFont font = rawFontFor(token, *size);
    const auto d = stack_.rect(rect);
    const std::vector<double> positions
        = FxTextRun::fittedPositions(font, token.string(), d->w() * tran_.deviceScale);
    const auto* cell = dynamic_cast<const DocElement*>(token.textCell());
    const double half = cell ? cell->lineThicknessPartInherited() / 2 : 0.0;
    // Glyph origins lie on the baseline, taken as one pixel size below the top edge plus half the
    // line thickness: a top of 10, a half of 1 and a size of 12 give 23.
    const QPointF start(d->x() + half, d->y() + half + *size);
    const QColor ink = opaque(color);
    // The positions are measured from the token's string, which may differ in length from text.
    // The smaller count keeps both indexes in range; 5 token units give 6 positions, so at most 6
    // units of text are placed.
    const auto placed = std::min(static_cast<size_t>(text.size()), positions.size());
    for (size_t i = 0; i < placed;) {
        const auto at = static_cast<qsizetype>(i);
        const int units = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
        new FX_GlyphItem(font, text.mid(at, units), start + QPointF(positions[i], 0), ink, root_);
        i += static_cast<size_t>(units);
    }
}

// --- paths ---

void FX_GraphicContextShape::startNewPath(Part* part)
{
    // Replacing the item deletes the previous one, so a pointer obtained earlier from
    // currentPath() is no longer valid after this.
    currentPath_ = std::make_unique<QGraphicsPathItem>();
    path_ = QPainterPath();
    pointCount_ = 0;
    size_t size = 0;
    const auto* path = dynamic_cast<const Path*>(part);
    const PathBoundary* boundary = path ? path->pathBoundary() : nullptr;
    if (boundary && boundary->subPathCount() > 0) {
        const auto first = boundary->subPath(0);
        const int segments = first->isClosed() ? first->count() - 1 : first->count();
        // A closed subpath with a count of 5 gives 4 segments and 8 entries, an open one 10. A
        // closed subpath with a count of 0 would give -1, which max turns into 0 before the
        // unsigned cast.
        size = 2 * static_cast<size_t>(std::max(segments, 0));
    }
    pathPoints_.assign(size, 0.0);
}

void FX_GraphicContextShape::recordPoint(double x, double y)
{
    const size_t at = 2 * static_cast<size_t>(pointCount_);
    // With 3 points recorded the next pair goes to entries 6 and 7, so at least 8 are needed. An
    // array sized larger by startNewPath keeps zeros after the last recorded point; pointCount_
    // tells how many are filled.
    if (pathPoints_.size() < at + 2)
        pathPoints_.resize(at + 2, 0.0);
    pathPoints_[at] = x;
    pathPoints_[at + 1] = y;
    ++pointCount_;
}

void FX_GraphicContextShape::pathChanged()
{
    // The item holds its own copy of the path, so each change to path_ has to be handed over
    // again.
    currentPath_->setPath(path_);
}

void FX_GraphicContextShape::moveTo(double x, double y)
{
    // The drawn path takes the mapped point, while recordPoint keeps the coordinates as they were
    // given.
    path_.moveTo(FX_GraphicContext::truncatedPoint(stack_, tran_, x, y));
    pathChanged();
    recordPoint(x, y);
}

void FX_GraphicContextShape::lineTo(double x, double y)
{
    path_.lineTo(FX_GraphicContext::truncatedPoint(stack_, tran_, x, y));
    pathChanged();
    recordPoint(x, y);
}

void FX_GraphicContextShape::quadTo(double cx, double cy, double x, double y)
{
    // Curves extend the drawn path but record no point, here and in curveTo, so pathPoints_ can
    // hold fewer points than the path has.
    path_.quadTo(FX_GraphicContext::truncatedPoint(stack_, tran_, cx, cy),
        FX_GraphicContext::truncatedPoint(stack_, tran_, x, y));
    pathChanged();
}

void FX_GraphicContextShape::curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    path_.cubicTo(FX_GraphicContext::truncatedPoint(stack_, tran_, c1x, c1y),
        FX_GraphicContext::truncatedPoint(stack_, tran_, c2x, c2y),
        FX_GraphicContext::truncatedPoint(stack_, tran_, x, y));
    pathChanged();
}

void FX_GraphicContextShape::closePath()
{
    path_.closeSubpath();
    pathChanged();
}

void FX_GraphicContextShape::printPath(
    double opacity, const VnlColor& fillColor, double, const VnlColor& lineColor, double lineWidthDisp)
{
    if (opacity > 0) {
        setColorFill(fillColor);
        // The fill rule belongs to the path, hence the hand-over after it. Odd-even filling leaves
        // a subpath nested inside another as a hole.
        path_.setFillRule(Qt::OddEvenFill);
        pathChanged();
        // The dereference relies on setColorFill having just stored a colour.
        currentPath_->setBrush(*fillColor_);
    }
    if (lineWidthDisp > 0) {
        setColorLine(lineColor);
        currentPath_->setPen(strokeColor_);
    }
}

// --- clips ---

void FX_GraphicContextShape::pushClip(const QString& label, std::shared_ptr<RectDouble> rect)
{
    clipStack_.push(label, rect);
    // A null rectangle is still pushed, so that it pairs with its pop, and getClipBounds then
    // returns null. The root keeps the rectangle it had.
    clipBounds_ = rect;
    if (rect)
        setClipBounds(*rect);
}

void FX_GraphicContextShape::setClipBounds(const RectDouble& rect)
{
    root_->setRect(rect.x(), rect.y(), rect.w(), rect.h());
}

void FX_GraphicContextShape::popClip()
{
    // At depth 0 there is nothing to pop, and both the bounds and the root stay as they are.
    if (clipStack_.depth <= 0)
        return;
    clipStack_.pop();
    clipBounds_ = clipStack_.current().rect();
    if (clipBounds_)
        setClipBounds(*clipBounds_);
}

// --- the element's transforms ---

void FX_GraphicContextShape::setTransformChild(DocElement& element)
{
    // The element works on stack_ itself, the one that drawString and the path calls read.
    element.setTransformChild(stack_);
}

void FX_GraphicContextShape::resetTransformChild(DocElement& element)
{
    element.resetTransformChild(stack_);
}

QString FX_GraphicContextShape::toString() const
{
    return FX_GraphicContext::describe(tran_, clipStack_, clipBounds_.get(), stack_, rotationStack_);
}

} // namespace varnel
