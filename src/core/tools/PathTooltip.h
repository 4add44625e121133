#pragma once

#include "ops/PathOperations.h"
#include "tools/CreationTools.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {

class CorePage;
class Path;
class PathSegment;
class PathTooltip;
class SubPath;

// One sub-tool of the path tool: the points placed towards its next segment, in display pixels
// (n = 1 for a line, 2 for a quadratic, 3 for a cubic curve), and the slot of the last one, -1
// while none is pending. Owned by its path tool; the link back is plain.
class PathTip : public PathTipI {
public:
    // --- the point buffer ---
    int32_t size() const override { return n_; }
    std::vector<double>& xs() override { return xs_; }
    std::vector<double>& ys() override { return ys_; }
    int32_t index() const override { return index_; }
    void index(int32_t i) override { index_ = i; }
    // Whether the index names a slot; a lost release followed by undos can leave it below -1.
    bool holdsSlot(int32_t i) const { return i >= 0 && i < n_; }

    // --- the sub-tool's answers, in slot order ---
    virtual void activate() {}
    // The segment the full buffer makes.
    virtual std::shared_ptr<PathSegment> buildSubPath() const = 0;
    virtual bool canPathFinish() const = 0;
    virtual void deactivate() {}
    virtual bool isPathBezierTool() const { return false; }
    virtual bool isPathLineTool() const { return false; }
    // The pending points in red, joined by lines from the end of the last segment (lx, ly).
    virtual void paintSelf(AbsGraphicContext& gc, double lx, double ly) const;
    // The box from the end of the last segment over the pending points, truncated and widened by
    // one pixel at the right and bottom, queued in the panel.
    void repaint(AbsAppBookPanel& panel, double lx, double ly) const;

    PathTooltip* owner() const { return owner_; }

protected:
    PathTip(PathTooltip* owner, int32_t n);

    PathTooltip* owner_;
    int32_t n_;
    std::vector<double> xs_, ys_;
    int32_t index_ = -1;
};

// The line sub-tool: each click adds a line to the point pressed.
class PolyTip final : public PathTip {
public:
    explicit PolyTip(PathTooltip* owner)
        : PathTip(owner, 1)
    {
    }
    std::shared_ptr<PathSegment> buildSubPath() const override;
    // At least two segments: the start and one line.
    bool canPathFinish() const override;
    bool isPathLineTool() const override { return true; }
};

// The curve sub-tools: with n = 2 the clicks alternate control and end point of a quadratic
// curve, with n = 3 they run control, control, end of a cubic one.
class BezierTip final : public PathTip {
public:
    BezierTip(PathTooltip* owner, int32_t n)
        : PathTip(owner, n)
    {
    }
    std::shared_ptr<PathSegment> buildSubPath() const override;
    // At least two segments and no point pending.
    bool canPathFinish() const override;
    bool isPathBezierTool() const override { return n_ == 3; }
    // With all three points pending, the curve as well.
    void paintSelf(AbsGraphicContext& gc, double lx, double ly) const override;
};

// The path tool: draws a path click by click in display pixels, from straight, quadratic and
// cubic segments, shown on the canvas as it grows, and turns it into a path part of the page
// under its centre when it is finished open or closed. Every click, sub-tool switch and finish
// is one recorded step that counts as a change of the document; leaving the tool, or Escape,
// keeps the path under construction.
//
// It owns its three sub-tools and the path under construction (a path part on no page); the
// steps it records hold the tool.
class PathTooltip final : public CreationTip, public PathToolI {
public:
    // Its buffers made empty, the line sub-tool active, a new empty path started.
    static std::shared_ptr<PathTooltip> make(Tool* tool);
    PathTooltip();

    // --- what the steps reach ---
    std::shared_ptr<PathTipI> currentPathTip() const override { return activeTip_; }
    std::shared_ptr<Path> path() const override { return path_; }
    std::shared_ptr<SubPath> currentSubPath() const override { return subPath_; }
    void path(std::shared_ptr<Path> path, std::shared_ptr<SubPath> subPath) override;
    void initPath() override;
    // A buffer that is not one of this tool's is ignored.
    void activateTip(std::shared_ptr<PathTipI> tip) override;

    // --- queries ---
    bool isPathTool() const override { return true; }
    bool isPathLineTool() const override { return activeTip_->isPathLineTool(); }
    bool isPathBezierTool() const override { return activeTip_->isPathBezierTool(); }
    // The quadratic sub-tool is active.
    bool isPathQuadTool() const override { return activeTip_ == quadTip_; }
    bool canPathFinish() const override { return activeTip_->canPathFinish(); }

    // --- sub-tool switches: one recorded step each, none for the active one ---
    void activatePoly() override;
    void activateQuad() override;
    void activateBezier() override;

    // --- pointer (display coordinates; the pointer record is not read) ---
    // Places the next pending point (nothing before the path has its start) and shows it.
    void mousePressed(double x, double y, const CoreMouseEvent& event) override;
    // Moves the point the press placed, shown at once.
    void mouseDragged(double x, double y, const CoreMouseEvent& event) override;
    // One click: the start of the path, a completed segment or a pending point.
    void mouseReleased(double x, double y, const CoreMouseEvent& event) override;

    // --- finishing: nothing unless canPathFinish, nor when the centre of the path lies on no
    // page or on a placeholder page (which is never written) ---
    void finishAndLeaveOpenAction() override;
    void finishAndcloseAction() override;
    // The path under construction as a new path part in the page's coordinates, not yet on it.
    std::shared_ptr<Path> create(CorePage& page) const;

    // --- paint ---
    // The segments in blue, the pending points in red; nothing while the path has no start.
    void paintSelf(AbsGraphicContext& gc, const RectDouble& damaged) override;
    using CreationTip::repaint;
    // The path's bounds, then the sub-tool's box over the pending points.
    void repaint() override;

    const std::shared_ptr<PathTip>& activeTip() const { return activeTip_; }
    const std::shared_ptr<PolyTip>& polyTip() const { return polyTip_; }
    const std::shared_ptr<BezierTip>& quadTip() const { return quadTip_; }
    const std::shared_ptr<BezierTip>& cubicTip() const { return cubicTip_; }

    std::shared_ptr<CoreComponent> newClone() const override { return make(nullptr); }
    QString shortName() const override { return QStringLiteral("PathTooltip"); }

private:
    // The point into the active buffer's slot at its index (when it names one), then the
    // preview queued and painted.
    void placePending(double x, double y);
    void chooseTip(const std::shared_ptr<PathTip>& tip);
    // The real page under the centre of the path's bounds; none otherwise.
    std::shared_ptr<CorePage> finishPage() const;
    void finish(bool closed);
    std::shared_ptr<PathToolI> self();

    std::shared_ptr<PolyTip> polyTip_;
    std::shared_ptr<BezierTip> cubicTip_;
    std::shared_ptr<BezierTip> quadTip_;
    std::shared_ptr<PathTip> activeTip_;
    std::shared_ptr<Path> path_;
    std::shared_ptr<SubPath> subPath_;
};

} // namespace varnel
