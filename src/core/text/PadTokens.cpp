/*
 * Passes caret and character entries across the edge tiles of a line and works out where those
 * tiles begin and end. An entry from one side leaves at the other, so a move runs through
 * adjoining pads until a token that keeps the caret takes it. Positions are computed on request
 * from the line's alignment, free space and cell margin.
 */
#include "text/PadTokens.h"

#include "style/ParagStyle.h"
#include "text/TextCanvas.h"
#include "text/TextCellI.h"
#include "text/VisibleLine.h"

#include <algorithm>

namespace varnel {

void PadToken::passRight(TokenRef& ref)
{
    if (AbsToken* n = nextTok())
        n->enterLeftCursor(ref, 0);
}

void PadToken::passLeft(TokenRef& ref)
{
    if (AbsToken* p = prevTok())
        p->enterRightCursor(ref, 0);
}

void PadToken::enterLeftCursor(TokenRef& ref, int)
{
    passRight(ref);
}

void PadToken::enterRightCursor(TokenRef& ref, int)
{
    passLeft(ref);
}

void PadToken::enterLeftChar(TokenRef& ref, int)
{
    if (AbsToken* n = nextTok())
        n->enterLeftChar(ref, 0);
}

void PadToken::enterRightChar(TokenRef& ref, int)
{
    if (AbsToken* p = prevTok())
        p->enterRightChar(ref, 0);
}

double PadToken::availSpaceDyna() const
{
    const AbsLine* l = line();
    return l && l->isVisibleLine() ? static_cast<const VisibleLine*>(l)->availSpaceDyna() : 0.0;
}

double PadToken::x2Dyna() const
{
    return line() ? line()->x2Dyna() : 0.0;
}

double LeftPad::x2Dyna() const
{
    const AbsLine* l = line();
    if (!l || !l->isVisibleLine())
        return 0.0;
    const int32_t alignment = static_cast<const VisibleLine*>(l)->alignmentHorz();
    double indent = 0.0;
    // With 60 free and a margin of 4, the pad ends at 34 when centred, at 64 when right-aligned
    // and at 4 otherwise. A negative sum, such as -10 + 4, becomes 0.
    if (alignment == ParagStyle::alignCenter)
        indent = availSpaceDyna() / 2.0;
    else if (alignment == ParagStyle::alignRight)
        indent = availSpaceDyna();
    const TextCellI* cell = textCell();
    const double margin = cell ? cell->margin() : 0.0;
    return std::max(indent + margin, 0.0);
}

double RightPad::xDyna() const
{
    // In a line without tokens this is the left pad's end, indent included.
    const Tile* p = prevTile();
    return p ? p->x2Dyna() : 0.0;
}

void BottomPad::takeCursorAtFormat(TokenRef& ref, double, double)
{
    takeCursorAtLineFormat(ref, 0.0);
}

void BottomPad::takeCursorAtLineFormat(TokenRef& ref, double)
{
    // Without a line or canvas the caret goes left.
    const TextCanvas* c = line() ? line()->canvas() : nullptr;
    if (c && c->isSelfAndAllUpperChainEmpty())
        passRight(ref);
    else
        passLeft(ref);
}

VisibleToken* BottomPad::nextVisToken() const
{
    // With no next tile the answer is none, without asking the base search.
    return nextTile() ? AbsToken::nextVisToken() : nullptr;
}

ParagToken* BottomPad::privateNextParagHolder() const
{
    return nextTile() ? AbsToken::privateNextParagHolder() : nullptr;
}

} // namespace varnel
