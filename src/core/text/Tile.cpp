/*
 * Keeps the rectangle of a line or token as four plain edges and lets the block base see them as
 * its boundary. cacheSelf fills the edges from the live extent methods, and cachePropagate does so
 * down the tree. Readers get the stored values, so a changed extent shows only after the next
 * cache pass or storeRect.
 */
#include "text/Tile.h"

#include "doc/CoreComposite.h"
#include "draw/AbsGraphicContext.h"
#include "geom/MatrixStack.h"

#include <cmath>
#include <limits>

namespace varnel {

std::shared_ptr<RectDouble> TileBoundary::rect() const
{
    return RectDouble::make(x_, y_, x2_, y2_);
}

void TileBoundary::rect(std::shared_ptr<RectDouble> r)
{
    if (r)
        edges(r->x(), r->y(), r->x2(), r->y2());
}

std::shared_ptr<RectDouble> TileBoundary::rectInnerNormDispStacked(const Transform&, const MatrixStack& stack) const
{
    return stack.rectProper(RectDouble(x_, y_, x2_, y2_));
}

std::shared_ptr<RectDouble> TileBoundary::rectOuterNormDispStacked(const Transform&, const MatrixStack& stack) const
{
    return stack.rectProper(RectDouble(x_, y_, x2_, y2_));
}

std::shared_ptr<RectDouble> TileBoundary::rectOuterNormDispYesRotation(const Transform&, const MatrixStack& stack) const
{
    return stack.rectMaximal(RectDouble(x_, y_, x2_, y2_));
}

void TileBoundary::setCloneValues(const CoreComponent& source)
{
    Boundary::setCloneValues(source);
    if (const auto* s = dynamic_cast<const Boundary*>(&source))
        copyValuesFrom(*s);
}

// The pointer aliases cache_ with an empty owner: it counts and deletes nothing, so it is valid
// only as long as the tile itself.
Tile::Tile()
    : BlockForm(std::shared_ptr<Boundary>(std::shared_ptr<Boundary>(), &cache_))
{
}

std::shared_ptr<RectDouble> Tile::rect() const
{
    return RectDouble::make(cache_.x(), cache_.y(), cache_.x2(), cache_.y2());
}

void Tile::setCloneValues(const CoreComponent& source)
{
    BlockForm::setCloneValues(source);
    // The block took a copy of the source's boundary: its edges go into this tile's own cache,
    // which becomes the boundary again.
    cache_.copyValuesFrom(*boundary());
    boundary(std::shared_ptr<Boundary>(std::shared_ptr<Boundary>(), &cache_));
}

void Tile::cacheSelf()
{
    // All four are read before the store, so an extent method that consults the cache sees the old
    // edges throughout.
    const double x = xDyna();
    const double y = yDyna();
    const double x2 = x2Dyna();
    const double y2 = y2Dyna();
    storeRect(x, y, x2, y2);
}

void Tile::cachePropagate()
{
    cacheSelf();
    DocComposite::cachePropagate();
}

void Tile::holdTiles()
{
    setChildren(std::make_shared<LinkedComposite>());
}

// The cast is unchecked and the pointer is dereferenced at once, so holdTiles must have run first.
LinkedComposite& Tile::tiles() const
{
    return static_cast<LinkedComposite&>(*children());
}

std::shared_ptr<const Matrix> Tile::rotationMatrix(AbsGraphicContext& gc) const
{
    return gc.rotationMatrix();
}

void Tile::printPost(TabbedStream& stream) const
{
    if (const Tile* p = prevTile()) {
        stream.write("[");
        stream.write(p->oid());
        stream.write(" <-");
    } else {
        stream.write("[NULL <- ");
    }
    stream.write("[* ");
    stream.write(oid());
    stream.write(" *]");
    if (const Tile* n = nextTile()) {
        stream.write("-> ");
        stream.write(n->oid());
        stream.write("]");
    } else {
        stream.write("-> NULL");
    }
}

double toSinglePrecision(double v)
{
    if (std::isnan(v))
        return v;
    // C++ does not define the narrowing of a double beyond the float range, so such sizes become
    // infinite here, sign kept: -1e39 gives minus infinity, while 0.1 goes on to the cast and
    // returns as about 0.1000000015.
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::copysign(std::numeric_limits<double>::infinity(), v);
    return static_cast<double>(static_cast<float>(v));
}

} // namespace varnel
