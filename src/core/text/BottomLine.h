#pragma once

#include "text/AbsLine.h"
#include "text/TokenGroup.h"

#include <QList>

namespace varnel {

class BottomPad;

// The last line of every canvas: one bottom pad, and the canvas's part of a reflow, which moves
// whole lines between this canvas and the next one of the chain. Its four flags tell the chain
// loop that the canvas changed; they only ever go from false to true.
class BottomLine final : public PadLine {
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr double overflowSlack = 1e-9;

    explicit BottomLine(Token);
    static std::shared_ptr<BottomLine> brandNew();

    BottomPad* bottomPad() const { return bottomPad_; }

    bool linePushedIn = false;  // a whole line came in from the canvas before
    bool tokenMovedIn = false;  // a token came in through the top line
    bool linePulledOut = false; // a whole line went up into the canvas before
    bool tokenSlidUp = false;   // a token slid up into an earlier line
    // The text after this canvas may have changed since this line's last pass, so its pull-up
    // trial or overflow test may act now. Not a change flag: a pass clears it.
    bool pullUpUnsure = true;
    bool anyFlag() const { return linePushedIn || tokenMovedIn || linePulledOut || tokenSlidUp; }

    AbsToken* findToken(double) const override;
    AbsToken* firstToken() const override;
    AbsToken* lastToken() const override;
    void moveFromTop(const std::shared_ptr<VisibleToken>& tok) override;
    // True when a token pushed out of the last line now would start a new last line here
    // rather than go on into the next canvas.
    bool keeps(const VisibleToken& tok) const;
    // The same test for a token of the given height, below a last line of the given height
    // (its tallest token plus line space), by the very sums keeps and hShift make.
    bool keepsBelow(double tokenHeight, double lastLineHeight) const;
    ParagToken* paragHolder() const override;
    AbsLine* shift55(AbsTextSelection* sel) override;
    double yDyna() const override;  // the previous line's y2Dyna
    double y2Dyna() const override; // the canvas height
    // Caches from the previous line's stored bottom, the running form of yDyna.
    void cacheSelf() override;

    double yShift() const;  // the bottom of the last line
    double hShift() const;  // the free height below the text
    bool isOverflown() const;
    void pullLineUp(const std::shared_ptr<VisibleLine>& line);
    void pushLineDown(const std::shared_ptr<VisibleLine>& line);
    std::shared_ptr<VisibleLine> tryPullingLineUpText();
    bool tryPushingLineDownText(AbsTextSelection* sel);

    std::shared_ptr<CoreComponent> newClone() const override;
    void setCloneValues(const CoreComponent& source) override;
    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("BottomLine"); }
    QString tinyName() const override { return QStringLiteral("BL"); }

private:
    void takePad(std::shared_ptr<BottomPad> pad);
    // The bottom of a last line of the given height, which starts at the stored bottom above it.
    double yShiftBelow(double lastLineHeight) const;
    bool fits(double tokenHeight, double freeHeight) const;

    BottomPad* bottomPad_ = nullptr; // owned by the line's container
};

// A fit test: does the text that follows a bottom line, read as one long line from a first pair
// on, fill a line of the receiving canvas's width within its free height?
class TrialLine final : public VnlObj {
public:
    TrialLine(const TokenPair& pair, double availW, double availH, const TextCellI* receivingCell);

    bool canSupportLine() const;
    bool canSupportPartialLine() const;

    const QList<TokenPair>& pairs() const { return pairs_; }
    double widthSum() const { return widthSum_; }
    double hMax() const { return hMax_; }

    QString shortName() const override { return QStringLiteral("TrialLine"); }

private:
    QList<TokenPair> pairs_;
    const TextCellI* receivingCell_;
    double availW_;
    double availH_;
    double widthSum_ = 0.0;
    double hMax_ = 0.0;
};

} // namespace varnel
