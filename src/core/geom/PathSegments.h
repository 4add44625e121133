#pragma once

#include "doc/CoreComposite.h"
#include "doc/Node.h"
#include "geom/Point.h"

#include <memory>
#include <vector>

namespace varnel {

class AbsGraphicContext;
class Block;
class CloseSegment;
class CubicSegment;
class LineSegment;
class Matrix;
class MoveSegment;
class QuadSegment;
class RectDouble;

// The segment operations of the writer visitor: the document writer and the exports implement
// them (their visitor derives from this) and read the segment's points themselves.
class PathSegmentWriter {
public:
    virtual ~PathSegmentWriter() = default;
    virtual void writeCloseSegment(const CloseSegment& segment) = 0;
    virtual void writeCubicSegment(const CubicSegment& segment) = 0;
    virtual void writeLineSegment(const LineSegment& segment) = 0;
    virtual void writeMoveSegment(const MoveSegment& segment) = 0;
    virtual void writeQuadSegment(const QuadSegment& segment) = 0;
};

// A plain pair of coordinates, for points that are computed rather than stored.
struct PathXY {
    double x = 0;
    double y = 0;
};

// The point objects of a path, in path order: the live objects, so moving one reshapes the path.
using PathPoints = std::vector<std::shared_ptr<AbsPoint>>;

// The base of both kinds of path node (subpaths and segments): element-tree nodes with an id and
// a parent link, without style, not document elements.
class PathElement : public Node { };

class PathSegment;

// One run of a path: an ordered list of segments that also form a ring (each segment's previous
// and next, the last one's next being the first). The subpath owns its segments; the ring links
// and the links to the neighbouring subpaths never own.
class SubPath final : public PathElement {
public:
    SubPath();
    ~SubPath() override;
    static std::shared_ptr<SubPath> make() { return std::make_shared<SubPath>(); }

    int count() const { return segments_->count(); }
    std::shared_ptr<PathSegment> segment(int i) const;
    std::shared_ptr<PathSegment> firstSegment() const { return segment(0); }
    std::shared_ptr<PathSegment> lastSegment() const { return segment(count() - 1); }

    // The neighbours in the path boundary's list (set there); none at the two ends.
    std::shared_ptr<SubPath> prevSubPath() const { return prev_.lock(); }
    std::shared_ptr<SubPath> nextSubPath() const { return next_.lock(); }
    void prevSubPath(const std::shared_ptr<SubPath>& p) { prev_ = p; }
    void nextSubPath(const std::shared_ptr<SubPath>& n) { next_ = n; }

    // Any kind at any place; none is ignored.
    void appendSegment(std::shared_ptr<PathSegment> segment);
    // Unlinks a segment of this subpath from the ring and the list; it keeps its own links.
    void removeSegment(PathSegment* segment);
    // Appends a close unless the last segment is one.
    void close();
    bool isClosed() const;
    // Where the subpath begins when it has nothing to start from: where the subpath before it
    // ends (its last drawing point), or (0, 0) for the first one.
    PathXY start() const;

    void appendSegments(AbsGraphicContext& gc) const;
    void collectPoints(PathPoints& list) const;
    void transform(const Matrix& m);
    // The control-point box: every stored point, on the path or not; the zero rectangle at the
    // origin without segments.
    std::shared_ptr<RectDouble> rect() const;
    // Writes the coordinates of a subpath of the same structure (a clone) into this one's points,
    // segment by segment as far as both go.
    void copyValuesFrom(const SubPath& other);
    // The part owning the path, only for the debug dump.
    Block* blockParent() const;

    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("SubPath"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<SubPath>(); }
    void setCloneValues(const CoreComponent& source) override;
    void postSerialize() override;

private:
    std::shared_ptr<ManyComposite> segments_;
    std::weak_ptr<SubPath> prev_;
    std::weak_ptr<SubPath> next_;
};

// A segment: it starts where the segment before it in the ring ends, which is never stored.
// (x, y) is its defining point and (x2, y2) its end.
class PathSegment : public PathElement {
public:
    std::shared_ptr<PathSegment> prevSegment() const { return prev_.lock(); }
    std::shared_ptr<PathSegment> nextSegment() const { return next_.lock(); }
    // The subpath holding the segment; none once removed.
    SubPath* subPath() const;
    Block* blockParent() const;

    // --- the operation table ---
    virtual void appendSegment(AbsGraphicContext& gc) const = 0;
    virtual void collectPoints(PathPoints& list) const = 0;
    virtual void copyValuesFrom(const PathSegment& other) = 0;
    virtual void maxRect(RectDouble& rect) const = 0;
    virtual void transform(const Matrix& m) = 0;
    virtual void writeVNL(PathSegmentWriter& writer) const = 0;
    virtual double x() const = 0;
    virtual double x2() const = 0;
    virtual double y() const = 0;
    virtual double y2() const = 0;

    // " [" its points "]", and while its part is shown their form ("[F") and display ("[D")
    // mappings.
    void printBoundary(TabbedStream& stream) const override;

protected:
    // The end of the segment before this one; a segment with no live predecessor starts at its
    // own end.
    PathXY startPoint() const;
    // The points of the debug dump, in order.
    virtual PathPoints printedPoints() const = 0;

private:
    friend class SubPath;
    std::weak_ptr<PathSegment> prev_;
    std::weak_ptr<PathSegment> next_;
};

// A segment with one point to read: move and line store it, a close computes it.
class AbsSegment : public PathSegment {
public:
    virtual std::shared_ptr<AbsPoint> p() const = 0;

protected:
    PathPoints printedPoints() const override;
};

// A segment ending at one stored point (a CorePoint, never replaced: handles point at it).
class PointSegment : public AbsSegment {
public:
    const std::shared_ptr<CorePoint>& point() const { return point_; }
    // A new segment of the receiver's kind at (x, y).
    virtual std::shared_ptr<PointSegment> newPointSegment(double x, double y) const = 0;

    std::shared_ptr<AbsPoint> p() const override { return point_; }
    void collectPoints(PathPoints& list) const override { list.push_back(point_); }
    // From another move or line segment: its point's coordinates.
    void copyValuesFrom(const PathSegment& other) override;
    void maxRect(RectDouble& rect) const override;
    void transform(const Matrix& m) override;
    double x() const override { return startPoint().x; }
    double x2() const override { return point_->x(); }
    double y() const override { return startPoint().y; }
    double y2() const override { return point_->y(); }

    void setCloneValues(const CoreComponent& source) override;

protected:
    PointSegment(double x, double y);

private:
    std::shared_ptr<CorePoint> point_;
};

class MoveSegment final : public PointSegment {
public:
    explicit MoveSegment(double x = 0, double y = 0)
        : PointSegment(x, y)
    {
    }
    static std::shared_ptr<MoveSegment> make(double x, double y)
    {
        return std::make_shared<MoveSegment>(x, y);
    }

    std::shared_ptr<PointSegment> newPointSegment(double x, double y) const override { return make(x, y); }
    void appendSegment(AbsGraphicContext& gc) const override;
    void writeVNL(PathSegmentWriter& writer) const override { writer.writeMoveSegment(*this); }

    QString shortName() const override { return QStringLiteral("Move "); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<MoveSegment>(); }
};

class LineSegment final : public PointSegment {
public:
    explicit LineSegment(double x = 0, double y = 0)
        : PointSegment(x, y)
    {
    }
    static std::shared_ptr<LineSegment> make(double x, double y)
    {
        return std::make_shared<LineSegment>(x, y);
    }

    std::shared_ptr<PointSegment> newPointSegment(double x, double y) const override { return make(x, y); }
    void appendSegment(AbsGraphicContext& gc) const override;
    void writeVNL(PathSegmentWriter& writer) const override { writer.writeLineSegment(*this); }

    QString shortName() const override { return QStringLiteral("Line "); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<LineSegment>(); }
};

// Back to the start of its subpath: it ends at the end of the subpath's first drawing segment (a
// move, normally its first segment). In a subpath holding nothing else it ends at the subpath's
// start(); outside any subpath at (0, 0). It stores no point.
class CloseSegment final : public AbsSegment {
public:
    static std::shared_ptr<CloseSegment> make() { return std::make_shared<CloseSegment>(); }

    // A new point at its end each time: changing it changes nothing.
    std::shared_ptr<AbsPoint> p() const override;
    void appendSegment(AbsGraphicContext& gc) const override;
    void collectPoints(PathPoints&) const override { }
    void copyValuesFrom(const PathSegment&) override { }
    void maxRect(RectDouble&) const override { }
    void transform(const Matrix&) override { } // its end follows the first segment
    void writeVNL(PathSegmentWriter& writer) const override { writer.writeCloseSegment(*this); }
    double x() const override { return startPoint().x; }
    double x2() const override { return target().x; }
    double y() const override { return startPoint().y; }
    double y2() const override { return target().y; }

    QString shortName() const override { return QStringLiteral("Close"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<CloseSegment>(); }

private:
    PathXY target() const;
};

class CurveSegment : public PathSegment { };

// A quadratic Bézier segment: (x, y) is its control point, not its start.
class QuadSegment final : public CurveSegment {
public:
    explicit QuadSegment(double controlX = 0, double controlY = 0, double endX = 0, double endY = 0);

    const std::shared_ptr<PointDouble>& control() const { return control_; }
    const std::shared_ptr<PointDouble>& end() const { return end_; }

    void appendSegment(AbsGraphicContext& gc) const override;
    void collectPoints(PathPoints& list) const override;
    // From another quadratic segment only.
    void copyValuesFrom(const PathSegment& other) override;
    void maxRect(RectDouble& rect) const override;
    void transform(const Matrix& m) override;
    void writeVNL(PathSegmentWriter& writer) const override { writer.writeQuadSegment(*this); }
    double x() const override { return control_->x(); }
    double x2() const override { return end_->x(); }
    double y() const override { return control_->y(); }
    double y2() const override { return end_->y(); }

    QString shortName() const override { return QStringLiteral("Curve"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<QuadSegment>(); }
    void setCloneValues(const CoreComponent& source) override;

protected:
    PathPoints printedPoints() const override;

private:
    std::shared_ptr<PointDouble> control_;
    std::shared_ptr<PointDouble> end_;
};

// A cubic Bézier segment: (x, y) is its first control point, not its start.
class CubicSegment final : public CurveSegment {
public:
    explicit CubicSegment(double control1X = 0, double control1Y = 0, double control2X = 0,
        double control2Y = 0, double endX = 0, double endY = 0);

    const std::shared_ptr<PointDouble>& control1() const { return control1_; }
    const std::shared_ptr<PointDouble>& control2() const { return control2_; }
    const std::shared_ptr<PointDouble>& end() const { return end_; }

    void appendSegment(AbsGraphicContext& gc) const override;
    void collectPoints(PathPoints& list) const override;
    // From another cubic segment only.
    void copyValuesFrom(const PathSegment& other) override;
    void maxRect(RectDouble& rect) const override;
    void transform(const Matrix& m) override;
    void writeVNL(PathSegmentWriter& writer) const override { writer.writeCubicSegment(*this); }
    double x() const override { return control1_->x(); }
    double x2() const override { return end_->x(); }
    double y() const override { return control1_->y(); }
    double y2() const override { return end_->y(); }

    QString shortName() const override { return QStringLiteral("Curve"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<CubicSegment>(); }
    void setCloneValues(const CoreComponent& source) override;

protected:
    PathPoints printedPoints() const override;

private:
    std::shared_ptr<PointDouble> control1_;
    std::shared_ptr<PointDouble> control2_;
    std::shared_ptr<PointDouble> end_;
};

} // namespace varnel
