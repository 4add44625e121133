/*
 * Keeps the pieces of a cut as tiles in the base record. A real cut also holds them typed as
 * visible tokens, while a false cut works out the token from the tile at each call, since a tile
 * beside the cut need not be a visible token.
 */
#include "text/TokenSplitRecord.h"

#include "text/SeparatorToken.h"
#include "text/VisibleToken.h"

namespace varnel {

AbsTokenSplitRecord::AbsTokenSplitRecord(std::shared_ptr<Tile> left, std::shared_ptr<Tile> right,
                                         std::shared_ptr<SeparatorToken> separator)
    : leftPiece_(std::move(left))
    , rightPiece_(std::move(right))
    , separator_(std::move(separator))
{
}

// The separator is left out of the dump, and a missing piece is skipped.
void AbsTokenSplitRecord::printChildren(TabbedStream& stream) const
{
    ++stream.level;
    if (leftPiece_)
        leftPiece_->print(stream);
    if (rightPiece_)
        rightPiece_->print(stream);
    --stream.level;
}

// The base is built first, so left and right are copied into it; moving them there would leave
// left_ and right_ null.
RealTokenSplitRecord::RealTokenSplitRecord(std::shared_ptr<VisibleToken> left, std::shared_ptr<VisibleToken> right,
                                           std::shared_ptr<SeparatorToken> separator,
                                           std::shared_ptr<VisibleToken> cutToken, int cutIndex)
    : AbsTokenSplitRecord(left, right, std::move(separator))
    , left_(std::move(left))
    , right_(std::move(right))
    , cutToken_(std::move(cutToken))
    , cutIndex_(cutIndex)
{
}

namespace {

// The cast is unchecked, so a piece must be an AbsToken.
std::shared_ptr<VisibleToken> visibleOnly(const std::shared_ptr<Tile>& piece)
{
    if (!piece || !static_cast<const AbsToken&>(*piece).isVisibleToken())
        return nullptr;
    return std::static_pointer_cast<VisibleToken>(piece);
}

} // namespace

std::shared_ptr<VisibleToken> FalseTokenSplitRecord::leftToken() const
{
    return visibleOnly(leftPiece());
}

std::shared_ptr<VisibleToken> FalseTokenSplitRecord::rightToken() const
{
    return visibleOnly(rightPiece());
}

} // namespace varnel
