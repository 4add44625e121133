#pragma once

#include "base/VnlObj.h"
#include "geom/Matrix.h"
#include "style/VnlColor.h"

#include <QString>

#include <memory>
#include <vector>

namespace varnel {

class CoreImage;
class DocElement;
class MatrixStack;
class Part;
class RectDouble;
class TextSelectionI;
class Transform;
class VisibleLine;
class VisibleToken;

// The drawing interface every visible thing paints through. It speaks in the system's own
// coordinate spaces: form coordinates (an element's own, mapped to the display by the cumulative
// matrix on top of stack()), display coordinates (names ending in Disp) and device pixels (names
// ending in Dev). A fresh context is made for every repaint of a book panel, with the view
// transform of the panel's current adapter, and dropped afterwards; it owns nothing of the tree.
//
// Two stacks besides the model-to-display stack shape the canvas:
// - clips: pushClip saves the whole drawing state (transform included) and clips to the
//   rectangle; popClip restores the state saved by the matching push, so clips nest;
// - part rotations, in display coordinates: setPartRotation pushes a matrix and sets the canvas
//   transform to the product on top; popPartRotation lowers the rotation stack by one, sets the
//   canvas transform to the product now on top, and rotationMatrix() then answers the matrix
//   pushed at the level now on top (the shared identity at depth 0), so the lines, canvases and
//   tokens that cull through it see the rotation they are drawn under.
// Whoever pushes pops in reverse order: a clip pushed inside a rotation is popped before it,
// else restoring the clip would bring the rotation back for what is drawn next.
//
// The operations are in the order of the interface's table; the pointer arguments and answers
// may be none where the slot may be empty.
class AbsGraphicContext : public VnlObj {
public:
    virtual VisibleToken* caretToken() const = 0;
    virtual void caretToken(VisibleToken* token) = 0;
    virtual void closePath() = 0;
    virtual void curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) = 0;
    // Device coordinates, handed to the canvas unchanged; one unit wide.
    virtual void drawBezierDev(const VnlColor& color, double x0, double y0, double c1x, double c1y,
        double c2x, double c2y, double x1, double y1)
        = 0;
    // lineWidth in display units; outer and inner in form coordinates; color is not used.
    virtual void drawGuides(
        double lineWidth, const RectDouble& outer, const RectDouble& inner, const VnlColor& color)
        = 0;
    virtual void drawImage(const CoreImage& image, const RectDouble& rect) = 0; // rect in display
    // The line from (x, y) to (x2, y2) of rect, in form coordinates; lineWidth in display units.
    virtual void drawLine(double lineWidth, const RectDouble& rect, const VnlColor& color) = 0;
    virtual void drawLineDev(double lineWidth, const RectDouble& rect, const VnlColor& color) = 0;
    virtual void drawQuadDev(double x0, double y0, double cx, double cy, double x1, double y1) = 0;
    // Four bands thickness display units wide, centred on the edges of a display rectangle.
    virtual void drawRectFrameDisp(double thickness, const RectDouble& rect, const VnlColor& color) = 0;
    // The token's text fitted to its form rectangle, on the form baseline y.
    virtual void drawString(const QString& text, const RectDouble& rect, const VisibleToken& token,
        const VnlColor& color, double baseline)
        = 0;
    // Whether drawString shows the token's text too small to read as a bar over its box, where the
    // baseline plays no part (so the painter need not measure it).
    virtual bool greeksText(const VisibleToken&) { return false; }
    virtual VisibleLine* eyeHelperLine() const = 0;
    virtual void eyeHelperLine(VisibleLine* line) = 0;
    // Opaque fills: the colour's alpha byte is not used.
    virtual void fillRect(const RectDouble& rect, const VnlColor& color) = 0; // form
    virtual void fillRectDisp(const RectDouble& rect, const VnlColor& color) = 0; // display
    // A part's fill over what lies below it, at that opacity (0 to 1; the alpha byte is not used),
    // as the export writes it. printEllipse and printPath fill at their opacity too.
    virtual void fillRectOpacity(const RectDouble& rect, const VnlColor& color, double opacity) = 0; // form
    virtual void fillRectDispOpacity(const RectDouble& rect, const VnlColor& color, double opacity) = 0; // display
    // The last clip rectangle set, also after its pop; none before the first.
    virtual std::shared_ptr<RectDouble> getClipBounds() const = 0;
    // The n + 1 character positions of the token's text fitted to width (device pixels).
    virtual std::vector<double> grphyPositions(double width, const VisibleToken& token) = 0;
    virtual bool isDisplayMode() const = 0;
    virtual void lineTo(double x, double y) = 0;
    virtual void moveTo(double x, double y) = 0;
    virtual bool outline() const = 0; // part outlines shown
    virtual void outline(bool on) = 0;
    virtual bool paragMarker() const = 0; // paragraph markers shown
    virtual void paragMarker(bool on) = 0;
    virtual bool partGuidline() const = 0; // part guides shown
    virtual void partGuidline(bool on) = 0;
    virtual void popClip() = 0;
    virtual void popPartRotation() = 0;
    // lineWidth in form units, lineWidthDisp in display units (0: no stroke).
    virtual void printEllipse(double opacity, const RectDouble& rect, const VnlColor& fillColor,
        const VnlColor& lineColor, double lineWidth, double lineWidthDisp)
        = 0;
    // Fills and strokes the path built since startNewPath.
    virtual void printPath(double opacity, const VnlColor& fillColor, double lineWidth,
        const VnlColor& lineColor, double lineWidthDisp)
        = 0;
    // rect in display coordinates; the context keeps it as its clip bounds.
    virtual void pushClip(const QString& label, std::shared_ptr<RectDouble> rect) = 0;
    virtual void quadTo(double cx, double cy, double x, double y) = 0;
    // The element's resetTransformChild on stack().
    virtual void resetTransformChild(DocElement& element) = 0;
    virtual std::shared_ptr<const Matrix> rotationMatrix() const = 0;
    virtual void setPaintMode() = 0;
    virtual void setPartRotation(std::shared_ptr<const Matrix> matrix) = 0; // display coordinates
    // The element's setTransformChild on stack().
    virtual void setTransformChild(DocElement& element) = 0;
    // Its top cumulative matrix maps the form coordinates of the element now painting to display.
    virtual MatrixStack& stack() = 0;
    virtual void startNewPath(Part* part) = 0; // part: the part whose path follows
    virtual const Transform& tran() const = 0;
    virtual void twoRef(TextSelectionI* selection) = 0;
    virtual TextSelectionI* twoTokenRef() const = 0;

    // A frame line drawn wider than it is (b, its width normalised to display units, above a, its
    // own width) darkened in proportion: each channel times a / b, alpha 255. Otherwise, and when
    // either is not a number, the colour itself. Channels stay within 0..255 whatever a and b are.
    static VnlColor adjustedLineColor(double a, double b, const VnlColor& color);
};

} // namespace varnel
