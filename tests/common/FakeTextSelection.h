/*
 * Holds a selection as two token positions and moves them along when tokens are cut or joined.
 * Each split or join notice is applied to both ends, and split records gather in one list that
 * both lookups search. The ends are not kept in text order: firstRef works it out at each call,
 * and the other ordered queries build on it.
 */
#pragma once

#include "text/TextSelectionI.h"
#include "text/TokenRef.h"
#include "text/TokenSplitRecord.h"
#include "text/VisibleToken.h"

#include <memory>
#include <vector>

namespace varnel::testing {

// A text selection double: two ends (the first held is the anchor) and the list of real split
// records, with the moves the token cuts and joins ask for.
class FakeTextSelection final : public TextSelectionI {
public:
    TokenRef anchor;
    TokenRef other;
    std::vector<std::shared_ptr<RealTokenSplitRecord>> records;

    TokenRef& anchorEnd() override { return anchor; }
    TokenRef& focusEnd() override { return other; }

    // Puts both ends on one position, so isMerged holds until an end moves.
    void place(VisibleToken& t, int offset)
    {
        anchor.set(t, offset);
        other.set(t, offset);
    }

    void tokenSplit(const VisibleToken& token, int index, const std::shared_ptr<VisibleToken>& left,
                    const std::shared_ptr<VisibleToken>& right) override
    {
        endOnSplit(anchor, token, index, left, right);
        endOnSplit(other, token, index, left, right);
    }
    void tokenSubsumed(const std::shared_ptr<VisibleToken>& joined, const VisibleToken& left,
                       const VisibleToken& right) override
    {
        endOnJoin(anchor, joined, left, right);
        endOnJoin(other, joined, left, right);
    }
    std::shared_ptr<RealTokenSplitRecord> findTokenSplitRecord(const VisibleToken& token, int index) const override
    {
        return recordCutAt(records, token, index);
    }
    std::shared_ptr<RealTokenSplitRecord> findTokenSplitRecord(const Tile& left, const Tile& right) const override
    {
        return recordJoining(records, left, right);
    }
    void addSplitRecord(std::shared_ptr<RealTokenSplitRecord> record) override { records.push_back(std::move(record)); }

    const TokenRef* firstRef() const override { return TokenRef::first(anchor, other); }
    // Tells the ends apart by address, not position, so it answers the other end even when both
    // stand at one place.
    const TokenRef* lastRef() const override { return firstRef() == &anchor ? &other : &anchor; }
    VisibleToken* firstToken() const override { return firstRef()->token(); }
    VisibleToken* lastToken() const override { return lastRef()->token(); }
    bool isMerged() const override
    {
        const TokenRef* a = firstRef();
        const TokenRef* b = lastRef();
        if (a->token() == b->token())
            return a->offset() == b->offset();
        // The end of a token and offset 0 of the next are the same place in the text, so ends on
        // either side of that seam also count as merged.
        return a->isAtEnd() && a->token()->nextVisToken() == b->token() && b->offset() == 0;
    }
};

} // namespace varnel::testing
