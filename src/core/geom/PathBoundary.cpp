/*
 * Holds a path as an ordered chain of subpaths and answers geometric questions by walking them.
 * New subpaths, cloned ones included, enter through appendSubPath, which links the neighbours and
 * sets the parent. Drawing, transforming and printing visit the subpaths in order and skip entries
 * that are not a SubPath. Boxes are worked out anew on each call, so code that needs several edges
 * should take one rect().
 */
#include "geom/PathBoundary.h"

#include "base/Numeric.h"
#include "geom/Matrix.h"

namespace varnel {

PathBoundary::PathBoundary(Node* owner)
    : subPaths_(std::make_shared<ManyComposite>())
{
    subPaths_->owner(this);
    parent(owner);
}

PathBoundary::~PathBoundary()
{
    subPaths_->releaseAll();
    // Clears the link back to this object, set in the constructor, before the object is gone.
    subPaths_->owner(nullptr);
}

std::shared_ptr<SubPath> PathBoundary::subPath(int i) const
{
    // Null means no such subpath. On an empty path lastSubPath() asks for index -1, and the
    // callers here take null as the sign to start one.
    return std::dynamic_pointer_cast<SubPath>(subPaths_->get(i));
}

void PathBoundary::startNewSubpath()
{
    appendSubPath(SubPath::make());
}

void PathBoundary::appendSubPath(std::shared_ptr<SubPath> subpath)
{
    if (!subpath || subPaths_->holds(subpath.get()))
        return;
    // Looked up before the add; afterwards the last subpath would be the new one, linked to
    // itself.
    if (const auto last = lastSubPath()) {
        last->nextSubPath(subpath);
        subpath->prevSubPath(last);
    }
    SubPath* added = subpath.get();
    subPaths_->add(std::move(subpath));
    added->parent(this);
}

void PathBoundary::appendSegment(std::shared_ptr<PathSegment> segment)
{
    if (!segment)
        return;
    if (!lastSubPath()) {
        startNewSubpath();
        // A lone line to (5, 5) becomes a move to (0, 0) and then the line, whereas a move segment
        // opens the subpath itself.
        if (!dynamic_cast<MoveSegment*>(segment.get()))
            lastSubPath()->appendSegment(MoveSegment::make(0, 0));
    }
    lastSubPath()->appendSegment(std::move(segment));
}

void PathBoundary::closeSubpath()
{
    if (!lastSubPath()) {
        startNewSubpath();
        lastSubPath()->appendSegment(MoveSegment::make(0, 0));
    }
    lastSubPath()->close();
}

void PathBoundary::appendSegments(AbsGraphicContext& gc) const
{
    for (int i = 0; i < subPathCount(); ++i)
        if (const auto sp = subPath(i))
            sp->appendSegments(gc);
}

void PathBoundary::collectPoints(PathPoints& list) const
{
    for (int i = 0; i < subPathCount(); ++i)
        if (const auto sp = subPath(i))
            sp->collectPoints(list);
}

void PathBoundary::transform(const Matrix& m)
{
    for (int i = 0; i < subPathCount(); ++i)
        if (const auto sp = subPath(i))
            sp->transform(m);
}

void PathBoundary::moveBy(double dx, double dy)
{
    transform(Matrix(Matrix::noOwner(), 1, 0, 0, 1, dx, dy));
}

std::shared_ptr<RectDouble> PathBoundary::rect() const
{
    // Starts as null, not as a zero rectangle, which would pull the origin into the union: boxes
    // from 10 to 20 and 30 to 40 must give 10 to 40, not 0 to 40.
    std::shared_ptr<RectDouble> result;
    for (int i = 0; i < subPathCount(); ++i) {
        const auto sp = subPath(i);
        if (!sp)
            continue;
        const auto r = sp->rect();
        if (!result) {
            result = r;
            continue;
        }
        result = RectDouble::make(nanMin(result->x(), r->x()), nanMin(result->y(), r->y()),
            nanMax(result->x2(), r->x2()), nanMax(result->y2(), r->y2()));
    }
    return result ? result : std::make_shared<RectDouble>();
}

double PathBoundary::w() const
{
    // One rectangle for both edges, since x() and x2() would each walk all the subpaths.
    const auto r = rect();
    return r->x2() - r->x();
}

double PathBoundary::h() const
{
    const auto r = rect();
    return r->y2() - r->y();
}

void PathBoundary::copyValuesFrom(const Boundary& other)
{
    const auto* o = dynamic_cast<const PathBoundary*>(&other);
    if (!o)
        return;
    // Stops at the shorter path; subpaths are neither added nor removed.
    for (int i = 0; i < subPathCount() && i < o->subPathCount(); ++i) {
        const auto mine = subPath(i);
        const auto theirs = o->subPath(i);
        if (mine && theirs)
            mine->copyValuesFrom(*theirs);
    }
}

void PathBoundary::printChildren(TabbedStream& stream) const
{
    for (int i = 0; i < subPathCount(); ++i)
        if (const auto sp = subPath(i))
            sp->print(stream);
}

void PathBoundary::postSerialize()
{
    Boundary::postSerialize();
    for (int i = 0; i < subPathCount(); ++i) {
        if (const auto sp = subPath(i)) {
            // The parent link is restored first, so the subpath's own postSerialize runs with it
            // in place.
            sp->parent(this);
            sp->postSerialize();
        }
    }
}

void PathBoundary::setCloneValues(const CoreComponent& source)
{
    Boundary::setCloneValues(source);
    const auto* s = dynamic_cast<const PathBoundary*>(&source);
    if (!s)
        return;
    // Appends to what is already there, so the result mirrors the source only when this path
    // starts out empty, as one from newClone does.
    for (int i = 0; i < s->subPathCount(); ++i)
        if (const auto sp = s->subPath(i))
            appendSubPath(cloneAs<SubPath>(*sp));
}

} // namespace varnel
