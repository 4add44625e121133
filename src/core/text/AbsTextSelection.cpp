/*
 * Keeps a selection's ends on the right characters when a token is cut or two are joined, and
 * looks up the kept split record that fits such a change. The functions hold no state; the caller
 * passes in the end or the record list.
 */
#include "text/AbsTextSelection.h"

#include "text/TokenRef.h"
#include "text/TokenSplitRecord.h"
#include "text/VisibleToken.h"

namespace varnel {

void AbsTextSelection::endOnSplit(TokenRef& end, const VisibleToken& token, int index,
                                  const std::shared_ptr<VisibleToken>& left, const std::shared_ptr<VisibleToken>& right)
{
    if (end.token() != &token)
        return;
    // For a cut at 3, offset 2 stays 2 in left, while offset 3 becomes 0 in right.
    if (end.offset() < index)
        end.set(left, end.offset());
    else
        end.set(right, end.offset() - index);
}

void AbsTextSelection::endOnJoin(TokenRef& end, const std::shared_ptr<VisibleToken>& joined, const VisibleToken& left,
                                 const VisibleToken& right)
{
    // With left 3 characters long, offset 2 in right becomes 5 in joined.
    if (end.token() == &left)
        end.set(joined, end.offset());
    else if (end.token() == &right)
        end.set(joined, end.offset() + left.length());
}

std::shared_ptr<RealTokenSplitRecord> AbsTextSelection::recordCutAt(const SplitRecords& records, const VisibleToken& token,
                                                                    int index)
{
    for (const auto& r : records)
        if (r->cutToken()->oid() == token.oid() && r->cutIndex() == index)
            return r;
    return nullptr;
}

std::shared_ptr<RealTokenSplitRecord> AbsTextSelection::recordJoining(const SplitRecords& records, const Tile& left,
                                                                      const Tile& right)
{
    // The merge test asks the record's own pieces, which may be other objects than the two tokens
    // passed in.
    for (const auto& r : records)
        if (r->leftToken()->oid() == left.oid() && r->rightToken()->oid() == right.oid()
            && r->rightToken()->canMergWith(*r->leftToken()))
            return r;
    return nullptr;
}

} // namespace varnel
