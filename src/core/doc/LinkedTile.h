#pragma once

namespace varnel {

// What the linked container asks of its members (the lines of a text canvas, the tokens of a
// line): a previous and a next link kept in the member itself. The links never own: they run on
// across containers (a line's last token links to the next line's first token), so the container
// keeps its members alive in a store of its own and the links only give the order.
class LinkedTile {
public:
    LinkedTile() = default;
    LinkedTile(const LinkedTile&) = delete;
    LinkedTile& operator=(const LinkedTile&) = delete;
    virtual ~LinkedTile() = default;

    LinkedTile* prev() const { return prev_; }
    LinkedTile* next() const { return next_; }
    void prev(LinkedTile* t) { prev_ = t; }
    void next(LinkedTile* t) { next_ = t; }

    // a's next link becomes b and b's previous link a.
    static void link(LinkedTile& a, LinkedTile& b) { a.linkTo(b); }
    // Links the previous tile to the next one and clears both own links. A neighbour on one side
    // only has its link to this tile cleared, so no link is left on a detached tile.
    void unlink();

protected:
    // Lines extend it to link their end tokens across.
    virtual void linkTo(LinkedTile& b)
    {
        next_ = &b;
        b.prev_ = this;
    }

private:
    LinkedTile* prev_ = nullptr;
    LinkedTile* next_ = nullptr;
};

} // namespace varnel
