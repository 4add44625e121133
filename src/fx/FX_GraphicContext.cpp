/*
 * Draws rectangles, lines, curves, ellipses, images and text with a QPainter on an image or a
 * recording. Form coordinates go through the matrix on stack_ first, display coordinates skip that
 * step, and dev or truncatedPoint then yields whole device pixels. The colour and width setters
 * leave their values in fill_, line_ and lineWidthDev_, which fillDev and stroke read, so they
 * have to run before the drawing step. Path points gather from startNewPath until printPath paints
 * them. Clips and rotations are pushed and popped in pairs and must nest, because a clip saves and
 * restores the whole painter state.
 */
#include "FX_GraphicContext.h"

#include "FX_TextRun.h"
#include "VnlFxImage.h"

#include "base/Loggers.h"
#include "base/Numeric.h"
#include "doc/CoreImage.h"
#include "doc/DocElement.h"
#include "geom/DisplayRound.h"
#include "geom/Transform.h"
#include "text/VisibleToken.h"

#include <QGlyphRun>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace varnel {

namespace {

// The painter's rasteriser works in fixed point; saturated coordinates are kept far outside
// any canvas (100000 pixels at most, times the device-pixel ratio) but inside its range.
constexpr double canvasLimit = 4194304.0; // 2^22

double toCanvas(double v)
{
    return std::clamp(v, -canvasLimit, canvasLimit);
}

// The rectangle from (x, y) of size w × h with its edges kept within the painter's range.
QRectF canvasRect(double x, double y, double w, double h)
{
    // The edges are clamped, not the size, so a rectangle reaching over the limit is cut there
    // instead of shifted. With x = 4194300 and w = 100 the right edge 4194400 becomes 4194304 and
    // the width comes out as 4.
    const double x1 = toCanvas(x);
    const double y1 = toCanvas(y);
    return QRectF(x1, y1, toCanvas(x + w) - x1, toCanvas(y + h) - y1);
}

QColor opaque(const VnlColor& c)
{
    return QColor(c.red(), c.green(), c.blue(), 255);
}

bool finite(const Matrix& m)
{
    return std::isfinite(m.a()) && std::isfinite(m.b()) && std::isfinite(m.c()) && std::isfinite(m.d())
        && std::isfinite(m.e()) && std::isfinite(m.f());
}

// Six arguments make an affine transform, with the last two as the translation. Callers test the
// matrix with finite first.
QTransform qtransform(const Matrix& m)
{
    return QTransform(m.a(), m.b(), m.c(), m.d(), m.e(), m.f());
}

// Narrows a 64-bit width. Two 32-bit edges can lie up to 4294967295 apart, which is returned here
// as 2147483647 instead of wrapping to a negative number.
int32_t clampedInt(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The guide colour; its alpha byte (128) never reaches the canvas.
const VnlColor& guideColor()
{
    static const VnlColor c(255, 190, 190, 128);
    return c;
}

} // namespace

// A null image is passed on as a null device, so the painter never begins and painter() keeps
// returning null.
FX_GraphicContext::FX_GraphicContext(const Transform& tran, int32_t mode, QImage& image)
    : FX_GraphicContext(tran, mode, image.isNull() ? nullptr : static_cast<QPaintDevice*>(&image))
{
}

FX_GraphicContext::FX_GraphicContext(const Transform& tran, int32_t mode, QPicture& recording)
    : FX_GraphicContext(tran, mode, static_cast<QPaintDevice*>(&recording))
{
}

// tran is held by reference, so later changes the caller makes to it take effect in the next
// drawing call. The 40000 × 40000 rectangle only starts clipStack_; no clip is set on the painter
// until setClipBounds runs.
FX_GraphicContext::FX_GraphicContext(const Transform& tran, int32_t mode, QPaintDevice* device)
    : tran_(tran)
    , clipStack_(RectDouble::make(0, 0, 40000, 40000))
    , rotationMatrix_(Matrix::identity())
    , mode_(mode)
{
    if (!device)
        return;
    painter_.begin(device);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

FX_GraphicContext::~FX_GraphicContext()
{
    if (!painter_.isActive())
        return;
    // Clips still open are undone first, since QPainter expects every save to be matched by a
    // restore before end().
    for (; savedStates_ > 0; --savedStates_)
        painter_.restore();
    painter_.end();
}

// --- snapping ---

int32_t FX_GraphicContext::dev(double v) const
{
    // Snapping comes before scaling, and the product is then truncated: a value snapped to 3 at a
    // scale of 1.5 gives 4.5 and ends as 4.
    return saturatingToInt(snapDisplayUnit(v) * tran_.deviceScale);
}

FX_GraphicContext::DevRect FX_GraphicContext::snapped(const AbsRect& r) const
{
    // Each edge is snapped by itself and the size is taken as the difference. Two rectangles that
    // meet at 10.4 both use dev(10.4) there, so they neither overlap nor leave a gap, which
    // rounding the width separately could cause. The subtraction is done in 64 bits because the
    // difference of two 32-bit edges may not fit in 32.
    const int64_t x = dev(r.x());
    const int64_t y = dev(r.y());
    return { x, y, dev(r.x2()) - x, dev(r.y2()) - y };
}

int32_t FX_GraphicContext::wi() const
{
    // scratchRect_ holds the last rectangle that a drawing call stored, so the answer changes with
    // each such call.
    return clampedInt(snapped(scratchRect_).w);
}

int32_t FX_GraphicContext::hi() const
{
    return clampedInt(snapped(scratchRect_).h);
}

// The matrix is applied when the point is added, so a later change of the stack does not move
// points already in a path. A mapped value of 10.9 at scale 1 becomes 10, with no snapping to
// display units.
QPointF FX_GraphicContext::truncatedPoint(const MatrixStack& stack, const Transform& tran, double x, double y)
{
    const Matrix& m = stack.cumulative();
    const double k = tran.deviceScale;
    return QPointF(saturatingToInt(m.mapX(x, y) * k), saturatingToInt(m.mapY(x, y) * k));
}

// --- colours, widths and the stroke decision ---

void FX_GraphicContext::setColorFill(const VnlColor& color)
{
    fill_ = opaque(color);
}

QColor FX_GraphicContext::colorAtOpacity(const VnlColor& color, double opacity)
{
    QColor c = opaque(color);
    // NaN fails the test opacity > 0 and so takes the zero branch; std::min then only has to cap
    // the top, turning 1.7 into 1.
    c.setAlphaF(opacity > 0 ? static_cast<float>(std::min(opacity, 1.0)) : 0.0f);
    return c;
}

void FX_GraphicContext::setColorFill(const VnlColor& color, double opacity)
{
    fill_ = colorAtOpacity(color, opacity);
}

void FX_GraphicContext::setColorLine(const VnlColor& color)
{
    line_ = opaque(color);
}

void FX_GraphicContext::setLineWidthDev(double width)
{
    lineWidthDev_ = width * tran_.deviceScale;
}

// Lines at least one display unit wide keep their colour and get lineWidthDisp. Thinner ones are
// drawn one unit wide in a colour moved towards white, so that they look lighter instead of
// vanishing. The choice rests on lineWidth mapped through stack_, not on lineWidthDisp.
std::optional<FX_GraphicContext::ColorAndLineWidth> FX_GraphicContext::setLineColorAndWidth(
    double lineWidth, const VnlColor& color, double lineWidthDisp)
{
    const double w = stack_.tranFormToDisp(lineWidth);
    if (std::isnan(w)) {
        AbsLogger::consoleLogger().log(QStringLiteral("GraphicContext: setLineColorAndWidthDev"));
        return std::nullopt;
    }
    if (w >= 1.0)
        return ColorAndLineWidth { color, lineWidthDisp };
    // For w = 0.25, f is 0.75 and a channel of 55 becomes 55 + floor(200 × 0.75) = 205. At w = 0
    // the colour is pure white. The cap at 1 keeps a negative width from pushing a channel beyond
    // 255.
    const double f = std::min(1.0 - w, 1.0);
    const auto faded = [f](int c) { return c + saturatingToInt(std::floor((255 - c) * f)); };
    return ColorAndLineWidth { VnlColor(faded(color.red()), faded(color.green()), faded(color.blue()), 255), 1.0 };
}

void FX_GraphicContext::stroke(const QPainterPath& path, bool antialiasWide)
{
    QPainter* p = painter();
    if (!p)
        return;
    // A pen of width 0 is cosmetic in Qt: it still draws a line one pixel wide. Negative, infinite
    // and NaN widths all end up there.
    const double width = std::isfinite(lineWidthDev_) && lineWidthDev_ > 0 ? lineWidthDev_ : 0.0;
    // The hint stays on the painter between calls, so it is set for every stroke instead of
    // relying on what the previous drawing left.
    p->setRenderHint(QPainter::Antialiasing, antialiasWide && width > 1.0);
    p->strokePath(path, QPen(line_, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

void FX_GraphicContext::fillDev(double x, double y, double w, double h)
{
    QPainter* p = painter();
    // Written as !(w > 0) so that a NaN size is refused along with zero and negative ones.
    if (!p || !(w > 0) || !(h > 0))
        return;
    // An ellipse or path drawn earlier may have left antialiasing on, which would blur edges that
    // do not fall on whole pixels.
    p->setRenderHint(QPainter::Antialiasing, false);
    p->fillRect(canvasRect(x, y, w, h), fill_);
}

// --- rectangles, lines and frames ---

void FX_GraphicContext::fillSnapped(const RectDouble& disp)
{
    // Kept so that wi() and hi() report this rectangle afterwards.
    scratchRect_.setCloneValues(disp);
    const DevRect r = snapped(disp);
    fillDev(r.x, r.y, r.w, r.h);
}

void FX_GraphicContext::fillRect(const RectDouble& rect, const VnlColor& color)
{
    setColorFill(color);
    fillSnapped(*stack_.rect(rect));
}

void FX_GraphicContext::fillRectDisp(const RectDouble& rect, const VnlColor& color)
{
    setColorFill(color);
    fillSnapped(rect);
}

void FX_GraphicContext::fillRectOpacity(const RectDouble& rect, const VnlColor& color, double opacity)
{
    setColorFill(color, opacity);
    fillSnapped(*stack_.rect(rect));
}

void FX_GraphicContext::fillRectDispOpacity(const RectDouble& rect, const VnlColor& color, double opacity)
{
    setColorFill(color, opacity);
    fillSnapped(rect);
}

void FX_GraphicContext::drawLine(double lineWidth, const RectDouble& rect, const VnlColor& color)
{
    drawLineDev(lineWidth, *stack_.rectNotProper(rect), color);
}

// The rectangle serves as a pair of end points, (x, y) to (x2, y2), so its diagonal is drawn. The
// false passed to stroke keeps the line aliased at any width.
void FX_GraphicContext::drawLineDev(double lineWidth, const RectDouble& rect, const VnlColor& color)
{
    setColorLine(color);
    setLineWidthDev(lineWidth);
    scratchRect_.setCloneValues(rect);
    QPainterPath path(QPointF(dev(rect.x()), dev(rect.y())));
    path.lineTo(dev(rect.x2()), dev(rect.y2()));
    stroke(path, false);
}

// Builds the frame from four filled bars centred on the edges. The horizontal bars include the
// corners and the vertical ones fit between them, so no pixel area is meant to be covered twice.
// With thickness 2 around x 10 to 50 and y 20 to 60, the top bar spans x 9 to 51 and y 19 to 21,
// and the left bar x 9 to 11 and y 21 to 59. If the height does not exceed the thickness, fillDev
// drops the side bars.
void FX_GraphicContext::drawRectFrameDisp(double thickness, const RectDouble& rect, const VnlColor& color)
{
    setColorFill(color);
    const double t = thickness;
    const double h = t / 2;
    const double x = rect.x();
    const double y = rect.y();
    const double x2 = rect.x2();
    const double y2 = rect.y2();
    fillDev(x - h, y - h, (x2 + h) - (x - h), t);
    fillDev(x - h, y2 - h, (x2 + h) - (x - h), t);
    fillDev(x - h, y + h, t, (y2 - h) - (y + h));
    fillDev(x2 - h, y + h, t, (y2 - h) - (y + h));
}

void FX_GraphicContext::drawGuides(double lineWidth, const RectDouble& outer, const RectDouble& inner, const VnlColor&)
{
    setLineWidthDev(lineWidth);
    setColorFill(guideColor());
    const auto o = stack_.rect(outer);
    const auto i = stack_.rect(inner);
    scratchRect_.setCloneValues(*o);
    const int64_t ox = dev(o->x()), oy = dev(o->y()), ox2 = dev(o->x2()), oy2 = dev(o->y2());
    const int64_t ix = dev(i->x()), iy = dev(i->y()), ix2 = dev(i->x2()), iy2 = dev(i->y2());
    const double s = tran_.deviceScale;
    // The line width is only a threshold here, as nothing is stroked. An outer rectangle no larger
    // than it in either direction is filled whole instead of being marked with bands.
    if (static_cast<double>(ox2 - ox) > lineWidthDev_ && static_cast<double>(oy2 - oy) > lineWidthDev_) {
        fillDev(-100 * s, oy, 6120 * s, iy - oy);
        fillDev(-100 * s, iy2, 6120 * s, iy - oy);
        fillDev(ox, -100 * s, ix - ox, 7920 * s);
        fillDev(ix2, -1000 * s, ix - ox, 7920 * s);
    } else {
        fillDev(ox, oy, ox2 - ox, oy2 - oy);
    }
}

// The points are used as device coordinates, without stack_ or snapping. The width is one display
// unit, so stroke antialiases the curve only when deviceScale is above 1.
void FX_GraphicContext::drawQuadDev(double x0, double y0, double cx, double cy, double x1, double y1)
{
    setColorLine(VnlColor(0, 0, 255, 255));
    setLineWidthDev(1.0);
    QPainterPath path(QPointF(x0, y0));
    path.quadTo(cx, cy, x1, y1);
    stroke(path, true);
}

void FX_GraphicContext::drawBezierDev(const VnlColor& color, double x0, double y0, double c1x, double c1y,
    double c2x, double c2y, double x1, double y1)
{
    setColorLine(color);
    setLineWidthDev(1.0);
    QPainterPath path(QPointF(x0, y0));
    path.cubicTo(c1x, c1y, c2x, c2y, x1, y1);
    stroke(path, true);
}

// --- ellipses and paths ---

void FX_GraphicContext::printEllipse(double opacity, const RectDouble& rect, const VnlColor& fillColor,
    const VnlColor& lineColor, double lineWidth, double lineWidthDisp)
{
    const auto d = stack_.rectProper(rect);
    scratchRect_.setCloneValues(*d);
    const DevRect r = snapped(*d);
    // Fill and outline share this one snapped oval, so the line follows the edge of the fill
    // exactly.
    const QRectF oval = canvasRect(r.x, r.y, r.w, r.h);
    if (opacity > 0) {
        setColorFill(fillColor, opacity);
        QPainter* p = painter();
        if (p && r.w != 0 && r.h != 0) {
            QPainterPath path;
            path.addEllipse(oval);
            p->setRenderHint(QPainter::Antialiasing, true);
            p->fillPath(path, fill_);
        }
    }
    // The outline comes after the fill so that it lies on top. lineWidthDisp decides whether there
    // is one at all, while lineWidth decides inside setLineColorAndWidth whether it is faded.
    if (lineWidthDisp > 0) {
        if (const auto decision = setLineColorAndWidth(lineWidth, lineColor, lineWidthDisp)) {
            setColorLine(decision->color);
            setLineWidthDev(decision->lineWidth);
            QPainterPath path;
            path.addEllipse(oval);
            stroke(path, true);
        }
    }
}

// Must come before the points of each new figure: printPath leaves path_ as it is, so without this
// call the earlier figure would be painted again with the next one.
void FX_GraphicContext::startNewPath(Part*)
{
    path_ = QPainterPath();
}

void FX_GraphicContext::moveTo(double x, double y)
{
    path_.moveTo(truncatedPoint(stack_, tran_, x, y));
}

void FX_GraphicContext::lineTo(double x, double y)
{
    path_.lineTo(truncatedPoint(stack_, tran_, x, y));
}

void FX_GraphicContext::quadTo(double cx, double cy, double x, double y)
{
    path_.quadTo(truncatedPoint(stack_, tran_, cx, cy), truncatedPoint(stack_, tran_, x, y));
}

void FX_GraphicContext::curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    path_.cubicTo(truncatedPoint(stack_, tran_, c1x, c1y), truncatedPoint(stack_, tran_, c2x, c2y), truncatedPoint(stack_, tran_, x, y));
}

void FX_GraphicContext::closePath()
{
    path_.closeSubpath();
}

void FX_GraphicContext::printPath(
    double opacity, const VnlColor& fillColor, double lineWidth, const VnlColor& lineColor, double lineWidthDisp)
{
    if (opacity > 0) {
        setColorFill(fillColor, opacity);
        // With the odd-even rule a closed figure inside another becomes a hole, whichever
        // direction the two were drawn in.
        path_.setFillRule(Qt::OddEvenFill);
        if (QPainter* p = painter()) {
            p->setRenderHint(QPainter::Antialiasing, true);
            p->fillPath(path_, fill_);
        }
    }
    if (lineWidthDisp > 0) {
        if (const auto decision = setLineColorAndWidth(lineWidth, lineColor, lineWidthDisp)) {
            setColorLine(decision->color);
            setLineWidthDev(decision->lineWidth);
            stroke(path_, true);
        }
    }
}

// --- images and text ---

void FX_GraphicContext::drawImage(const CoreImage& image, const RectDouble& rect)
{
    scratchRect_.setCloneValues(rect);
    const DevRect r = snapped(rect);
    const auto* picture = dynamic_cast<const VnlFxImage*>(image.image().get());
    QPainter* p = painter();
    if (!p || !picture || picture->image().isNull() || r.w <= 0 || r.h <= 0)
        return;
    p->drawImage(canvasRect(r.x, r.y, r.w, r.h), picture->image());
}

std::optional<float> FX_GraphicContext::pixelSize(const VisibleToken& token, const Transform& tran)
{
    const double s = token.fontSizeInherited() * tran.dpp * tran.zoom * tran.reduction;
    // A double beyond the float range must not be converted: that is undefined.
    if (!std::isfinite(s) || std::fabs(s) > static_cast<double>(FLT_MAX))
        return std::nullopt;
    const auto f = static_cast<float>(s);
    // The size is tested again after the conversion because a tiny positive double, such as 1e-60,
    // becomes 0 as a float.
    if (!(f > 0))
        return std::nullopt;
    return f;
}

// Besides returning the glyph positions this replaces font_, which drawString uses right after.
// Without a usable size font_ becomes an invalid QRawFont. The width is in device pixels, as
// drawString multiplies by deviceScale before calling.
std::vector<double> FX_GraphicContext::adaptGlyphsToWidthFX(double width, const VisibleToken& token)
{
    const QString text = token.string();
    const auto size = pixelSize(token, tran_);
    font_ = size ? rawFontFor(token, *size) : QRawFont();
    return FxTextRun::fittedPositions(font_, text, width);
}

std::vector<double> FX_GraphicContext::grphyPositions(double width, const VisibleToken& token)
{
    return adaptGlyphsToWidthFX(width, token);
}

namespace {
// One value for the whole process, so setting it affects every context when it next judges a
// token.
double& greekingEmInForce()
{
    static double em = FX_GraphicContext::greekingEmDev;
    return em;
}
} // namespace

double FX_GraphicContext::greekingEm()
{
    return greekingEmInForce();
}

void FX_GraphicContext::greekingEm(double emDev)
{
    greekingEmInForce() = emDev;
}

// The kept answer is tied to the token's address alone, so it holds only while the token, the
// transform and the device stay the same between calls.
bool FX_GraphicContext::greeked(const VisibleToken& token)
{
    // Asked up to three times per token as it paints: the answer of the last token is kept.
    if (&token == greekedToken_)
        return greekedAnswer_;
    const auto size = pixelSize(token, tran_);
    QPainter* p = painter();
    const double ratio = p && p->device() ? p->device()->devicePixelRatioF() : 1.0;
    greekedToken_ = &token;
    // The em is measured in physical pixels, including the device-pixel ratio: with the default
    // limit of 3, a size of 2 at scale 1 is greeked at ratio 1 (2 < 3) but drawn as glyphs at
    // ratio 2 (4). A token without a usable size counts as not greeked.
    greekedAnswer_ = size && static_cast<double>(*size) * tran_.deviceScale * ratio < greekingEm();
    return greekedAnswer_;
}

// Empty text is treated as blank too, because all_of is true over no characters. Otherwise fill_
// is left set to the grey.
void FX_GraphicContext::drawGreeked(const QString& text, const RectDouble& box)
{
    // Blanks stay blank, so the bars keep the gaps between words.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0x20; }))
        return;
    setColorFill(VnlColor::fromArgb(greekingArgb));
    DevRect r = snapped(box);
    // A box thinner than a pixel still shows as one row (or column) of grey.
    r.w = std::max<int64_t>(r.w, 1);
    r.h = std::max<int64_t>(r.h, 1);
    fillDev(r.x, r.y, r.w, r.h);
}

void FX_GraphicContext::drawString(
    const QString& text, const RectDouble& rect, const VisibleToken& token, const VnlColor& color, double baseline)
{
    if (greeked(token)) {
        // The box mapped as stack_.rect maps it, without a rectangle on the heap for each word.
        const Matrix& m = stack_.cumulative();
        drawGreeked(text, RectDouble(m.mapX(rect.x(), rect.y()), m.mapY(rect.x(), rect.y()),
            m.mapX(rect.x2(), rect.y2()), m.mapY(rect.x2(), rect.y2())));
        return;
    }
    const auto d = stack_.rect(rect);
    setColorFill(color);
    // This must run before the test of font_ below, since it is the call that sets font_ for this
    // token.
    const std::vector<double> positions = adaptGlyphsToWidthFX(d->w() * tran_.deviceScale, token);
    const Matrix& m = stack_.cumulative();
    // The start of the baseline is mapped and snapped as a point of its own, so all glyphs of the
    // word hang from one whole device pixel.
    const int32_t devX = dev(m.mapX(rect.x(), baseline));
    const int32_t devY = dev(m.mapY(rect.x(), baseline));
    QPainter* p = painter();
    if (!p || !font_.isValid() || text.isEmpty())
        return;
    const QGlyphRun run = FxTextRun::glyphRun(font_, text, positions, QPointF(devX, devY));
    // QPainter draws glyph runs with the pen, not the brush, so the fill colour has to be set as
    // the pen here.
    p->setPen(fill_);
    // The position was already given to glyphRun, hence the zero offset; passing it here too would
    // shift the text twice.
    p->drawGlyphRun(QPointF(0, 0), run);
}

// --- clips and rotations ---

void FX_GraphicContext::pushClip(const QString& label, std::shared_ptr<RectDouble> rect)
{
    clipStack_.push(label, rect);
    setClipBounds(std::move(rect));
}

void FX_GraphicContext::setClipBounds(std::shared_ptr<RectDouble> rect)
{
    clipSet_ = true;
    clipBounds_ = rect;
    QPainter* p = painter();
    if (!p)
        return;
    // save() keeps the transform as well as the clip, so the matching restore brings back the
    // rotation in force at the push. The counter grows only when a save really happened, which
    // lets resetClipBounds and the destructor restore exactly as many.
    p->save();
    ++savedStates_;
    const bool usable = rect && std::isfinite(rect->x()) && std::isfinite(rect->y()) && std::isfinite(rect->w())
        && std::isfinite(rect->h());
    // Intersecting, so each clip nests inside the ones around it (replacing would undo them).
    p->setClipRect(usable ? canvasRect(rect->x(), rect->y(), rect->w(), rect->h()) : QRectF(), Qt::IntersectClip);
}

// A pop without a push is ignored, so the starting rectangle of the stack is not removed.
void FX_GraphicContext::popClip()
{
    if (clipStack_.depth <= 0)
        return;
    clipStack_.pop();
    resetClipBounds();
}

void FX_GraphicContext::resetClipBounds()
{
    clipSet_ = false;
    // With no active painter nothing was saved, so the count is 0 and painter_ is left untouched.
    if (savedStates_ == 0)
        return;
    painter_.restore();
    --savedStates_;
}

// A null matrix is pushed as identity instead of being skipped, so each call can be matched by one
// popPartRotation. rotations_ keeps the single matrices beside the combined ones on
// rotationStack_, so that a pop can give rotationMatrix_ its previous value.
void FX_GraphicContext::setPartRotation(std::shared_ptr<const Matrix> matrix)
{
    if (!matrix)
        matrix = Matrix::identity();
    rotationMatrix_ = matrix;
    rotationStack_.push(matrix);
    rotations_.push_back(std::move(matrix));
    const Matrix& top = rotationStack_.cumulative();
    // The painter gets the combined matrix of all open rotations, replacing the former transform
    // instead of adding to it. A matrix with an infinite or NaN entry is not passed on, and the
    // painter keeps the transform it had.
    if (QPainter* p = painter(); p && finite(top))
        p->setTransform(qtransform(top));
}

void FX_GraphicContext::popPartRotation()
{
    // rotations_ and rotationStack_ grow and shrink together, so this test also keeps depth from
    // dropping below its starting value.
    if (rotations_.empty())
        return;
    rotations_.pop_back();
    rotationStack_.depth -= 1;
    rotationMatrix_ = rotations_.empty() ? Matrix::identity() : rotations_.back();
    const Matrix& top = rotationStack_.cumulative();
    if (QPainter* p = painter(); p && finite(top))
        p->setTransform(qtransform(top));
}

// --- the element's transforms ---

void FX_GraphicContext::setTransformChild(DocElement& element)
{
    element.setTransformChild(stack_);
}

void FX_GraphicContext::resetTransformChild(DocElement& element)
{
    element.resetTransformChild(stack_);
}

QString FX_GraphicContext::describe(const Transform& tran, const ClipStack& clips, const RectDouble* clipBounds,
    const MatrixStack& stack, const MatrixStack& rotationStack)
{
    // Lines are separated by a carriage return (character 13), not by a line feed, which matters
    // to code that splits or compares this text.
    const QString cr(QChar(13));
    return cr + tran.toString() + cr + clips.toString() + cr + QStringLiteral("GC Clip: ")
        + (clipBounds ? clipBounds->rectString() : QStringLiteral("NULL")) + cr + cr + stack.toString() + cr
        + rotationStack.toString() + cr + cr + cr;
}

QString FX_GraphicContext::toString() const
{
    return describe(tran_, clipStack_, clipBounds_.get(), stack_, rotationStack_);
}

} // namespace varnel
