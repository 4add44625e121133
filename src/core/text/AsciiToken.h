#pragma once

#include "text/VisibleToken.h"

namespace varnel {

// A visible token holding a run of characters in one span style. Its text never changes: a cut
// makes two new tokens and removes this one, a join makes one and removes two. Offsets count
// UTF-16 code units, but no cut, caret or hit test ever falls inside a surrogate pair.
class AsciiToken : public VisibleToken {
public:
    const QString& text() const { return text_; }

    // A token of the receiver's own class with this text and style, on no line.
    virtual std::shared_ptr<AsciiToken> newInstance(const QString& text, std::shared_ptr<TextStyle> style) const = 0;

    QString string() const override { return text_; }
    int length() const override { return static_cast<int>(text_.size()); }
    std::shared_ptr<TextStyle> nullStyle() const override;
    bool sameSpanAs(const VisibleToken& t) const override;
    bool hasRoom() const override;
    // The width of the first character alone, as the word-break test measures it.
    double minBreakableWidth(const TextCellI* cell) const override;
    std::shared_ptr<AbsTokenSplitRecord> breakup(AbsTextSelection* sel) override;
    std::shared_ptr<AbsTokenSplitRecord> split(int offset, AbsTextSelection* sel) override;
    std::shared_ptr<VisibleToken> merg(AbsTextSelection* sel) override;
    using AbsToken::merg;

    // --- caret ---
    void enterLeftChar(TokenRef& ref, int n) override;
    void enterLeftCursor(TokenRef& ref, int n) override;
    void enterRightChar(TokenRef& ref, int n) override;
    void enterRightCursor(TokenRef& ref, int n) override;
    void leftCursor(TokenRef& ref) override;
    void rightCursor(TokenRef& ref) override;
    bool canLeftKey(const TokenRef& ref) const override;
    bool canRightKey(const TokenRef& ref) const override;
    void upCursor(TokenRef& ref, TokenRef& ref2) override;
    void downCursor(TokenRef& ref, TokenRef& ref2) override;
    bool refOnLeftEdge(const TokenRef& ref) const override;
    bool refOnRightEdge(const TokenRef& ref) const override;
    void takeCursorAtFormat(TokenRef& ref, double x, double y) override;
    void takeCursorAtLineFormat(TokenRef& ref, double x) override;

    // --- widths and positions inside the run ---
    // The x offset from the token's left edge of the boundary after the first k characters.
    double subTokenWidth(int k) const;
    double locToPixMidPoint(int i) const;
    // The character boundary nearest to the x offset dx (never inside a surrogate pair).
    int pixToLocForm(double dx) const;
    // Where to cut the run when it does not fit its line: between 1 and length - 1, on a
    // code-point boundary.
    int getLargestIndex() const;
    // The run holds one code point (a pair outside the basic plane counts as one).
    bool isSingleCodePoint() const;

    void setCloneValues(const CoreComponent& source) override;
    void printMid(TabbedStream& stream) const override;

    // The drawn position of boundary i from the context's glyph positions; the laid-out width
    // where the context answers none for the token.
    double glyphPosition(int i, AbsGraphicContext& gc) const;

    // The code-point boundary at or below (above) offset.
    int floorBoundary(int offset) const;
    int ceilBoundary(int offset) const;

protected:
    bool keepsMeasures() const override { return true; } // the text is set once
    AsciiToken() = default;
    AsciiToken(QString text, std::shared_ptr<TextStyle> style);
    // The laid-out width of the first k characters as they would stand in this token's place:
    // the measured width plus the spacing the kind adds.
    virtual double prefixWidth(int k) const = 0;
    int stepBack(int offset) const override { return floorBoundary(offset - 1); }
    int stepForward(int offset) const override { return ceilBoundary(offset + 1); }

private:
    QString text_;
};

// A run of non-white characters.
class BlackToken : public AsciiToken {
public:
    bool isBlackToken() const override { return true; }
    // The drawn glyph position; between two characters the middle of the character space.
    double locToPixDispToForm(int i, AbsGraphicContext& gc) const override;

protected:
    using AsciiToken::AsciiToken;
};

// A word, or a piece of a word.
class TextToken final : public BlackToken {
    struct Token {
        explicit Token() = default;
    };

public:
    explicit TextToken(Token) {}
    TextToken(Token, QString text, std::shared_ptr<TextStyle> style);
    static std::shared_ptr<TextToken> make(const QString& text, std::shared_ptr<TextStyle> style);

    bool isTextToken() const override { return true; }
    bool canGroupWith(const Tile& t) const override;
    TokenGroup group() override;
    TokenGroup groupPullUp() override;
    bool isBreakable() const override;
    double wPSpaceDyna() const override;
    double wPSpaceDyna(const TextCellI* cell) const override;
    double wPSpacePJustifyDyna() const override { return wPSpaceDyna(); }
    std::shared_ptr<AsciiToken> newInstance(const QString& text, std::shared_ptr<TextStyle> style) const override;
    std::shared_ptr<VisibleToken> subToken(int start, int end) const override;
    // The text in the resolved colour on the line's common baseline.
    void paintText(AbsGraphicContext& gc, const RectDouble& dirty) override;

    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<TextToken>(Token{}); }
    QString shortName() const override { return QStringLiteral("TextToken"); }
    QString tinyName() const override { return QStringLiteral("TT"); }

protected:
    double prefixWidth(int k) const override;
};

// A run of white-space characters between words. It carries the word space, and in a justified
// line the extra space when it follows a word.
class WhiteToken final : public AsciiToken {
    struct Token {
        explicit Token() = default;
    };

public:
    explicit WhiteToken(Token) {}
    WhiteToken(Token, QString text, std::shared_ptr<TextStyle> style);
    static std::shared_ptr<WhiteToken> make(const QString& text, std::shared_ptr<TextStyle> style);

    bool isSpaceToken() const override { return true; }
    bool canGroupWith(const Tile& t) const override;
    TokenGroup group2() override;
    std::optional<TokenPair> pairPullUp() override;
    std::optional<TokenPair> pairPushDown() override;
    double wPSpaceDyna() const override;
    double wPSpaceDyna(const TextCellI* cell) const override;
    double wPSpacePJustifyDyna() const override;
    std::shared_ptr<AsciiToken> newInstance(const QString& text, std::shared_ptr<TextStyle> style) const override;
    std::shared_ptr<VisibleToken> subToken(int start, int end) const override;
    double locToPixDispToForm(int i, AbsGraphicContext& gc) const override;

    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<WhiteToken>(Token{}); }
    QString shortName() const override { return QStringLiteral("WhiteSpace"); }
    QString tinyName() const override { return QStringLiteral("WS"); }

protected:
    double prefixWidth(int k) const override;
};

} // namespace varnel
