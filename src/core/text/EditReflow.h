#pragma once

namespace varnel {

class AbsLine;
class AbsTextSelection;
class TextCanvas;
class VisibleLine;
class VisibleToken;

// The reflow after a text edit, which does only the work the edit needs. An edit changes the
// text between a start line and the line of its last dirty token; past that, a line changes
// only when the line above hands it a different head, moves it or leaves it at another top.
// So the walk stops before the first later line that begins with the same token object it had
// when last laid out, stands in the same canvas, and starts where the line above now ends:
// that line and everything after it are as they were. Everything that is not a text edit
// (styles of a cell or a book, moves, chains, page sizes) keeps the full reflow of the chain.

// The line to start from for an edit at tok: the visible line before tok's line, where there is
// one, in this canvas or an earlier one of the chain, since an edit may let that line take words
// it could not take before, and let that canvas's bottom line pull up the edited line. When tok
// is in a word broken over lines, the line counted is the one of the word's first piece. With
// no visible line before it but empty canvases, the first canvas's bottom line.
// An earlier canvas whose bottom line's pull-up trial may read as far as that line moves the start
// back to that canvas's last line (its bottom line when it holds none).
AbsLine* firstLineSafe(const VisibleToken& tok);

// The visible line before tok's line as said above, without looking at earlier canvases' trials.
AbsLine* firstLineBefore(const VisibleToken& tok);

// Reflows from `from` (its canvas from that line, then the later canvases of the chain from
// their tops) and stops early as said above, never before the line holding dirtyEnd has been
// reflowed. dirtyEnd is the last token whose line the edit made dirty: the last token inserted
// or re-measured, the token before a deletion, or, when a paragraph mark was inserted, deleted
// or re-styled, the next paragraph mark (or the end of the text), since a paragraph's style
// governs every one of its lines. Past the stop, a later canvas whose bottom line may act on
// text that changed after its last pass gets that pass, and the walk goes on from there.
// Answers where the walk first stopped.
struct EditReflowStop {
    // The canvas it stopped in (every canvas before it was reflowed whole), or the last canvas
    // of the chain.
    TextCanvas* canvas = nullptr;
    // The last visible line the walk laid out, line after line from `from`: the line before the
    // one it stopped at, or the chain's last line; none when it laid out no visible line. The
    // passes of later canvases past the stop are not counted.
    VisibleLine* lastLine = nullptr;
};
EditReflowStop reflowAfterTextEdit(AbsLine& from, const VisibleToken& dirtyEnd, AbsTextSelection* sel);

} // namespace varnel
