#include "text/EditReflow.h"

#include "text/AbsLine.h"
#include "text/BottomLine.h"
#include "text/PadTokens.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"
#include "text/VisibleToken.h"

#include <algorithm>

namespace varnel {

namespace {

// Where a canvas's last line may take words from the next canvas's head: that line, or the
// bottom line when the canvas holds none.
AbsLine* lastLineOrBottom(const TextCanvas& canvas)
{
    AbsLine* last = canvas.bottomLine()->prevLine();
    return last && last->isVisibleLine() ? last : canvas.bottomLine();
}

// The line as its last layout left it: same head token, same canvas, same top.
bool unchangedSinceLaidOut(const AbsLine& line)
{
    if (!line.isVisibleLine())
        return false;
    const auto& vl = static_cast<const VisibleLine&>(line);
    const AbsLine* above = vl.prevLine();
    // The cheap test first: after a line handed on, every later line of the canvas moves.
    return above && vl.cachedY() == above->cachedY2() && vl.unchangedSinceCached();
}

} // namespace

AbsLine* firstLineSafe(const VisibleToken& tok)
{
    AbsLine* start = firstLineBefore(tok);
    TextCanvas* canvas = start ? start->canvas() : nullptr;
    // An earlier canvas's bottom line decides whether to pull up the line after it by reading
    // the words that follow, past that line and through narrower canvases: an edit within its
    // reach may change that answer, so the reflow starts at that canvas's last line.
    TextCanvas* reader = canvas ? canvas->earliestTrialReading(*start) : nullptr;
    return reader ? lastLineOrBottom(*reader) : start;
}

AbsLine* firstLineBefore(const VisibleToken& tok)
{
    AbsLine* line = tok.line();
    if (!line)
        return nullptr;
    // A word broken over lines is one word to the lines before it: an edit in a later piece may
    // let the earlier lines take it whole, so the start goes back to the line of its first piece.
    const AbsToken* t = &tok;
    for (;;) {
        while (t->isBlackToken() && !t->prevTok()->isPad())
            t = t->prevTok();
        VisibleLine* before = line->prevVisLine();
        if (!t->isBlackToken() || !before)
            break;
        const AbsToken* tail = before->rightPad()->prevTok();
        if (!tail || !tail->isBlackToken())
            break;
        line = before;
        t = tail;
    }
    // Across the pad lines into the canvas before: the last line of that canvas may take words
    // from the head of this one, and its bottom line may pull this line up.
    AbsLine* before = line->prevVisLine();
    if (before)
        return before;
    // The text's first line, with only empty canvases before it: the first one's bottom line may
    // pull it back up once the edit has made it low enough.
    TextCanvas* canvas = line->canvas();
    TextCanvas* first = canvas ? canvas->firstCanvas() : nullptr;
    return first && first != canvas ? first->bottomLine() : line;
}

namespace {

// The walk from line in canvas on, through the later canvases, until the stop (once the dirty
// end is passed) or the end of the chain. Answers the canvas it stopped in, or none at the end;
// stoppedAt is the line it stopped before.
TextCanvas* walk(TextCanvas* canvas, AbsLine* line, const AbsLine* from, const VisibleToken& dirtyEnd, bool passedDirty,
                 double reach, AbsTextSelection* sel, AbsLine** stoppedAt = nullptr)
{
    while (canvas) {
        const TextCanvas::Pass pass(*canvas, reach);
        while (line) {
            if (passedDirty && line != from && unchangedSinceLaidOut(*line)) {
                if (stoppedAt)
                    *stoppedAt = line;
                return canvas;
            }
            const auto keepLine = ownerOf(line);
            AbsLine* next = line->shift55(sel);
            // Merged away into the line just reflowed (or the head of the next one, which then
            // differs from its laid-out head) also counts as passed.
            if (!passedDirty && (dirtyEnd.line() == line || !dirtyEnd.line()))
                passedDirty = true;
            line = next;
        }
        reach = std::max(reach, canvas->width());
        canvas = canvas->nextCanvas();
        if (canvas)
            line = canvas->topLine();
    }
    return nullptr;
}

} // namespace

EditReflowStop reflowAfterTextEdit(AbsLine& from, const VisibleToken& dirtyEnd, AbsTextSelection* sel)
{
    const auto keepEnd = ownerOf(&dirtyEnd);
    TextCanvas* first = from.canvas();
    const auto keepCanvas = ownerOf(first);
    // The lines the edit made dirty never pass for laid out before their reflow, even when a
    // pass takes their tokens out and gives the same objects back.
    if (const AbsLine* end = dirtyEnd.line()) {
        for (AbsLine* l = &from; l; l = l->nextLine()) {
            if (l->isVisibleLine())
                static_cast<VisibleLine*>(l)->forgetLaidOut();
            if (l == end)
                break;
        }
    }
    // The widest canvas before the one a pass runs over, kept up to date as the walk goes on
    // rather than measured over the chain: the walk may visit few canvases of many.
    const double reach = first->widestBefore();
    AbsLine* stoppedAt = nullptr;
    TextCanvas* stopped = walk(first, &from, &from, dirtyEnd, !dirtyEnd.line(), reach, sel, &stoppedAt);
    EditReflowStop stop;
    if (!stopped) {
        stop.canvas = first->lastCanvas();
        stop.lastLine = stop.canvas->bottomLine()->prevVisLine();
        return stop;
    }
    stop.canvas = stopped;
    stop.lastLine = stoppedAt->prevVisLine();
    // Lines past the stop are as they were, but in a later canvas whose next text changed since
    // its bottom line's last pass, the last line may now take words from that text and the
    // bottom line pull a line up or push one down, as the full reflow's pass over it would: that
    // pass runs, and the walk goes on from it.
    for (TextCanvas* c = stopped; c;) {
        if (!c->bottomLine()->pullUpUnsure) {
            c = c->nextCanvas();
            continue;
        }
        const auto keep = ownerOf(c);
        // Its last line may take words from the next canvas's head too.
        AbsLine* resume = lastLineOrBottom(*c);
        TextCanvas* again = walk(c, resume, resume, dirtyEnd, true, c->widestBefore(), sel);
        if (!again)
            break;
        // The pass over c cleared its mark; a walk that stopped in c again goes on after it.
        c = again == c ? c->nextCanvas() : again;
    }
    return stop;
}

} // namespace varnel
