#pragma once

#include "doc/Block.h"
#include "geom/Boundary.h"

#include <cstdint>
#include <memory>

namespace varnel {

class AbsAppBookPanel;
class AbsBookView;
class AdapterTipI;
class AdapterToolFactory;
class AdapterToolI;
class CoreBook;
class Transform;

// The viewport of a book adapter, in display units: the stored rectangle's x and y are the left
// and top margins around a view narrower than the canvas and its size is the view's display size;
// viewX and viewY are the offset of a view wider than the canvas; normX and normY are the fraction
// of the content the viewport centre sits on, kept across zooms and resizes. The edges it answers
// are the rectangle's shifted by the offset.
class BookAdapterBoundary final : public AbsRectBoundary {
public:
    explicit BookAdapterBoundary(Node* owner = nullptr)
        : AbsRectBoundary(owner, 0, 0, 0, 0)
    {
    }

    double normX = 0.5;
    double normY = 0.5;
    double viewX = 0.0;
    double viewY = 0.0;

    using AbsRectBoundary::x;
    using AbsRectBoundary::x2;
    using AbsRectBoundary::y;
    using AbsRectBoundary::y2;
    double x() const override { return AbsRectBoundary::x() - viewX; }
    double x2() const override { return AbsRectBoundary::x2() - viewX; }
    double y() const override { return AbsRectBoundary::y() - viewY; }
    double y2() const override { return AbsRectBoundary::y2() - viewY; }

    QString shortName() const override { return QStringLiteral("BookAdapterBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<BookAdapterBoundary>(); }
    // The centre, the offsets and a clone of the rectangle.
    void setCloneValues(const CoreComponent& source) override;
};

// The view object of one view mode of one book panel: it owns the current view (its only child),
// the display transform that scales the view's points into canvas pixels, the viewport and its own
// tool, so each view mode keeps its zoom, centre and selection. It is the root of display space:
// every element shown in the panel maps to the canvas through its transform.
//
// Links: bookPanel is the panel that built the adapter (plain, the panel owns it); the parent link
// is set to the panel when the adapter becomes the active one. The tool keeps a plain link back.
// The adapter is passive: commands change zoom, centre or offset, then ask it to re-fit and to
// feed the scroll bars.
class BookAdapter final : public Block {
public:
    // The six view modes' adapters, made by the panel in this order when it is built.
    static std::shared_ptr<BookAdapter> pageViewAdapter(AbsAppBookPanel& panel);
    static std::shared_ptr<BookAdapter> twoPageViewAdapter(AbsAppBookPanel& panel);
    static std::shared_ptr<BookAdapter> fourPageViewAdapter(AbsAppBookPanel& panel);
    static std::shared_ptr<BookAdapter> eightPageViewAdapter(AbsAppBookPanel& panel);
    static std::shared_ptr<BookAdapter> eighteenPageViewAdapter(AbsAppBookPanel& panel);
    static std::shared_ptr<BookAdapter> bookViewAdapter(AbsAppBookPanel& panel);

    // A copy of the display preset (zoom 0.75), centre 0.5, no offsets, no view, no tool. The
    // factories complete it.
    explicit BookAdapter(std::shared_ptr<CoreBook> book = nullptr);

    // --- fields ---
    AbsAppBookPanel* bookPanel() const { return bookPanel_; }
    AbsBookView* view() const { return view_.get(); }
    const std::shared_ptr<AbsBookView>& sharedView() const { return view_; }
    Transform& transform() const { return *transform_; }
    BookAdapterBoundary& adapterBoundary() const;
    AdapterToolI* tool() const { return tool_.get(); }
    // The tool's current state; none without a tool or a state.
    AdapterTipI* currentTip() const;
    int32_t viewportWidth() const { return viewportWidth_; }
    int32_t viewportHeight() const { return viewportHeight_; }
    int32_t contentWidth() const { return contentWidth_; }
    int32_t contentHeight() const { return contentHeight_; }

    // --- viewport and scrolling ---
    // Fit one axis to the panel's canvas: centred when the view is narrower, else the offset
    // clamped to the content around the remembered centre.
    void setViewX();
    void setViewY();
    void setView_XY_WH_Value();
    // The panel's scroll bars from the rounded offsets and the integer sizes.
    void updateScrollBars();
    // A pan: the offset stored as given (the next re-fit clamps it), then the centre recomputed.
    void xValueNew(double v);
    void yValueNew(double v);
    void saveNormX();
    void saveNormY();
    // The display size of the current view.
    double pageViewWidthDisp() const;
    double viewHeightDisp() const;
    // The zoom that shows the whole view on the canvas; the current zoom where the view or the
    // canvas has no proper size or the answer would not be a positive finite zoom. Changes nothing.
    double zoomValueToFitBook() const;

    // --- focus ---
    void takeFocus22();
    void loseFocus22();

    // --- element operations ---
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override;
    // The view repaints itself.
    using Block::repaint;
    void repaint() override;
    // Translation by the boundary origin, then the display scale: two levels.
    void setTransformChild(MatrixStack& stack) override;
    void resetTransformChild(MatrixStack& stack) override { stack.depth -= 2; }
    std::unique_ptr<MatrixStack> stackDispYesRotation() override { return std::make_unique<MatrixStack>(); }
    const Transform* tranDisp() const override { return transform_.get(); }
    // The parent when it is a book panel; none without a parent; else the parent's.
    AbsAppBookPanel* viewRoot() const override;
    CoreBook* book() const override;
    bool hasFormBoundary() const override { return false; }
    int depth() const override { return 1; }

    void printBoundary(TabbedStream& stream) const override;
    void printLine(TabbedStream& stream) const override { printBoundary(stream); }
    QString shortName() const override { return QStringLiteral("Book Adapter"); }
    std::shared_ptr<CoreComponent> newClone() const override;
    // The block's values, a clone of the view (pointing back at this adapter) and of the transform,
    // and a fresh tool from the factory the source's tool came from. No panel.
    void setCloneValues(const CoreComponent& source) override;

private:
    static std::shared_ptr<BookAdapter> make(AbsAppBookPanel& panel, int32_t rows, int32_t columns, int32_t viewType);
    void install(std::shared_ptr<AbsBookView> view);
    void makeTool(std::shared_ptr<AdapterToolFactory> factory);
    double canvasWidth() const;
    double canvasHeight() const;

    std::weak_ptr<CoreBook> book_;
    AbsAppBookPanel* bookPanel_ = nullptr;
    std::shared_ptr<AbsBookView> view_;
    std::shared_ptr<Transform> transform_;
    std::shared_ptr<AdapterToolFactory> toolFactory_;
    std::shared_ptr<AdapterToolI> tool_;
    int32_t viewportWidth_ = 0;
    int32_t viewportHeight_ = 0;
    int32_t contentWidth_ = 0;
    int32_t contentHeight_ = 0;
};

} // namespace varnel
