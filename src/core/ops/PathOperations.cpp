/*
 * Records the steps of drawing a path with the path tool: points put in a tip's buffer, segments,
 * a buffer reset, a fresh path and a change of tip. Point and segment steps ask the tool for its
 * current tip or sub-path on each run, so they rely on the other commands being undone and redone
 * in strict order. The reset, fresh-path and tip-change steps hold the very objects they switch
 * between or restore.
 */
#include "ops/PathOperations.h"

#include "base/TabbedStream.h"
#include "doc/Path.h"
#include "geom/PathSegments.h"

#include <algorithm>

namespace varnel {

// The base class is initialised before the members, so it gets its copy of the pointer before tool
// is moved from.
AbsPathOperation::AbsPathOperation(std::shared_ptr<PathToolI> tool)
    : PartOperation(tool)
    , pathTool_(std::move(tool))
{
}

// --- points ---

void PathAddPointOperation::midUndo()
{
    // Undo steps the index and leaves the coordinates in the buffer, ready for redo. With size 4,
    // index 3 becomes 2, and index 0 becomes -1, since the C++ remainder keeps the sign. The size
    // test also prevents a division by zero.
    if (const auto tip = pathTool()->currentPathTip(); tip && tip->size() > 0)
        tip->index((tip->index() - 1) % tip->size());
}

void PathAddPointOperation::midRedo()
{
    if (const auto tip = pathTool()->currentPathTip(); tip && tip->size() > 0)
        tip->index((tip->index() + 1) % tip->size());
}

// --- segments ---

PathAddSegmentOperation::PathAddSegmentOperation(std::shared_ptr<PathToolI> tool, std::shared_ptr<PathSegment> segment)
    : AbsPathOperation(std::move(tool))
    , segment_(std::move(segment))
{
}

void PathAddSegmentOperation::midExec()
{
    if (const auto sub = pathTool()->currentSubPath())
        sub->appendSegment(segment_);
}

void PathAddSegmentOperation::midUndo()
{
    // The segment is removed by identity, and segment_ keeps it alive so that the same object can
    // be appended again.
    if (const auto sub = pathTool()->currentSubPath())
        sub->removeSegment(segment_.get());
}

// --- the buffer emptied ---

PathInitTipOperation::PathInitTipOperation(std::shared_ptr<PathToolI> tool)
    : AbsPathOperation(std::move(tool))
    , tip_(pathTool()->currentPathTip())
    , savedXs_(tip_ ? static_cast<size_t>(std::max(0, tip_->size())) : 0, 0.0)
    , savedYs_(savedXs_.size(), 0.0)
{
}

void PathInitTipOperation::midExec()
{
    if (!tip_)
        return;
    const size_t n = savedXs_.size();
    // Both arrays must hold n values or neither is copied, so the saved x and y values stay
    // paired.
    if (n >= 1 && tip_->xs().size() >= n && tip_->ys().size() >= n) {
        std::copy_n(tip_->xs().begin(), n, savedXs_.begin());
        std::copy_n(tip_->ys().begin(), n, savedYs_.begin());
    }
    tip_->index(-1);
}

void PathInitTipOperation::midUndo()
{
    if (!tip_)
        return;
    const size_t n = savedXs_.size();
    if (n >= 1 && tip_->xs().size() >= n && tip_->ys().size() >= n) {
        std::copy_n(savedXs_.begin(), n, tip_->xs().begin());
        std::copy_n(savedYs_.begin(), n, tip_->ys().begin());
    }
    // The index is derived from the buffer size: 2 for a size of 4, and -1 for a size of 1.
    tip_->index(static_cast<int32_t>(n) - 2);
}

// --- a fresh path ---

void PathInitPathToolOperation::midExec()
{
    // The old pair must be read before initPath replaces it.
    oldPath_ = pathTool()->path();
    oldSubPath_ = pathTool()->currentSubPath();
    pathTool()->initPath();
    newPath_ = pathTool()->path();
    newSubPath_ = pathTool()->currentSubPath();
}

void PathInitPathToolOperation::midRedo()
{
    // Redo brings back the first run's objects instead of calling initPath again, so segment steps
    // redone later append to the same sub-path as before.
    pathTool()->path(newPath_, newSubPath_);
}

void PathInitPathToolOperation::midUndo()
{
    pathTool()->path(oldPath_, oldSubPath_);
}

// --- the buffer switch ---

PathChangeTipOperation::PathChangeTipOperation(std::shared_ptr<PathToolI> tool, std::shared_ptr<PathTipI> oldTip,
                                               std::shared_ptr<PathTipI> newTip)
    : AbsPathOperation(std::move(tool))
    , oldTip_(std::move(oldTip))
    , newTip_(std::move(newTip))
{
}

void PathChangeTipOperation::midExec()
{
    pathTool()->activateTip(newTip_);
}

void PathChangeTipOperation::midUndo()
{
    pathTool()->activateTip(oldTip_);
}

void PathChangeTipOperation::printChildren(TabbedStream& stream) const
{
    stream.level += 3;
    if (const auto* tip = dynamic_cast<const VnlObj*>(pathTool().get()))
        tip->print(stream);
    stream.level -= 3;
}

} // namespace varnel
