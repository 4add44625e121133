/*
 * Takes a tile out of its chain: unlinking B from A, B, C links A to C through the virtual linkTo.
 */
#include "doc/LinkedTile.h"

namespace varnel {

void LinkedTile::unlink()
{
    LinkedTile* before = prev_;
    LinkedTile* after = next_;
    if (before && after) {
        link(*before, *after);
    } else {
        // A neighbour already linked elsewhere keeps its link.
        if (before && before->next_ == this)
            before->next_ = nullptr;
        if (after && after->prev_ == this)
            after->prev_ = nullptr;
    }
    prev_ = nullptr;
    next_ = nullptr;
}

} // namespace varnel
