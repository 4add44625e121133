#include "text/TokenGroup.h"

#include "text/AbsLine.h"
#include "text/AsciiToken.h"
#include "text/TextCanvas.h"
#include "text/TokenSplitRecord.h"
#include "text/VisibleLine.h"
#include "text/VisibleToken.h"

#include <algorithm>

namespace varnel {

// --- making groups ---

TokenGroup TokenGroup::newTokenGroupLocal(VisibleToken& t)
{
    TokenGroup g;
    VisibleToken* start = t.firstInGroup();
    if (!t.canGroupWith(*start))
        return g;
    g.anchor_ = ownerOf(&t);
    for (Tile* x = start; x && t.canGroupWith(*x); x = x->nextTile())
        g.tokens_.push_back(ownerOf(static_cast<VisibleToken*>(x)));
    return g;
}

TokenGroup TokenGroup::newTokenGroupPullUp(VisibleToken& t)
{
    TokenGroup g;
    VisibleToken* start = t.firstInGroup();
    if (!start->isTextToken())
        return g;
    g.anchor_ = ownerOf(&t);
    for (VisibleToken* x = start; x && x->isTextToken(); x = x->nextVisToken())
        g.tokens_.push_back(ownerOf(x));
    return g;
}

TokenGroup TokenGroup::newTokenGroupSingle(VisibleToken& t)
{
    TokenGroup g;
    g.anchor_ = ownerOf(&t);
    g.tokens_.push_back(g.anchor_);
    return g;
}

// --- queries ---

Tile* TokenGroup::nextToken() const
{
    return tokens_.empty() ? nullptr : last()->nextTile();
}

Tile* TokenGroup::prevToken() const
{
    return tokens_.empty() ? nullptr : first()->prevTile();
}

double TokenGroup::wPlusDyna() const
{
    double sum = 0.0;
    for (const auto& t : tokens_)
        sum += t->wPSpaceDyna();
    return sum;
}

double TokenGroup::wPlusDyna(const TextCellI* cell) const
{
    double sum = 0.0;
    for (const auto& t : tokens_)
        sum += t->wPSpaceDyna(cell);
    return sum;
}

double TokenGroup::hMaxDyna(const TextCellI* cell) const
{
    double h = 0.0;
    for (const auto& t : tokens_)
        h = std::max(h, t->heightMetricsInstant(cell));
    return h;
}

bool TokenGroup::canGroupWith(const Tile& t) const
{
    return !anchor_ || anchor_->canGroupWith(t);
}

bool TokenGroup::canFitFullyIn(const VisibleLine& line) const
{
    // Words that the last line of a canvas reads from the next canvas of the chain are measured
    // as they would stand in the line's cell, where they go: measured in their own cell, whose
    // style may differ, the pull would not be the one a second reflow makes.
    const TextCanvas* canvas = line.canvas();
    const TextCellI* cell = canvas ? canvas->textCell() : nullptr;
    if (cell && !tokens_.empty() && first()->textCell() != cell)
        return wPlusDyna(cell) <= line.availSpaceDyna();
    return wPlusDyna() <= line.availSpaceDyna();
}

bool TokenGroup::canFitPartiallyIn(const VisibleLine& line) const
{
    const AbsToken* t = line.rightToken()->prevTok();
    while (t && !t->isVisibleToken())
        t = t->prevTok();
    return t && canGroupWith(*t);
}

bool TokenGroup::canPullUpInto(const VisibleLine& line) const
{
    if (!isMovable()) // the cheap test first: fitting sums the line
        return false;
    // A line left holding no word takes a word too wide for any line and breaks it, as a layout
    // from scratch does: otherwise the line stays empty above the word's pieces.
    const bool bare = line.isEmptyWithFirst() || line.isEmptyWithParag();
    return canFitIn(line) || (bare && isBreakable());
}

bool TokenGroup::hasRoom() const
{
    return tokens_.empty() || last()->hasRoom();
}

bool TokenGroup::isMovable() const
{
    return !anchor_ || anchor_->isMovable();
}

bool TokenGroup::isBreakable() const
{
    return tokens_.size() >= 2 || (!tokens_.empty() && first()->isBreakable());
}

// --- moves ---

void TokenGroup::slideDownInScope(AbsTextSelection* sel) const
{
    for (auto it = tokens_.rbegin(); it != tokens_.rend(); ++it)
        (*it)->slideDownInScope(sel);
}

void TokenGroup::slideUpInScope(VisibleLine& line, AbsTextSelection* sel) const
{
    for (const auto& t : tokens_)
        t->slideUp(line, sel);
}

void TokenGroup::breakup(AbsTextSelection* sel) const
{
    if (tokens_.empty() || !anchor_->line())
        return;
    const double edge = anchor_->line()->x2Dyna();
    for (int i = size() - 1; i >= 0; --i) {
        const auto& m = tokens_[static_cast<size_t>(i)];
        const double right = m->x2Dyna();
        if (right >= edge && i >= 1) {
            m->slideDownInScope(sel);
            continue;
        }
        if (right > edge) {
            // A single character (a pair outside the basic plane included) is never cut: it
            // stays overhanging the edge.
            const auto* run = dynamic_cast<const AsciiToken*>(m.get());
            if (m->length() == 1 || (run && run->isSingleCodePoint()))
                return;
            const auto record = m->breakup(sel);
            if (!record)
                return;
            const auto left = record->leftToken();
            const auto right = record->rightToken();
            if (left)
                left->setMetrics();
            if (right) {
                right->setMetrics();
                right->slideDownInScope(sel);
            }
            return;
        }
    }
}

void TokenGroup::printChildren(TabbedStream& stream) const
{
    ++stream.level;
    stream.tab();
    stream.write("Token:--- ");
    if (anchor_)
        anchor_->printMid(stream);
    else
        stream.write("NULL");
    stream.write(QString(QChar(13)));
    for (const auto& t : tokens_)
        t->print(stream);
    --stream.level;
}

// --- TokenPair ---

Tile* TokenPair::nextToken() const
{
    return spaceGroup_.isEmpty() ? textGroup_.nextToken() : spaceGroup_.nextToken();
}

Tile* TokenPair::prevToken() const
{
    return textGroup_.isEmpty() ? spaceGroup_.prevToken() : textGroup_.prevToken();
}

bool TokenPair::isAlone() const
{
    const auto* before = static_cast<const AbsToken*>(prevToken());
    const Tile* after = nextToken();
    return before && after && (before->isPad() || before->isParag() || before->isSeparator()) && after->isPad();
}

bool TokenPair::canPushDown() const
{
    return !textGroup_.hasRoom() && textGroup_.isMovable();
}

void TokenPair::slideDownInScope(AbsTextSelection* sel) const
{
    spaceGroup_.slideDownInScope(sel);
    textGroup_.slideDownInScope(sel);
}

void TokenPair::slideUpInScope(VisibleLine& line, AbsTextSelection* sel) const
{
    textGroup_.slideUpInScope(line, sel);
    spaceGroup_.slideUpInScope(line, sel);
}

void TokenPair::breakup(AbsTextSelection* sel) const
{
    spaceGroup_.slideDownInScope(sel);
    textGroup_.breakup(sel);
}

std::optional<TokenPair> TokenPair::nextPairEntended() const
{
    // The pair that starts at the first visible token at or after the tile following this one.
    auto* after = static_cast<AbsToken*>(nextToken());
    if (!after)
        return std::nullopt;
    if (after->isVisibleToken())
        return static_cast<VisibleToken*>(after)->pairPullUp();
    return after->nextPair();
}

VisibleLine* TokenPair::vLine() const
{
    const TokenGroup& g = textGroup_.isEmpty() ? spaceGroup_ : textGroup_;
    if (g.isEmpty())
        return nullptr;
    AbsLine* l = g.first()->line();
    return l && l->isVisibleLine() ? static_cast<VisibleLine*>(l) : nullptr;
}

void TokenPair::printChildren(TabbedStream& stream) const
{
    stream.tab();
    stream.writeCR(QStringLiteral("Text"));
    textGroup_.print(stream);
    stream.tab();
    stream.writeCR(QStringLiteral("Space"));
    spaceGroup_.print(stream);
}

} // namespace varnel
