#include "text/VisibleLine.h"

#include "doc/CoreComposite.h"
#include "style/ParagStyle.h"
#include "text/AsciiToken.h"
#include "text/BottomLine.h"
#include "text/PadTokens.h"
#include "text/ParagToken.h"
#include "text/TextCanvas.h"
#include "text/TextCellI.h"
#include "text/TokenPacket.h"
#include "text/TokenRef.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace varnel {

namespace {

constexpr double slack = 1e-11;

// Stamps of the cache passes, never repeated (UI thread only).
uint64_t lastLayoutStamp = 0;

uint64_t nextLayoutStamp()
{
    return ++lastLayoutStamp;
}

const VisibleToken* visibleAt(const Tile* t)
{
    return static_cast<const VisibleToken*>(t);
}

// The lower of two heights; a NaN stays, so that no line is handed on past it.
double lowerOf(double a, double b)
{
    return std::isnan(a) || !(std::isnan(b) || b < a) ? a : b;
}

} // namespace

ParagToken* AbsLine::paragHolderFrom(const AbsLine* line)
{
    // Walks back to the nearest line that answers by its head or by a holder it still knows,
    // then tells the lines walked over.
    const VisibleLine* walked[16];
    int count = 0;
    ParagToken* holder = nullptr;
    const auto remember = [&](const VisibleLine* vl) {
        if (count < 16)
            walked[count++] = vl;
    };
    for (; line; line = line->prevLine()) {
        if (!line->isVisibleLine())
            continue;
        const auto* vl = static_cast<const VisibleLine*>(line);
        auto* head = static_cast<AbsToken*>(vl->leftPad()->nextTile());
        if (head->isSeparator()) {
            auto* after = static_cast<AbsToken*>(head->nextTile());
            if (after && after->isParag()) {
                holder = static_cast<ParagToken*>(after);
                break;
            }
        }
        if (head->isParag()) {
            holder = static_cast<ParagToken*>(head);
            break;
        }
        if (vl->holderEpoch_ == holderEpoch_) {
            holder = vl->holder_;
            break;
        }
        remember(vl);
    }
    for (int i = 0; i < count; ++i) {
        walked[i]->holder_ = holder;
        walked[i]->holderEpoch_ = holderEpoch_;
    }
    return holder;
}

VisibleLine::VisibleLine(Token) {}

std::shared_ptr<VisibleLine> VisibleLine::newLine()
{
    auto line = std::make_shared<VisibleLine>(Token{});
    line->init();
    return line;
}

std::shared_ptr<VisibleLine> VisibleLine::newFirstLine()
{
    auto line = newLine();
    line->addAfter(*line->leftPad_, FirstToken::make(ParagStyle::nullParagStyle()));
    return line;
}

void VisibleLine::init()
{
    holdTiles();
    auto left = std::make_shared<LeftPad>();
    auto right = std::make_shared<RightPad>();
    leftPad_ = left.get();
    rightPad_ = right.get();
    add(std::move(left));
    add(std::move(right));
}

// --- tokens ---

AbsToken* VisibleLine::firstToken() const
{
    return leftPad_;
}

AbsToken* VisibleLine::lastToken() const
{
    return rightPad_;
}

bool VisibleLine::isEmpty() const
{
    return leftPad_->nextTile() == rightPad_;
}

bool VisibleLine::isEmptyWithFirst() const
{
    return !isEmpty() && leftPad_->nextTok()->isFirst() && rightPad_->prevTok()->isFirst();
}

bool VisibleLine::isEmptyWithParag() const
{
    return !isEmpty() && leftPad_->nextTok()->isParag() && rightPad_->prevTok()->isParag();
}

void VisibleLine::addTokens(TokenPacket& packet) const
{
    for (AbsToken* t = leftPad_->nextTok(); t && t != rightPad_; t = t->nextTok())
        if (!t->isFirst())
            packet.add(ownerOf(static_cast<VisibleToken*>(t)));
}

QString VisibleLine::string() const
{
    QString s;
    for (const AbsToken* t = leftPad_->nextTok(); t && t != rightPad_; t = t->nextTok())
        s += visibleAt(t)->string();
    return s;
}

ParagToken* VisibleLine::paragHolder() const
{
    return paragHolderFrom(this);
}

// --- tokens entering and leaving ---

void VisibleLine::moveFromTop(const std::shared_ptr<VisibleToken>& tok)
{
    if (!tok)
        return;
    const auto self = ownerOf(this);
    tok->VisibleToken::deleteSelf();
    auto* head = static_cast<AbsToken*>(leftPad_->nextTile());
    if (head->isCR() && canvas()) {
        // A word pushed down from the end of a paragraph never enters the next one.
        auto line = newLine();
        canvas()->insertBefore(*this, line);
        line->addAfter(*line->leftPad_, tok);
    } else {
        addAfter(*leftPad_, tok);
    }
}

void VisibleLine::moveFromBottom(const std::shared_ptr<VisibleToken>& tok, AbsTextSelection* sel)
{
    if (!tok)
        return;
    const auto self = ownerOf(this);
    insertBefore(*rightPad_, tok);
    if (auto merged = tok->merg(sel))
        merged->setMetrics();
}

void VisibleLine::deleteSelf()
{
    const auto self = ownerOf(this);
    DocComposite::deleteSelf();
    leftPad_->prev(nullptr);
    rightPad_->next(nullptr);
}

// --- reflow ---

AbsLine* VisibleLine::shift55(AbsTextSelection* sel)
{
    const auto self = ownerOf(this);
    if (TextCanvas* c = canvas())
        c->noteLineReflowed(*this);
    repaint();
    // The rest of a long line that the step just before split: its runs are joined already and
    // it holds only words and white space of no negative width, unless it took words now.
    // A rest handed on to the next canvas keeps its notes there only under equal levels.
    const bool rest = restHead_ && restStamp_ == lastLayoutStamp && restHead_ == leftPad_->nextTok()
        && restTail_ == rightPad_->prevTok() && canvas() && restLevels_ == canvas()->passLevels();
    restHead_ = nullptr;
    restTail_ = nullptr;
    const bool restTails = restTails_;
    restTails_ = false;
    const bool restLowest = restLowest_;
    restLowest_ = false;
    if (tryPullingUp33(sel) || !rest) {
        mergeRuns(sel);
        noteRuns(true);
    } else {
        noteRuns(false);
        if (restTails && runStamp_ != 0)
            tailsStamp_ = runStamp_;
        if (restLowest && runStamp_ != 0)
            lowestStamp_ = runStamp_;
    }
    handedOn_ = false;
    VisibleLine* kept = splitOffOverflow();
    const auto keepKept = ownerOf(kept);
    // The rest of a split ends as this line did: its tails still hold where this line's did.
    const bool tailsHeld = kept != this && tailsStamp_ == runStamp_ && runStamp_ != 0
        && rightPad_->prevTok() == tailsEnd_;
    const bool lowestHeld = kept != this && lowestStamp_ == runStamp_ && runStamp_ != 0;
    if (kept != this) {
        // The first part hands its last words back to this line's head: nothing noted on this
        // line holds until keepRest notes it again.
        runStamp_ = 0;
        tailsStamp_ = 0;
    }
    while (kept->tryPushingDown33(sel)) {
    }
    runStamp_ = 0;
    kept->runStamp_ = 0;
    tailsStamp_ = 0;
    kept->cachePropagate();
    kept->repaint();
    lowestStamp_ = 0;
    if (kept != this)
        keepRest(tailsHeld, lowestHeld);
    // After a split the overflow is this line, the next to reflow; handed on, the next canvas's
    // pass takes it, and this canvas goes on after the first part.
    if (handedOn_) {
        handedOn_ = false;
        return kept->nextLine();
    }
    return kept == this ? nextLine() : this;
}

VisibleLine* VisibleLine::splitOffOverflow()
{
    if (runStamp_ == 0 || !canvas())
        return this;
    // The words that begin beyond the width all go down, one pair at a time, last first, into
    // one new line right after this one, when the first of them would start a new line: before
    // a paragraph mark, or as a new last line of the canvas. The same comes out of moving the
    // words that stay into a new line before this one, at the cost of the line's first part.
    AbsLine* after = nextLine();
    if (!after)
        return this;
    const BottomLine* bottom = nullptr; // set when the words past the width go on into the next canvas
    if (after->isVisibleLine()) {
        const auto* head = static_cast<const AbsToken*>(static_cast<VisibleLine*>(after)->leftPad_->nextTile());
        if (!head->isCR())
            return this;
    } else if (!static_cast<BottomLine*>(after)->keeps(*static_cast<VisibleToken*>(rightPad_->prevTile()))) {
        bottom = static_cast<BottomLine*>(after);
    }
    const double width = x2Dyna();
    const auto hasRoom = [&](AbsToken& t) {
        noteRunsThrough(t);
        const double s = t.runWidth();
        return s - width < slack || width > s;
    };
    if (!runsRise_)
        return this; // a negative width: what has no room may be followed by what has
    // The first word past the width that follows white space and the last token of another kind.
    AbsToken* cut = nullptr;
    bool plain = !lastOdd_;
    for (AbsToken* t = leftPad_->nextTok(); t && t != rightPad_; t = t->nextTok()) {
        AbsToken* before = t->prevTok();
        if (plain && before != leftPad_ && t->isTextToken() && before->isSpaceToken() && !hasRoom(*before)) {
            cut = t;
            break;
        }
        if (t == lastOdd_)
            plain = true;
    }
    if (!cut)
        return this;
    TextCanvas* target = bottom ? handOverTarget(*bottom, *cut) : nullptr;
    if (bottom && !target)
        return this;
    TextCanvas* here = canvas();
    auto first = newLine();
    here->insertBefore(*this, first);
    for (AbsToken* t = leftPad_->nextTok(); t != cut; t = leftPad_->nextTok()) {
        const auto tok = ownerOf(static_cast<VisibleToken*>(t));
        tok->VisibleToken::deleteSelf();
        first->insertBefore(*first->rightPad_, tok);
    }
    first->runStamp_ = runStamp_;
    // The odd token, if any, went into the first part.
    lastOdd_ = nullptr;
    restHead_ = cut;
    restLevels_ = here->passLevels();
    if (target) {
        // Where its words, pushed one at a time, would have gone: a new first line there.
        const auto self = ownerOf(this);
        deleteSelf();
        target->addAfter(*target->topLine(), self);
        target->bottomLine()->tokenMovedIn = true;
        handedOn_ = true;
    }
    return first.get();
}

TextCanvas* VisibleLine::handOverTarget(const BottomLine& bottom, const AbsToken& cut) const
{
    AbsLine* top = bottom.nextLine();
    TextCanvas* next = top ? top->canvas() : nullptr;
    const TextCanvas* here = canvas();
    if (!next || next == here || top != next->topLine() || here->passLevels() == 0 || lowestStamp_ != runStamp_)
        return nullptr;
    const auto& last = *static_cast<const VisibleToken*>(rightPad_->prevTile());
    AbsLine* head = top->nextLine();
    if (head && head->isVisibleLine()) {
        if (!static_cast<const AbsToken*>(static_cast<VisibleLine*>(head)->leftPad_->nextTile())->isCR())
            return nullptr;
    } else if (head != next->bottomLine() || !next->bottomLine()->keeps(last)) {
        return nullptr;
    }
    // Each token leaves while the line holds it and all before it, so the line is never lower
    // than with the tokens before the cut, and no token lower than lowest_.
    const AbsToken* before = cut.prevTok();
    if (before == leftPad_ || before->runStamp() != runStamp_)
        return nullptr;
    if (bottom.keepsBelow(lowest_, before->runHeight() + lineSpaceInherited()))
        return nullptr;
    return next;
}

void VisibleLine::keepRest(bool tailsHeld, bool lowestHeld)
{
    // The first part's push-down step handed its last words to the head of the rest; they too
    // must be plain words and white space for the rest to stay as its scan would find it.
    const AbsToken* cut = restHead_;
    restHead_ = nullptr;
    constexpr int headRoom = 64;
    int n = 0;
    double lowest = lowest_; // the words handed back count too
    for (const AbsToken* t = leftPad_->nextTok(); t && t != rightPad_ && n < headRoom; t = t->nextTok(), ++n) {
        if (t == cut) {
            restHead_ = leftPad_->nextTok();
            restTail_ = rightPad_->prevTok();
            // Nothing may come between this pass and the next one of the rest.
            restStamp_ = lastLayoutStamp;
            restLowest_ = lowestHeld;
            lowest_ = lowest;
            if (tailsHeld)
                noteHeadTails(*const_cast<AbsToken*>(cut));
            return;
        }
        if ((!t->isTextToken() && !t->isSpaceToken()) || visibleAt(t)->wPSpaceDyna() < 0.0)
            return;
        if (lowestHeld)
            lowest = lowerOf(lowest, visibleAt(t)->heightMetricsInstant());
    }
}

bool VisibleLine::tryPullingUp33(AbsTextSelection* sel)
{
    bool pulled = false;
    for (;;) {
        const auto pair = nextPairPullUp();
        if (!pair || !pair->textGroup().canPullUpInto(*this))
            break;
        const VisibleToken* before = rightPad_->nextVisToken();
        pair->slideUpInScope(*this, sel);
        pulled = true;
        if (rightPad_->nextVisToken() == before)
            break; // nothing moved: nothing more will
    }
    return pulled;
}

void VisibleLine::mergeRuns(AbsTextSelection* sel)
{
    AbsToken* t = rightPad_->prevTok();
    while (t && t != leftPad_) {
        AbsToken* before = t->prevTok();
        if (!before || before->isPad())
            break; // the line's first token: its neighbour is on another line
        if (const auto joined = t->merg(sel))
            t = joined.get();
        else
            t = before;
    }
}

bool VisibleLine::tryPushingDown33(AbsTextSelection* sel)
{
    const auto pair = lastPair();
    if (!pair || !pair->canPushDown())
        return false;
    if (!pair->isAlone()) {
        pair->slideDownInScope(sel);
        return true;
    }
    if (pair->textGroup().isBreakable())
        pair->breakup(sel);
    return false;
}

std::optional<TokenPair> VisibleLine::lastPair() const
{
    if (isEmpty())
        return std::nullopt;
    return static_cast<VisibleToken*>(rightPad_->prevTile())->pairPushDown();
}

// --- widths ---

double VisibleLine::totalChildrenWidthDyna() const
{
    double sum = 0.0;
    for (const AbsToken* t = leftPad_->nextTok(); t && t != rightPad_; t = t->nextTok())
        sum += visibleAt(t)->wPSpaceDyna();
    return sum;
}

double VisibleLine::availSpaceDyna() const
{
    const TextCellI* cell = textCell();
    const double margin = cell ? cell->margin() : 0.0;
    return x2Dyna() - totalChildrenWidthDyna() - 2.0 * margin;
}

void VisibleLine::noteRuns(bool scan)
{
    // A short line sums its widths faster than it notes them.
    constexpr int longLine = 32;
    int n = 0;
    for (const AbsToken* t = leftPad_->nextTok(); t && t != rightPad_ && n <= longLine; t = t->nextTok())
        ++n;
    if (n <= longLine)
        return;
    runStamp_ = nextLayoutStamp();
    if (!scan)
        return; // the rest of a split: what the scan would find is known, the widths come as asked
    runsRise_ = true;
    lastOdd_ = nullptr;
    double s = 0.0;
    double tallest = 0.0;
    double lowest = std::numeric_limits<double>::infinity();
    for (AbsToken* t = leftPad_->nextTok(); t && t != rightPad_; t = t->nextTok()) {
        const double w = visibleAt(t)->wPSpaceDyna();
        runsRise_ = runsRise_ && w >= 0.0;
        const double h = visibleAt(t)->heightMetricsInstant();
        if (!t->isTextToken() && !t->isSpaceToken()) {
            lastOdd_ = t;
            lowest = std::numeric_limits<double>::infinity(); // no split cuts before it
        } else {
            lowest = lowerOf(lowest, h);
        }
        s += w;
        tallest = std::max(tallest, h);
        t->run(runStamp_, s, tallest);
        t->tailHeight(h);
    }
    // Each token's own height, noted above, becomes the tallest from it to the end.
    double tail = 0.0;
    for (AbsToken* t = rightPad_->prevTok(); t && t != leftPad_; t = t->prevTok()) {
        tail = std::max(tail, t->tailHeight());
        t->tailHeight(tail);
    }
    tailsStamp_ = runStamp_;
    tailsEnd_ = rightPad_->prevTok();
    lowest_ = lowest;
    lowestStamp_ = runStamp_;
}

void VisibleLine::noteHeadTails(AbsToken& from)
{
    // The tokens from `from` on kept their tails: the line still ends where they were noted.
    double tail = from.tailHeight();
    for (AbsToken* t = from.prevTok(); t && t != leftPad_; t = t->prevTok()) {
        tail = std::max(tail, visibleAt(t)->heightMetricsInstant());
        t->tailHeight(tail);
    }
    restTails_ = true;
}

void VisibleLine::noteRunsThrough(AbsToken& tok) const
{
    if (tok.runStamp() == runStamp_)
        return;
    // Back to the last token noted, then on from there: the same sums, in the same order, as
    // the whole line noted at once.
    AbsToken* from = &tok;
    while (from->prevTok() != leftPad_ && from->prevTok()->runStamp() != runStamp_)
        from = from->prevTok();
    const bool atHead = from->prevTok() == leftPad_;
    double s = atHead ? 0.0 : from->prevTok()->runWidth();
    double tallest = atHead ? 0.0 : from->prevTok()->runHeight();
    for (AbsToken* t = from;; t = t->nextTok()) {
        s += visibleAt(t)->wPSpaceDyna();
        tallest = std::max(tallest, visibleAt(t)->heightMetricsInstant());
        t->run(runStamp_, s, tallest);
        if (t == &tok)
            break;
    }
}

bool VisibleLine::hasRoomDyna(const VisibleToken& tok) const
{
    const double width = x2Dyna();
    if (runStamp_ != 0 && tok.line() == this && !tok.isPad()) {
        noteRunsThrough(const_cast<VisibleToken&>(tok)); // notes are the tokens' own
        const double s = tok.runWidth();
        return s - width < slack || width > s;
    }
    double s = 0.0;
    for (const AbsToken* t = leftPad_->nextTok(); t && t != &tok && !t->isPad(); t = t->nextTok())
        s += visibleAt(t)->wPSpaceDyna();
    s += tok.wPSpaceDyna();
    return s - width < slack || width > s;
}

int32_t VisibleLine::alignmentHorz() const
{
    if (const ParagToken* holder = paragHolder())
        return holder->alignmentHorzInherited();
    const TextCellI* cell = textCell();
    return cell ? cell->alignmentHorzInherited() : Inherit::alignmentHorz;
}

// --- metrics ---

double VisibleLine::lineSpaceInherited() const
{
    if (const ParagToken* holder = paragHolder())
        return holder->lineSpaceInherited();
    const TextCellI* cell = textCell();
    return cell ? cell->lineSpaceInherited() : 0.0;
}

double VisibleLine::maxTokenHeightDyna() const
{
    return tallestToken() + lineSpaceInherited();
}

double VisibleLine::tallestToken() const
{
    AbsToken* last = rightPad_->prevTok();
    if (runStamp_ != 0 && last && last != leftPad_ && last->line() == this) {
        // The line as noted, or as noted less words handed on from its end.
        if (tailsStamp_ == runStamp_ && last == tailsEnd_)
            return leftPad_->nextTok()->tailHeight();
        noteRunsThrough(*last);
        return last->runHeight();
    }
    double h = 0.0;
    for (const AbsToken* t = leftPad_->nextTok(); t && t != rightPad_; t = t->nextTok())
        h = std::max(h, visibleAt(t)->heightMetricsInstant());
    return h;
}

double VisibleLine::yDyna() const
{
    // The previous line's y2Dyna: the heights of the lines above, down from the top line at 0.
    double y = 0.0;
    for (const AbsLine* l = prevLine(); l && l->isVisibleLine(); l = l->prevLine())
        y += static_cast<const VisibleLine*>(l)->maxTokenHeightDyna();
    return y;
}

double VisibleLine::y2Dyna() const
{
    return yDyna() + maxTokenHeightDyna();
}

double VisibleLine::maxChildrenAscentDyna() const
{
    double a = 0.0;
    for (const AbsToken* t = leftPad_->nextTok(); t && t != rightPad_; t = t->nextTok())
        a = std::max(a, visibleAt(t)->ascentMetricsInstant());
    return a;
}

int VisibleLine::countJustifySpaces() const
{
    int n = 0;
    for (const AbsToken* t = leftPad_->nextTok(); t && t != rightPad_; t = t->nextTok())
        if (t->isSpaceToken() && t->prevTok()->isBlackToken() && t->nextTok()->isBlackToken())
            ++n;
    return n;
}

double VisibleLine::totalChildrenWidthWithoutEndSpacesDyna() const
{
    double sum = 0.0;
    for (const AbsToken* t = leftPad_->nextTok(); t && t != rightPad_; t = t->nextTok())
        if (t->isBlackToken() || (t->isSpaceToken() && t->nextTok()->isBlackToken()))
            sum += visibleAt(t)->wPSpaceDyna();
    return sum;
}

double VisibleLine::extraJustifySpaceDyna() const
{
    if (passExtra_)
        return *passExtra_;
    if (alignmentHorz() != ParagStyle::alignJustify)
        return 0.0;
    const int n = countJustifySpaces();
    if (n < 1)
        return 0.0;
    return (cachedW() - totalChildrenWidthWithoutEndSpacesDyna()) / n;
}

// --- named values ---

std::vector<std::shared_ptr<AbsToken>> VisibleLine::tokensBetweenPads() const
{
    // Held, so that a registration that changes the line cannot pull a token away mid-walk; at
    // most as many as the line holds, whatever its links say.
    std::vector<std::shared_ptr<AbsToken>> tokens;
    const int most = tiles().count();
    tokens.reserve(static_cast<size_t>(std::max(0, most - 2)));
    for (AbsToken* t = leftPad_->nextTok(); t && t != rightPad_ && int(tokens.size()) < most; t = t->nextTok())
        tokens.push_back(ownerOf(t));
    return tokens;
}

void VisibleLine::addYourExp(CorePackage& pack)
{
    for (const auto& t : tokensBetweenPads())
        t->addYourExp(pack);
}

void VisibleLine::removeYourExp(CorePackage& pack)
{
    for (const auto& t : tokensBetweenPads())
        t->removeYourExp(pack);
}

// --- caching ---

void VisibleLine::cacheSelf()
{
    const AbsLine* p = prevLine();
    const double y = p ? p->cachedY2() : 0.0;
    storeRect(0.0, y, x2Dyna(), y + maxTokenHeightDyna());
}

void VisibleLine::cachePropagate()
{
    const auto self = ownerOf(this);
    cacheSelf();
    passExtra_.reset();
    passExtra_ = extraJustifySpaceDyna();
    const double h = cachedH();
    const uint64_t stamp = nextLayoutStamp();
    leftPad_->cacheSelf();
    double run = leftPad_->cachedX2();
    for (AbsToken* t = leftPad_->nextTok(); t && t != rightPad_; t = t->nextTok()) {
        t->layoutStamp(stamp);
        if (t->isSeparator())
            continue;
        const double x2 = run + static_cast<VisibleToken*>(t)->wPSpacePJustifyDyna();
        t->storeRect(run, 0.0, x2, h);
        run = x2;
    }
    rightPad_->storeRect(run, 0.0, x2Dyna(), h);
    passExtra_.reset();
    laidHead_ = ownerOf(leftPad_->nextTok());
    laidNext_ = nextPairTokens();
    laidCanvas_ = canvas();
    laidStamp_ = stamp;
}

std::vector<std::weak_ptr<AbsToken>> VisibleLine::nextPairTokens() const
{
    std::vector<std::weak_ptr<AbsToken>> tokens;
    if (const auto pair = nextPairPullUp()) {
        for (const auto& t : pair->textGroup().tokens())
            tokens.push_back(t);
        for (const auto& t : pair->spaceGroup().tokens())
            tokens.push_back(t);
    }
    return tokens;
}

bool VisibleLine::unchangedSinceCached() const
{
    const auto laid = laidHead_.lock();
    if (!laid || laid.get() != leftPad_->nextTok() || !canvas() || laidCanvas_ != canvas())
        return false;
    const auto next = nextPairTokens();
    if (next.size() != laidNext_.size())
        return false;
    for (size_t i = 0; i < next.size(); ++i)
        if (next[i].lock() != laidNext_[i].lock())
            return false;
    for (const AbsToken* t = leftPad_->nextTok(); t && t != rightPad_; t = t->nextTok())
        if (t->layoutStamp() != laidStamp_)
            return false;
    return true;
}

// --- caret ---

AbsToken* VisibleLine::findToken(double x) const
{
    for (AbsToken* t = leftPad_; t; t = t->nextTok())
        if (t->cachedW() > 0.0 && t->cachedH() > 0.0 && t->cachedX() - slack <= x && x <= t->cachedX2() + slack)
            return t;
    return nullptr;
}

void VisibleLine::downKey(double x, TokenRef& ref1, TokenRef& ref2)
{
    x = std::min(x, cachedW());
    const double y = yMid();
    AbsToken* t = findToken(x);
    if (!t)
        return;
    if (const auto stack = stackFormYesRotation()) {
        const Matrix& m = stack->cumulative();
        const double xf = m.mapX(x, y);
        const double yf = m.mapY(x, y);
        t->takeCursorAtFormat(ref1, xf, yf);
        t->takeCursorAtFormat(ref2, xf, yf);
        return;
    }
    // Not shown in a view: line coordinates are all there is.
    t->takeCursorAtLineFormat(ref1, x);
    t->takeCursorAtLineFormat(ref2, x);
}

// --- copies and dumps ---

std::shared_ptr<CoreComponent> VisibleLine::newClone() const
{
    return std::make_shared<VisibleLine>(Token{});
}

void VisibleLine::setCloneValues(const CoreComponent& source)
{
    AbsLine::setCloneValues(source);
    const auto& s = static_cast<const VisibleLine&>(source);
    holdTiles();
    auto left = cloneAs(*s.leftPad_);
    auto right = cloneAs(*s.rightPad_);
    leftPad_ = left.get();
    rightPad_ = right.get();
    add(std::move(left));
    add(std::move(right));
    for (const AbsToken* t = s.leftPad_->nextTok(); t && t != s.rightPad_; t = t->nextTok())
        if (auto copy = std::dynamic_pointer_cast<AbsToken>(t->cloneVNL()))
            insertBefore(*rightPad_, copy);
}

void VisibleLine::printChildren(TabbedStream& stream) const
{
    ++stream.level;
    for (const AbsToken* t = leftPad_; t; t = t->nextTok()) {
        t->print(stream);
        if (t == rightPad_)
            break;
    }
    --stream.level;
}

} // namespace varnel
