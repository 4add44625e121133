/*
 * Draws the program's icons from code instead of image files. A map from file name to drawing
 * function is built on first use; drawIcon looks a name up, makes a transparent image of the size
 * iconSize reads from the name, and runs the function on an Art bound to that image. The functions
 * combine shared shapes, which call Art's primitives in grid coordinates, and Art converts these
 * to whole pixels, so one function can serve several sizes. Each primitive paints over what is
 * already there, so the order of calls decides what lies in front.
 */
#include "IconArt.h"

#include "controls/FX_Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace varnel::icons {
namespace {

// --- the palette: ink i is the GIF's index i + 1 ---
enum Ink : int {
    // Starting at -1 puts Black at 0, so an ink is directly an index into the palette below. None
    // has no entry there and must be filtered out before a colour is looked up.
    None = -1,
    Black,
    Dark,
    Grey,
    Light,
    White,
    Navy,
    Blue,
    Sky,
    Red,
    Green,
    Yellow,
    Orange,
    Brown,
    Cream,
    Violet,
};

// The order must follow Ink, since colours are fetched by position. Each entry is fully opaque
// because writeGif accepts a visible pixel only with alpha 255 and an exact match in its list.
const QList<QRgb> palette = {
    0xFF000000,
    0xFF555555,
    0xFF8C8C8C,
    0xFFC8C8C8,
    0xFFFFFFFF,
    0xFF1E3C96,
    0xFF3C78DC,
    0xFFB4D2FF,
    0xFFD21E1E,
    0xFF1E9632,
    0xFFFFD732,
    0xFFF08C1E,
    0xFF82501E,
    0xFFFFF5DC,
    0xFF8C3CBE,
};

// A point of the drawing grid: every icon is drawn on a 16 × 16 grid scaled to its size.
using Pts = std::vector<QPointF>;

// Directions of the arrow family; every shape of it is drawn pointing right and turned.
enum class Dir { right, left, down, up };

// Maps a point of the right-pointing frame to the picture, staying inside the 0 to 16 grid. The
// tip (12, 8) becomes (4, 8) for left, (8, 12) for down and (8, 4) for up. Down swaps the axes and
// up also mirrors the result, so for both of them a caller's x is a height in the picture and its
// y is a column.
QPointF turn(QPointF p, Dir d)
{
    switch (d) {
    case Dir::right:
        return p;
    case Dir::left:
        return { 16 - p.x(), p.y() };
    case Dir::down:
        return { p.y(), p.x() };
    case Dir::up:
        return { p.y(), 16 - p.x() };
    }
    return p;
}

// The drawing helpers: grid coordinates in, whole pixels out, one colour per primitive.
class Art {
public:
    // The painter stays active on the image for as long as this object lives, so the image must
    // outlive it, and the picture should be used only once the Art is gone.
    explicit Art(QImage& image)
        : painter_(&image)
        , w_(image.width())
        , h_(image.height())
    {
        // Smoothed edges would mix colours that are not in the palette, and writeGif gives no
        // result for such a pixel. Source mode replaces pixels instead of blending them.
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setCompositionMode(QPainter::CompositionMode_Source);
    }

    // The shapes below use 16.0 / w() as the width of one pixel in grid units, 0.64 at size 25,
    // and multiply it by t() for one stroke. Where they use it for heights too, they rely on the
    // picture being square.
    int w() const { return w_; }
    int h() const { return h_; }
    // The stroke width: one pixel up to 18, two at 24 and 25, more for the large pictures.
    int t() const { return std::max(1, static_cast<int>(std::lround(w_ / 13.0))); }
    // The small addition keeps a product that should be whole, but comes out a hair below it, from
    // dropping to the pixel before. At width 25, 8 gives 12.5 and so pixel 12; 16 gives 25, one
    // past the last pixel, which suits the exclusive ends of bar and box.
    int X(double u) const { return static_cast<int>(std::floor(u * w_ / 16.0 + 1e-9)); }
    int Y(double u) const { return static_cast<int>(std::floor(u * h_ / 16.0 + 1e-9)); }

    // The pixels from (x0, y0) up to, not including, (x1, y1).
    void bar(double x0, double y0, double x1, double y1, Ink ink)
    {
        if (ink == None)
            return;
        const int l = X(x0), tp = Y(y0);
        // A bar thinner than a pixel still shows. At height 17 the span 2 to 2.5 floors to row 2
        // at both ends, and this line makes it one row high instead of empty.
        const int r = std::max(X(x1), l + 1), b = std::max(Y(y1), tp + 1);
        painter_.fillRect(l, tp, r - l, b - tp, colour(ink));
    }
    // A box: filled, with an outline inside its edges (of the stroke width unless given).
    void box(double x0, double y0, double x1, double y1, Ink fill, Ink line, int width = 0)
    {
        // The fill covers the whole box and the outline is then painted over its border, so the
        // edges must be worked out exactly as in bar or the two would part by a pixel.
        bar(x0, y0, x1, y1, fill);
        if (line == None)
            return;
        const int l = X(x0), tp = Y(y0);
        const int r = std::max(X(x1), l + 1), b = std::max(Y(y1), tp + 1);
        const int s = width > 0 ? width : t();
        const QColor c = colour(line);
        painter_.fillRect(l, tp, r - l, s, c);
        painter_.fillRect(l, b - s, r - l, s, c);
        painter_.fillRect(l, tp, s, b - tp, c);
        painter_.fillRect(r - s, tp, s, b - tp, c);
    }
    // A box outline of dashes two strokes long.
    void dashed(double x0, double y0, double x1, double y1, Ink line)
    {
        // Here r and b are the last pixels inside the box, not one past them, which is why the
        // lengths below add 1.
        const int l = X(x0), tp = Y(y0), r = X(x1) - 1, b = Y(y1) - 1;
        const int s = t();
        const QColor c = colour(line);
        // The step of four strokes leaves a gap as long as the dash, and the minimum cuts the last
        // dash at the edge. From 1 to 15 at width 17 the pixels run from 1 to 14, with dashes at
        // 1-2, 5-6, 9-10 and 13-14.
        for (int x = l; x <= r; x += 4 * s) {
            painter_.fillRect(x, tp, std::min(2 * s, r - x + 1), s, c);
            painter_.fillRect(x, b - s + 1, std::min(2 * s, r - x + 1), s, c);
        }
        for (int y = tp; y <= b; y += 4 * s) {
            painter_.fillRect(l, y, s, std::min(2 * s, b - y + 1), c);
            painter_.fillRect(r - s + 1, y, s, std::min(2 * s, b - y + 1), c);
        }
    }
    // Unlike the end of a bar, the end point is itself painted, and the square cap carries a wide
    // stroke half its width further. A line that should stay inside the picture must therefore end
    // short of 16.
    void line(double x0, double y0, double x1, double y1, Ink ink, int width = 0)
    {
        QPen pen(colour(ink));
        pen.setWidth(width > 0 ? width : t());
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter_.setPen(pen);
        painter_.drawLine(QPoint(X(x0), Y(y0)), QPoint(X(x1), Y(y1)));
    }
    void polyline(const Pts& pts, Ink ink, int width = 0)
    {
        QPen pen(colour(ink));
        pen.setWidth(width > 0 ? width : t());
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter_.setPen(pen);
        // The pen and brush stay set from one primitive to the next, so each one sets those it
        // depends on and does not inherit them from the call before.
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPolyline(map(pts));
    }
    void poly(const Pts& pts, Ink fill, Ink line = None)
    {
        // The fill goes down without a pen, then the outline is stroked over it by polyline, so
        // both outlines and open lines get the same caps and joins.
        if (fill != None) {
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(colour(fill));
            painter_.drawPolygon(map(pts));
        }
        if (line != None) {
            Pts closed = pts;
            // A polyline does not close itself, so the first point is repeated at the end. This
            // needs at least one point in the list.
            closed.push_back(pts.front());
            polyline(closed, line);
        }
    }
    void ellipse(double x0, double y0, double x1, double y1, Ink fill, Ink line)
    {
        // Qt makes a stroked ellipse larger than its rectangle by the pen width, so one pixel is
        // taken off to keep a one-pixel outline inside the box. The lower limit of 1 keeps a tiny
        // ellipse from vanishing.
        const QRect r(X(x0), Y(y0), std::max(1, X(x1) - X(x0) - 1), std::max(1, Y(y1) - Y(y0) - 1));
        if (line != None) {
            QPen pen(colour(line));
            pen.setWidth(t());
            painter_.setPen(pen);
        } else {
            painter_.setPen(Qt::NoPen);
        }
        painter_.setBrush(fill == None ? QBrush(Qt::NoBrush) : QBrush(colour(fill)));
        painter_.drawEllipse(r);
    }
    // An arc of the ellipse in the box, angles in degrees counter-clockwise from three o'clock.
    void arc(double x0, double y0, double x1, double y1, int start, int span, Ink ink)
    {
        QPen pen(colour(ink));
        pen.setWidth(t());
        // Flat caps end the stroke exactly at the given angle, so an arrow head or a gap can be
        // placed against it.
        pen.setCapStyle(Qt::FlatCap);
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, hence the factor; a half turn of 180 is
        // passed as 2880.
        painter_.drawArc(QRect(X(x0), Y(y0), X(x1) - X(x0), Y(y1) - Y(y0)), start * 16, span * 16);
    }
    void curve(QPointF a, QPointF c1, QPointF c2, QPointF b, Ink ink)
    {
        QPainterPath path(QPointF(X(a.x()), Y(a.y())));
        // The control points are rounded to pixels like the ends. They may lie outside the grid,
        // because the curve is only drawn towards them and need not reach them.
        path.cubicTo(
            QPointF(X(c1.x()), Y(c1.y())), QPointF(X(c2.x()), Y(c2.y())), QPointF(X(b.x()), Y(b.y())));
        QPen pen(colour(ink));
        pen.setWidth(t());
        painter_.setPen(pen);
        // A path is filled with the current brush even when it is open, so without this line a
        // brush left by an earlier ellipse would fill the area under the curve.
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPath(path);
    }
    void clear(Ink ink) { painter_.fillRect(0, 0, w_, h_, colour(ink)); }

private:
    // The ink must not be None, whose value of -1 is no valid index; the callers test for it first
    // wherever an ink is optional.
    static QColor colour(Ink ink) { return QColor::fromRgba(palette[ink]); }
    QPolygon map(const Pts& pts) const
    {
        QPolygon out;
        for (const auto& p : pts)
            out << QPoint(X(p.x()), Y(p.y()));
        return out;
    }

    QPainter painter_;
    int w_;
    int h_;
};

using Draw = std::function<void(Art&)>;

// --- shared shapes ---

// A sheet with its top-right corner folded.
void page(Art& a, double x0, double y0, double x1, double y1, Ink fill = Cream, Ink line = Dark)
{
    // The fold takes 35 percent of the width but at least 2 units, so it remains visible on a
    // narrow sheet. A sheet from 2 to 13 is 11 wide and gets a fold of 3.85.
    const double f = std::max(2.0, (x1 - x0) * 0.35);
    // Polygon corners are painted pixels, while x1 and y1 mean the edge just past the sheet.
    // Taking off 0.01 moves a corner that falls on a pixel boundary back inside: at size 16, 13
    // would be pixel 13, and 12.99 is pixel 12.
    a.poly({ { x0, y0 }, { x1 - f, y0 }, { x1 - 0.01, y0 + f }, { x1 - 0.01, y1 - 0.01 }, { x0, y1 - 0.01 } },
        fill, line);
    a.polyline({ { x1 - f, y0 }, { x1 - f, y0 + f }, { x1 - 0.01, y0 + f } }, line);
}

// A plain sheet: a box with a shadow line.
void sheet(Art& a, double x0, double y0, double x1, double y1, Ink fill = White)
{
    a.box(x0, y0, x1, y1, fill, Dark);
}

// Lines of text across a box.
void textLines(Art& a, double x0, double y0, double x1, double y1, int n, Ink ink = Grey)
{
    // Each line starts at the top of its share of the height, is one stroke thick, and the last
    // one stops a third short like the end of a paragraph. Two lines in the box from (1, 1) to
    // (15, 6) start at 1 and 3.5, and the second ends at about 10.3.
    const double step = (y1 - y0) / n;
    for (int i = 0; i < n; ++i)
        a.bar(x0, y0 + i * step, x1 - (i == n - 1 ? (x1 - x0) / 3 : 0), y0 + i * step + 16.0 / a.w() * a.t(),
            ink);
}

void plus(Art& a, double cx, double cy, double r, Ink ink)
{
    // One stroke expressed in grid units. It is applied on both sides of the centre, so the arms
    // are two strokes thick: at size 16, a plus at (6, 6) with radius 3 has a horizontal arm from
    // 3 to 9 and from 5 to 7.
    const double s = 16.0 / a.w() * a.t();
    a.bar(cx - r, cy - s, cx + r, cy + s, ink);
    a.bar(cx - s, cy - r, cx + s, cy + r, ink);
}

void minus(Art& a, double cx, double cy, double r, Ink ink)
{
    const double s = 16.0 / a.w() * a.t();
    a.bar(cx - r, cy - s, cx + r, cy + s, ink);
}

void cross(Art& a, double x0, double y0, double x1, double y1, Ink ink, int width = 0)
{
    a.line(x0, y0, x1, y1, ink, width);
    a.line(x0, y1, x1, y0, ink, width);
}

// A triangle pointing along d inside the square (x0, y0)-(x1, y1) of the right-pointing frame.
void triangle(Art& a, double x0, double y0, double x1, double y1, Dir d, Ink fill, Ink line = None)
{
    // The tip sits halfway between y0 and y1. The three corners are turned one by one, so for down
    // and up the x arguments set the top and bottom of the result.
    const double my = (y0 + y1) / 2;
    a.poly({ turn({ x0, y0 }, d), turn({ x1, my }, d), turn({ x0, y1 }, d) }, fill, line);
}

// A straight arrow from (x0, y) to (x1, y) in the right-pointing frame, head at x1.
void arrow(Art& a, double x0, double x1, double y, Dir d, Ink ink, double head = 3)
{
    // The shaft stops at 0.8 of the head's length before the tip. That is inside the head, so no
    // gap opens at its base and the square cap does not poke out at the point. From 7 to 15.5 with
    // head 3, the head starts at 12.5 and the shaft ends at 13.1.
    const QPointF p0 = turn({ x0, y }, d), p1 = turn({ x1 - head * 0.8, y }, d);
    a.line(p0.x(), p0.y(), p1.x(), p1.y(), ink);
    triangle(a, x1 - head, y - head, x1, y + head, d, ink);
}

// A two-headed arrow.
void doubleArrow(Art& a, double x0, double x1, double y, Dir d, Ink ink, double head = 2.5)
{
    const QPointF p0 = turn({ x0 + head * 0.8, y }, d), p1 = turn({ x1 - head * 0.8, y }, d);
    a.line(p0.x(), p0.y(), p1.x(), p1.y(), ink);
    // The two heads are written out because they point opposite ways: d turns the whole arrow, and
    // the second head is the first one mirrored within the untuned frame of x0 and x1.
    a.poly({ turn({ x1 - head, y - head }, d), turn({ x1, y }, d), turn({ x1 - head, y + head }, d) }, ink);
    a.poly({ turn({ x0 + head, y - head }, d), turn({ x0, y }, d), turn({ x0 + head, y + head }, d) }, ink);
}

// A curved arrow: the upper half of an ellipse from (x0, y1) over y0 to (x1, y1), its head
// pointing down at the left end (undo) or the right end (redo).
void turnArrow(Art& a, bool redo, double x0, double y0, double x1, double y1, Ink ink)
{
    // The arc's box is made twice as high as the visible part, so its centre falls on y1 and the
    // first 180 degrees are the half above it. For y0 = 4 and y1 = 10 the box runs from 4 to 16.
    a.arc(x0, y0, x1, y1 + (y1 - y0), 0, 180, ink);
    const double end = redo ? x1 : x0;
    // With Dir::down the axes are swapped, so the heights come first and the columns second. For
    // an undo ending at column 3 with y1 = 10, the base lies at height 9.5 from 0.5 to 5.5 and the
    // tip at (3, 13.5).
    triangle(a, y1 - 0.5, end - 2.5, y1 + 3.5, end + 2.5, Dir::down, ink);
}

// Letters drawn as strokes: no font is ever used.
void letter(Art& a, char c, double x0, double y0, double x1, double y1, Ink ink, int width = 0)
{
    // The strokes are placed from the corners and the middle of the box. The small letters use
    // just its lower half, from my to y1, so they share a baseline with a capital in the same box.
    // A character without a case draws nothing.
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    switch (c) {
    case 'A':
        a.polyline({ { x0, y1 }, { mx, y0 }, { x1, y1 } }, ink, width);
        a.line(x0 + (x1 - x0) / 4, my + (y1 - y0) / 8, x1 - (x1 - x0) / 4, my + (y1 - y0) / 8, ink, width);
        break;
    case 'a':
        // The ellipse has no width argument and takes the picture's stroke, whatever width was
        // asked for.
        a.ellipse(x0, my, x1, y1, None, ink);
        a.line(x1 - 1, my, x1 - 1, y1, ink, width);
        break;
    case 'B':
        a.polyline({ { x0, y0 }, { x1 - 1.5, y0 }, { x1 - 0.5, y0 + 1 }, { x1 - 0.5, my - 1 },
                       { x1 - 1.5, my }, { x0, my } },
            ink, width);
        a.polyline({ { x0, my }, { x1 - 1, my }, { x1, my + 1 }, { x1, y1 - 1 }, { x1 - 1, y1 }, { x0, y1 },
                       { x0, y0 } },
            ink, width);
        break;
    case 'D':
        a.polyline({ { x0, y0 }, { x1 - 2, y0 }, { x1, y0 + 2 }, { x1, y1 - 2 }, { x1 - 2, y1 }, { x0, y1 },
                       { x0, y0 } },
            ink, width);
        break;
    case 'F':
        a.polyline({ { x1, y0 }, { x0, y0 }, { x0, y1 } }, ink, width);
        a.line(x0, my, x1 - 1, my, ink, width);
        break;
    case 'I':
        a.line(mx, y0, mx, y1, ink, width);
        a.line(x0, y0, x1, y0, ink, width);
        a.line(x0, y1, x1, y1, ink, width);
        break;
    case '/': // a slanted I
        // Both serifs are centred on the ends of the slanted stroke and so reach one unit outside
        // the box. The caller has to leave that room: a box from 5 to 11 is drawn from 4 to 12.
        a.line(x1 - 1, y0, x0 + 1, y1, ink, width);
        a.line(x1 - 3, y0, x1 + 1, y0, ink, width);
        a.line(x0 - 1, y1, x0 + 3, y1, ink, width);
        break;
    case 'T':
        a.line(x0, y0, x1, y0, ink, width);
        a.line(mx, y0, mx, y1, ink, width);
        break;
    case 'U':
        a.polyline({ { x0, y0 }, { x0, y1 - 1 }, { x0 + 1, y1 }, { x1 - 1, y1 }, { x1, y1 - 1 }, { x1, y0 } },
            ink, width);
        break;
    case 'x':
        cross(a, x0, my, x1, y1, ink, width);
        break;
    case '?':
        // The stem stops at y1 - 3 and the dot starts at y1 - 1.5, which keeps them apart.
        a.polyline({ { x0, y0 + 2 }, { x0 + 1, y0 }, { x1 - 1, y0 }, { x1, y0 + 2 }, { x1, my - 1 },
                       { mx, my + 1 }, { mx, y1 - 3 } },
            ink, width);
        a.bar(mx - 0.6, y1 - 1.5, mx + 0.8, y1, ink);
        break;
    case '!':
        a.bar(mx - 0.6, y0, mx + 0.8, y1 - 3, ink);
        a.bar(mx - 0.6, y1 - 1.5, mx + 0.8, y1, ink);
        break;
    default:
        break;
    }
}

// The pilcrow.
void pilcrow(Art& a, Ink ink)
{
    // The bowl is a filled disc that the first stem overlaps, and the last bar joins the tops of
    // both stems.
    a.ellipse(3, 2, 9, 9, ink, None);
    a.bar(7.5, 2, 9, 14.5, ink);
    a.bar(11, 2, 12.5, 14.5, ink);
    a.bar(7.5, 2, 13.5, 3.2, ink);
}

// Two links of a chain, joined or broken.
void links(Art& a, bool joined, Ink ink = Dark)
{
    if (joined) {
        // Joined links overlap between 6 and 10. Broken ones leave the columns from 7 to 9 free
        // for the red strokes. The second link is blue in both cases, whatever ink is passed.
        a.ellipse(1, 4, 10, 12, None, ink);
        a.ellipse(6, 4, 15, 12, None, Blue);
    } else {
        a.ellipse(0, 4, 7, 12, None, ink);
        a.ellipse(9, 4, 16, 12, None, Blue);
        a.line(7.5, 2, 8.5, 4, Red);
        a.line(7.5, 12, 8.5, 14, Red);
    }
}

// A grid of small pages, columns × rows, inside the box.
void pageGrid(Art& a, int columns, int rows, double x0 = 1, double y0 = 2, double x1 = 15, double y1 = 14)
{
    // One pixel separates neighbouring pages. Adding it once to the width before dividing makes
    // the pages and the gaps between them fill the box exactly, as the last page has no gap after
    // it.
    const double gap = 16.0 / a.w();
    const double cw = (x1 - x0 + gap) / columns, ch = (y1 - y0 + gap) / rows;
    // Small pages keep their white: a thin outline.
    const int width = cw * a.w() / 16 < 8 ? 1 : a.t();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            a.box(x0 + c * cw, y0 + r * ch, x0 + (c + 1) * cw - gap, y0 + (r + 1) * ch - gap, White, Dark, width);
}

// A closed book seen from the front, with its spine at the left.
void book(Art& a, Ink cover = Navy)
{
    a.box(3, 1, 14, 15, cover, Black);
    a.bar(3, 1, 5, 15, Black);
    a.bar(7, 4, 12, 6, White);
}

// Brackets at the four corners around a fit.
void corners(Art& a, Ink ink = Black)
{
    const double l = 3.5;
    a.polyline({ { 0.5, l }, { 0.5, 0.5 }, { l, 0.5 } }, ink);
    a.polyline({ { 15.5 - l, 0.5 }, { 15.5, 0.5 }, { 15.5, l } }, ink);
    a.polyline({ { 0.5, 15.5 - l }, { 0.5, 15.5 }, { l, 15.5 } }, ink);
    a.polyline({ { 15.5 - l, 15.5 }, { 15.5, 15.5 }, { 15.5, 15.5 - l } }, ink);
}

// The handle is drawn over the rim of the lens so that they join, and is one pixel wider than the
// normal stroke. The sign is centred on (6, 6), the middle of the lens.
void magnifier(Art& a, bool in)
{
    a.ellipse(1, 1, 11, 11, Sky, Dark);
    a.line(10, 10, 14.5, 14.5, Brown, a.t() + 1);
    if (in)
        plus(a, 6, 6, 3, Black);
    else
        minus(a, 6, 6, 3, Black);
}

// The open flap is painted last and shares the bottom edge at 14 with the back, so the back shows
// only above and beside it.
void folder(Art& a, bool open)
{
    a.poly({ { 1, 3 }, { 6, 3 }, { 7, 4.5 }, { 14, 4.5 }, { 14, 14 }, { 1, 14 } }, Orange, Brown);
    if (open)
        a.poly({ { 3, 7 }, { 15.5, 7 }, { 13.5, 14 }, { 1, 14 } }, Yellow, Brown);
}

void floppy(Art& a)
{
    a.box(1, 1, 15, 15, Navy, Black);
    a.bar(4, 1.5, 12, 6, Light);
    a.bar(9, 2, 11, 5, Dark);
    a.box(3.5, 9, 12.5, 15, White, None);
    textLines(a, 5, 10.5, 11, 14, 2, Grey);
}

// The sheet going in is drawn before the body and the one coming out after it, which makes the
// paper appear to pass through.
void printer(Art& a)
{
    a.box(4, 1, 12, 6, White, Dark);
    a.box(1, 6, 15, 12, Light, Dark);
    a.bar(3, 8, 5, 9, Green);
    a.box(4, 10, 12, 15, White, Dark);
}

void scissors(Art& a)
{
    // The blades cross at (8, 7), so each handle belongs to the blade that starts on the opposite
    // side. The rings come last and cover the blade ends.
    a.line(4, 1, 10, 10, Dark);
    a.line(12, 1, 6, 10, Dark);
    a.ellipse(1, 9, 7, 15, None, Red);
    a.ellipse(9, 9, 15, 15, None, Red);
}

void twoPages(Art& a)
{
    // The second page hides the overlapping corner of the first, which puts the blue sheet in
    // front.
    page(a, 1, 1, 10, 12, White, Dark);
    page(a, 6, 4, 15, 15, White, Blue);
}

void clipboardShape(Art& a)
{
    a.box(2, 2, 14, 15, Brown, Black);
    a.box(5, 1, 11, 4, Light, Dark);
    page(a, 4, 5, 12, 14, White, Dark);
}

// A shape of the part family: a rectangle with a light fill.
void rectangle(Art& a)
{
    a.box(2, 3, 14, 13, Sky, Navy);
}

// The arrow pointer of the selection tool.
void pointer(Art& a)
{
    a.poly({ { 3, 1 }, { 3, 13.5 }, { 6, 10.5 }, { 8.5, 15 }, { 10.5, 14 }, { 8.2, 9.8 }, { 12.5, 9.8 } },
        White, Black);
}

void nodeSquare(Art& a, double x, double y, Ink ink = Black)
{
    // The side comes to twice this plus the extra pixel, 2 t() + 2 pixels: 4 at size 17 and 6 at
    // size 25. As that is a whole number, nodes come out equal in size wherever their centre falls
    // within a pixel.
    const double r = 16.0 / a.w() * (a.t() + 0.5);
    a.bar(x - r, y - r, x + r + 16.0 / a.w(), y + r + 16.0 / a.w(), ink);
}

// Bars of different lengths against a line: the alignment of parts (rotated for the vertical
// alignments).
void alignParts(
    Art& a, double edge, bool vertical, double l1, double r1, double l2, double r2, Ink line = Red)
{
    // The vertical form swaps the axes, so l1 to r1 and l2 to r2 become tops and bottoms. The line
    // is painted before the boxes, so a box that starts on it covers it there and it shows above,
    // between and below them.
    if (!vertical) {
        a.bar(edge, 0.5, edge + 16.0 / a.w() * a.t(), 15.5, line);
        a.box(l1, 2.5, r1, 7, Sky, Navy);
        a.box(l2, 9, r2, 13.5, Sky, Navy);
    } else {
        a.bar(0.5, edge, 15.5, edge + 16.0 / a.w() * a.t(), line);
        a.box(2.5, l1, 7, r1, Sky, Navy);
        a.box(9, l2, 13.5, r2, Sky, Navy);
    }
}

// Text lines aligned inside a box.
void alignText(Art& a, int how)
{
    const double s = 16.0 / a.w() * a.t();
    const double widths[] = { 14, 9, 12, 7 };
    for (int i = 0; i < 4; ++i) {
        const double y = 2 + i * 3.5;
        // Justified lines take the full 14 units except the last, which stays at 8 as in a real
        // paragraph; the other modes use the uneven widths so that the aligned side stands out.
        double w = how == 3 ? 14 : widths[i];
        if (how == 3 && i == 3)
            w = 8;
        // Left and justified lines start at 1, and what is neither those nor centred is set
        // against 15. The second line, 9 wide, starts at 1 for left, 3.5 for centre and 6 for
        // right.
        const double x0 = how == 0 || how == 3 ? 1 : how == 1 ? (16 - w) / 2 : 15 - w;
        a.bar(x0, y, x0 + w, y + s * 1.5, Black);
    }
}

void cellVertical(Art& a, int how)
{
    a.box(1, 1, 15, 15, White, Dark);
    // The two bars together take 4.2 units, so the block spans 3 to 7.2, 6 to 10.2 or 9 to 13.2
    // inside the cell.
    const double y0 = how == 0 ? 3 : how == 1 ? 6 : 9;
    for (int i = 0; i < 2; ++i)
        a.bar(3.5, y0 + i * 2.8, 12.5, y0 + i * 2.8 + 1.4, Black);
}

// The template of a tinted icon: one opaque shape, which the console recolours.
void tint(Art& a, int kind)
{
    switch (kind) {
    case 0: // under the letter of the font colour
        // This bar has the same coordinates as the red bar in FontColor.gif, so the two fit when
        // laid over each other. Change them together.
        a.bar(1, 12, 15, 15.5, Black);
        break;
    case 1: // a line
        a.bar(1, 12, 15, 15, Black);
        break;
    case 2: // a part's fill
        a.bar(2, 3, 14, 13, Black);
        break;
    case 3: // a page's fill
        // With fill and line both black the fold line disappears, leaving the plain silhouette
        // with its cut corner.
        page(a, 3, 1, 13, 15, Black, Black);
        break;
    }
}

// --- the arrows of page and row navigation ---
void navArrow(Art& a, Dir d, int kind)
{
    const Ink fill = Navy;
    switch (kind) {
    case 0: // one step
        triangle(a, 4, 2, 12, 14, d, fill);
        break;
    case 1: // to the end
        triangle(a, 1.5, 3, 7.5, 13, d, fill);
        triangle(a, 8, 3, 14, 13, d, fill);
        break;
    case 2: { // the smallest step: a narrow triangle against a bar
        triangle(a, 5, 4, 10, 12, d, Blue);
        // Turning can reverse the order of the two corners: for left, 11 and 12.5 become 5 and
        // 3.5. Bar expects the smaller coordinate first and would otherwise shrink to one pixel at
        // the wrong place, so the corners are sorted below.
        const QPointF p0 = turn({ 11, 3 }, d), p1 = turn({ 12.5, 13 }, d);
        a.bar(std::min(p0.x(), p1.x()), std::min(p0.y(), p1.y()), std::max(p0.x(), p1.x()),
            std::max(p0.y(), p1.y()), fill);
        break;
    }
    }
}

void separator(Art& a)
{
    // Half a pixel left of the middle, so a grey and a white column of one pixel each stand beside
    // each other. At width 5 this is pixel 2, giving grey in column 1 and white in column 2; at
    // width 7 they are columns 2 and 3.
    const double mid = 8.0 - 16.0 / a.w() * 0.5;
    a.bar(mid - 16.0 / a.w(), 1, mid, 16, Grey);
    a.bar(mid, 1, mid + 16.0 / a.w(), 16, White);
}

std::map<QString, Draw> makeDrawings()
{
    std::map<QString, Draw> d;
    // Stores a copy of the drawing under each name, however many there are. A name given twice
    // keeps the later drawing without any warning.
    auto both = [&](std::initializer_list<const char*> names, Draw draw) {
        for (const char* n : names)
            d[QString::fromLatin1(n)] = draw;
    };

    // --- files ---
    both({ "New16.gif", "New24.gif" }, [](Art& a) {
        page(a, 2, 1, 13, 15);
        a.poly({ { 12, 0.5 }, { 13, 3 }, { 15.5, 3.5 }, { 13, 4.5 }, { 12, 7 }, { 11, 4.5 }, { 8.5, 3.5 },
                   { 11, 3 } },
            Yellow, Orange);
    });
    both({ "Open16.gif", "Open24.gif" }, [](Art& a) { folder(a, true); });
    both({ "Save16.gif", "Save24.gif" }, [](Art& a) { floppy(a); });
    both({ "SaveAs16.gif", "SaveAs24.gif" }, [](Art& a) {
        floppy(a);
        // The pencil is laid over the finished disk, one pixel thicker than the normal stroke,
        // with its black point added last.
        a.line(8, 14.5, 14.5, 8, Orange, a.t() + 1);
        a.bar(7, 14, 9, 16, Black);
    });
    both({ "Print16.gif", "Print24.gif" }, [](Art& a) { printer(a); });
    both({ "PDFprint25.gif" }, [](Art& a) {
        page(a, 2, 1, 13, 15, White, Dark);
        a.bar(0.5, 9, 15.5, 13.5, Red);
        // The width is fixed at 1 because the normal stroke at size 25 is 2, and this letter is
        // only about 6 by 4 pixels, so its inside would close up.
        letter(a, 'D', 6.3, 9.8, 9.7, 12.7, White, 1);
    });
    both({ "Kf8Export25.gif" }, [](Art& a) {
        a.box(1, 1, 10, 15, Orange, Black);
        a.bar(1, 1, 3, 15, Black);
        arrow(a, 7, 15.5, 8, Dir::right, Green);
    });
    both({ "EpubExportBolder25.gif" }, [](Art& a) {
        a.box(1, 1, 10, 15, Green, Black);
        a.bar(1, 1, 3, 15, Black);
        a.line(7, 8, 12, 8, Navy, a.t() + 2);
        triangle(a, 11, 3.5, 15.5, 12.5, Dir::right, Navy);
    });
    both({ "CloseWindow16.gif" }, [](Art& a) {
        a.box(1, 2, 15, 14, White, Dark);
        a.bar(1, 2, 15, 5, Blue);
        cross(a, 5, 7, 11, 12, Red);
    });

    // --- undo and redo ---
    both({ "Undo16.gif", "Undo24.gif", "MicroUndo17.gif" },
        [](Art& a) { turnArrow(a, false, 3, 4, 14, 10, Navy); });
    // The box is one unit further left than for undo, because the head reaches 2.5 units beyond
    // the end it sits on: to 0.5 at the left there, and to 15.5 at the right here.
    both({ "Redo16.gif", "Redo24.gif", "MicroRedo17.gif" },
        [](Art& a) { turnArrow(a, true, 2, 4, 13, 10, Navy); });
    both({ "MacroUndo17.gif", "UndoMacro24.gif" }, [](Art& a) {
        // The upper arrow's head ends 3.5 below its y1, at 8.5, and the lower arrow fills the rest
        // of the height down to 15.
        turnArrow(a, false, 3, 1, 14, 5, Violet);
        turnArrow(a, false, 3, 8, 14, 11.5, Navy);
    });
    both({ "MacroRedo17.gif", "RedoMacro24.gif" }, [](Art& a) {
        turnArrow(a, true, 2, 1, 13, 5, Violet);
        turnArrow(a, true, 2, 8, 13, 11.5, Navy);
    });

    // --- clipboard ---
    both({ "Cut16.gif", "Cut24.gif" }, [](Art& a) { scissors(a); });
    both({ "Copy16.gif", "Copy24.gif" }, [](Art& a) { twoPages(a); });
    both({ "Paste16.gif", "Paste24.gif" }, [](Art& a) { clipboardShape(a); });
    both({ "Delete16.gif", "Delete24.gif" }, [](Art& a) { cross(a, 2.5, 2.5, 13.5, 13.5, Red, a.t() + 1); });

    // --- text ---
    both({ "Exp.gif" }, [](Art& a) {
        // The first arc runs from 100 to 260 degrees through nine o'clock and forms a left
        // bracket. The second runs from -80 to 80 through three o'clock and forms the right one.
        a.arc(1, 1, 7, 15, 100, 160, Dark);
        a.arc(9, 1, 15, 15, -80, 160, Dark);
        a.bar(5, 5.5, 11, 7, Navy);
        a.bar(5, 9, 11, 10.5, Navy);
    });
    both({ "JoinText.gif" }, [](Art& a) {
        textLines(a, 0.5, 2, 5.5, 14, 4, Dark);
        textLines(a, 10.5, 2, 15.5, 14, 4, Dark);
        arrow(a, 5.5, 10, 8, Dir::right, Green, 2);
    });
    both({ "BreakText.gif" }, [](Art& a) {
        textLines(a, 1, 1, 15, 6, 2, Dark);
        textLines(a, 1, 10, 15, 15, 2, Dark);
        a.line(4, 8, 12, 8, Red);
    });
    both({ "FiveSpaces.gif" }, [](Art& a) {
        for (int i = 0; i < 5; ++i)
            a.bar(1 + i * 3, 9, 2.5 + i * 3, 10.5, Navy);
        a.polyline({ { 0.5, 11 }, { 0.5, 13 }, { 15.5, 13 }, { 15.5, 11 } }, Grey);
    });

    // --- the tools ---
    both({ "Selection.gif", "Selection25.gif", "Selection72.gif" }, [](Art& a) { pointer(a); });
    both({ "Text.gif", "Text25.gif" }, [](Art& a) {
        a.dashed(1, 1, 15, 15, Grey);
        letter(a, 'T', 4, 4, 12, 12.5, Black, a.t() + 1);
    });
    both({ "Polygon.gif" }, [](Art& a) {
        a.poly({ { 8, 1.5 }, { 14.5, 6 }, { 12, 14 }, { 4, 14 }, { 1.5, 6 } }, Sky, Navy);
    });
    both({ "Polyline.gif" }, [](Art& a) {
        a.polyline({ { 1.5, 13 }, { 5, 3 }, { 9, 11 }, { 14.5, 2.5 } }, Navy);
        // The nodes repeat the corner points of the polyline above, so both lists must be changed
        // together. They are drawn afterwards to lie on top of the line.
        for (QPointF p : Pts { { 1.5, 13 }, { 5, 3 }, { 9, 11 }, { 14.5, 2.5 } })
            nodeSquare(a, p.x(), p.y());
    });
    both({ "Rectangle.gif", "Rectangle25.gif" }, [](Art& a) { rectangle(a); });
    both({ "Line17.gif", "Line25.gif" }, [](Art& a) { a.line(2, 14, 14, 2, Navy, a.t() + 1); });
    both({ "Ecllipse.gif", "Ellipse25.gif" }, [](Art& a) { a.ellipse(1, 3, 15, 14, Sky, Navy); });
    both({ "PathOpen17.gif" }, [](Art& a) {
        a.curve({ 1.5, 13 }, { 4, 0 }, { 10, 16 }, { 14.5, 3 }, Navy);
        nodeSquare(a, 1.5, 13);
        nodeSquare(a, 14.5, 3);
    });
    both({ "PathClose17.gif" }, [](Art& a) {
        a.curve({ 2, 12 }, { 1, 1 }, { 12, 0 }, { 14, 8 }, Navy);
        // The straight line back to the start closes the shape that the curve leaves open.
        a.line(14, 8, 2, 12, Navy);
        nodeSquare(a, 2, 12);
        nodeSquare(a, 14, 8);
    });
    both({ "PathBezier17.gif" }, [](Art& a) {
        a.curve({ 1.5, 13 }, { 4, 2 }, { 12, 2 }, { 14.5, 13 }, Navy);
        a.line(1.5, 13, 4, 2.5, Grey);
        a.line(14.5, 13, 12, 2.5, Grey);
        nodeSquare(a, 1.5, 13);
        nodeSquare(a, 14.5, 13);
        nodeSquare(a, 4, 2.5, Red);
        nodeSquare(a, 12, 2.5, Red);
    });
    both({ "PathCubicAliased17.gif", "PathCubicAliased25.gif" }, [](Art& a) {
        // The control points at -2 and 18 lie outside the grid to give the curve a strong swing.
        // The red nodes for them are therefore shown at 2 and 14, in the same columns but inside
        // the picture.
        a.curve({ 1.5, 8 }, { 5, -2 }, { 11, 18 }, { 14.5, 8 }, Navy);
        nodeSquare(a, 1.5, 8);
        nodeSquare(a, 14.5, 8);
        nodeSquare(a, 5, 2, Red);
        nodeSquare(a, 11, 14, Red);
    });
    both({ "PathLine17.gif", "PathLine25.gif" }, [](Art& a) {
        a.polyline({ { 1.5, 13 }, { 8, 3 }, { 14.5, 13 } }, Navy);
        nodeSquare(a, 1.5, 13);
        nodeSquare(a, 8, 3);
        nodeSquare(a, 14.5, 13);
    });

    // --- chains and design aids ---
    both({ "Chain17.gif", "Chain25.gif" }, [](Art& a) { links(a, true); });
    both({ "Unchain17.gif", "Unchain25.gif" }, [](Art& a) { links(a, false); });
    both({ "ParagMarker17.gif", "ParagMarker25.gif" }, [](Art& a) { pilcrow(a, Navy); });
    both({ "Outline17_2.gif", "Outline25.gif" }, [](Art& a) {
        a.box(3, 3, 13, 13, Sky, None);
        a.dashed(1, 1, 15, 15, Red);
    });
    both({ "ChainPaint2_17.gif", "ChainPaint25.gif" }, [](Art& a) {
        a.box(0.5, 1, 7, 8, White, Dark);
        a.box(9, 8, 15.5, 15, White, Dark);
        a.polyline({ { 6, 6 }, { 11, 6 }, { 11, 9 } }, Red);
        triangle(a, 9, 8.5, 12, 11.5, Dir::down, Red);
    });
    both({ "PartGuide17.gif", "PartGuide25.gif" }, [](Art& a) {
        a.box(4, 4, 12, 12, Sky, Navy);
        // The guides keep a width of 1 at size 25 too, so they stay finer than the outline of the
        // box whose edges they extend.
        a.line(0.5, 4, 15.5, 4, Violet, 1);
        a.line(4, 0.5, 4, 15.5, Violet, 1);
        a.line(0.5, 12, 15.5, 12, Violet, 1);
        a.line(12, 0.5, 12, 15.5, Violet, 1);
    });
    both({ "SeparatorVert05.gif", "SeparatorVert06.gif", "SeparatorVert07.gif" },
        [](Art& a) { separator(a); });

    // --- navigation ---
    struct Nav {
        const char* name;
        Dir d;
        int kind;
    };
    // One row for each file: the direction turns the shape and the kind selects it in navArrow, 0
    // for a step, 1 for the double triangle and 2 for the triangle against a bar. Both sizes of an
    // arrow need a row of their own.
    const Nav navs[] = {
        { "BackDouble17.gif", Dir::left, 1 },
        { "LeftDouble25.gif", Dir::left, 1 },
        { "Back17.gif", Dir::left, 0 },
        { "Left25.gif", Dir::left, 0 },
        { "PageMinLeft17.gif", Dir::left, 2 },
        { "LeftMin25.gif", Dir::left, 2 },
        { "PageMinRight17.gif", Dir::right, 2 },
        { "RightMin25.gif", Dir::right, 2 },
        { "Forward17.gif", Dir::right, 0 },
        { "Right25.gif", Dir::right, 0 },
        { "ForwardDouble17.gif", Dir::right, 1 },
        { "RightDouble25.gif", Dir::right, 1 },
        { "UpDouble17.gif", Dir::up, 1 },
        { "UpDouble25.gif", Dir::up, 1 },
        { "Up17.gif", Dir::up, 0 },
        { "Up25.gif", Dir::up, 0 },
        { "PageMinUpFAT17.gif", Dir::up, 2 },
        { "UpMin25.gif", Dir::up, 2 },
        { "PageMinDownFAT17.gif", Dir::down, 2 },
        { "DownMin25.gif", Dir::down, 2 },
        { "Down17.gif", Dir::down, 0 },
        { "Down25.gif", Dir::down, 0 },
        { "DownDouble17.gif", Dir::down, 1 },
        { "DownDouble25.gif", Dir::down, 1 },
    };
    // The row is captured by copy, because navs is a local array that is gone when the stored
    // functions run.
    for (const Nav& n : navs)
        d[QString::fromLatin1(n.name)] = [n](Art& a) { navArrow(a, n.d, n.kind); };
    both({ "PageScrollVert17.gif", "PageScrollVert25.gif" }, [](Art& a) {
        sheet(a, 1, 3, 10, 13);
        // Turned down, the arrow's y argument of 13 is a column, so it stands to the right of the
        // sheet. In the horizontal icon the same numbers put it in row 13, below the sheet.
        doubleArrow(a, 1, 15, 13, Dir::down, Navy, 2.5);
    });
    both({ "PageScrollHorz17.gif", "PageScrollHorz25.gif" }, [](Art& a) {
        sheet(a, 3, 1, 13, 10);
        doubleArrow(a, 1, 15, 13, Dir::right, Navy, 2.5);
    });

    // --- pages and views ---
    both({ "PageAdd16.gif", "Add24.gif" }, [](Art& a) {
        page(a, 1, 1, 11, 15);
        plus(a, 11.5, 11.5, 4, Green);
    });
    both({ "PageDelete16.gif" }, [](Art& a) {
        page(a, 1, 1, 11, 15);
        minus(a, 11.5, 11.5, 4, Red);
    });
    both({ "PageHorz16.gif" }, [](Art& a) { pageGrid(a, 2, 1, 0.5, 2, 15.5, 14); });
    both({ "PageVert16.gif" }, [](Art& a) { pageGrid(a, 1, 2, 3, 0.5, 13, 15.5); });
    both({ "PageGrid16.gif" }, [](Art& a) { pageGrid(a, 2, 2, 1, 1, 15, 15); });
    both({ "ZoomIn16.gif", "ZoomIn24.gif" }, [](Art& a) { magnifier(a, true); });
    both({ "ZoomOut16.gif", "ZoomOut24.gif" }, [](Art& a) { magnifier(a, false); });
    both({ "fitSelection.gif", "fitSelection25.gif" }, [](Art& a) {
        corners(a);
        a.dashed(4, 4, 12, 12, Red);
    });
    both({ "fitPage.gif" }, [](Art& a) {
        corners(a);
        sheet(a, 4.5, 3, 11.5, 13);
    });
    both({ "fitTwoPages.gif" }, [](Art& a) {
        corners(a);
        pageGrid(a, 2, 1, 3, 4, 13, 12);
    });
    both({ "fitFourPages.gif" }, [](Art& a) {
        corners(a);
        pageGrid(a, 2, 2, 3.5, 3, 12.5, 13);
    });
    both({ "fitBook.gif", "fitBook25.gif" }, [](Art& a) {
        corners(a);
        // A smaller book is drawn by hand here because the shared book shape has fixed coordinates
        // that would leave little room for the brackets.
        a.box(4.5, 3, 11.5, 13, Navy, Black);
        a.bar(4.5, 3, 6, 13, Black);
    });
    both({ "PageOne.gif", "PageOne25.gif" }, [](Art& a) { pageGrid(a, 1, 1, 3.5, 1, 12.5, 15); });
    both({ "PageTwo.gif", "PageTwo25.gif" }, [](Art& a) { pageGrid(a, 2, 1, 0.5, 2, 15.5, 14); });
    both({ "PageFour.gif", "PageFour25.gif" }, [](Art& a) { pageGrid(a, 2, 2, 2, 0.5, 14, 15.5); });
    both({ "PageEight.gif", "PageEight25.gif" }, [](Art& a) { pageGrid(a, 4, 2, 0.5, 2, 15.5, 14); });
    both({ "PageEighteen25.gif" }, [](Art& a) { pageGrid(a, 6, 3, 0.5, 2, 15.5, 14); });
    both({ "Book.gif", "Book25.gif" }, [](Art& a) { book(a); });

    // --- the developer's aids ---
    both({ "ToString18.gif" }, [](Art& a) {
        sheet(a, 1, 1, 11, 15);
        textLines(a, 3, 3.5, 9, 13, 4, Dark);
        arrow(a, 9, 15.5, 8, Dir::right, Green, 2.5);
    });
    both({ "DoubleBuffer18.gif" }, [](Art& a) {
        a.box(1, 1, 11, 9, Sky, Navy);
        a.box(5, 6, 15, 14, White, Navy);
    });
    both({ "Assert18.gif" }, [](Art& a) {
        a.poly({ { 8, 1 }, { 15.5, 15 }, { 0.5, 15 } }, Yellow, Black);
        letter(a, '!', 6.5, 5, 9.5, 14, Black);
    });
    both({ "Logger18.gif" }, [](Art& a) {
        a.box(2, 1, 14, 15, Cream, Brown);
        textLines(a, 4, 3.5, 12, 14, 5, Dark);
    });

    // --- the file chooser's folder buttons ---
    both({ "UpFolder_RightTab_17_2.gif" }, [](Art& a) {
        a.poly({ { 1, 4 }, { 9, 4 }, { 10, 2.5 }, { 15, 2.5 }, { 15, 14 }, { 1, 14 } }, Yellow, Brown);
        arrow(a, 4, 11.5, 8, Dir::up, Navy, 2.5);
    });
    both({ "UpFolder_LeftTab_17.gif" }, [](Art& a) {
        folder(a, false);
        arrow(a, 3.5, 10, 8, Dir::up, Navy, 2.5);
    });

    // --- characters ---
    both({ "Bold16.gif" }, [](Art& a) { letter(a, 'B', 4, 2, 12, 14, Black, a.t() + 1); });
    both({ "Italic16.gif" }, [](Art& a) { letter(a, '/', 5, 2, 11, 14, Black); });
    both({ "Underline16.gif" }, [](Art& a) {
        letter(a, 'U', 4, 1.5, 12, 11.5, Black);
        a.bar(2.5, 13.5, 13.5, 15, Black);
    });
    both({ "FontName17.gif" }, [](Art& a) {
        letter(a, 'F', 3, 2, 10, 14, Black, a.t() + 1);
        // This letter fills only the lower half of its box, so it spans heights 11 to 14 and
        // stands on the same baseline as the F.
        letter(a, 'a', 10, 8, 15, 14, Navy);
    });
    both({ "FontColor.gif" }, [](Art& a) {
        letter(a, 'A', 3, 1, 13, 10.5, Black);
        a.bar(1, 12, 15, 15.5, Red);
    });
    both({ "FontColorSolid.gif" }, [](Art& a) { tint(a, 0); });
    both({ "FontSize17.gif" }, [](Art& a) {
        letter(a, 'A', 0.5, 1.5, 9.5, 14, Black);
        letter(a, 'A', 10, 7.5, 15.5, 14, Navy, 1);
    });
    both({ "LineSpace.gif" }, [](Art& a) {
        textLines(a, 6, 2, 15.5, 15, 3, Black);
        doubleArrow(a, 1, 15, 2.5, Dir::down, Red, 2);
    });
    both({ "WordSpace.gif" }, [](Art& a) {
        a.bar(0.5, 3, 5, 7, Black);
        a.bar(11, 3, 15.5, 7, Black);
        doubleArrow(a, 4.5, 11.5, 11.5, Dir::right, Red, 2);
    });
    both({ "CharSpace17.gif" }, [](Art& a) {
        letter(a, 'I', 1, 2, 5, 8, Black, 1);
        letter(a, 'I', 11, 2, 15, 8, Black, 1);
        doubleArrow(a, 1, 15, 12, Dir::right, Red, 2);
    });
    both({ "ChainHorz17.gif" }, [](Art& a) {
        a.box(0.5, 3, 6.5, 13, White, Dark);
        a.box(9.5, 3, 15.5, 13, White, Dark);
        a.line(6.5, 8, 9.5, 8, Red);
    });
    both({ "ChainVert17.gif" }, [](Art& a) {
        a.box(3, 0.5, 13, 6.5, White, Dark);
        a.box(3, 9.5, 13, 15.5, White, Dark);
        a.line(8, 6.5, 8, 9.5, Red);
    });
    both({ "AlignLeft16.gif" }, [](Art& a) { alignText(a, 0); });
    both({ "AlignCenter16.gif" }, [](Art& a) { alignText(a, 1); });
    both({ "AlignRight16.gif" }, [](Art& a) { alignText(a, 2); });
    both({ "AlignJustify16.gif" }, [](Art& a) { alignText(a, 3); });
    both({ "AlignCellTextVertTop16.gif" }, [](Art& a) { cellVertical(a, 0); });
    both({ "AlignCellTextVertCenter16.gif" }, [](Art& a) { cellVertical(a, 1); });
    both({ "AlignCellTextVertBottom16.gif" }, [](Art& a) { cellVertical(a, 2); });
    both({ "Inherit.gif" }, [](Art& a) {
        a.box(1, 1, 8, 6, Sky, Navy);
        a.box(8, 10, 15, 15, White, Navy);
        a.polyline({ { 4.5, 6 }, { 4.5, 12.5 }, { 6.5, 12.5 } }, Dark);
        triangle(a, 6, 10.5, 8.5, 14.5, Dir::right, Dark);
    });
    both({ "Undefined17.gif" }, [](Art& a) { letter(a, '?', 4.5, 1.5, 11.5, 15, Violet, a.t() + 1); });

    // --- lines and fills ---
    both({ "LineColor17.gif" }, [](Art& a) {
        a.line(4, 10, 11, 3, Brown, a.t() + 1);
        a.poly({ { 3, 9 }, { 5, 11 }, { 2, 12 } }, Black);
        a.bar(1, 13, 15, 15.5, Blue);
    });
    both({ "LineWidth17.gif" }, [](Art& a) {
        a.bar(1, 2, 15, 2.5, Black);
        a.bar(1, 5, 15, 6.5, Black);
        a.bar(1, 9, 15, 11, Black);
        a.bar(1, 13, 15, 16, Black);
    });
    // Draws nothing, yet the names must be in the map: drawIcon then returns a transparent picture
    // of the right size, where an unknown name would give a null image.
    both({ "BlankIcon17.gif", "BlankIcon16.gif" }, [](Art&) {});
    both({ "Opacity17.gif" }, [](Art& a) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                a.bar(x * 4, y * 4, x * 4 + 4, y * 4 + 4, (x + y) % 2 ? Light : White);
        // The triangle covers the lower right half of the chequered ground, so half of the pattern
        // remains in view.
        a.poly({ { 0, 16 }, { 16, 0 }, { 16, 16 } }, Grey);
    });
    both({ "EyeHelper17 2.gif", "EyeHelper25.gif" }, [](Art& a) {
        a.poly({ { 0.5, 8 }, { 4, 4 }, { 12, 4 }, { 15.5, 8 }, { 12, 12 }, { 4, 12 } }, White, Black);
        a.ellipse(5, 4.5, 11, 11.5, Blue, None);
        a.ellipse(7, 6.5, 9, 9.5, Black, None);
    });
    both({ "Preserve17.gif" }, [](Art& a) {
        a.box(1, 3, 15, 13, White, Dark);
        doubleArrow(a, 3, 13, 8, Dir::right, Navy, 2.5);
    });

    // --- the arrangement of parts ---
    both({ "AlignLeft17.gif" }, [](Art& a) { alignParts(a, 1, false, 1.5, 12, 1.5, 8); });
    both({ "AlignHorzCenter17.gif" }, [](Art& a) { alignParts(a, 7.5, false, 2, 13.5, 4.5, 11); });
    both({ "AlignRight17.gif" }, [](Art& a) { alignParts(a, 14, false, 3, 14.5, 7, 14.5); });
    both({ "AlignLeftAndRight16.gif" }, [](Art& a) {
        alignParts(a, 1, false, 1.5, 14.5, 1.5, 14.5);
        // The shared shape draws a single edge line, so the opposite one is added here with the
        // same thickness.
        a.bar(14, 0.5, 14 + 16.0 / a.w() * a.t(), 15.5, Red);
    });
    both({ "AlignTop17.gif" }, [](Art& a) { alignParts(a, 1, true, 1.5, 12, 1.5, 8); });
    both({ "AlignBottom17.gif" }, [](Art& a) { alignParts(a, 14, true, 3, 14.5, 7, 14.5); });
    both({ "AlignTopAndBottom16.gif" }, [](Art& a) {
        alignParts(a, 1, true, 1.5, 14.5, 1.5, 14.5);
        a.bar(0.5, 14, 15.5, 14 + 16.0 / a.w() * a.t(), Red);
    });
    both({ "AlignVertCenter17.gif" }, [](Art& a) { alignParts(a, 7.5, true, 2, 13.5, 4.5, 11); });
    both({ "CinchX_17.gif" }, [](Art& a) {
        a.box(4, 4, 8, 12, Sky, Navy);
        a.box(8, 4, 12, 12, Sky, Navy);
        triangle(a, 0.5, 6, 3.5, 10, Dir::right, Red);
        triangle(a, 12.5, 6, 15.5, 10, Dir::left, Red);
    });
    both({ "CinchX2_17.gif" }, [](Art& a) {
        a.box(2, 4, 7, 12, Sky, Navy);
        a.box(9, 4, 14, 12, Sky, Navy);
        a.bar(7, 7.5, 9, 8.5, Red);
    });
    both({ "CinchY_17.gif" }, [](Art& a) {
        a.box(4, 4, 12, 8, Sky, Navy);
        a.box(4, 8, 12, 12, Sky, Navy);
        triangle(a, 0.5, 6, 3.5, 10, Dir::down, Red);
        triangle(a, 12.5, 6, 15.5, 10, Dir::up, Red);
    });
    both({ "CinchY2_17.gif" }, [](Art& a) {
        a.box(4, 2, 12, 7, Sky, Navy);
        a.box(4, 9, 12, 14, Sky, Navy);
        a.bar(7.5, 7, 8.5, 9, Red);
    });
    both({ "Stack17.gif" }, [](Art& a) {
        // The boxes are painted from back to front, each hiding a corner of the one before.
        a.box(1, 1, 9, 9, White, Navy);
        a.box(4, 4, 12, 12, Sky, Navy);
        a.box(7, 7, 15, 15, Blue, Navy);
    });
    both({ "StackLeft17.gif" }, [](Art& a) {
        a.bar(0.5, 0.5, 1.5, 15.5, Red);
        a.box(1.5, 2, 6.5, 14, Sky, Navy);
        a.box(6.5, 4, 11.5, 12, Sky, Navy);
    });
    both({ "StackRight17.gif" }, [](Art& a) {
        a.bar(14.5, 0.5, 15.5, 15.5, Red);
        a.box(9.5, 2, 14.5, 14, Sky, Navy);
        a.box(4.5, 4, 9.5, 12, Sky, Navy);
    });
    both({ "StackTop17.gif" }, [](Art& a) {
        a.bar(0.5, 0.5, 15.5, 1.5, Red);
        a.box(2, 1.5, 14, 6.5, Sky, Navy);
        a.box(4, 6.5, 12, 11.5, Sky, Navy);
    });
    both({ "StackBottom17.gif" }, [](Art& a) {
        a.bar(0.5, 14.5, 15.5, 15.5, Red);
        a.box(2, 9.5, 14, 14.5, Sky, Navy);
        a.box(4, 4.5, 12, 9.5, Sky, Navy);
    });
    both({ "Tile17.gif" }, [](Art& a) {
        // Boxes 4 units wide repeat every 5 units, at 1, 6 and 11, which leaves a margin of 1 all
        // round.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                a.box(1 + x * 5, 1 + y * 5, 5 + x * 5, 5 + y * 5, Sky, Navy);
    });
    both({ "EqualWidth17.gif" }, [](Art& a) {
        a.box(3, 1, 13, 5, Sky, Navy);
        a.box(3, 7, 13, 11, Sky, Navy);
        doubleArrow(a, 2, 14, 13.5, Dir::right, Red, 2);
    });
    both({ "EqualHeight17.gif" }, [](Art& a) {
        a.box(1, 3, 5, 13, Sky, Navy);
        a.box(7, 3, 11, 13, Sky, Navy);
        doubleArrow(a, 2, 14, 13.5, Dir::down, Red, 2);
    });
    both({ "Group.gif" }, [](Art& a) {
        a.dashed(0.5, 0.5, 15.5, 15.5, Grey);
        a.box(2.5, 2.5, 9, 9, Sky, Navy);
        a.ellipse(7, 7, 14, 14, Yellow, Brown);
    });
    both({ "Ungroup.gif" }, [](Art& a) {
        a.box(0.5, 0.5, 7, 7, Sky, Navy);
        a.ellipse(9, 9, 15.5, 15.5, Yellow, Brown);
        a.line(13, 2, 2, 13, Red);
    });
    both({ "BringToFront.gif" }, [](Art& a) {
        // This icon and the next use the same two boxes in the same order; only the colours are
        // exchanged, so the blue part is in front here and behind there.
        a.box(1, 1, 10, 10, White, Grey);
        a.box(6, 6, 15, 15, Blue, Navy);
    });
    both({ "SendToBack.gif" }, [](Art& a) {
        a.box(1, 1, 10, 10, Blue, Navy);
        a.box(6, 6, 15, 15, White, Grey);
    });
    both({ "Radio.gif" }, [](Art& a) {
        a.ellipse(2, 2, 15, 15, White, Dark);
        a.ellipse(5.5, 5.5, 11.5, 11.5, Black, None);
    });
    both({ "LineColor17_2.gif" }, [](Art& a) { tint(a, 1); });
    both({ "PartFillColor17.gif" }, [](Art& a) { tint(a, 2); });
    both({ "PageFillColor17.gif" }, [](Art& a) { tint(a, 3); });

    // --- the logo ---
    d[logoFileName()] = [](Art& a) {
        // The box goes past 16 because ellipse takes one pixel off. At size 64, 16.25 gives 65,
        // and 64 pixels remain, so the disc fills the whole picture.
        a.ellipse(0, 0, 16.25, 16.25, Red, None);
        a.poly(
            { { 3, 3.5 }, { 6, 3.5 }, { 8, 10 }, { 10, 3.5 }, { 13, 3.5 }, { 9.5, 13 }, { 6.5, 13 } }, White);
    };
    return d;
}

// The map is built at the first call and kept for the rest of the run, so the reference stays
// valid. Building it draws nothing; the stored functions run when an icon is asked for.
const std::map<QString, Draw>& drawings()
{
    static const std::map<QString, Draw> all = makeDrawings();
    return all;
}

} // namespace

const QStringList& iconFileNames()
{
    // The files the registry reads, each once.
    static const QStringList names = [] {
        QStringList out;
        // Several entries may share one file, so repeats are skipped while the order of first
        // appearance is kept. The logo is added at the end.
        for (const QString& f : FX_Icons::entryFiles())
            if (!out.contains(f))
                out.append(f);
        out.append(logoFileName());
        return out;
    }();
    return names;
}

QString logoFileName()
{
    return FX_Icons::logoFileName();
}

QSize iconSize(const QString& fileName)
{
    if (fileName == logoFileName())
        return { 64, 64 };
    // This test must come before the general one, which would read 05 as 5, ignore it and give a
    // 17 by 17 picture. Here the digit is the width: SeparatorVert05.gif is 5 by 17.
    static const QRegularExpression separator(QStringLiteral("^SeparatorVert0([5-7])\\.gif$"));
    if (const auto m = separator.match(fileName); m.hasMatch())
        return { m.captured(1).toInt(), 17 };
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    int size = 17;
    for (auto it = digits.globalMatch(fileName); it.hasNext();) {
        const int n = it.next().captured().toInt();
        // Only known sizes count, and the last one found wins; other digits belong to the name.
        // ChainPaint2_17.gif and Outline17_2.gif both give 17, Kf8Export25.gif gives 25, and a
        // name without digits such as Exp.gif keeps the default of 17.
        if (n == 16 || n == 17 || n == 18 || n == 24 || n == 25 || n == 72)
            size = n;
    }
    return { size, size };
}

// The list to hand to writeGif with a picture from drawIcon. Its order fixes the indices in the
// file: black, the first entry, becomes 1 because 0 is the transparent one.
const QList<QRgb>& iconPalette()
{
    return palette;
}

QImage drawIcon(const QString& fileName)
{
    // The name must match exactly, with its size digits and ending. An unknown name gives a null
    // image, which writeGif in turn answers with no result.
    const auto it = drawings().find(fileName);
    if (it == drawings().end())
        return {};
    QImage image(iconSize(fileName), QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it is cleared first; pixels that the drawing leaves
    // alone then stay fully transparent.
    image.fill(Qt::transparent);
    {
        // The inner block destroys the Art, and with it the painter, before the image is returned,
        // so no painter is still active on it.
        Art art(image);
        it->second(art);
    }
    return image;
}

} // namespace varnel::icons
