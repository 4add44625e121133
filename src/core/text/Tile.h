#pragma once

#include "doc/Block.h"
#include "doc/LinkedTile.h"

#include <memory>

namespace varnel {

class LinkedComposite;
class TextCellI;

// Base of every line and token of a text: a block with a cached rectangle and the links of one
// of the two lists of a text (the line list and the token list), which run on through every
// canvas of a chain of cells. The links never own: a line is owned by its canvas's linked
// container, a token by its line's; prev and next only give the order.
//
// The boundary (a RectBoundary) is a cache, replaced by cacheSelf from the live extent
// (xDyna ... y2Dyna) and read by painting, hit tests and the overflow test.
class Tile : public BlockForm, public LinkedTile {
public:
    // b follows a. Lines also link a's last token to b's first token.
    static void link(Tile& a, Tile& b) { LinkedTile::link(a, b); }

    Tile* prevTile() const { return static_cast<Tile*>(prev()); }
    Tile* nextTile() const { return static_cast<Tile*>(next()); }
    LinkedTile* asLinkedTile() override { return this; }

    virtual void cacheSelf();
    virtual bool isPad() const { return false; }
    virtual double xDyna() const = 0;
    virtual double x2Dyna() const = 0;
    virtual double yDyna() const = 0;
    virtual double y2Dyna() const = 0;

    // cacheSelf, then the children in container order.
    void cachePropagate() override;
    // The cached edges.
    double cachedX() const { return boundary()->x(); }
    double cachedY() const { return boundary()->y(); }
    double cachedX2() const { return boundary()->x2(); }
    double cachedY2() const { return boundary()->y2(); }
    double cachedW() const { return boundary()->w(); }
    double cachedH() const { return boundary()->h(); }
    // Replaces the cache by a new rectangle boundary with these edges (the line's cache pass
    // stores its tokens this way, with running sums).
    void storeRect(double x, double y, double x2, double y2);

    // The cell whose canvas holds this tile, or none.
    virtual TextCellI* textCell() const = 0;

    // Lines and tokens have no rotation of their own: the context's current one.
    std::shared_ptr<const Matrix> rotationMatrix(AbsGraphicContext& gc) const override;
    void printPost(TabbedStream& stream) const override;

protected:
    Tile() = default;

    // Lines hold their tokens, and canvases their lines, in a linked container.
    void holdTiles();
    LinkedComposite& tiles() const { return *tiles_; }

private:
    std::shared_ptr<LinkedComposite> tiles_;
};

// The shared owner of an element held by shared_ptr (every tile and canvas is).
template <class T>
std::shared_ptr<T> ownerOf(T* p)
{
    return p ? std::static_pointer_cast<T>(std::const_pointer_cast<CoreComponent>(
                   static_cast<const CoreComponent*>(p)->shared_from_this()))
             : nullptr;
}

// Rounds a size to single precision and widens it again, as heights, ascents and the widths of
// the word-break test measure; sizes beyond the single range become infinite.
double toSinglePrecision(double v);

} // namespace varnel
