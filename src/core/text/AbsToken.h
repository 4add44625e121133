#pragma once

#include "style/TextStyle.h"
#include "text/Tile.h"
#include "text/TokenGroup.h"

#include <memory>
#include <optional>

namespace varnel {

class AbsLine;
class AbsTextSelection;
class ParagToken;
class TokenRef;
class VisibleToken;

// Anything that sits on a line, visible or not (the pads are tokens too): the kind tests, the
// walks along the token chain, the place of a token on its line and the default pair and group
// makers of reflow. A token's parent is its line; it has no children. Its own style is a shared
// value, never owned.
class AbsToken : public Tile {
public:
    using Node::parent;
    void parent(Node* p) override;
    // The parent link to a line that now holds the token: parent without the type test.
    void parentLine(AbsLine* line);
    AbsLine* line() const { return line_; }
    TextCellI* textCell() const override;

    AbsToken* prevTok() const { return static_cast<AbsToken*>(prevTile()); }
    AbsToken* nextTok() const { return static_cast<AbsToken*>(nextTile()); }

    const std::shared_ptr<TextStyle>& ownStyle() const { return ownStyle_; }

    // --- the virtual operations of a token ---
    // A move arriving from the left (right) places ref in this token; n characters of the move
    // are already consumed.
    virtual void enterLeftChar(TokenRef& ref, int n) = 0;
    virtual void enterLeftCursor(TokenRef& ref, int n) = 0;
    virtual void enterRightChar(TokenRef& ref, int n) = 0;
    virtual void enterRightCursor(TokenRef& ref, int n) = 0;
    virtual TokenGroup group() { return {}; }
    virtual TokenGroup group2() { return {}; }
    virtual TokenGroup groupPullUp() { return group(); }
    // Puts this token before existing on line, registers its expressions and measures it.
    virtual void insertYourselfBefore(AbsToken& existing, AbsLine& line);
    virtual bool isBlackToken() const { return false; }
    virtual bool isCR() const { return false; }
    virtual bool isFirst() const { return false; }
    virtual bool isParag() const { return false; }
    virtual bool isSeparator() const { return false; }
    virtual bool isSpaceToken() const { return false; }
    virtual bool isTextToken() const { return false; }
    virtual bool isVisibleToken() const = 0;
    // Character positions: visible tokens answer their length, pads 0.
    virtual int length() const { return 0; }
    // Joins this token with the visible token before it when they can be joined; none otherwise.
    virtual std::shared_ptr<VisibleToken> merg(AbsTextSelection*) { return nullptr; }
    using DocElement::merg;
    virtual VisibleToken* nextVisToken() const;
    virtual ParagToken* privateNextParagHolder() const;
    virtual void setMetrics() {}
    // Places ref at a point in form coordinates, or at an x in line coordinates.
    virtual void takeCursorAtFormat(TokenRef& ref, double x, double y) = 0;
    virtual void takeCursorAtLineFormat(TokenRef& ref, double x) = 0;

    VisibleToken* prevVisToken() const;
    std::optional<TokenPair> nextPair() const;
    ParagToken* nextParagHolder() const;
    // True when other is this token or comes after it in the text.
    bool proceeds(const AbsToken& other) const;
    int charsBeforeMe() const;

    bool isToken() const override { return true; }
    double yDyna() const override { return 0.0; }
    // The height of the line's stored rectangle: a token spans its line's full height.
    double y2Dyna() const override;

    void setCloneValues(const CoreComponent& source) override;

    // The stamp of the line's cache pass that last stored this token's rectangle; 0 when none
    // did. A line whose tokens all carry its own last stamp holds them where it laid them out.
    uint64_t layoutStamp() const { return layoutStamp_; }
    void layoutStamp(uint64_t stamp) { layoutStamp_ = stamp; }
    // The running width of the line through this token, and the tallest token through it, as
    // its line's push-down step noted them under stamp (see VisibleLine::hasRoomDyna).
    uint64_t runStamp() const { return runStamp_; }
    double runWidth() const { return runWidth_; }
    double runHeight() const { return runHeight_; }
    void run(uint64_t stamp, double width, double height)
    {
        runStamp_ = stamp;
        runWidth_ = width;
        runHeight_ = height;
    }
    // The tallest token from this one to the end of its line, as the line noted it for the splits
    // of a long line (see VisibleLine::tallestToken).
    double tailHeight() const { return tailHeight_; }
    void tailHeight(double h) { tailHeight_ = h; }

protected:
    AbsToken() = default;
    void setOwnStyle(std::shared_ptr<TextStyle> style)
    {
        ownStyle_ = std::move(style);
        ++styleEpoch_;
    }

public:
    // The count of own-style changes of any token (a paragraph token's style is inherited by
    // its paragraph), never repeated (UI thread only).
    static uint64_t styleEpoch() { return styleEpoch_; }

protected:

private:
    std::shared_ptr<TextStyle> ownStyle_;
    AbsLine* line_ = nullptr;
    uint64_t layoutStamp_ = 0;
    uint64_t runStamp_ = 0;
    double runWidth_ = 0.0;
    double runHeight_ = 0.0;
    double tailHeight_ = 0.0;
    static inline uint64_t styleEpoch_ = 1;
};

// Style equality as the token operations need it: one object, or equal values of one kind (a
// clone of a style is an unregistered copy, and the null fragment style is not registered).
bool sameStyle(const TextStyle* a, const TextStyle* b);

} // namespace varnel
