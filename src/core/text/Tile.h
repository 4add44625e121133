#pragma once

#include "doc/DocComposite.h"
#include "doc/LinkedTile.h"
#include "geom/RectDouble.h"

#include <memory>

namespace varnel {

class LinkedComposite;
class TextCellI;

// Base of every line and token of a text: an element with a cached rectangle and the links of
// one of the two lists of a text (the line list and the token list), which run on through every
// canvas of a chain of cells. The links never own: a line is owned by its canvas's linked
// container, a token by its line's; prev and next only give the order.
//
// The rectangle is a cache, refreshed by cacheSelf from the live extent (xDyna ... y2Dyna) and
// read by painting, hit tests and the overflow test.
class Tile : public DocComposite, public LinkedTile {
public:
    // b follows a. Lines also link a's last token to b's first token.
    static void link(Tile& a, Tile& b) { LinkedTile::link(a, b); }

    Tile* prevTile() const { return static_cast<Tile*>(prev()); }
    Tile* nextTile() const { return static_cast<Tile*>(next()); }

    virtual void cacheSelf();
    virtual bool isPad() const { return false; }
    virtual double xDyna() const = 0;
    virtual double x2Dyna() const = 0;
    virtual double yDyna() const = 0;
    virtual double y2Dyna() const = 0;

    // cacheSelf, then the children in container order.
    void cachePropagate() override;
    // A new rectangle with the cached edges.
    RectDouble rect() const { return RectDouble(x_, y_, x2_, y2_); }
    double cachedX() const { return x_; }
    double cachedY() const { return y_; }
    double cachedX2() const { return x2_; }
    double cachedY2() const { return y2_; }
    double cachedW() const { return x2_ - x_; }
    double cachedH() const { return y2_ - y_; }
    double yMid() const { return (y_ + y2_) / 2.0; }

    // The cell whose canvas holds this tile, or none.
    virtual TextCellI* textCell() const = 0;

    void printPost(TabbedStream& stream) const override;
    void setCloneValues(const CoreComponent& source) override;

    // Writes the cache directly: the line's cache pass stores its tokens with running sums.
    void storeRect(double x, double y, double x2, double y2);

protected:
    Tile() = default;

    // Lines hold their tokens, and canvases their lines, in a linked container.
    void holdTiles();
    LinkedComposite& tiles() const { return *tiles_; }

private:
    std::shared_ptr<LinkedComposite> tiles_;
    double x_ = 0.0;
    double y_ = 0.0;
    double x2_ = 0.0;
    double y2_ = 0.0;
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
