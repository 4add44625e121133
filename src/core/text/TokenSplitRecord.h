#pragma once

#include "base/VnlObj.h"

#include <QString>

#include <memory>

namespace varnel {

class SeparatorToken;
class Tile;
class VisibleToken;

// The two pieces of a token cut in two, and the separator the cut made (carried, never put into
// the text by the cut). The record shares its pieces, so tokens a cut or join took out of the
// text live on for as long as a text selection keeps the record.
class AbsTokenSplitRecord : public VnlObj {
public:
    AbsTokenSplitRecord(std::shared_ptr<Tile> left, std::shared_ptr<Tile> right,
                        std::shared_ptr<SeparatorToken> separator);

    virtual std::shared_ptr<VisibleToken> leftToken() const = 0;
    virtual std::shared_ptr<VisibleToken> rightToken() const = 0;

    const std::shared_ptr<Tile>& leftPiece() const { return leftPiece_; }
    const std::shared_ptr<Tile>& rightPiece() const { return rightPiece_; }
    const std::shared_ptr<SeparatorToken>& separatorToken() const { return separator_; }

    void printChildren(TabbedStream& stream) const override;

private:
    std::shared_ptr<Tile> leftPiece_;
    std::shared_ptr<Tile> rightPiece_;
    std::shared_ptr<SeparatorToken> separator_;
};

// A token really cut in two (or two tokens joined into cutToken, cut again at cutIndex).
class RealTokenSplitRecord final : public AbsTokenSplitRecord {
public:
    RealTokenSplitRecord(std::shared_ptr<VisibleToken> left, std::shared_ptr<VisibleToken> right,
                         std::shared_ptr<SeparatorToken> separator, std::shared_ptr<VisibleToken> cutToken,
                         int cutIndex);

    std::shared_ptr<VisibleToken> leftToken() const override { return left_; }
    std::shared_ptr<VisibleToken> rightToken() const override { return right_; }
    const std::shared_ptr<VisibleToken>& cutToken() const { return cutToken_; }
    int cutIndex() const { return cutIndex_; }

    QString shortName() const override { return QStringLiteral("RealTokenSplitRecord"); }

private:
    std::shared_ptr<VisibleToken> left_;
    std::shared_ptr<VisibleToken> right_;
    std::shared_ptr<VisibleToken> cutToken_;
    int cutIndex_;
};

// A cut on a token edge, or of a token that cannot be cut: the pieces are the tiles on either
// side; each accessor answers its piece only when it is a visible token.
class FalseTokenSplitRecord final : public AbsTokenSplitRecord {
public:
    using AbsTokenSplitRecord::AbsTokenSplitRecord;

    std::shared_ptr<VisibleToken> leftToken() const override;
    std::shared_ptr<VisibleToken> rightToken() const override;

    QString shortName() const override { return QStringLiteral("FalseTokenSplitRecord"); }
};

} // namespace varnel
