#pragma once

#include "ops/OperationKinds.h"
#include "ops/ToolInterfaces.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {

class Path;
class PathSegment;
class SubPath;

// One point buffer of the path tool: the points placed towards the next segment (one for a line,
// two for a quadratic, three for a cubic curve) and the slot of the last one placed, -1 when it
// holds none. xs and ys always hold size() entries.
class PathTipI {
public:
    virtual ~PathTipI() = default;

    virtual int32_t size() const = 0;
    virtual std::vector<double>& xs() = 0;
    virtual std::vector<double>& ys() = 0;
    virtual int32_t index() const = 0;
    virtual void index(int32_t i) = 0;
};

// The path tool's state as its commands reach it: the current point buffer, the path under
// construction (a path part on no page) and its current subpath.
class PathToolI : public virtual TooltipI {
public:
    virtual std::shared_ptr<PathTipI> currentPathTip() const = 0;
    virtual std::shared_ptr<Path> path() const = 0;
    virtual std::shared_ptr<SubPath> currentSubPath() const = 0;
    // Puts back a path and its current subpath (undo and redo of a finish).
    virtual void path(std::shared_ptr<Path> path, std::shared_ptr<SubPath> subPath) = 0;
    // A new empty path (fresh identifier, default graph style) holding one new empty subpath, which
    // becomes current.
    virtual void initPath() = 0;
    // When tip is not current: the current buffer is deactivated, tip becomes current and active.
    // Buffers keep their points and indices.
    virtual void activateTip(std::shared_ptr<PathTipI> tip) = 0;
};

// The steps of drawing a path click by click. They act on the path tool's state, not on the
// document, and are steps of the tool's composites (the buffer switch runs alone). They hold the
// tool (their tip), which lives as long as its view's tool. The index arithmetic and the saved
// buffer are right only in strict alternation of exec, undo and redo.
class AbsPathOperation : public PartOperation {
public:
    const std::shared_ptr<PathToolI>& pathTool() const { return pathTool_; }

protected:
    explicit AbsPathOperation(std::shared_ptr<PathToolI> tool);

private:
    std::shared_ptr<PathToolI> pathTool_;
};

// A point placed in the current buffer by the press (already there when this runs).
class PathAddPointOperation final : public AbsPathOperation {
public:
    explicit PathAddPointOperation(std::shared_ptr<PathToolI> tool)
        : AbsPathOperation(std::move(tool))
    {
    }

    void midExec() override {}
    // The index one back (0 becomes -1, the buffer empty again) or forward, the remainder taking
    // the sign of the index.
    void midUndo() override;
    void midRedo() override;
    QString shortName() const override { return QStringLiteral("PathAddPointOperation"); }
};

// A segment appended to the tool's current subpath.
class PathAddSegmentOperation final : public AbsPathOperation {
public:
    PathAddSegmentOperation(std::shared_ptr<PathToolI> tool, std::shared_ptr<PathSegment> segment);

    void midExec() override;
    void midUndo() override;
    QString shortName() const override { return QStringLiteral("PathAddSegmentOperation"); }

    const std::shared_ptr<PathSegment>& segment() const { return segment_; }

private:
    std::shared_ptr<PathSegment> segment_;
};

// The buffer current at construction emptied once its segment was made; undo gives its points
// back with the index before the press that completed the segment.
class PathInitTipOperation final : public AbsPathOperation {
public:
    explicit PathInitTipOperation(std::shared_ptr<PathToolI> tool);

    void midExec() override;
    void midUndo() override;
    QString shortName() const override { return QStringLiteral("PathInitTipOperation"); }

private:
    std::shared_ptr<PathTipI> tip_;
    std::vector<double> savedXs_;
    std::vector<double> savedYs_;
};

// The tool given a fresh path after a finish; undo gives back the finished path's construction
// state, redo the same fresh path as the first run.
class PathInitPathToolOperation final : public AbsPathOperation {
public:
    explicit PathInitPathToolOperation(std::shared_ptr<PathToolI> tool)
        : AbsPathOperation(std::move(tool))
    {
    }

    void midExec() override;
    void midRedo() override;
    void midUndo() override;
    QString shortName() const override { return QStringLiteral("PathInitPathToolOperation"); }

private:
    std::shared_ptr<Path> oldPath_, newPath_;
    std::shared_ptr<SubPath> oldSubPath_, newSubPath_;
};

// A switch of the tool's point buffer.
class PathChangeTipOperation final : public AbsPathOperation {
public:
    PathChangeTipOperation(std::shared_ptr<PathToolI> tool, std::shared_ptr<PathTipI> oldTip,
                           std::shared_ptr<PathTipI> newTip);

    void midExec() override;
    void midUndo() override;
    // The tip three columns further in.
    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("ChangeTipOperation"); }

private:
    std::shared_ptr<PathTipI> oldTip_;
    std::shared_ptr<PathTipI> newTip_;
};

} // namespace varnel
