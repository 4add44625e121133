#include "text/Tile.h"

#include "doc/CoreComposite.h"
#include "draw/AbsGraphicContext.h"

#include <cmath>
#include <limits>

namespace varnel {

void Tile::cacheSelf()
{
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

void Tile::storeRect(double x, double y, double x2, double y2)
{
    boundary(RectBoundary::make(this, x, y, x2, y2));
}

void Tile::holdTiles()
{
    tiles_ = std::make_shared<LinkedComposite>();
    setChildren(tiles_);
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
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::copysign(std::numeric_limits<double>::infinity(), v);
    return static_cast<double>(static_cast<float>(v));
}

} // namespace varnel
