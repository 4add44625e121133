/*
 * Keeps the outline in a PathBoundary wrapped by a FrameBoundary and reaches it through two casts;
 * when one fails, building, collecting points and painting do nothing. Display edits go back
 * through the inverse of the display stack, and resizing transforms the outline itself instead of
 * writing four edges as other parts do. Painting replays the segments into the graphic context,
 * then prints them with the resolved style.
 */
#include "doc/Path.h"

#include "doc/XMLWriterI.h"
#include "draw/AbsGraphicContext.h"
#include "geom/FrameBoundary.h"
#include "geom/PathBoundary.h"

namespace varnel {

Path::Path()
{
    // frame() and pathBoundary() rely on this nesting; a boundary of another kind makes them
    // answer null.
    boundary(FrameBoundary::make(this, std::make_shared<PathBoundary>(this)));
}

std::shared_ptr<Path> Path::brandNew()
{
    auto path = std::make_shared<Path>();
    path->graphStyle(GraphStyle::inheritGraphStyle());
    path->setUUID();
    return path;
}

std::shared_ptr<Path> Path::brandNewLineSegment(double x1, double y1, double x2, double y2)
{
    auto path = std::make_shared<Path>();
    auto subpath = SubPath::make();
    subpath->appendSegment(MoveSegment::make(x1, y1));
    subpath->appendSegment(LineSegment::make(x2, y2));
    // The subpath gets its segments first, because the move leaves the local pointer empty.
    path->appendSubPath(std::move(subpath));
    path->graphStyle(GraphStyle::inheritGraphStyle());
    path->setUUID();
    return path;
}

FrameBoundary* Path::frame() const
{
    return dynamic_cast<FrameBoundary*>(boundary().get());
}

PathBoundary* Path::pathBoundary() const
{
    const FrameBoundary* f = frame();
    return f ? dynamic_cast<PathBoundary*>(f->inner().get()) : nullptr;
}

void Path::startNewSubpath()
{
    if (PathBoundary* b = pathBoundary())
        b->startNewSubpath();
}

void Path::appendSubPath(std::shared_ptr<SubPath> subpath)
{
    if (PathBoundary* b = pathBoundary())
        b->appendSubPath(std::move(subpath));
}

void Path::appendSegment(std::shared_ptr<PathSegment> segment)
{
    if (PathBoundary* b = pathBoundary())
        b->appendSegment(std::move(segment));
}

void Path::closeSubpath()
{
    if (PathBoundary* b = pathBoundary())
        b->closeSubpath();
}

void Path::collectPoints(PathPoints& list) const
{
    if (const PathBoundary* b = pathBoundary())
        b->collectPoints(list);
}

void Path::setPointDisp(AbsPoint& point, double x, double y)
{
    const auto stack = stackDispYesRotation();
    if (!stack)
        return;
    const Matrix& inv = stack->inverse();
    // Applies the inverse matrix by hand. If the stack doubles and then shifts x by 10, display x
    // 30 becomes 0.5 * 30 - 5 = 10. Without a stack the point stays unchanged.
    point.x(inv.a() * x + inv.c() * y + inv.e());
    point.y(inv.b() * x + inv.d() * y + inv.f());
}

void Path::setBoundaryDispNoRotation(const RectDouble& rect, bool)
{
    PathBoundary* b = pathBoundary();
    const auto stack = stackDispYesRotation();
    if (!b || !stack)
        return;
    const auto target = stack->recti(rect); // corners kept in their order
    const auto old = boundary()->rect();
    // A straight vertical or horizontal line has no extent on one axis; scale 1 avoids dividing by
    // zero, and the line is only moved along that axis.
    const double sx = old->w() == 0.0 ? 1.0 : target->w() / old->w();
    const double sy = old->h() == 0.0 ? 1.0 : target->h() / old->h();
    const double oldX = (old->x() + old->x2()) / 2.0;
    const double oldY = (old->y() + old->y2()) / 2.0;
    const double newX = (target->x() + target->x2()) / 2.0;
    const double newY = (target->y() + target->y2()) / 2.0;
    MatrixStack map;
    // The last step added acts first on a point: the old middle goes to the origin, is scaled
    // there, then moves to the new middle. Old edges 10 and 30 with target edges 100 and 140 give
    // scale 2 and middles 20 and 120, so 10 lands on 100 and 30 on 140.
    map.translate(QStringLiteral("Path"), newX, newY);
    map.scalePre(sx, sy);
    map.translate(QStringLiteral("Path"), -oldX, -oldY);
    b->transform(map.cumulative());
}

void Path::printChildren(TabbedStream& stream) const
{
    boundary()->printChildren(stream);
}

void Path::paintSelf(AbsGraphicContext& gc, const RectDouble&)
{
    const PathBoundary* b = pathBoundary();
    const FrameBoundary* f = frame();
    if (!b || !f)
        return;
    gc.startNewPath(this);
    b->appendSegments(gc);
    const double width = f->normThicknessDisp(gc.tran(), gc.stack());
    // With no line colour on the path or its book the line is opaque black, whereas a missing fill
    // colour gives fill opacity 0, so no fill.
    gc.printPath(fillOpacity(), fillColorAlpha(), lineThicknessPartInherited(),
                 lineColorPartInherited().value_or(VnlColor(0, 0, 0, 255)), width);
}

void Path::search(const Condition& limit, const Condition& condition, SearchResults& results)
{
    if (!limit.value(this) || !condition.value(this))
        return;
    // A path not held by a shared owner cannot be handed out; it is not reported.
    if (auto self = std::dynamic_pointer_cast<DocElement>(weak_from_this().lock()))
        results.add(std::move(self));
}

void Path::writeVNL(XMLWriterI& writer)
{
    writer.writePath(*this);
    SinglePart::writeVNL(writer);
}

} // namespace varnel
