#include "text/EditReflow.h"

#include "text/AbsLine.h"
#include "text/PadTokens.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"
#include "text/VisibleToken.h"

namespace varnel {

namespace {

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
    AbsLine* line = tok.line();
    if (!line)
        return nullptr;
    // Across the pad lines into the canvas before: the last line of that canvas may take words
    // from the head of this one, and its bottom line may pull this line up.
    AbsLine* before = line->prevVisLine();
    return before ? before : line;
}

TextCanvas* reflowAfterTextEdit(AbsLine& from, const VisibleToken& dirtyEnd, AbsTextSelection* sel)
{
    const auto keepEnd = ownerOf(&dirtyEnd);
    TextCanvas* canvas = from.canvas();
    const auto keepCanvas = ownerOf(canvas);
    bool passedDirty = !dirtyEnd.line();
    AbsLine* line = &from;
    while (canvas) {
        const TextCanvas::Pass pass(*canvas);
        while (line) {
            if (passedDirty && line != &from && unchangedSinceLaidOut(*line))
                return canvas;
            const auto keepLine = ownerOf(line);
            AbsLine* next = line->shift55(sel);
            // Merged away into the line just reflowed (or the head of the next one, which then
            // differs from its laid-out head) also counts as passed.
            if (!passedDirty && (dirtyEnd.line() == line || !dirtyEnd.line()))
                passedDirty = true;
            line = next;
        }
        TextCanvas* next = canvas->nextCanvas();
        if (!next)
            return canvas;
        canvas = next;
        line = canvas->topLine();
    }
    return canvas;
}

} // namespace varnel
