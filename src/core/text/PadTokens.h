#pragma once

#include "text/AbsToken.h"

namespace varnel {

class VisibleLine;

// The invisible tokens at the edges of lines: they fill the space that alignment leaves free,
// hand the caret on to the nearest real token, and end the walks at the end of a chain. A pad
// has no text and no style of its own, never joins a word group and never leaves its line.
class PadToken : public AbsToken {
public:
    bool isPad() const override { return true; }
    bool isVisibleToken() const override { return false; }
    // A pad keeps no caret: it passes the move on with a count of 0; with no neighbour (past
    // the ends of the chain) the reference stays where it is.
    void enterLeftCursor(TokenRef& ref, int) override;
    void enterRightCursor(TokenRef& ref, int) override;
    void enterLeftChar(TokenRef& ref, int) override;
    void enterRightChar(TokenRef& ref, int) override;
    TokenGroup group() override { return {}; }
    double availSpaceDyna() const;
    double xDyna() const override { return 0.0; }
    double x2Dyna() const override;

protected:
    PadToken() = default;
    void passRight(TokenRef& ref); // next tile's enterLeftCursor(ref, 0)
    void passLeft(TokenRef& ref);  // previous tile's enterRightCursor(ref, 0)
};

class LeftPad final : public PadToken {
public:
    void takeCursorAtFormat(TokenRef& ref, double, double) override { passRight(ref); }
    void takeCursorAtLineFormat(TokenRef& ref, double) override { passRight(ref); }
    // max(indent + margin, 0.0): the space alignment leaves free at the left.
    double x2Dyna() const override;
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<LeftPad>(); }
    QString shortName() const override { return QStringLiteral("LeftPad"); }
    QString tinyName() const override { return QStringLiteral("LP"); }
};

class RightPad final : public PadToken {
public:
    void takeCursorAtFormat(TokenRef& ref, double, double) override { passLeft(ref); }
    void takeCursorAtLineFormat(TokenRef& ref, double) override { passLeft(ref); }
    // From the end of the text to the canvas width.
    double xDyna() const override;
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<RightPad>(); }
    QString shortName() const override { return QStringLiteral("RightPad"); }
    QString tinyName() const override { return QStringLiteral("RP"); }
};

class TopPad final : public PadToken {
public:
    void takeCursorAtFormat(TokenRef& ref, double, double) override { passRight(ref); }
    void takeCursorAtLineFormat(TokenRef& ref, double) override { passRight(ref); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<TopPad>(); }
    QString shortName() const override { return QStringLiteral("TopPad"); }
    QString tinyName() const override { return QStringLiteral("TP"); }
};

class BottomPad final : public PadToken {
public:
    // Into the next token when this canvas and every one before it hold no line; otherwise to
    // the end of the last token before.
    void takeCursorAtFormat(TokenRef& ref, double, double) override;
    void takeCursorAtLineFormat(TokenRef& ref, double) override;
    VisibleToken* nextVisToken() const override;
    ParagToken* privateNextParagHolder() const override;
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<BottomPad>(); }
    QString shortName() const override { return QStringLiteral("BottomPad"); }
    QString tinyName() const override { return QStringLiteral("BP"); }
};

} // namespace varnel
