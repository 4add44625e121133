#pragma once

#include <memory>
#include <vector>

namespace varnel {

class RealTokenSplitRecord;
class Tile;
class TokenRef;
class VisibleToken;

// The text selection being edited, as the token cuts and joins and the highlight painting see
// it: its two cursor ends and its list of real split records, which lets a later cut at the
// same place, or a later join of the same pieces, bring back the very token objects of before.
// The text selection of the editing tools implements it; tests use a double. The engine never
// keeps a selection beyond the call that was given one.
class AbsTextSelection {
public:
    virtual ~AbsTextSelection() = default;

    // Each end in token moves: an offset below index keeps its offset in left, an offset at or
    // above index becomes offset - index in right.
    virtual void tokenSplit(const VisibleToken& token, int index, const std::shared_ptr<VisibleToken>& left,
                            const std::shared_ptr<VisibleToken>& right) = 0;
    // Each end in left moves to joined with its offset; each end in right moves to joined with
    // its offset increased by the length of left.
    virtual void tokenSubsumed(const std::shared_ptr<VisibleToken>& joined, const VisibleToken& left,
                               const VisibleToken& right) = 0;
    // The record whose cut token has token's id and whose cut index is index; none otherwise.
    virtual std::shared_ptr<RealTokenSplitRecord> findTokenSplitRecord(const VisibleToken& token, int index) const = 0;
    // The record whose pieces have the ids of left and right, when right can merge with left.
    virtual std::shared_ptr<RealTokenSplitRecord> findTokenSplitRecord(const Tile& left, const Tile& right) const = 0;
    // Appends a record made on the selection's behalf.
    virtual void addSplitRecord(std::shared_ptr<RealTokenSplitRecord> record) = 0;

    // --- what painting reads ---
    // The earlier of the two ends in text order (on one token the smaller offset, the anchor
    // first on a tie), and the other one.
    virtual const TokenRef* firstRef() const = 0;
    virtual const TokenRef* lastRef() const = 0;
    virtual VisibleToken* firstToken() const = 0;
    virtual VisibleToken* lastToken() const = 0;
    // Both ends name the same place.
    virtual bool isMerged() const = 0;

protected:
    // The rules of the hooks above, shared by every implementation: how one end follows a cut
    // or a join, and which kept record a cut or a join reuses (matched by object id, so a token
    // the record names again after an undo is found).
    using SplitRecords = std::vector<std::shared_ptr<RealTokenSplitRecord>>;
    static void endOnSplit(TokenRef& end, const VisibleToken& token, int index,
                           const std::shared_ptr<VisibleToken>& left, const std::shared_ptr<VisibleToken>& right);
    static void endOnJoin(TokenRef& end, const std::shared_ptr<VisibleToken>& joined, const VisibleToken& left,
                          const VisibleToken& right);
    static std::shared_ptr<RealTokenSplitRecord> recordCutAt(const SplitRecords& records, const VisibleToken& token,
                                                             int index);
    static std::shared_ptr<RealTokenSplitRecord> recordJoining(const SplitRecords& records, const Tile& left,
                                                               const Tile& right);
};

} // namespace varnel
