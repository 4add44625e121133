#pragma once

#include "geom/DerivedBoundaries.h"
#include "style/Style.h"

#include <QString>

#include <cstdint>

namespace varnel {

class AbsFontManager;
class Cell;
class TextCanvas;

// What the text engine asks of the text cell that holds a canvas: the cell level of the text
// cascade (its own cell style, else the book's cell style, read without a marker test), the
// room the lines are laid out in, and the cell chain. The cell implements it; tests use a
// stand-in. The cell is a Block: its boundary (the frame) and its inherited line thickness give
// the canvas's text area (TextCanvasBoundary), and the frame's inner rectangle the line below
// which a line is obscured. The engine never owns a cell: a canvas reaches its cell through its
// parent link.
class TextCellI : public TextAreaCell {
public:
    // --- the cell and book levels of the cascade ---
    virtual QString fontNameInherited() const = 0;
    virtual OptColor fontColorInherited() const = 0;
    virtual double fontSizeInherited() const = 0;
    virtual double charSpaceInherited() const = 0;
    virtual double wordSpaceInherited() const = 0;
    virtual int32_t alignmentHorzInherited() const = 0;
    virtual int32_t alignmentVertInherited() const = 0;
    virtual double lineSpaceInherited() const = 0;

    // --- room ---
    virtual double margin() const = 0;
    // The height of the frame boundary minus the heights of the canvas's lines (negative when
    // they are taller).
    virtual double availableSpaceDyna() const = 0;

    // --- the chain (chainedOn: set while the cell has a next cell) ---
    virtual TextCellI* nextCell() const = 0; // the lower cell of the outgoing chain, or none
    virtual TextCellI* prevCell() const = 0; // the upper cell of the incoming chain, or none
    virtual TextCanvas* textCanvas() const = 0;

    // The font registry every token of the cell measures through: its package's. None when the
    // cell is in no package; its tokens then measure nothing.
    virtual AbsFontManager* fontManager() const = 0;

    // The document's cell behind this interface, for the expression tokens of its text (whose
    // values are part of the cell's value and which repaint it); none for a stand-in.
    virtual Cell* documentCell() const { return nullptr; }
};

} // namespace varnel
