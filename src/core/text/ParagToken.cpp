/*
 * Gives paragraph marks their measure, style lookup, painting and caret behaviour, and breaks or
 * joins lines when a carriage return enters or leaves the text. Whether a mark stands alone
 * between two pads decides its height and the width it is painted with. Style values come from the
 * mark's own paragraph style first and from the cell after that. Inserting a carriage return moves
 * the rest of the line to a new line behind the mark; deleting it slides the line's other tokens
 * up to the previous visible line before the mark itself goes.
 */
#include "text/ParagToken.h"

#include "draw/AbsGraphicContext.h"
#include "style/ParagStyle.h"
#include "text/AbsLine.h"
#include "text/PadTokens.h"
#include "text/SeparatorToken.h"
#include "text/TextCanvas.h"
#include "text/TextCellI.h"
#include "text/TextSelectionI.h"
#include "text/TokenRef.h"
#include "text/TokenSplitRecord.h"
#include "text/VisibleLine.h"

#include <algorithm>

namespace varnel {

// --- ParagToken ---

bool ParagToken::hasRoom() const
{
    // True for a mark that directly follows a pad, whatever comes after it.
    const Tile* before = prevTile();
    return before && before->isPad();
}

bool ParagToken::isAlone() const
{
    const Tile* before = prevTile();
    const Tile* after = nextTile();
    return before && after && before->isPad() && after->isPad();
}

double ParagToken::ascentMetricsInstant() const
{
    // In an empty paragraph the mark gives the line its height. Beside other tokens it measures 0,
    // so they alone set the height.
    return isAlone() ? VisibleToken::ascentMetricsInstant() : 0.0;
}

double ParagToken::heightMetricsInstant(const TextCellI* cell) const
{
    return isAlone() ? VisibleToken::heightMetricsInstant(cell) : 0.0;
}

TokenGroup ParagToken::group()
{
    return TokenGroup::newTokenGroupSingle(*this);
}

std::shared_ptr<VisibleToken> ParagToken::subToken(int, int) const
{
    // The range is ignored, since a mark cannot be cut.
    return ownerOf(const_cast<ParagToken*>(this));
}

std::shared_ptr<ParagStyle> ParagToken::paragStyle() const
{
    return std::dynamic_pointer_cast<ParagStyle>(ownStyle());
}

std::shared_ptr<TextStyle> ParagToken::nullStyle() const
{
    return ParagStyle::nullParagStyle();
}

void ParagToken::textStyle33(std::shared_ptr<TextStyle> style)
{
    // A null style or one that is not a paragraph style leaves the present style in place.
    if (std::dynamic_pointer_cast<ParagStyle>(style))
        setOwnStyle(std::move(style));
}

int32_t ParagToken::alignmentHorzInherited() const
{
    if (const auto style = paragStyle(); style && style->alignmentHorz() != Inherit::alignmentHorz)
        return style->alignmentHorz();
    // Without a cell the answer is still the inherit marker, not a real alignment, so callers must
    // expect it. Line space falls back to 0 instead.
    const TextCellI* cell = textCell();
    return cell ? cell->alignmentHorzInherited() : Inherit::alignmentHorz;
}

double ParagToken::lineSpaceInherited() const
{
    if (const auto style = paragStyle(); style && style->lineSpace() != Inherit::lineSpace)
        return style->lineSpace();
    const TextCellI* cell = textCell();
    return cell ? cell->lineSpaceInherited() : 0.0;
}

StyleValuesSet ParagToken::alignmentHorzSet() const
{
    // Reports the mark's own style without falling back to the cell, unlike the inherited getters.
    const auto style = paragStyle();
    return style ? style->alignmentHorzSet() : StyleValuesSet();
}

StyleValuesSet ParagToken::lineSpaceSet() const
{
    const auto style = paragStyle();
    return style ? style->lineSpaceSet() : StyleValuesSet();
}

StyleValuesSet ParagToken::wordSpaceSet() const
{
    return ownStyle() ? ownStyle()->wordSpaceSet() : StyleValuesSet();
}

// --- painting ---

void ParagToken::paint(AbsGraphicContext& gc, const RectDouble& damaged)
{
    const auto r = boundary()->rectOuterNormDispStacked(gc.tran(), gc.stack());
    // A lone mark is narrowed to a third of its height, so one 30 high is painted 10 wide.
    if (isAlone())
        r->x2(r->x() + r->h() / 3.0);
    const auto area = r->intersection(damaged);
    if (area->w() > 0 && area->h() > 0)
        paintSelf(gc, *area);
    // The marker is drawn in the mark's own rectangle even when the damaged area misses it. The
    // pushed clip must be popped again before returning.
    if (gc.paragMarker()) {
        gc.pushClip(QStringLiteral("ParagToken"), RectDouble::make(0, 0, 100000, 100000));
        const auto own = rect();
        own->x2(own->x() + own->h() / 3.0);
        gc.fillRect(*own, markerColor());
        gc.popClip();
    }
}

void ParagToken::fillSelectionRect(AbsGraphicContext& gc, const RectDouble&, std::shared_ptr<RectDouble> rect)
{
    const AbsTextSelection* sel = gc.twoTokenRef();
    const TokenRef* first = sel ? sel->firstRef() : nullptr;
    // A selection that starts behind this mark keeps the full rectangle; otherwise a lone mark
    // shows a narrow bar. Narrowing changes the rectangle object the caller passed in.
    const bool fromHere = first && first->token() == this && first->offset() != 0;
    if (isAlone() && !fromHere)
        rect->x2(rect->x() + rect->h() / 3.0);
    gc.fillRect(*rect, selectionColor());
}

void ParagToken::repaint()
{
    // Repaints what follows up to the next mark, because the paragraph's style governs those
    // tokens. The qualified call skips any override of repaint, and the mark itself is not
    // repainted.
    for (AbsToken* t = nextTok(); t && !t->isParag(); t = t->nextTok())
        t->BlockForm::repaint();
}

// --- caret: a mark has the one caret position after it ---

void ParagToken::enterLeftChar(TokenRef& ref, int n)
{
    ref.set(*this, std::clamp(n, 0, 1));
}

void ParagToken::enterLeftCursor(TokenRef& ref, int)
{
    ref.set(*this, 1);
}

void ParagToken::enterRightChar(TokenRef& ref, int n)
{
    // Counts from the right end: 0 gives offset 1, 1 gives offset 0, and 3 is clamped to 0.
    ref.set(*this, std::clamp(1 - n, 0, 1));
}

void ParagToken::enterRightCursor(TokenRef& ref, int n)
{
    if (n == 0) {
        ref.set(*this, 1);
        return;
    }
    // A nonzero count is handed on undiminished, so crossing the mark uses up no step. At the
    // start of the chain the reference stays unchanged.
    if (AbsToken* p = prevTok())
        p->enterRightCursor(ref, n);
}

void ParagToken::leftCursor(TokenRef& ref)
{
    if (AbsToken* p = prevTok())
        p->enterRightCursor(ref, 1);
}

void ParagToken::rightCursor(TokenRef& ref)
{
    if (AbsToken* n = nextTok())
        n->enterLeftCursor(ref, 1);
}

void ParagToken::takeCursorAtFormat(TokenRef& ref, double, double)
{
    ref.set(*this, 1);
}

void ParagToken::takeCursorAtLineFormat(TokenRef& ref, double)
{
    ref.set(*this, 1);
}

bool ParagToken::refOnRightEdge(const TokenRef& ref) const
{
    return ref.token() == this;
}

bool ParagToken::canRightKey(const TokenRef&) const
{
    return nextVisToken() != nullptr;
}

void ParagToken::upCursor(TokenRef& ref, TokenRef& ref2)
{
    if (AbsLine* p = line() ? line()->prevLine() : nullptr)
        p->upKey(cachedX(), ref, ref2);
}

void ParagToken::downCursor(TokenRef& ref, TokenRef& ref2)
{
    if (AbsLine* n = line() ? line()->nextLine() : nullptr)
        n->downKey(cachedX(), ref, ref2);
}

// --- FirstToken ---

FirstToken::FirstToken(Token)
{
    setOwnStyle(ParagStyle::nullParagStyle());
}

std::shared_ptr<FirstToken> FirstToken::make(std::shared_ptr<TextStyle> style)
{
    auto t = std::make_shared<FirstToken>(Token{});
    // Without a style the null paragraph style set by the constructor remains.
    if (style)
        t->setOwnStyle(std::move(style));
    return t;
}

bool FirstToken::canLeftKey(const TokenRef&) const
{
    return prevVisToken() != nullptr;
}

std::shared_ptr<AbsTokenSplitRecord> FirstToken::split(int, AbsTextSelection*)
{
    // Nothing is cut here: the record holds the mark, the tile after it and a new separator,
    // whatever index was asked for.
    return std::make_shared<FalseTokenSplitRecord>(ownerOf(this), ownerOf(nextTile()), SeparatorToken::make());
}

std::shared_ptr<CoreComponent> FirstToken::newClone() const
{
    return std::make_shared<FirstToken>(Token{});
}

// --- CarriageReturn ---

std::shared_ptr<CarriageReturn> CarriageReturn::make(std::shared_ptr<TextStyle> style)
{
    auto t = std::make_shared<CarriageReturn>(Token{});
    t->setOwnStyle(std::move(style));
    return t;
}

void CarriageReturn::charToCursor(TokenRef& ref)
{
    // Offset 1 is already a caret position. Offset 0 is not, so the caret moves to the right end
    // of the token before.
    if (ref.offset() != 0)
        return;
    if (AbsToken* p = prevTok())
        p->enterRightCursor(ref, 0);
}

void CarriageReturn::insertYourselfBefore(AbsToken& existing, AbsLine& line)
{
    TextCanvas* canvas = line.canvas();
    if (!canvas || !line.isVisibleLine()) {
        AbsToken::insertYourselfBefore(existing, line);
        return;
    }
    // These owners keep the mark and the line alive until the method returns, whatever the moves
    // release.
    const auto self = ownerOf(this);
    const auto keepLine = ownerOf(&line);
    auto& from = static_cast<VisibleLine&>(line);
    auto paragLine = VisibleLine::newParagLine();
    canvas->addAfter(line, paragLine);
    // Everything from existing on moves to the new line, the last token first.
    const Tile* anchor = existing.prevTile();
    // Working from the right keeps the order: with x y z and existing at y, z moves first and then
    // y, leaving y z in the new line. The new line must already be in the canvas, since the slide
    // is given no target. The loop ends at the tile that stood before existing, or at a pad.
    for (;;) {
        Tile* last = from.rightPad()->prevTile();
        if (!last || last == anchor || last->isPad())
            break;
        static_cast<VisibleToken*>(last)->VisibleToken::slideDownInScope(nullptr);
        if (from.rightPad()->prevTile() == last)
            break; // it could not move
    }
    // Placed at the left edge after the moves, so the mark precedes the moved tokens.
    paragLine->addAfter(*paragLine->leftPad(), self);
    if (CorePackage* pack = this->pack())
        addYourExp(*pack);
    // Measured last, because the mark's height depends on whether any token now stands beside it.
    setMetrics();
}

void CarriageReturn::deleteSelf()
{
    const auto self = ownerOf(this);
    AbsLine* l = line();
    if (l && l->isVisibleLine()) {
        const auto keepLine = ownerOf(l);
        auto* from = static_cast<VisibleLine*>(l);
        // With no visible line before this one there is nothing to join, and the mark is simply
        // removed.
        if (VisibleLine* target = from->prevVisLine()) {
            for (Tile* t = from->leftPad()->nextTile(); t && t != from->rightPad();) {
                // The next tile is read before the slide, which takes t out of this line. Going
                // left to right appends c and then d behind a b, giving a b c d.
                Tile* after = t->nextTile();
                if (t != this)
                    static_cast<VisibleToken*>(t)->slideUp(*target, nullptr);
                t = after;
            }
        }
    }
    // The mark was skipped in the loop and leaves last, while its line is still held.
    VisibleToken::deleteSelf();
}

} // namespace varnel
