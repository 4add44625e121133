#pragma once

#include "base/VnlObj.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace varnel {

class AbsTextSelection;
class AbsToken;
class TextCellI;
class Tile;
class VisibleLine;
class VisibleToken;

// A run of tokens that stays together on one line: the tokens of one word, one run of white
// space, or a single paragraph mark or separator. Transient: built from the token chain for one
// decision or one move and then dropped. The members are shared so that none dies while the
// group moves them; nothing in a text holds a group.
class TokenGroup final : public VnlObj {
public:
    TokenGroup() = default; // the empty group: no anchor, no tokens

    // From t's first-in-group token on, the tiles t can group with (a local group never leaves
    // its line); empty when t cannot group with its own first-in-group tile.
    static TokenGroup newTokenGroupLocal(VisibleToken& t);
    // From t's first-in-group token on, it and every following text token along the visible
    // tokens, across lines and canvases; empty when the first-in-group token is no text token.
    static TokenGroup newTokenGroupPullUp(VisibleToken& t);
    static TokenGroup newTokenGroupSingle(VisibleToken& t);

    const std::shared_ptr<VisibleToken>& anchorToken() const { return anchor_; }
    const std::vector<std::shared_ptr<VisibleToken>>& tokens() const { return tokens_; }
    bool isEmpty() const { return tokens_.empty(); }
    int size() const { return static_cast<int>(tokens_.size()); }
    VisibleToken* first() const { return tokens_.front().get(); } // asked of non-empty groups
    VisibleToken* last() const { return tokens_.back().get(); }
    Tile* nextToken() const;
    Tile* prevToken() const;

    double wPlusDyna() const;
    // The width the tokens would take standing in cell.
    double wPlusDyna(const TextCellI* cell) const;
    double hMaxDyna(const TextCellI* cell) const;
    bool canGroupWith(const Tile& t) const;
    bool canFitFullyIn(const VisibleLine& line) const;
    bool canFitPartiallyIn(const VisibleLine& line) const;
    bool canFitIn(const VisibleLine& line) const { return canFitFullyIn(line) || canFitPartiallyIn(line); }
    bool canPullUpInto(const VisibleLine& line) const;
    bool hasRoom() const;
    bool isMovable() const;
    bool isBreakable() const;

    void slideDownInScope(AbsTextSelection* sel) const;
    void slideUpInScope(VisibleLine& line, AbsTextSelection* sel) const;
    // Breaks the group at the right edge of its line.
    void breakup(AbsTextSelection* sel) const;

    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("TokenGroup"); }

private:
    std::shared_ptr<VisibleToken> anchor_;
    std::vector<std::shared_ptr<VisibleToken>> tokens_;
};

// A word group and the white-space group after it: the unit that line filling pulls up from the
// next line and pushes down to it.
class TokenPair final : public VnlObj {
public:
    TokenPair(TokenGroup textGroup, TokenGroup spaceGroup)
        : textGroup_(std::move(textGroup))
        , spaceGroup_(std::move(spaceGroup))
    {
    }

    const TokenGroup& textGroup() const { return textGroup_; }
    const TokenGroup& spaceGroup() const { return spaceGroup_; }

    Tile* nextToken() const;
    Tile* prevToken() const;
    bool isAlone() const;
    bool canPushDown() const;
    void slideDownInScope(AbsTextSelection* sel) const;
    void slideUpInScope(VisibleLine& line, AbsTextSelection* sel) const;
    void breakup(AbsTextSelection* sel) const;
    // The pull-up pair of the first visible token after this pair, on any later line or canvas.
    std::optional<TokenPair> nextPairEntended() const;
    VisibleLine* vLine() const;
    double wMinTextAndSpaceDyna() const { return textGroup_.wPlusDyna() + spaceGroup_.wPlusDyna(); }

    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("TokenPair"); }

private:
    TokenGroup textGroup_;
    TokenGroup spaceGroup_;
};

} // namespace varnel
