#pragma once

#include "base/VnlObj.h"

#include <memory>

namespace varnel {

class AbsTokenSplitRecord;
class AbsTextSelection;
class TextCanvas;
class TokenRef;
class VisibleToken;

// A cursor location kept independently of tokens: the line index within a canvas (0 the top
// line) and the characters before the position on that line, so that it can be rebuilt after
// the tokens were cut, joined or reflowed into the same characters.
class TokenRefCache final : public CoreComponent {
public:
    explicit TokenRefCache(TokenRef* owner)
        : owner_(owner)
    {
    }

    void cacheLoc();
    // Writes the owner's token and offset from the cached location. A location the text no
    // longer holds leaves the owner on the nearest position found, or unchanged.
    void restoreLoc();

    TokenRef* owner() const { return owner_; }
    int lineIndex() const { return lineIndex_; }
    int lineCharOffset() const { return lineCharOffset_; }
    double bias() const { return bias_; }

    QString shortName() const override { return QStringLiteral("TokenRefCache"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    friend class TokenRef;

    TokenRef* owner_;
    std::weak_ptr<TextCanvas> canvas_;
    int lineIndex_ = 0;
    int lineCharOffset_ = 0;
    double bias_ = 0.0;
};

// A position in the text: a visible token and a character offset in it (0 to its length). The
// reference shares its token, so a token cut or joined away stays valid until the reference
// follows the change. It owns one location cache of its own.
class TokenRef final : public CoreComponent {
public:
    TokenRef();
    TokenRef(std::shared_ptr<VisibleToken> token, int offset);
    // A reference placed at a point in form coordinates by the token there, then cached.
    static std::shared_ptr<TokenRef> newTokenSelection(VisibleToken& token, double x, double y);

    VisibleToken* token() const { return token_.get(); }
    const std::shared_ptr<VisibleToken>& tokenShared() const { return token_; }
    int offset() const { return offset_; }
    void set(VisibleToken& token, int offset);
    void set(std::shared_ptr<VisibleToken> token, int offset);
    void offset(int offset) { offset_ = offset; }

    void leftChar();
    void rightChar();
    void leftCursor();
    void rightCursor();
    bool canLeftKey() const;
    bool canRightKey() const;
    bool canUpKey() const;
    bool canDownKey() const;
    bool isAtEnd() const;
    std::shared_ptr<AbsTokenSplitRecord> split(AbsTextSelection* sel) const;

    void cacheLoc();
    void restoreLoc();
    TokenRefCache& cache() const { return *cache_; }
    int lineIndex() const { return lineIndex_; }
    int lineCharOffset() const { return lineCharOffset_; }
    double bias() const { return bias_; }

    // The earlier of two references in text order; on one token the smaller offset, the
    // anchor first on a tie.
    static const TokenRef* first(const TokenRef& anchor, const TokenRef& other);

    void print(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("TokenRef"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    friend class TokenRefCache;

    std::shared_ptr<VisibleToken> token_;
    int offset_ = 0;
    std::weak_ptr<TextCanvas> canvas_;
    int lineIndex_ = 0;
    int lineCharOffset_ = 0;
    double bias_ = 0.0;
    std::unique_ptr<TokenRefCache> cache_;
};

} // namespace varnel
