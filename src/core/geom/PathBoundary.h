#pragma once

#include "geom/Boundary.h"
#include "geom/PathSegments.h"

#include <memory>

namespace varnel {

// The boundary of a free-form path: its subpaths, in path order. It stores no rectangle: every
// rectangle query is the control-point box of the points themselves, so the frame around it, the
// hit tests and the damage rectangles follow any change of a point at once. Writing an edge or a
// rectangle changes nothing; moving translates the points.
//
// The boundary owns its subpaths (their parent links point here); the subpaths' neighbour links
// do not own.
class PathBoundary final : public Boundary {
public:
    explicit PathBoundary(Node* owner = nullptr);
    ~PathBoundary() override;

    int subPathCount() const { return subPaths_->count(); }
    std::shared_ptr<SubPath> subPath(int i) const;
    std::shared_ptr<SubPath> lastSubPath() const { return subPath(subPathCount() - 1); }

    void startNewSubpath();
    // Links subpath after the last one and takes it; none, or a subpath held already, is refused.
    void appendSubPath(std::shared_ptr<SubPath> subpath);
    // To the last subpath. Path data without a move has none: then the segment starts a new
    // subpath at (0, 0), behind a move there.
    void appendSegment(std::shared_ptr<PathSegment> segment);
    // Closes the last subpath, or, with none, starts one at (0, 0) and closes it.
    void closeSubpath();
    // The whole path to the context as moves, lines, curves and closes; the caller begins a new
    // path on the context first.
    void appendSegments(AbsGraphicContext& gc) const;
    void collectPoints(PathPoints& list) const;
    void transform(const Matrix& m);

    using Boundary::h;
    using Boundary::rect;
    using Boundary::w;
    using Boundary::x;
    using Boundary::x2;
    using Boundary::y;
    using Boundary::y2;
    // From a path of the same structure (a clone): its coordinates, subpath by subpath.
    void copyValuesFrom(const Boundary& other) override;
    double h() const override;
    void moveBy(double dx, double dy) override;
    // The union of the subpaths' boxes; the zero rectangle at the origin without subpaths.
    std::shared_ptr<RectDouble> rect() const override;
    double w() const override;
    double x() const override { return rect()->x(); }
    double x2() const override { return rect()->x2(); }
    double y() const override { return rect()->y(); }
    double y2() const override { return rect()->y2(); }

    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("PathBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<PathBoundary>(); }
    void postSerialize() override;
    // Clones of the source's subpaths, linked among themselves.
    void setCloneValues(const CoreComponent& source) override;

private:
    std::shared_ptr<ManyComposite> subPaths_;
};

} // namespace varnel
