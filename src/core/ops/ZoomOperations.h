#pragma once

#include "ops/OperationKinds.h"
#include "ops/ToolInterfaces.h"

#include <memory>

namespace varnel {

class Block;
class CorePage;
class RectDouble;

// The multi-part selection as the fit-selection zoom reads it: the block to fit (the one
// selected part, else the transient group framing them all) and the area the selection
// repaints around it (with its handles), both at the current zoom.
class FitSelectionI : public virtual TooltipI {
public:
    virtual Block* fitBlock() const = 0;
    // Display units; none without a selection shown.
    virtual std::shared_ptr<RectDouble> rectRepaint() const = 0;
};

// How the tip's adapter sits in its canvas: a zoom with the normalised centre to keep, then a
// re-fit of the viewport and the scroll bars. Zooms are not limited.
class ZoomOperation final : public AdapterOperation {
public:
    // The builders answer the command unrun; the fits answer none where the zoom they compute is
    // not a finite number above 0 (a page or selection without size).
    static std::shared_ptr<ZoomOperation> zoom(std::shared_ptr<TooltipI> tip, double z);
    static std::shared_ptr<ZoomOperation> zoom(std::shared_ptr<TooltipI> tip, double z, double nx, double ny);
    static std::shared_ptr<ZoomOperation> zoomFitPageAction(std::shared_ptr<TooltipI> tip, const CorePage& page);
    static std::shared_ptr<ZoomOperation> zoomFitSelectionAction(std::shared_ptr<FitSelectionI> selection);

    ZoomOperation(std::shared_ptr<TooltipI> tip, double z, double nx, double ny);

    void midExec() override { apply(newZoom_, newNormX_, newNormY_); }
    void midUndo() override { apply(oldZoom_, oldNormX_, oldNormY_); }
    void repaintFX_PRE() override { repaintView(); }
    void repaintFX_POST() override { repaintView(); }

    double newZoom() const { return newZoom_; }
    double newNormX() const { return newNormX_; }
    double newNormY() const { return newNormY_; }
    double oldZoom() const { return oldZoom_; }
    QString shortName() const override { return QStringLiteral("ZoomOperation"); }

private:
    void apply(double z, double nx, double ny);
    void repaintView() const;

    double newZoom_;
    double newNormX_;
    double newNormY_;
    double oldZoom_ = 0.0;
    double oldNormX_ = 0.5;
    double oldNormY_ = 0.5;
};

// A pan of one axis to an offset in display units, stored as given (the next re-fit clamps
// it); no re-fit, but the scroll bars are set from the view after every move (exec, undo, redo,
// continue), so a pan run by the facade or undone shows on the bars. A scroll-bar gesture
// records one pan at its first change and moves it on with midExecContinue, unrecorded.
class AbsPanOperation : public AdapterOperation {
public:
    void midExec() override { move(newOffset_); }
    void midUndo() override { move(oldOffset_); }
    void repaintFX_PRE() override;
    void repaintFX_POST() override;

    double newOffset() const { return newOffset_; }
    double oldOffset() const { return oldOffset_; }
    void newOffset(double v) { newOffset_ = v; }
    // The offset moved to the new value, the view's area repainted and painted; no window
    // refresh, nothing recorded.
    void midExecContinue();

protected:
    AbsPanOperation(std::shared_ptr<TooltipI> tip, double v, bool horizontal);

private:
    void move(double v);

    double newOffset_;
    double oldOffset_ = 0.0;
    bool horizontal_;
};

class PanXOperation final : public AbsPanOperation {
public:
    // new viewX := v; old viewX := the adapter's.
    static std::shared_ptr<PanXOperation> xPan(std::shared_ptr<TooltipI> tip, double v);
    PanXOperation(std::shared_ptr<TooltipI> tip, double v)
        : AbsPanOperation(std::move(tip), v, true)
    {
    }
    QString shortName() const override { return QStringLiteral("PanXOperation"); }
};

class PanYOperation final : public AbsPanOperation {
public:
    static std::shared_ptr<PanYOperation> yPan(std::shared_ptr<TooltipI> tip, double v);
    PanYOperation(std::shared_ptr<TooltipI> tip, double v)
        : AbsPanOperation(std::move(tip), v, false)
    {
    }
    QString shortName() const override { return QStringLiteral("PanYOperation"); }
};

// The re-fit after the canvas or the window changed size: run once through exec, never
// recorded, so its undo and redo do nothing.
class WindowResizedOperation : public AdapterOperation {
public:
    void midExec() override;
    void midRedo() override {}
    void midUndo() override {}
    // The whole panel.
    void repaintFX_PRE() override;
    void repaintFX_POST() override;

protected:
    using AdapterOperation::AdapterOperation;
};

class WindowResizedWidthOperation final : public WindowResizedOperation {
public:
    explicit WindowResizedWidthOperation(std::shared_ptr<TooltipI> tip)
        : WindowResizedOperation(std::move(tip))
    {
    }
    QString shortName() const override { return QStringLiteral("WindowResizedWidthOperation"); }
};

class WindowResizedHeightOperation final : public WindowResizedOperation {
public:
    explicit WindowResizedHeightOperation(std::shared_ptr<TooltipI> tip)
        : WindowResizedOperation(std::move(tip))
    {
    }
    QString shortName() const override { return QStringLiteral("WindowResizedHeightOperation"); }
};

} // namespace varnel
