/*
 * Implements the runs of a path: a subpath keeps its segments in an ordered list and links the
 * same segments into a ring, so that a segment can find its start from the end of the one before.
 * Drawing, box, mapping and copying calls walk the list and leave the work to the segment's kind.
 * A close stores no point; it computes its end by searching its own subpath, then the earlier
 * ones. The list and the ring have to change together, which appendSegment and removeSegment do.
 */
#include "geom/PathSegments.h"

#include "base/Numeric.h"
#include "doc/Block.h"
#include "draw/AbsGraphicContext.h"
#include "geom/Matrix.h"
#include "geom/MatrixStack.h"
#include "geom/PathBoundary.h"
#include "geom/RectDouble.h"

#include <unordered_set>

namespace varnel {

namespace {

bool isClose(const PathSegment* s)
{
    return dynamic_cast<const CloseSegment*>(s) != nullptr;
}

// The end of a subpath's first segment that is not a close, if it has one.
std::optional<PathXY> firstDrawingEnd(const SubPath& sp)
{
    for (int i = 0; i < sp.count(); ++i) {
        const auto s = sp.segment(i);
        // Closes are skipped because their x2() and y2() come back to this search through
        // target(); asking one here would recurse without end.
        if (s && !isClose(s.get()))
            return PathXY { s->x2(), s->y2() };
    }
    return std::nullopt;
}

void grow(RectDouble& r, const AbsPoint& p)
{
    r.x(nanMin(r.x(), p.x()));
    r.y(nanMin(r.y(), p.y()));
    r.x2(nanMax(r.x2(), p.x()));
    r.y2(nanMax(r.y2(), p.y()));
}

// Both results are computed from the old pair and stored by one xy() call. Storing x first would
// feed the new x into mapY.
void map(AbsPoint& p, const Matrix& m)
{
    const double x = p.x();
    const double y = p.y();
    p.xy(m.mapX(x, y), m.mapY(x, y));
}

void copyPoint(AbsPoint& to, const AbsPoint& from)
{
    to.xy(from.x(), from.y());
}

QString pointsText(const PathPoints& points, const MatrixStack* stack)
{
    QString text;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        text += stack ? stack->point(*points[i])->pointString() : points[i]->pointString();
    }
    return text;
}

} // namespace

// --- SubPath ---

SubPath::SubPath()
    : segments_(std::make_shared<ManyComposite>())
{
    segments_->owner(this);
}

SubPath::~SubPath()
{
    segments_->releaseAll();
    segments_->owner(nullptr);
}

// On an empty subpath firstSegment() asks for 0 and lastSegment() for -1; callers take a null
// result as no segment.
std::shared_ptr<PathSegment> SubPath::segment(int i) const
{
    // appendSegment is the only way in, so every member is a segment.
    return std::static_pointer_cast<PathSegment>(segments_->get(i));
}

void SubPath::appendSegment(std::shared_ptr<PathSegment> s)
{
    if (!s)
        return;
    // Both ends are read before the add, after which lastSegment() would be the new segment
    // itself.
    const auto first = firstSegment();
    const auto last = lastSegment();
    if (!first || !last) {
        // A lone segment is its own neighbour on both sides, so startPoint() gives it its own end.
        s->prev_ = s;
        s->next_ = s;
    } else {
        // Splices the segment in between last and first: with A, B in the ring and C added, B
        // leads on to C, C back to B and on to A, and A back to C.
        last->next_ = s;
        s->prev_ = last;
        s->next_ = first;
        first->prev_ = s;
    }
    PathSegment* added = s.get();
    segments_->add(std::move(s));
    added->parent(this);
}

void SubPath::removeSegment(PathSegment* s)
{
    if (!s || segments_->indexOf(s) < 0)
        return;
    // This reference keeps the segment alive through the removal, since parent() is still called
    // on it after the list has let go.
    const auto keep = std::static_pointer_cast<PathSegment>(segments_->get(segments_->indexOf(s)));
    // Taking B out of A, B, C links A and C to each other. For a lone segment both neighbours are
    // the segment itself, and the two writes just renew its own links.
    const auto prev = s->prevSegment();
    const auto next = s->nextSegment();
    if (prev)
        prev->next_ = next;
    if (next)
        next->prev_ = prev;
    segments_->remove(s);
    s->parent(nullptr);
}

void SubPath::close()
{
    // An empty subpath does not count as closed, so it gets a close too.
    if (!isClosed())
        appendSegment(CloseSegment::make());
}

bool SubPath::isClosed() const
{
    const auto last = lastSegment();
    return last && isClose(last.get());
}

PathXY SubPath::start() const
{
    // Back through the subpaths before this one to the last that draws anything; the set guards
    // against links that were made to run in a circle.
    std::unordered_set<const SubPath*> seen { this };
    // insert() reports false for a subpath met before, this one included, which ends the walk.
    for (auto p = prevSubPath(); p && seen.insert(p.get()).second; p = p->prevSubPath()) {
        const auto last = p->lastSegment();
        if (!last)
            continue;
        // A close is not asked for its end: in a subpath of closes alone that would call start()
        // again, outside the guard of this walk. A subpath of move (10, 20) and line (30, 40)
        // gives (30, 40); with a close after them it gives (10, 20).
        if (!isClose(last.get()))
            return { last->x2(), last->y2() };
        if (const auto end = firstDrawingEnd(*p))
            return *end;
    }
    return {};
}

void SubPath::appendSegments(AbsGraphicContext& gc) const
{
    for (int i = 0; i < count(); ++i)
        if (const auto s = segment(i))
            s->appendSegment(gc);
}

void SubPath::collectPoints(PathPoints& list) const
{
    for (int i = 0; i < count(); ++i)
        if (const auto s = segment(i))
            s->collectPoints(list);
}

void SubPath::transform(const Matrix& m)
{
    for (int i = 0; i < count(); ++i)
        if (const auto s = segment(i))
            s->transform(m);
}

std::shared_ptr<RectDouble> SubPath::rect() const
{
    const auto f = firstSegment();
    if (!f)
        return std::make_shared<RectDouble>();
    // For a leading move or line, x() and y() are the end of the ring's last segment. Move (10,
    // 50) and line (30, 20) start the box at 10 to 30 in x and 20 to 50 in y.
    const double fx = f->x(), fy = f->y(), fx2 = f->x2(), fy2 = f->y2();
    auto r = RectDouble::make(nanMin(fx, fx2), nanMin(fy, fy2), nanMax(fx, fx2), nanMax(fy, fy2));
    for (int i = 1; i < count(); ++i)
        if (const auto s = segment(i))
            s->maxRect(*r);
    return r;
}

void SubPath::copyValuesFrom(const SubPath& other)
{
    for (int i = 0; i < count() && i < other.count(); ++i) {
        const auto mine = segment(i);
        const auto theirs = other.segment(i);
        if (mine && theirs)
            mine->copyValuesFrom(*theirs);
    }
}

Block* SubPath::blockParent() const
{
    const auto* boundary = dynamic_cast<const PathBoundary*>(parent());
    return boundary ? boundary->blockOwner() : nullptr;
}

void SubPath::printChildren(TabbedStream& stream) const
{
    for (int i = 0; i < count(); ++i)
        if (const auto s = segment(i))
            s->print(stream);
}

// Adds to the segments already here, so the target has to be a blank one from newClone(). Going
// through appendSegment gives the clones their own ring and parent; the links to neighbouring
// subpaths are not copied here.
void SubPath::setCloneValues(const CoreComponent& source)
{
    PathElement::setCloneValues(source);
    const auto* s = dynamic_cast<const SubPath*>(&source);
    if (!s)
        return;
    for (int i = 0; i < s->count(); ++i)
        if (const auto seg = s->segment(i))
            appendSegment(cloneAs<PathSegment>(*seg));
}

void SubPath::postSerialize()
{
    PathElement::postSerialize();
    for (int i = 0; i < count(); ++i) {
        if (const auto s = segment(i)) {
            s->parent(this);
            s->postSerialize();
        }
    }
}

// --- PathSegment ---

SubPath* PathSegment::subPath() const
{
    return dynamic_cast<SubPath*>(parent());
}

Block* PathSegment::blockParent() const
{
    const SubPath* sp = subPath();
    return sp ? sp->blockParent() : nullptr;
}

// For the first segment the predecessor is the last one in the ring: in move (0, 0), line (5, 0),
// line (5, 5) the move starts at (5, 5).
PathXY PathSegment::startPoint() const
{
    const auto prev = prevSegment();
    const PathSegment& from = prev ? *prev : *this;
    return { from.x2(), from.y2() };
}

void PathSegment::printBoundary(TabbedStream& stream) const
{
    const auto points = printedPoints();
    stream.write(" [");
    stream.write(pointsText(points, nullptr));
    stream.write("]");
    Block* part = blockParent();
    if (!part || !part->viewRoot())
        return;
    if (const auto form = part->stackFormYesRotation()) {
        stream.write("[F");
        stream.write(pointsText(points, form.get()));
        stream.write("]");
    }
    if (const auto disp = part->stackDispYesRotation()) {
        stream.write("[D");
        stream.write(pointsText(points, disp.get()));
        stream.write("]");
    }
}

PathPoints AbsSegment::printedPoints() const
{
    return { p() };
}

// --- point segments ---

PointSegment::PointSegment(double x, double y)
    : point_(CorePoint::make(x, y))
{
}

void PointSegment::copyValuesFrom(const PathSegment& other)
{
    if (const auto* o = dynamic_cast<const PointSegment*>(&other))
        copyPoint(*point_, *o->point_);
}

void PointSegment::maxRect(RectDouble& rect) const
{
    grow(rect, *point_);
}

void PointSegment::transform(const Matrix& m)
{
    map(*point_, m);
}

void PointSegment::setCloneValues(const CoreComponent& source)
{
    AbsSegment::setCloneValues(source);
    // The clone's own point takes the values: it never shares the source's.
    if (const auto* s = dynamic_cast<const PointSegment*>(&source))
        copyPoint(*point_, *s->point_);
}

void MoveSegment::appendSegment(AbsGraphicContext& gc) const
{
    gc.moveTo(point()->x(), point()->y());
}

// The start is not passed; the context draws from its current point, so segments have to be
// appended in path order.
void LineSegment::appendSegment(AbsGraphicContext& gc) const
{
    gc.lineTo(point()->x(), point()->y());
}

// --- close ---

PathXY CloseSegment::target() const
{
    const SubPath* sp = subPath();
    if (!sp)
        return {};
    if (const auto end = firstDrawingEnd(*sp))
        return *end;
    return sp->start();
}

std::shared_ptr<AbsPoint> CloseSegment::p() const
{
    const PathXY t = target();
    return PointDouble::make(t.x, t.y);
}

void CloseSegment::appendSegment(AbsGraphicContext& gc) const
{
    gc.closePath();
}

// --- curves ---

QuadSegment::QuadSegment(double controlX, double controlY, double endX, double endY)
    : control_(PointDouble::make(controlX, controlY))
    , end_(PointDouble::make(endX, endY))
{
}

void QuadSegment::appendSegment(AbsGraphicContext& gc) const
{
    gc.quadTo(control_->x(), control_->y(), end_->x(), end_->y());
}

void QuadSegment::collectPoints(PathPoints& list) const
{
    list.push_back(control_);
    list.push_back(end_);
}

void QuadSegment::copyValuesFrom(const PathSegment& other)
{
    if (const auto* o = dynamic_cast<const QuadSegment*>(&other)) {
        copyPoint(*control_, *o->control_);
        copyPoint(*end_, *o->end_);
    }
}

// The box takes in the control point and so can reach past the curve: from (0, 0) by (5, 10) to
// (10, 0) the curve rises to 5 but the box to 10.
void QuadSegment::maxRect(RectDouble& rect) const
{
    grow(rect, *control_);
    grow(rect, *end_);
}

void QuadSegment::transform(const Matrix& m)
{
    map(*control_, m);
    map(*end_, m);
}

void QuadSegment::setCloneValues(const CoreComponent& source)
{
    CurveSegment::setCloneValues(source);
    if (const auto* s = dynamic_cast<const QuadSegment*>(&source)) {
        // A blank clone already has two points of its own at (0, 0), which take the numbers.
        copyPoint(*control_, *s->control_);
        copyPoint(*end_, *s->end_);
    }
}

PathPoints QuadSegment::printedPoints() const
{
    return { control_, end_ };
}

CubicSegment::CubicSegment(
    double control1X, double control1Y, double control2X, double control2Y, double endX, double endY)
    : control1_(PointDouble::make(control1X, control1Y))
    , control2_(PointDouble::make(control2X, control2Y))
    , end_(PointDouble::make(endX, endY))
{
}

void CubicSegment::appendSegment(AbsGraphicContext& gc) const
{
    gc.curveTo(control1_->x(), control1_->y(), control2_->x(), control2_->y(), end_->x(), end_->y());
}

void CubicSegment::collectPoints(PathPoints& list) const
{
    list.push_back(control1_);
    list.push_back(control2_);
    list.push_back(end_);
}

void CubicSegment::copyValuesFrom(const PathSegment& other)
{
    if (const auto* o = dynamic_cast<const CubicSegment*>(&other)) {
        copyPoint(*control1_, *o->control1_);
        copyPoint(*control2_, *o->control2_);
        copyPoint(*end_, *o->end_);
    }
}

void CubicSegment::maxRect(RectDouble& rect) const
{
    // Both controls count even where the curve stays inside them: (0, 0), (0, 10), (10, 10), (10,
    // 0) peaks at 7.5 in a box of height 10.
    grow(rect, *control1_);
    grow(rect, *control2_);
    grow(rect, *end_);
}

void CubicSegment::transform(const Matrix& m)
{
    map(*control1_, m);
    map(*control2_, m);
    map(*end_, m);
}

void CubicSegment::setCloneValues(const CoreComponent& source)
{
    CurveSegment::setCloneValues(source);
    if (const auto* s = dynamic_cast<const CubicSegment*>(&source)) {
        copyPoint(*control1_, *s->control1_);
        copyPoint(*control2_, *s->control2_);
        copyPoint(*end_, *s->end_);
    }
}

PathPoints CubicSegment::printedPoints() const
{
    return { control1_, control2_, end_ };
}

} // namespace varnel
