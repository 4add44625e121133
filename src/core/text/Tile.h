#pragma once

#include "doc/Block.h"
#include "doc/LinkedTile.h"

#include <memory>

namespace varnel {

class LinkedComposite;
class TextCellI;

// The cached rectangle of a tile: four edges held inside the tile, so that a text of many
// tokens spends no allocation on them. It answers as a RectBoundary does, except that rect()
// is a new rectangle each time (the tile holds no rectangle object to hand out).
class TileBoundary final : public Boundary {
public:
    TileBoundary() = default;

    void edges(double x, double y, double x2, double y2)
    {
        x_ = x;
        y_ = y;
        x2_ = x2;
        y2_ = y2;
    }

    using Boundary::h;
    using Boundary::rect;
    using Boundary::w;
    using Boundary::x;
    using Boundary::x2;
    using Boundary::y;
    using Boundary::y2;
    void copyValuesFrom(const Boundary& other) override { edges(other.x(), other.y(), other.x2(), other.y2()); }
    double h() const override { return y2_ - y_; }
    void h(double v) override { y2_ = v + y_; }
    void h2(double v) override { y_ = y2_ - v; }
    void moveBy(double dx, double dy) override { edges(x_ + dx, y_ + dy, x2_ + dx, y2_ + dy); }
    std::shared_ptr<RectDouble> rect() const override;
    void rect(std::shared_ptr<RectDouble> r) override;
    std::shared_ptr<RectDouble> rectInnerNormDispStacked(const Transform& tran, const MatrixStack& stack) const override;
    std::shared_ptr<RectDouble> rectOuterNormDispStacked(const Transform& tran, const MatrixStack& stack) const override;
    std::shared_ptr<RectDouble> rectOuterNormDispYesRotation(const Transform& tran, const MatrixStack& stack) const override;
    double w() const override { return x2_ - x_; }
    void w(double v) override { x2_ = v + x_; }
    void w2(double v) override { x_ = x2_ - v; }
    double x() const override { return x_; }
    void x(double v) override { x_ = v; }
    double x2() const override { return x2_; }
    void x2(double v) override { x2_ = v; }
    double y() const override { return y_; }
    void y(double v) override { y_ = v; }
    double y2() const override { return y2_; }
    void y2(double v) override { y2_ = v; }

    // The kind a tile's cache has always shown in dumps.
    QString shortName() const override { return QStringLiteral("RectBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<TileBoundary>(); }
    void setCloneValues(const CoreComponent& source) override;

private:
    double x_ = 0.0;
    double y_ = 0.0;
    double x2_ = 0.0;
    double y2_ = 0.0;
};

// Holds a tile's cached rectangle; a base of Tile ahead of its block, so that the rectangle is
// made before the block that names it as its boundary and outlives it.
struct TileRectHolder {
    TileBoundary cache_;
};

// Base of every line and token of a text: a block with a cached rectangle and the links of one
// of the two lists of a text (the line list and the token list), which run on through every
// canvas of a chain of cells. The links never own: a line is owned by its canvas's linked
// container, a token by its line's; prev and next only give the order.
//
// The boundary is a cache held in the tile (a TileBoundary, which the block links to without
// owning it), stored anew by cacheSelf from the live extent (xDyna ... y2Dyna) and read by
// painting, hit tests and the overflow test.
class Tile : private TileRectHolder, public BlockForm, public LinkedTile {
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
    double cachedX() const { return cache_.x(); }
    double cachedY() const { return cache_.y(); }
    double cachedX2() const { return cache_.x2(); }
    double cachedY2() const { return cache_.y2(); }
    double cachedW() const { return cache_.w(); }
    double cachedH() const { return cache_.h(); }
    // Stores these edges as the cache (the line's cache pass stores its tokens this way, with
    // running sums).
    void storeRect(double x, double y, double x2, double y2) { cache_.edges(x, y, x2, y2); }
    // A new rectangle of the cached edges.
    std::shared_ptr<RectDouble> rect() const override;
    // The source's cached edges, held in this tile.
    void setCloneValues(const CoreComponent& source) override;

    // The cell whose canvas holds this tile, or none.
    virtual TextCellI* textCell() const = 0;

    // Lines and tokens have no rotation of their own: the context's current one.
    std::shared_ptr<const Matrix> rotationMatrix(AbsGraphicContext& gc) const override;
    void printPost(TabbedStream& stream) const override;

protected:
    Tile();

    // Lines hold their tokens, and canvases their lines, in a linked container.
    void holdTiles();
    // The container holdTiles made: a token holds no children of its own and keeps no link to one.
    LinkedComposite& tiles() const;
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
