#pragma once

#include "draw/AbsGraphicContext.h"
#include "geom/ClipStack.h"
#include "geom/MatrixStack.h"
#include "geom/RectDouble.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QRawFont>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace varnel {

// The drawing interface carried out with a QPainter on an image: the backing image of a book
// panel's canvas (painting runs outside paint events; the canvas copies the image to the screen)
// or any image in tests. The painter begins in the constructor and ends with the context; on a
// null image (a 0 × 0 canvas, a failed allocation) the context keeps its stacks but paints nothing.
//
// Display values snap to device pixels as dev(v): the value snapped to a whole display unit, times
// the device scale, truncated. deviceScale stays 1.0: high-DPI is the image's device-pixel ratio,
// which the painter applies by itself. Path points are truncated, not snapped.
//
// Every colour reaches the painter opaque, but a part's fill (fillRectOpacity, fillRectDispOpacity,
// printEllipse, printPath), which lies over what is below it at the part's opacity, as the export
// writes it. Strokes one device unit wide are drawn aliased, so a line on a whole coordinate
// covers one row (antialiased it would cover two at half strength; thin lines are faded already);
// fills and wider strokes of paths, ellipses and curves are antialiased.
//
// The context owns nothing of the tree: the transform and the image belong to the caller and
// must outlive it.
class FX_GraphicContext final : public AbsGraphicContext {
public:
    // The outcome of the stroke decision: the colour and width (display units) to stroke with.
    struct ColorAndLineWidth {
        VnlColor color;
        double lineWidth;
    };

    // A snapped rectangle in device pixels; widths are differences of snapped edges.
    struct DevRect {
        int64_t x, y, w, h;
    };

    FX_GraphicContext(const Transform& tran, int32_t mode, QImage& image);
    // The same calls recorded, to be replayed onto any painter later.
    FX_GraphicContext(const Transform& tran, int32_t mode, QPicture& recording);
    ~FX_GraphicContext() override;
    FX_GraphicContext(const FX_GraphicContext&) = delete;
    FX_GraphicContext& operator=(const FX_GraphicContext&) = delete;

    // --- the drawing interface ---
    VisibleToken* caretToken() const override { return caretToken_; }
    void caretToken(VisibleToken* token) override { caretToken_ = token; }
    void closePath() override;
    void curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) override;
    void drawBezierDev(const VnlColor& color, double x0, double y0, double c1x, double c1y, double c2x,
        double c2y, double x1, double y1) override;
    void drawGuides(double lineWidth, const RectDouble& outer, const RectDouble& inner, const VnlColor& color) override;
    void drawImage(const CoreImage& image, const RectDouble& rect) override;
    void drawLine(double lineWidth, const RectDouble& rect, const VnlColor& color) override;
    void drawLineDev(double lineWidth, const RectDouble& rect, const VnlColor& color) override;
    void drawQuadDev(double x0, double y0, double cx, double cy, double x1, double y1) override;
    void drawRectFrameDisp(double thickness, const RectDouble& rect, const VnlColor& color) override;
    void drawString(const QString& text, const RectDouble& rect, const VisibleToken& token, const VnlColor& color,
        double baseline) override;
    bool greeksText(const VisibleToken& token) override { return greeked(token); }
    VisibleLine* eyeHelperLine() const override { return eyeHelperLine_; }
    void eyeHelperLine(VisibleLine* line) override { eyeHelperLine_ = line; }
    void fillRect(const RectDouble& rect, const VnlColor& color) override;
    void fillRectDisp(const RectDouble& rect, const VnlColor& color) override;
    void fillRectOpacity(const RectDouble& rect, const VnlColor& color, double opacity) override;
    void fillRectDispOpacity(const RectDouble& rect, const VnlColor& color, double opacity) override;
    std::shared_ptr<RectDouble> getClipBounds() const override { return clipBounds_; }
    std::vector<double> grphyPositions(double width, const VisibleToken& token) override;
    bool isDisplayMode() const override { return mode_ == 1; }
    void lineTo(double x, double y) override;
    void moveTo(double x, double y) override;
    bool outline() const override { return outline_; }
    void outline(bool on) override { outline_ = on; }
    bool paragMarker() const override { return paragMarker_; }
    void paragMarker(bool on) override { paragMarker_ = on; }
    bool partGuidline() const override { return partGuidline_; }
    void partGuidline(bool on) override { partGuidline_ = on; }
    void popClip() override;
    void popPartRotation() override;
    void printEllipse(double opacity, const RectDouble& rect, const VnlColor& fillColor, const VnlColor& lineColor,
        double lineWidth, double lineWidthDisp) override;
    void printPath(double opacity, const VnlColor& fillColor, double lineWidth, const VnlColor& lineColor,
        double lineWidthDisp) override;
    void pushClip(const QString& label, std::shared_ptr<RectDouble> rect) override;
    void quadTo(double cx, double cy, double x, double y) override;
    void resetTransformChild(DocElement& element) override;
    std::shared_ptr<const Matrix> rotationMatrix() const override { return rotationMatrix_; }
    void setPaintMode() override {}
    void setPartRotation(std::shared_ptr<const Matrix> matrix) override;
    void setTransformChild(DocElement& element) override;
    MatrixStack& stack() override { return stack_; }
    void startNewPath(Part* part) override;
    const Transform& tran() const override { return tran_; }
    void twoRef(TextSelectionI* selection) override { selection_ = selection; }
    TextSelectionI* twoTokenRef() const override { return selection_; }

    // --- the context's own operations ---
    void setColorFill(const VnlColor& color);
    // The colour at that opacity (see colorAtOpacity).
    void setColorFill(const VnlColor& color, double opacity);
    // A part's fill colour: the colour at that opacity, kept within 0 to 1 (not a number: nothing);
    // the colour's own alpha byte is not used. The shape context fills with it too.
    static QColor colorAtOpacity(const VnlColor& color, double opacity);
    void setColorLine(const VnlColor& color);
    // width in display units; the painter's line width becomes width × deviceScale.
    void setLineWidthDev(double width);
    double lineWidthDev() const { return lineWidthDev_; }
    // None when the width is not a number (the console is told; no stroke is drawn).
    std::optional<ColorAndLineWidth> setLineColorAndWidth(double lineWidth, const VnlColor& color, double lineWidthDisp);
    std::vector<double> adaptGlyphsToWidthFX(double width, const VisibleToken& token);
    void setClipBounds(std::shared_ptr<RectDouble> rect);
    void resetClipBounds();
    bool clipSet() const { return clipSet_; }
    const ClipStack& clipStack() const { return clipStack_; }
    MatrixStack& rotationStack() { return rotationStack_; }
    // The snapped width and height of the last display rectangle a drawing operation worked on.
    int32_t wi() const;
    int32_t hi() const;

    // dev(v) at this context's device scale.
    int32_t dev(double v) const;
    DevRect snapped(const AbsRect& r) const;

    // The pixel size of a token's text on a view: its inherited size × dpp × zoom × reduction in
    // single precision; none when that is not a positive finite float.
    static std::optional<float> pixelSize(const VisibleToken& token, const Transform& tran);
    // Text whose em is smaller than this many device pixels cannot be read: each word is drawn
    // as a bar of greekingArgb over its laid-out box instead of its glyphs (greeking), which
    // spares shaping and rasterising every glyph of a small view. Larger text is drawn as is.
    static constexpr double greekingEmDev = 3.0;
    static constexpr uint32_t greekingArgb = 0xFFC8C8C8;
    // The em in force, greekingEmDev unless a test set another (0: every glyph drawn).
    static double greekingEm();
    static void greekingEm(double emDev);
    // A form point mapped to display by the top of stack, times the device scale, truncated.
    static QPointF truncatedPoint(const MatrixStack& stack, const Transform& tran, double x, double y);
    // The debug text both contexts give: transform, clips, clip bounds, the two stacks.
    static QString describe(const Transform& tran, const ClipStack& clips, const RectDouble* clipBounds,
        const MatrixStack& stack, const MatrixStack& rotationStack);

    QString shortName() const override { return QStringLiteral("GraphicContext"); }
    QString toString() const override;
    using VnlObj::toString;

private:
    FX_GraphicContext(const Transform& tran, int32_t mode, QPaintDevice* device);
    QPainter* painter() { return painter_.isActive() ? &painter_ : nullptr; }
    // Whether the token's text is drawn greeked on this context.
    bool greeked(const VisibleToken& token);
    // The bar of a greeked word over its display box; nothing for blanks.
    void drawGreeked(const QString& text, const RectDouble& box);
    void stroke(const QPainterPath& path, bool antialiasWide);
    void fillDev(double x, double y, double w, double h);
    // Fills the display rectangle snapped, with the fill colour set last.
    void fillSnapped(const RectDouble& disp);

    const Transform& tran_;
    MatrixStack stack_;
    MatrixStack rotationStack_;
    std::vector<std::shared_ptr<const Matrix>> rotations_; // pushed on rotationStack_, in order
    ClipStack clipStack_;
    int savedStates_ = 0; // painter states saved by clips and not yet restored
    std::shared_ptr<const Matrix> rotationMatrix_;
    std::shared_ptr<RectDouble> clipBounds_;
    TextSelectionI* selection_ = nullptr;
    VisibleToken* caretToken_ = nullptr;
    VisibleLine* eyeHelperLine_ = nullptr;
    QPainter painter_;
    const VisibleToken* greekedToken_ = nullptr;
    bool greekedAnswer_ = false;
    QPainterPath path_;
    QRawFont font_; // the face of the text set last
    QColor fill_ = Qt::black;
    QColor line_ = Qt::black;
    double lineWidthDev_ = 1.0;
    int32_t mode_;
    bool outline_ = false;
    bool paragMarker_ = false;
    bool partGuidline_ = false;
    bool clipSet_ = false;
    RectDouble scratchRect_;
};

} // namespace varnel
