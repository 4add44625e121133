#pragma once

#include "doc/Part.h"
#include "geom/PathSegments.h"

#include <memory>

namespace varnel {

class FrameBoundary;
class PathBoundary;

// A free-form shape: subpaths of move, line, quadratic, cubic and close segments, filled and
// stroked with the part's graph style. Its boundary is a frame (factor 0.5) around a path
// boundary, both owned by the path: the points are the only geometry, and the rectangle, hit
// tests and damage areas follow from them. A path has no children and no rotation: it is
// reshaped by mapping its points.
class Path final : public SinglePart {
public:
    // A frame around an empty path boundary; graph style and identifier unset.
    Path();
    // The null graph style and a new identifier; no subpath yet (the path tool appends one).
    static std::shared_ptr<Path> brandNew();
    // One open subpath: a move to (x1, y1) and a line to (x2, y2). The line tool's lines.
    static std::shared_ptr<Path> brandNewLineSegment(double x1, double y1, double x2, double y2);

    FrameBoundary* frame() const;
    // The frame's inner boundary; none when a reader installed another kind.
    PathBoundary* pathBoundary() const;

    // --- building and editing, on the path boundary ---
    void startNewSubpath();
    void appendSubPath(std::shared_ptr<SubPath> subpath);
    void appendSegment(std::shared_ptr<PathSegment> segment); // to the last subpath
    void closeSubpath();
    void collectPoints(PathPoints& list) const;
    // Moves one point (collected from this path) to a display position.
    void setPointDisp(AbsPoint& point, double x, double y);
    // Maps every point so that the control-point box lands on the display rectangle; a direction
    // without extent is moved, never stretched, and reversed corners mirror the path. The flag is
    // not read.
    void setBoundaryDispNoRotation(const RectDouble& rect, bool flag) override;

    // The frame's dump: the subpaths and their segments.
    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("Path"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<Path>(); }
    // The path filled under the even-odd rule and stroked at the display thickness.
    void paintSelf(AbsGraphicContext& gc, const RectDouble& damaged) override;
    // No rotation is ever pushed for a path, so none is lowered; a rotation set by mistake is
    // ignored everywhere alike.
    bool hasRotation() const override { return false; }
    void resetTransformSelf(MatrixStack&) override {}
    using SinglePart::search;
    // A leaf: collected when the limit lets it and the condition holds.
    void search(const Condition& limit, const Condition& condition, SearchResults& results) override;
    // writePath; the writer walks the segments itself.
    void writeVNL(XMLWriterI& writer) override;
    QString idPrefix() const override { return QStringLiteral("path"); }
};

} // namespace varnel
