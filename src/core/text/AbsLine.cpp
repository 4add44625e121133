/*
 * Ties each line to its canvas and keeps one token chain running through the text. Linking two
 * lines also links their edge tokens, and an insertion updates the container, then the token's
 * parent, then the epoch that tells lines their kept paragraph holder is stale. The walks for
 * visible lines and text order follow the line links and go on through the cell chain. Pad lines
 * pass caret moves to their neighbours, and the top line turns the cell's vertical alignment into
 * an offset.
 */
#include "text/AbsLine.h"

#include "doc/CoreComposite.h"
#include "draw/AbsGraphicContext.h"
#include "style/ParagStyle.h"
#include "text/BottomLine.h"
#include "text/PadTokens.h"
#include "text/ParagToken.h"
#include "text/SeparatorToken.h"
#include "text/TextCanvas.h"
#include "text/TextCellI.h"
#include "text/TextSelectionI.h"
#include "text/TokenRef.h"
#include "text/VisibleLine.h"

#include <algorithm>

namespace varnel {

// --- AbsLine ---

void AbsLine::parent(Node* p)
{
    Node::parent(p);
    // Null when p is null or not a canvas; textCell() then answers none and x2Dyna() 0.
    canvas_ = dynamic_cast<TextCanvas*>(p);
}

TextCellI* AbsLine::textCell() const
{
    return canvas_ ? canvas_->textCell() : nullptr;
}

void AbsLine::linkTo(LinkedTile& b)
{
    LinkedTile::linkTo(b);
    // Either line may still lack its edge token, as a top line does before it has its pad; the
    // token chain is then left as it is.
    AbsToken* last = lastToken();
    AbsToken* first = static_cast<AbsLine&>(b).firstToken();
    if (last && first)
        Tile::link(*last, *first);
}

namespace {

// A token now at a line's head right before a paragraph token may change whose paragraph the
// line is in.
void noteHeadBeforeParag(const AbsLine& line, const AbsToken& tok)
{
    const auto* after = static_cast<const AbsToken*>(tok.nextTile());
    // The head place is the one right behind the line's first token F: the order F, tok, paragraph
    // token counts, while F, x, tok, paragraph token does not.
    if (tok.prevTile() == line.firstToken() && after && after->isParag())
        AbsLine::holderChanged();
}

} // namespace

void AbsLine::addAfter(const AbsToken& anchor, const std::shared_ptr<AbsToken>& tok)
{
    if (!tok)
        return;
    tiles().addAfter(&anchor, tok);
    // Only a token that the container really holds gets this line as its parent. The parent has to
    // be set through parentLine, which also counts a paragraph token's arrival.
    if (tiles().holds(tok.get())) {
        tok->parentLine(this);
        noteHeadBeforeParag(*this, *tok);
    }
}

void AbsLine::insertBefore(const AbsToken& anchor, const std::shared_ptr<AbsToken>& tok)
{
    if (!tok)
        return;
    tiles().insertBefore(&anchor, tok);
    if (tiles().holds(tok.get())) {
        tok->parentLine(this);
        noteHeadBeforeParag(*this, *tok);
    }
}

VisibleLine* AbsLine::nextVisLine() const
{
    // The walk runs on past the pad lines, so the answer may stand in a later canvas of the chain.
    for (AbsLine* l = nextLine(); l; l = l->nextLine())
        if (l->isVisibleLine())
            return static_cast<VisibleLine*>(l);
    return nullptr;
}

VisibleLine* AbsLine::prevVisLine() const
{
    for (AbsLine* l = prevLine(); l; l = l->prevLine())
        if (l->isVisibleLine())
            return static_cast<VisibleLine*>(l);
    return nullptr;
}

bool AbsLine::proceeds(const AbsLine& a, const AbsLine& b)
{
    if (&a == &b)
        return true;
    const TextCellI* ca = a.textCell();
    const TextCellI* cb = b.textCell();
    // Within one cell, the walk stops at the first line of another cell, so a b that stands before
    // a costs no walk to the end of the chain.
    if (ca == cb) {
        for (const AbsLine* l = a.nextLine(); l && l->textCell() == ca; l = l->nextLine())
            if (l == &b)
                return true;
        return false;
    }
    if (!ca || !cb)
        return false;
    // With different cells only the cell order counts. For cells 1, 2, 3 with a in 1 and b in 3,
    // the walk meets 2, then 3 and answers true; with a and b swapped it runs off the end and
    // answers false.
    for (const TextCellI* c = ca->nextCell(); c; c = c->nextCell())
        if (c == cb)
            return true;
    return false;
}

bool AbsLine::isObsecured() const
{
    const auto* cell = canvas_ ? dynamic_cast<const Block*>(canvas_->parent()) : nullptr;
    // Only the line's top counts: with an inner height of 100, a line at y 99 is not obscured
    // though its lower part may stick out, and one at 100 is.
    return cell && cachedY() >= cell->boundary()->rectInnerFormNotStacked()->h();
}

std::optional<TokenPair> AbsLine::nextPairPullUp() const
{
    // The search starts behind the last token, so the pair comes from the lines that follow.
    const AbsToken* last = lastToken();
    return last ? last->nextPair() : std::nullopt;
}

double AbsLine::x2Dyna() const
{
    return canvas_ ? canvas_->width() : 0.0;
}

void AbsLine::paint(AbsGraphicContext& gc, const RectDouble& damaged)
{
    if (gc.eyeHelperLine() == this)
        gc.fillRect(*rect(), readingLineColor());
    BlockForm::paint(gc, damaged);
    VisibleToken* caret = gc.caretToken();
    if (!caret || caret->parent() != this)
        return;
    // Without a selection the offset is 0 and the bar stands at the caret token's left edge.
    const AbsTextSelection* sel = gc.twoTokenRef();
    const int offset = sel && sel->firstRef() ? sel->firstRef()->offset() : 0;
    const double x = caret->locToPixDispToForm(offset, gc) + caret->cachedX();
    const double half = gc.stack().tranDispToForm(4.0) / 2.0;
    const auto r = boundary()->rectOuterNormFormNotStacked(gc.tran(), gc.stack());
    // The bar is centred on x and pushed back inside the line at full width. On a line from 0 to
    // 100 with half 2, x = 1 gives -1 to 3, shifted to 0 to 4. A bar that sticks out on both sides
    // is cut to the line.
    double left = x - half;
    double right = x + half;
    const bool outLeft = left < r->x();
    const bool outRight = right > r->x2();
    if (outLeft && outRight) {
        left = r->x();
        right = r->x2();
    } else if (outLeft) {
        right += r->x() - left;
        left = r->x();
    } else if (outRight) {
        left -= right - r->x2();
        right = r->x2();
    }
    gc.fillRect(RectDouble(left, r->y(), right, r->y2()), caretColor());
}

void AbsLine::setCloneValues(const CoreComponent& source)
{
    Tile::setCloneValues(source);
}

// --- PadLine ---

void PadLine::downKey(double x, TokenRef& ref1, TokenRef& ref2)
{
    if (AbsLine* n = nextLine())
        n->downKey(x, ref1, ref2);
}

void PadLine::upKey(double x, TokenRef& ref1, TokenRef& ref2)
{
    if (AbsLine* p = prevLine())
        p->upKey(x, ref1, ref2);
}

// --- TopLine ---

TopLine::TopLine(Token)
{
    holdTiles();
}

std::shared_ptr<TopLine> TopLine::brandNew()
{
    auto line = std::make_shared<TopLine>(Token{});
    line->takePad(std::make_shared<TopPad>());
    return line;
}

void TopLine::takePad(std::shared_ptr<TopPad> pad)
{
    // The raw pointer is read first, because pad is empty once it has been moved into the
    // container.
    topPad_ = pad.get();
    add(std::move(pad));
}

AbsToken* TopLine::findToken(double) const
{
    return topPad_;
}

AbsToken* TopLine::firstToken() const
{
    return topPad_;
}

AbsToken* TopLine::lastToken() const
{
    return topPad_;
}

void TopLine::moveFromTop(const std::shared_ptr<VisibleToken>& tok)
{
    // The top line keeps nothing but its pad, so it marks the arrival on the canvas's bottom line
    // and hands the token to the next line.
    if (TextCanvas* c = canvas())
        c->bottomLine()->tokenMovedIn = true;
    if (AbsLine* n = nextLine())
        n->moveFromTop(tok);
}

ParagToken* TopLine::paragHolder() const
{
    return paragHolderFrom(prevLine());
}

double TopLine::yDyna() const
{
    const TextCellI* cell = textCell();
    if (!cell)
        return 0.0;
    const int32_t alignment = cell->alignmentVertInherited();
    double offset = 0.0;
    if (alignment == CellStyle::alignMiddle)
        offset = cell->availableSpaceDyna() / 2.0;
    else if (alignment == CellStyle::alignBottom)
        offset = cell->availableSpaceDyna();
    // Never positive: with 40 available and margin 2, middle alignment gives -22 and bottom -42.
    // An available space of -10 at the bottom would give 8, and the clamp makes it 0.
    return -std::max(offset + cell->margin(), 0.0);
}

std::shared_ptr<CoreComponent> TopLine::newClone() const
{
    return std::make_shared<TopLine>(Token{});
}

void TopLine::setCloneValues(const CoreComponent& source)
{
    PadLine::setCloneValues(source);
    // newClone makes a line without a pad; it gets a clone of the source's pad here, so topPad_
    // points into its own container.
    const auto& s = static_cast<const TopLine&>(source);
    if (s.topPad_)
        takePad(cloneAs(*s.topPad_));
}

void TopLine::printChildren(TabbedStream& stream) const
{
    if (!topPad_)
        return;
    ++stream.level;
    topPad_->print(stream);
    --stream.level;
}

} // namespace varnel
