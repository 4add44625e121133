#pragma once

#include "text/Tile.h"

#include <memory>
#include <optional>

namespace varnel {

class AbsTextSelection;
class AbsToken;
class ParagToken;
class TextCanvas;
class TokenPacket;
class TokenPair;
class TokenRef;
class TopPad;
class VisibleLine;
class VisibleToken;

// Base of every line of a canvas. A line holds its tokens in a linked container (it owns them;
// their links run on into the neighbouring lines), spans the canvas's width, and its parent is
// its canvas. Linking two lines also links their edge tokens, so the token list of a text runs
// on through every line and every canvas of a chain.
class AbsLine : public Tile {
public:
    using Node::parent;
    void parent(Node* p) override;
    TextCanvas* canvas() const { return canvas_; }
    TextCellI* textCell() const override;

    AbsLine* prevLine() const { return static_cast<AbsLine*>(prevTile()); }
    AbsLine* nextLine() const { return static_cast<AbsLine*>(nextTile()); }

    // --- the virtual operations of a line ---
    virtual void addTokens(TokenPacket& packet) const = 0;
    // Places both references on this line at x (line coordinates) for a caret moving down (up)
    // into it; pad lines pass the move on, and nothing happens past the ends of the chain.
    virtual void downKey(double x, TokenRef& ref1, TokenRef& ref2) = 0;
    virtual void upKey(double x, TokenRef& ref1, TokenRef& ref2) = 0;
    virtual AbsToken* findToken(double x) const = 0;
    virtual AbsToken* firstToken() const = 0;
    virtual AbsToken* lastToken() const = 0;
    virtual AbsToken* leftToken() const { return firstToken(); }
    virtual AbsToken* rightToken() const { return lastToken(); }
    virtual bool isEmpty() const { return false; }
    virtual bool isEmptyWithFirst() const { return false; }
    virtual bool isVisibleLine() const = 0;
    // A token arriving from the line above becomes this line's first token.
    virtual void moveFromTop(const std::shared_ptr<VisibleToken>& tok) = 0;
    // The paragraph token governing the line, walking back over lines and canvases; none when
    // the text has none before the line (a damaged text).
    virtual ParagToken* paragHolder() const = 0;
    // The holder walk from line backwards: the paragraph token at the head of the first visible
    // line on the way that has one; none at the start of the chain.
    // Each visible line keeps the answer until a paragraph token comes or goes, or a token
    // leaves or enters the place before a paragraph token at a line's head (holderEpoch).
    static ParagToken* paragHolderFrom(const AbsLine* line);
    // The count of those changes, never repeated (UI thread only).
    static uint64_t holderEpoch() { return holderEpoch_; }
    static void holderChanged() { ++holderEpoch_; }
    // Reflows the line and answers the line to go on with (none ends the canvas's reflow).
    virtual AbsLine* shift55(AbsTextSelection* sel) = 0;

    // Inserts the token after (before) the anchor and makes this line its parent.
    void addAfter(const AbsToken& anchor, const std::shared_ptr<AbsToken>& tok);
    void insertBefore(const AbsToken& anchor, const std::shared_ptr<AbsToken>& tok);

    VisibleLine* nextVisLine() const;
    VisibleLine* prevVisLine() const;
    // True when a is b or comes before b in the text of the chain.
    static bool proceeds(const AbsLine& a, const AbsLine& b);
    bool isObsecured() const;
    std::optional<TokenPair> nextPairPullUp() const;

    double xDyna() const override { return 0.0; }
    // The width of the canvas.
    double x2Dyna() const override;

    // The reading-line highlight under the tokens, then the tokens, then the caret bar when the
    // context's caret token stands on this line.
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override;
    static VnlColor readingLineColor() { return VnlColor(204, 204, 255, 255); }
    static VnlColor caretColor() { return VnlColor(255, 170, 170, 0); }

    void setCloneValues(const CoreComponent& source) override;

protected:
    AbsLine() = default;
    // When b follows a, a's last token is followed by b's first token.
    void linkTo(LinkedTile& b) override;

private:
    static inline uint64_t holderEpoch_ = 1;
    TextCanvas* canvas_ = nullptr;
};

// The two invisible lines that frame a canvas.
class PadLine : public AbsLine {
public:
    void addTokens(TokenPacket&) const override {}
    void downKey(double x, TokenRef& ref1, TokenRef& ref2) override;
    void upKey(double x, TokenRef& ref1, TokenRef& ref2) override;
    bool isPad() const override { return true; }
    bool isVisibleLine() const override { return false; }
};

// The first line of every canvas: one top pad, and the vertical alignment offset of the text,
// which the canvas applies as a translation when it paints its lines.
class TopLine final : public PadLine {
    struct Token {
        explicit Token() = default;
    };

public:
    explicit TopLine(Token);
    static std::shared_ptr<TopLine> brandNew();

    TopPad* topPad() const { return topPad_; }

    AbsToken* findToken(double) const override;
    AbsToken* firstToken() const override;
    AbsToken* lastToken() const override;
    void moveFromTop(const std::shared_ptr<VisibleToken>& tok) override;
    ParagToken* paragHolder() const override;
    AbsLine* shift55(AbsTextSelection*) override { return nextLine(); }
    // -max(offset + margin, 0.0), the offset from the cell's vertical alignment.
    double yDyna() const override;
    double y2Dyna() const override { return 0.0; }

    std::shared_ptr<CoreComponent> newClone() const override;
    void setCloneValues(const CoreComponent& source) override;
    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("TopLine"); }
    QString tinyName() const override { return QStringLiteral("TL"); }

private:
    void takePad(std::shared_ptr<TopPad> pad);

    TopPad* topPad_ = nullptr; // owned by the line's container
};

} // namespace varnel
