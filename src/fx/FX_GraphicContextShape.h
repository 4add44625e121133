#pragma once

#include "draw/AbsGraphicContext.h"
#include "geom/ClipStack.h"
#include "geom/MatrixStack.h"

#include <QColor>
#include <QGraphicsItem>
#include <QPainterPath>
#include <QRawFont>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QGraphicsPathItem;
class QGraphicsRectItem;
class QGraphicsScene;

namespace varnel {

// One character of a text run as a scene item. Document faces are built from their bytes and
// are not in QFontDatabase, so the item draws its glyph with the face itself.
class FX_GlyphItem final : public QGraphicsItem {
public:
    // origin: the glyph's point on the baseline.
    FX_GlyphItem(const QRawFont& font, const QString& character, QPointF origin, QColor color, QGraphicsItem* parent);

    const QString& character() const { return character_; }
    QPointF origin() const { return origin_; }
    const QRawFont& font() const { return font_; }
    QColor color() const { return color_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRawFont font_;
    QString character_;
    quint32 glyph_ = 0;
    QPointF origin_;
    QColor color_;
};

// The drawing interface carried out as retained scene items: every shape becomes an item under
// one root, a pen-less rectangle that clips its children to itself (its rectangle is the clip).
// It covers only part of the interface (the rest does nothing) and draws no snapped geometry:
// rectangles and ellipses are taken as given. The scene owns the root and so every item; the
// path being built is the context's own until it is dropped, as it is never added to the root.
class FX_GraphicContextShape final : public AbsGraphicContext {
public:
    // Adds the root to scene; its clip starts as the base clip (0, 0) to (40000, 40000).
    FX_GraphicContextShape(const Transform& tran, int32_t mode, QGraphicsScene& scene);
    ~FX_GraphicContextShape() override;
    FX_GraphicContextShape(const FX_GraphicContextShape&) = delete;
    FX_GraphicContextShape& operator=(const FX_GraphicContextShape&) = delete;

    // --- the drawing interface ---
    VisibleToken* caretToken() const override { return caretToken_; }
    void caretToken(VisibleToken* token) override { caretToken_ = token; }
    void closePath() override;
    void curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) override;
    void drawBezierDev(const VnlColor&, double, double, double, double, double, double, double, double) override {}
    void drawGuides(double, const RectDouble&, const RectDouble&, const VnlColor&) override {}
    void drawImage(const CoreImage& image, const RectDouble& rect) override;
    void drawLine(double lineWidth, const RectDouble& rect, const VnlColor& color) override;
    void drawLineDev(double, const RectDouble&, const VnlColor&) override {}
    void drawQuadDev(double, double, double, double, double, double) override {}
    void drawRectFrameDisp(double, const RectDouble&, const VnlColor&) override {}
    void drawString(const QString& text, const RectDouble& rect, const VisibleToken& token, const VnlColor& color,
        double baseline) override;
    VisibleLine* eyeHelperLine() const override { return eyeHelperLine_; }
    void eyeHelperLine(VisibleLine* line) override { eyeHelperLine_ = line; }
    void fillRect(const RectDouble& rect, const VnlColor& color) override;
    void fillRectDisp(const RectDouble& rect, const VnlColor& color) override;
    void fillRectOpacity(const RectDouble& rect, const VnlColor& color, double opacity) override;
    void fillRectDispOpacity(const RectDouble& rect, const VnlColor& color, double opacity) override;
    std::shared_ptr<RectDouble> getClipBounds() const override { return clipBounds_; }
    std::vector<double> grphyPositions(double, const VisibleToken&) override { return {}; }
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
    void popPartRotation() override {}
    void printEllipse(double opacity, const RectDouble& rect, const VnlColor& fillColor, const VnlColor& lineColor,
        double lineWidth, double lineWidthDisp) override;
    void printPath(double opacity, const VnlColor& fillColor, double lineWidth, const VnlColor& lineColor,
        double lineWidthDisp) override;
    void pushClip(const QString& label, std::shared_ptr<RectDouble> rect) override;
    void quadTo(double cx, double cy, double x, double y) override;
    void resetTransformChild(DocElement& element) override;
    std::shared_ptr<const Matrix> rotationMatrix() const override { return rotationMatrix_; }
    void setPaintMode() override {}
    void setPartRotation(std::shared_ptr<const Matrix>) override {}
    void setTransformChild(DocElement& element) override;
    MatrixStack& stack() override { return stack_; }
    // The part's first subpath sizes the recorded points (two entries per segment, one segment
    // fewer when it is closed); points of later subpaths are recorded too, growing the array.
    void startNewPath(Part* part) override;
    const Transform& tran() const override { return tran_; }
    void twoRef(TextSelectionI* selection) override { selection_ = selection; }
    TextSelectionI* twoTokenRef() const override { return selection_; }

    // --- the context's own state ---
    void setColorFill(const std::optional<VnlColor>& color);
    void setColorLine(const VnlColor& color);
    void setClipBounds(const RectDouble& rect);
    QGraphicsRectItem* root() const { return root_; }
    QColor strokeColor() const { return strokeColor_; }
    const std::optional<QColor>& fillColor() const { return fillColor_; }
    // Form coordinates of the points moves and lines added, two entries per point.
    const std::vector<double>& pathPoints() const { return pathPoints_; }
    int32_t pointCount() const { return pointCount_; }
    QGraphicsPathItem* currentPath() const { return currentPath_.get(); }

    QString shortName() const override { return QStringLiteral("GraphicContext"); }
    QString toString() const override;
    using VnlObj::toString;

private:
    // A pen-less rectangle item under the root, filled with the fill colour set last.
    void addFilledRect(const RectDouble& rect);
    void recordPoint(double x, double y);
    void pathChanged();

    const Transform& tran_;
    MatrixStack stack_;
    MatrixStack rotationStack_;
    ClipStack clipStack_;
    std::shared_ptr<const Matrix> rotationMatrix_;
    std::shared_ptr<RectDouble> clipBounds_;
    TextSelectionI* selection_ = nullptr;
    VisibleToken* caretToken_ = nullptr;
    VisibleLine* eyeHelperLine_ = nullptr;
    int32_t mode_;
    bool outline_ = false;
    bool paragMarker_ = false;
    bool partGuidline_ = false;
    QGraphicsRectItem* root_; // owned by the scene
    QColor strokeColor_ = Qt::black;
    std::optional<QColor> fillColor_;
    std::vector<double> pathPoints_;
    int32_t pointCount_ = 0;
    QPainterPath path_;
    std::unique_ptr<QGraphicsPathItem> currentPath_;
};

} // namespace varnel
