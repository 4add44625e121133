#include "text/BottomLine.h"

#include "doc/CoreComposite.h"
#include "text/PadTokens.h"
#include "text/ParagToken.h"
#include "text/TextCanvas.h"
#include "text/TextCellI.h"
#include "text/VisibleLine.h"

#include <algorithm>

namespace varnel {

BottomLine::BottomLine(Token)
{
    holdTiles();
}

std::shared_ptr<BottomLine> BottomLine::brandNew()
{
    auto line = std::make_shared<BottomLine>(Token{});
    line->takePad(std::make_shared<BottomPad>());
    return line;
}

void BottomLine::takePad(std::shared_ptr<BottomPad> pad)
{
    bottomPad_ = pad.get();
    add(std::move(pad));
}

AbsToken* BottomLine::findToken(double) const
{
    return bottomPad_;
}

AbsToken* BottomLine::firstToken() const
{
    return bottomPad_;
}

AbsToken* BottomLine::lastToken() const
{
    return bottomPad_;
}

ParagToken* BottomLine::paragHolder() const
{
    return paragHolderFrom(prevLine());
}

double BottomLine::yDyna() const
{
    const AbsLine* p = prevLine();
    return p ? p->y2Dyna() : 0.0;
}

double BottomLine::y2Dyna() const
{
    return canvas() ? canvas()->height() : 0.0;
}

double BottomLine::yShift() const
{
    // The last line's top is the stored bottom of the line before it, fresh because reflow runs
    // from the top; its height is taken live, so that a token pushed out of the last line while
    // that line is being reflowed is judged against where the line now ends, not against the
    // rectangle it had before its reflow (it may come from another canvas). After the line's
    // reflow this is its stored bottom.
    const AbsLine* p = prevLine();
    if (!p || !p->isVisibleLine())
        return p ? p->cachedY2() : 0.0;
    return yShiftBelow(static_cast<const VisibleLine*>(p)->maxTokenHeightDyna());
}

double BottomLine::yShiftBelow(double lastLineHeight) const
{
    const AbsLine* p = prevLine();
    const AbsLine* above = p ? p->prevLine() : nullptr;
    return (above ? above->cachedY2() : 0.0) + lastLineHeight;
}

double BottomLine::hShift() const
{
    return y2Dyna() - yShift();
}

bool BottomLine::isOverflown() const
{
    return yShift() > y2Dyna() + overflowSlack;
}

void BottomLine::moveFromTop(const std::shared_ptr<VisibleToken>& tok)
{
    if (!tok || !canvas())
        return;
    const auto self = ownerOf(this);
    if (!keeps(*tok)) {
        nextLine()->moveFromTop(tok);
        return;
    }
    tok->VisibleToken::deleteSelf();
    auto line = VisibleLine::newLine();
    canvas()->insertBefore(*this, line);
    line->addAfter(*line->leftPad(), tok);
}

bool BottomLine::keeps(const VisibleToken& tok) const
{
    if (!nextLine())
        return true;
    return fits(tok.heightMetricsInstant(), hShift());
}

bool BottomLine::keepsBelow(double tokenHeight, double lastLineHeight) const
{
    if (!nextLine())
        return true;
    return fits(tokenHeight, y2Dyna() - yShiftBelow(lastLineHeight));
}

bool BottomLine::fits(double tokenHeight, double freeHeight) const
{
    double lineSpace = 0.0;
    if (const ParagToken* holder = paragHolder())
        lineSpace = holder->lineSpaceInherited();
    else if (const TextCellI* cell = textCell())
        lineSpace = cell->lineSpaceInherited();
    const double need = tokenHeight + lineSpace;
    // With the overflow test's slack: a new line that would not count as overflown stays here.
    return !(need > freeHeight + overflowSlack);
}

void BottomLine::pullLineUp(const std::shared_ptr<VisibleLine>& line)
{
    if (!line || !canvas())
        return;
    if (TextCanvas* from = line->canvas())
        from->bottomLine()->linePulledOut = true;
    line->deleteSelf();
    canvas()->insertBefore(*this, line);
}

void BottomLine::pushLineDown(const std::shared_ptr<VisibleLine>& line)
{
    AbsLine* after = nextLine();
    TextCanvas* next = after ? after->canvas() : nullptr;
    if (!line || !next)
        return;
    line->deleteSelf();
    next->addAfter(*next->topLine(), line);
    next->bottomLine()->linePushedIn = true;
}

std::shared_ptr<VisibleLine> BottomLine::tryPullingLineUpText()
{
    const auto pair = nextPairPullUp();
    if (isOverflown() || !pair || !canvas())
        return nullptr;
    const TrialLine trial(*pair, canvas()->width(), hShift(), textCell());
    if (!trial.canSupportLine())
        return nullptr;
    VisibleLine* line = pair->vLine();
    if (!line)
        return nullptr;
    auto owned = ownerOf(line);
    pullLineUp(owned);
    return owned;
}

bool BottomLine::tryPushingLineDownText(AbsTextSelection*)
{
    if (!isOverflown())
        return false;
    AbsLine* last = prevLine();
    AbsLine* after = nextLine();
    // Only a canvas with a next canvas can overflow; without one nothing could take the line.
    if (!last || !last->isVisibleLine() || !after || !after->canvas())
        return false;
    last->repaint();
    pushLineDown(ownerOf(static_cast<VisibleLine*>(last)));
    return true;
}

AbsLine* BottomLine::shift55(AbsTextSelection* sel)
{
    const auto self = ownerOf(this);
    pullUpUnsure = false;
    repaint();
    if (auto pulled = tryPullingLineUpText())
        return pulled.get();
    while (tryPushingLineDownText(sel)) {
    }
    if (TextCanvas* c = canvas()) {
        TopLine* top = c->topLine();
        top->repaint();
        top->cachePropagate();
        top->repaint();
    }
    cachePropagate();
    repaint();
    return nullptr;
}

void BottomLine::cacheSelf()
{
    storeRect(0.0, yShift(), x2Dyna(), y2Dyna());
}

std::shared_ptr<CoreComponent> BottomLine::newClone() const
{
    return std::make_shared<BottomLine>(Token{});
}

void BottomLine::setCloneValues(const CoreComponent& source)
{
    PadLine::setCloneValues(source);
    const auto& s = static_cast<const BottomLine&>(source);
    if (s.bottomPad_)
        takePad(cloneAs(*s.bottomPad_));
}

void BottomLine::printChildren(TabbedStream& stream) const
{
    if (!bottomPad_)
        return;
    ++stream.level;
    bottomPad_->print(stream);
    --stream.level;
}

// --- TrialLine ---

namespace {

bool opensParagraph(const TokenPair& pair)
{
    const TokenGroup& text = pair.textGroup();
    return !text.isEmpty() && text.first()->isParag();
}

} // namespace

TrialLine::TrialLine(const TokenPair& pair, double availW, double availH, const TextCellI* receivingCell)
    : receivingCell_(receivingCell)
    , availW_(availW)
    , availH_(availH)
{
    pairs_.append(pair);
    hMax_ = std::max(0.0, pair.textGroup().hMaxDyna(receivingCell));
    widthSum_ = pair.wMinTextAndSpaceDyna();
    // The trial ends before the next paragraph mark: the pulled line ends there too, and taller
    // words of the next paragraph, read on, would keep a line out that a layout from scratch
    // takes in.
    auto next = pair.nextPairEntended();
    while (next && !opensParagraph(*next) && widthSum_ + next->textGroup().wPlusDyna() <= availW_) {
        pairs_.append(*next);
        hMax_ = std::max(hMax_, next->textGroup().hMaxDyna(receivingCell));
        widthSum_ += next->wMinTextAndSpaceDyna();
        next = next->nextPairEntended();
    }
}

namespace {

// One height test for every trial, with the overflow test's slack: a line that would not count
// as overflown once pulled up fits, whether it holds one word or several.
bool fitsFreeHeight(double h, double availH)
{
    return h <= availH + BottomLine::overflowSlack;
}

} // namespace

bool TrialLine::canSupportLine() const
{
    if (pairs_.size() >= 2 && fitsFreeHeight(hMax_, availH_))
        return true;
    return canSupportPartialLine();
}

bool TrialLine::canSupportPartialLine() const
{
    if (pairs_.size() != 1)
        return false;
    const TokenGroup& text = pairs_.first().textGroup();
    // A trial that begins with white space has no first word to test: nothing is pulled.
    if (text.isEmpty())
        return false;
    const VisibleToken* first = text.first();
    return first->minBreakableWidth(receivingCell_) <= availW_
        && fitsFreeHeight(first->heightMetricsInstant(receivingCell_), availH_);
}

} // namespace varnel
