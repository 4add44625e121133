/*
 * Gives a token its line and answers questions by walking the token chain, which runs on across
 * lines: the next or previous visible token, the next paragraph token, the order of two tokens in
 * the text. A paragraph token that changes its parent also makes the holders kept by the lines
 * stale.
 */
#include "text/AbsToken.h"

#include "style/ParagStyle.h"
#include "text/AbsLine.h"
#include "text/ParagToken.h"
#include "text/VisibleToken.h"

namespace varnel {

void AbsToken::parent(Node* p)
{
    Node::parent(p);
    line_ = dynamic_cast<AbsLine*>(p);
    // This also runs when p is null, so a paragraph token that leaves is counted like one that
    // arrives.
    if (isParag())
        AbsLine::holderChanged();
}

void AbsToken::parentLine(AbsLine* line)
{
    Node::parent(line);
    line_ = line;
    if (isParag())
        AbsLine::holderChanged();
}

TextCellI* AbsToken::textCell() const
{
    return line_ ? line_->textCell() : nullptr;
}

void AbsToken::insertYourselfBefore(AbsToken& existing, AbsLine& line)
{
    line.insertBefore(existing, ownerOf(this));
    // The package is asked for only now that the token has the line as its parent; without one no
    // expressions are registered.
    if (CorePackage* pack = this->pack())
        addYourExp(*pack);
    setMetrics();
}

VisibleToken* AbsToken::nextVisToken() const
{
    for (AbsToken* t = nextTok(); t; t = t->nextTok())
        if (t->isVisibleToken())
            return static_cast<VisibleToken*>(t);
    return nullptr;
}

VisibleToken* AbsToken::prevVisToken() const
{
    for (AbsToken* t = prevTok(); t; t = t->prevTok())
        if (t->isVisibleToken())
            return static_cast<VisibleToken*>(t);
    return nullptr;
}

ParagToken* AbsToken::privateNextParagHolder() const
{
    for (AbsToken* t = nextTok(); t; t = t->nextTok())
        if (t->isParag())
            return static_cast<ParagToken*>(t);
    return nullptr;
}

ParagToken* AbsToken::nextParagHolder() const
{
    // The next token is asked through the virtual call, so its own version decides; the version
    // above starts its walk behind the token asked.
    const AbsToken* n = nextTok();
    return n ? n->privateNextParagHolder() : nullptr;
}

std::optional<TokenPair> AbsToken::nextPair() const
{
    VisibleToken* v = nextVisToken();
    return v ? v->pairPullUp() : std::nullopt;
}

bool AbsToken::proceeds(const AbsToken& other) const
{
    if (&other == this)
        return true;
    // Tokens on different lines are ordered by their lines; if either has no line, the answer is
    // false.
    if (other.line_ != line_)
        return line_ && other.line_ && AbsLine::proceeds(*line_, *other.line_);
    for (const AbsToken* t = nextTok(); t; t = t->nextTok()) {
        if (t == &other)
            return true;
        // The chain goes on into the next line, so leaving this line means that other was not
        // behind this token.
        if (t->line_ != line_)
            return false;
    }
    return false;
}

int AbsToken::charsBeforeMe() const
{
    int n = 0;
    // The count stops at the nearest pad: behind a word of 5 and one space it is 6.
    for (const AbsToken* t = prevTok(); t && !t->isPad(); t = t->prevTok())
        n += t->length();
    return n;
}

double AbsToken::y2Dyna() const
{
    return line_ ? line_->cachedH() : 0.0;
}

void AbsToken::setCloneValues(const CoreComponent& source)
{
    Tile::setCloneValues(source);
    ownStyle_ = static_cast<const AbsToken&>(source).ownStyle_;
}

bool sameStyle(const TextStyle* a, const TextStyle* b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    const auto* ca = dynamic_cast<const CellStyle*>(a);
    const auto* cb = dynamic_cast<const CellStyle*>(b);
    // A cell style equals only a cell style, and below a paragraph style only a paragraph style;
    // textEquals decides only when neither side is one of these.
    if (ca || cb)
        return ca && cb && ca->equals(*cb);
    const auto* pa = dynamic_cast<const ParagStyle*>(a);
    const auto* pb = dynamic_cast<const ParagStyle*>(b);
    if (pa || pb)
        return pa && pb && pa->equals(*pb);
    return a->textEquals(*b);
}

} // namespace varnel
