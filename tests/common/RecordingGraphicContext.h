#pragma once

#include "common/QtPrinters.h"
#include "doc/DocElement.h"
#include "draw/AbsGraphicContext.h"
#include "geom/ClipStack.h"
#include "geom/Matrix.h"
#include "geom/MatrixStack.h"
#include "geom/RectDouble.h"
#include "geom/Transform.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace varnel::testing {

// Six coefficients of an affine map, compared exactly, printed for failure messages.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine of(const Matrix& m) { return { m.a(), m.b(), m.c(), m.d(), m.e(), m.f() }; }
    bool isIdentity() const { return *this == Affine {}; }
    bool operator==(const Affine&) const = default;
    QString text() const
    {
        return QStringLiteral("[%1 %2 %3 %4 %5 %6]").arg(a).arg(b).arg(c).arg(d).arg(e).arg(f);
    }
};

// A clip in force: the display rectangle and the canvas transform it was set under (a canvas
// clips in its current user coordinates, so a clip pushed inside a rotation is rotated).
struct RecordedClip {
    double x, y, x2, y2;
    Affine under;
};

// One call the context received, with the drawing state in force when it came.
struct GcCall {
    QString op; // the operation's name: "fillRectDisp", "pushClip", ...
    QString label; // a clip label, an element's short name, a text
    std::vector<double> values; // the numbers passed, rectangles as x, y, x2, y2, in order
    Affine canvas; // the canvas transform: the part rotations in force
    Affine stack; // the top cumulative matrix of stack(): form to display
    std::vector<RecordedClip> clips; // outermost first
    int32_t argb = 0; // the packed colour of a fill or frame, else 0
};

// A graphic context for tests that records every call instead of drawing. It models what the
// toolkit canvas does with its state: pushClip saves the whole drawing state (canvas transform
// and clips) and popClip restores the state saved by the matching push; setPartRotation and
// popPartRotation set the canvas transform to the product on top of their own stack. A test can
// so read, for every draw call, the effective transform and clips it was drawn under.
class RecordingGraphicContext final : public AbsGraphicContext {
public:
    // dpp 1, zoom 1, device scale 1, minimum display line width 0.1.
    RecordingGraphicContext()
        : RecordingGraphicContext(std::make_shared<Transform>(1.0, 1.0, 1.0, 1.0, 0.1, 1.0, 1.0))
    {
    }
    explicit RecordingGraphicContext(std::shared_ptr<Transform> tran)
        : tran_(std::move(tran))
        , clipStack_(RectDouble::make(0, 0, 40000, 40000))
    {
    }

    std::vector<GcCall> calls;

    QStringList ops() const
    {
        QStringList names;
        for (const auto& c : calls)
            names.append(c.label.isEmpty() ? c.op : c.op + QLatin1Char(' ') + c.label);
        return names;
    }
    // The calls named op, in order.
    std::vector<GcCall> callsOf(const QString& op) const
    {
        std::vector<GcCall> found;
        for (const auto& c : calls)
            if (c.op == op)
                found.push_back(c);
        return found;
    }
    int rotationDepth() const { return rotationStack_.depth; }
    int clipDepth() const { return clipStack_.depth; }
    const Affine& canvasTransform() const { return state_.transform; }

    // --- the interface ---
    VisibleToken* caretToken() const override { return caretToken_; }
    void caretToken(VisibleToken* token) override { caretToken_ = token; }
    void closePath() override { record("closePath"); }
    void curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) override
    {
        record("curveTo", {}, { c1x, c1y, c2x, c2y, x, y });
    }
    void drawBezierDev(const VnlColor&, double x0, double y0, double c1x, double c1y, double c2x, double c2y,
        double x1, double y1) override
    {
        record("drawBezierDev", {}, { x0, y0, c1x, c1y, c2x, c2y, x1, y1 });
    }
    void drawGuides(
        double lineWidth, const RectDouble& outer, const RectDouble& inner, const VnlColor&) override
    {
        record("drawGuides", {},
            { lineWidth, outer.x(), outer.y(), outer.x2(), outer.y2(), inner.x(), inner.y(), inner.x2(),
                inner.y2() });
    }
    void drawImage(const CoreImage&, const RectDouble& rect) override
    {
        record("drawImage", {}, edges(rect));
    }
    void drawLine(double lineWidth, const RectDouble& rect, const VnlColor& color) override
    {
        record("drawLine", {}, withFirst(lineWidth, rect), color);
    }
    void drawLineDev(double lineWidth, const RectDouble& rect, const VnlColor&) override
    {
        record("drawLineDev", {}, withFirst(lineWidth, rect));
    }
    void drawQuadDev(double x0, double y0, double cx, double cy, double x1, double y1) override
    {
        record("drawQuadDev", {}, { x0, y0, cx, cy, x1, y1 });
    }
    void drawRectFrameDisp(double thickness, const RectDouble& rect, const VnlColor& color) override
    {
        record("drawRectFrameDisp", {}, withFirst(thickness, rect), color);
    }
    void drawString(const QString& text, const RectDouble& rect, const VisibleToken&, const VnlColor&,
        double baseline) override
    {
        auto v = edges(rect);
        v.push_back(baseline);
        record("drawString", text, v);
    }
    VisibleLine* eyeHelperLine() const override { return eyeHelperLine_; }
    void eyeHelperLine(VisibleLine* line) override { eyeHelperLine_ = line; }
    void fillRect(const RectDouble& rect, const VnlColor& color) override
    {
        record("fillRect", {}, edges(rect), color);
    }
    void fillRectDisp(const RectDouble& rect, const VnlColor& color) override
    {
        record("fillRectDisp", {}, edges(rect), color);
    }
    void fillRectOpacity(const RectDouble& rect, const VnlColor& color, double opacity) override
    {
        record("fillRectOpacity", {}, withLast(rect, opacity), color);
    }
    void fillRectDispOpacity(const RectDouble& rect, const VnlColor& color, double opacity) override
    {
        record("fillRectDispOpacity", {}, withLast(rect, opacity), color);
    }
    std::shared_ptr<RectDouble> getClipBounds() const override { return clipBounds_; }
    std::vector<double> grphyPositions(double, const VisibleToken&) override { return { 0.0 }; }
    bool isDisplayMode() const override { return true; }
    void lineTo(double x, double y) override { record("lineTo", {}, { x, y }); }
    void moveTo(double x, double y) override { record("moveTo", {}, { x, y }); }
    bool outline() const override { return outline_; }
    void outline(bool on) override { outline_ = on; }
    bool paragMarker() const override { return paragMarker_; }
    void paragMarker(bool on) override { paragMarker_ = on; }
    bool partGuidline() const override { return partGuidline_; }
    void partGuidline(bool on) override { partGuidline_ = on; }
    void popClip() override
    {
        clipStack_.pop();
        if (!saved_.empty()) {
            state_ = saved_.back();
            saved_.pop_back();
        }
        record("popClip");
    }
    void popPartRotation() override
    {
        if (!rotations_.empty()) {
            rotationStack_.depth -= 1;
            rotations_.pop_back();
        }
        state_.transform = Affine::of(rotationStack_.cumulative());
        rotationMatrix_ = rotations_.empty() ? Matrix::identity() : rotations_.back();
        record("popPartRotation");
    }
    void printEllipse(double opacity, const RectDouble& rect, const VnlColor&, const VnlColor&,
        double lineWidth, double lineWidthDisp) override
    {
        auto v = edges(rect);
        v.insert(v.begin(), opacity);
        v.push_back(lineWidth);
        v.push_back(lineWidthDisp);
        record("printEllipse", {}, v);
    }
    void printPath(
        double opacity, const VnlColor&, double lineWidth, const VnlColor&, double lineWidthDisp) override
    {
        record("printPath", {}, { opacity, lineWidth, lineWidthDisp });
    }
    void pushClip(const QString& label, std::shared_ptr<RectDouble> rect) override
    {
        if (!rect)
            rect = std::make_shared<RectDouble>();
        clipStack_.push(label, rect);
        clipBounds_ = rect;
        saved_.push_back(state_);
        state_.clips.push_back({ rect->x(), rect->y(), rect->x2(), rect->y2(), state_.transform });
        record("pushClip", label, edges(*rect));
    }
    void quadTo(double cx, double cy, double x, double y) override { record("quadTo", {}, { cx, cy, x, y }); }
    void resetTransformChild(DocElement& element) override
    {
        element.resetTransformChild(stack_);
        record("resetTransformChild", element.shortName());
    }
    std::shared_ptr<const Matrix> rotationMatrix() const override { return rotationMatrix_; }
    void setPaintMode() override { }
    void setPartRotation(std::shared_ptr<const Matrix> matrix) override
    {
        if (!matrix)
            matrix = Matrix::identity();
        rotationMatrix_ = matrix;
        rotations_.push_back(matrix);
        rotationStack_.push(matrix);
        state_.transform = Affine::of(rotationStack_.cumulative());
        record("setPartRotation");
    }
    void setTransformChild(DocElement& element) override
    {
        element.setTransformChild(stack_);
        record("setTransformChild", element.shortName());
    }
    MatrixStack& stack() override { return stack_; }
    void startNewPath(Part*) override { record("startNewPath"); }
    const Transform& tran() const override { return *tran_; }
    void twoRef(TextSelectionI* selection) override { selection_ = selection; }
    TextSelectionI* twoTokenRef() const override { return selection_; }

    QString shortName() const override { return QStringLiteral("RecordingGraphicContext"); }

private:
    struct State {
        Affine transform;
        std::vector<RecordedClip> clips;
    };

    static std::vector<double> edges(const RectDouble& r) { return { r.x(), r.y(), r.x2(), r.y2() }; }
    static std::vector<double> withFirst(double first, const RectDouble& r)
    {
        return { first, r.x(), r.y(), r.x2(), r.y2() };
    }
    static std::vector<double> withLast(const RectDouble& r, double last)
    {
        return { r.x(), r.y(), r.x2(), r.y2(), last };
    }
    void record(const char* op, const QString& label = {}, std::vector<double> values = {},
        std::optional<VnlColor> color = std::nullopt)
    {
        calls.push_back({ QString::fromLatin1(op), label, std::move(values), state_.transform,
            Affine::of(stack_.cumulative()), state_.clips, color ? color->argb() : 0 });
    }

    std::shared_ptr<Transform> tran_;
    MatrixStack stack_;
    MatrixStack rotationStack_;
    std::vector<std::shared_ptr<const Matrix>> rotations_;
    std::shared_ptr<const Matrix> rotationMatrix_ = Matrix::identity();
    ClipStack clipStack_;
    std::shared_ptr<RectDouble> clipBounds_;
    State state_;
    std::vector<State> saved_; // the states pushClip saved
    VisibleToken* caretToken_ = nullptr;
    VisibleLine* eyeHelperLine_ = nullptr;
    TextSelectionI* selection_ = nullptr;
    bool outline_ = false;
    bool paragMarker_ = false;
    bool partGuidline_ = false;
};

} // namespace varnel::testing
