#pragma once

#include "text/AbsLine.h"

#include <optional>
#include <vector>

namespace varnel {

class BottomLine;
class LeftPad;
class RightPad;
class TokenPair;

// A line of text: a left pad, the line's visible tokens and a right pad, owned by the line's
// linked container. Reflow pulls words up into it from the following lines and pushes words
// down that do not fit; its height, position, baseline and justification follow its tokens.
class VisibleLine final : public AbsLine {
    struct Token {
        explicit Token() = default;
    };

public:
    explicit VisibleLine(Token);
    static std::shared_ptr<VisibleLine> newLine();
    static std::shared_ptr<VisibleLine> newParagLine() { return newLine(); }
    // A new line holding a first token with the null paragraph style: the first line of a text.
    static std::shared_ptr<VisibleLine> newFirstLine();

    LeftPad* leftPad() const { return leftPad_; }
    RightPad* rightPad() const { return rightPad_; }

    // --- line operations ---
    void addTokens(TokenPacket& packet) const override;
    void downKey(double x, TokenRef& ref1, TokenRef& ref2) override;
    void upKey(double x, TokenRef& ref1, TokenRef& ref2) override { downKey(x, ref1, ref2); }
    AbsToken* findToken(double x) const override;
    AbsToken* firstToken() const override;
    AbsToken* lastToken() const override;
    bool isEmpty() const override;
    bool isEmptyWithFirst() const override;
    bool isEmptyWithParag() const;
    bool isVisibleLine() const override { return true; }
    void moveFromTop(const std::shared_ptr<VisibleToken>& tok) override;
    // A token arriving from below becomes the line's last token and merges with the one before.
    void moveFromBottom(const std::shared_ptr<VisibleToken>& tok, AbsTextSelection* sel);
    ParagToken* paragHolder() const override;
    AbsLine* shift55(AbsTextSelection* sel) override;

    // --- reflow ---
    bool tryPullingUp33(AbsTextSelection* sel);
    bool tryPushingDown33(AbsTextSelection* sel);
    // Joins the neighbouring runs of one class and style on this line, so that a word cut into
    // pieces by edits is one run again before the line breaks it: a word broken at the edge is
    // then broken again at the same place on every reflow.
    void mergeRuns(AbsTextSelection* sel);
    std::optional<TokenPair> lastPair() const;

    // --- widths ---
    double totalChildrenWidthDyna() const;
    double availSpaceDyna() const;
    bool hasRoomDyna(const VisibleToken& tok) const;
    int32_t alignmentHorz() const;

    // --- metrics and justification ---
    double maxTokenHeightDyna() const;
    // The height of the line's tallest token (0 for none). While the push-down step runs on a
    // long line it is read from the heights noted with the running widths, so that a line that
    // hands many words on, one at a time, is not measured again for each.
    double tallestToken() const;
    double lineSpaceInherited() const;
    double yDyna() const override;
    double y2Dyna() const override;
    double maxChildrenAscentDyna() const;
    int countJustifySpaces() const;
    double totalChildrenWidthWithoutEndSpacesDyna() const;
    double extraJustifySpaceDyna() const;

    // The concatenated text of the tokens between the pads.
    QString string() const;

    // Removes the line from its canvas and closes the token list over the gap.
    void deleteSelf() override;
    // Each token between the pads, in their linked order: walking the links spares a lookup in the
    // line's store per token, which costs more than the registering itself.
    void addYourExp(CorePackage& pack) override;
    void removeYourExp(CorePackage& pack) override;
    // Caches the line from the previous line's stored bottom, then its tokens left to right,
    // each from its predecessor's stored right edge: the running forms of the live positions,
    // equal to them because reflow runs from the top.
    void cacheSelf() override;
    void cachePropagate() override;
    // True when the line stands as its last cache pass left it: the same head token object in
    // the same canvas, every token stored by that pass (none went away and came back), and the
    // same token after it (a reflow of a later canvas may change the words a line could pull).
    bool unchangedSinceCached() const;
    // Makes the line count as changed until its next cache pass.
    void forgetLaidOut() { laidHead_.reset(); }

    std::shared_ptr<CoreComponent> newClone() const override;
    void setCloneValues(const CoreComponent& source) override;
    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("VisibleLine"); }
    QString tinyName() const override { return QStringLiteral("VL"); }

    // Gives the line a fresh container and its two pads.
    void init();

private:
    // Starts the running widths of a long line for the push-down step, and notes them all when
    // scan is set (else they are noted as the steps ask for them).
    void noteRuns(bool scan);
    // Notes the running widths through tok, a token of this line.
    void noteRunsThrough(AbsToken& tok) const;
    std::vector<std::weak_ptr<AbsToken>> nextPairTokens() const;
    std::vector<std::shared_ptr<AbsToken>> tokensBetweenPads() const;
    // Moves the part of a long overflowing line that stays into a new line before it, when
    // everything else would go down into a new line after it anyway; answers the line that
    // holds the first part (this one when nothing moved).
    VisibleLine* splitOffOverflow();
    // For a split of a canvas's last line whose words past the width would all go on into the
    // next canvas: that canvas, when they would start a new first line there (it holds no line,
    // or its first line starts with a paragraph mark) and the bottom line keeps none of them as
    // they leave, from last to cut. The rest then moves there whole.
    TextCanvas* handOverTarget(const BottomLine& bottom, const AbsToken& cut) const;
    // After a split: marks this line, the rest, as its next pass may take it without a scan;
    // with tailsHeld, its tails are kept too, and with lowestHeld its lowest height.
    void keepRest(bool tailsHeld, bool lowestHeld);
    // Notes the tails of the tokens before from, whose own tail holds.
    void noteHeadTails(AbsToken& from);

    LeftPad* leftPad_ = nullptr;   // owned by the line's container
    RightPad* rightPad_ = nullptr; // owned by the line's container
    // The justification extra of the cache pass under way, computed once for the whole line.
    std::optional<double> passExtra_;
    // The head token, canvas and stamp of the last cache pass; a weak link, so that a token
    // freed and another made at its address never passes for it.
    std::weak_ptr<AbsToken> laidHead_;
    // The tokens of the first pair after the line, where pulls come from.
    std::vector<std::weak_ptr<AbsToken>> laidNext_;
    const TextCanvas* laidCanvas_ = nullptr;
    uint64_t laidStamp_ = 0;
    // Set while the push-down step runs on a long line: its tokens' running widths, noted once,
    // stay right while the line only loses tokens at its end.
    uint64_t runStamp_ = 0;
    bool runsRise_ = false;         // no noted width is negative
    // The tallest token from each token to the line's end (AbsToken::tailHeight) holds while the
    // step under runStamp_ runs, when tailsStamp_ is runStamp_ and the line still ends with
    // tailsEnd_: noted by the scan and, for the rest of a split, kept by keepRest.
    uint64_t tailsStamp_ = 0;
    const AbsToken* tailsEnd_ = nullptr;
    bool restTails_ = false; // keepRest left the rest's tails noted
    const AbsToken* lastOdd_ = nullptr; // the last noted token that is no word or white space
    // Set on the rest of a split line: its first and last token then, which its next pass checks.
    const AbsToken* restHead_ = nullptr;
    const AbsToken* restTail_ = nullptr;
    uint64_t restStamp_ = 0; // the last layout stamp when the split pass ended
    uint64_t restLevels_ = 0; // the levels stamp of the canvas the split ran in
    bool restLowest_ = false; // keepRest left lowest_ holding for the rest
    bool handedOn_ = false;   // the split moved the rest into the next canvas
    // No token of the line is lower than lowest_ while lowestStamp_ is runStamp_: noted by the
    // scan, and kept for the rest of a split, which only loses tokens or takes back its own.
    double lowest_ = 0.0;
    uint64_t lowestStamp_ = 0;
    // The paragraph holder as found at holderEpoch_ (see AbsLine::paragHolderFrom).
    friend class AbsLine;
    mutable ParagToken* holder_ = nullptr;
    mutable uint64_t holderEpoch_ = 0;
};

} // namespace varnel
