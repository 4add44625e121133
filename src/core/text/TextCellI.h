#pragma once

#include "style/Style.h"

#include <QString>

#include <cstdint>

namespace varnel {

class AbsFontManager;
class Node;
class TextCanvas;

// What the text engine asks of the text cell that holds a canvas: the cell level of the text
// cascade (its own cell style, else the book's cell style, read without a marker test), the
// geometry the canvas and its lines are laid out in, and the cell chain. The cell implements
// it; tests use a stand-in. The engine never owns a cell: a canvas reaches its cell through its
// parent link.
class TextCellI {
public:
    virtual ~TextCellI() = default;

    // --- the cell and book levels of the cascade ---
    virtual QString fontNameInherited() const = 0;
    virtual OptColor fontColorInherited() const = 0;
    virtual double fontSizeInherited() const = 0;
    virtual double charSpaceInherited() const = 0;
    virtual double wordSpaceInherited() const = 0;
    virtual int32_t alignmentHorzInherited() const = 0;
    virtual int32_t alignmentVertInherited() const = 0;
    virtual double lineSpaceInherited() const = 0;

    // --- geometry, in the cell's own coordinates ---
    virtual double lineThicknessPartInherited() const = 0;
    // Width and height of the cell's frame boundary.
    virtual double frameWidth() const = 0;
    virtual double frameHeight() const = 0;
    // Height of the frame's inner rectangle (inside the frame line).
    virtual double innerRectHeight() const = 0;
    virtual double margin() const = 0;
    // frameHeight minus the heights of the canvas's lines (negative when they are taller).
    virtual double availableSpaceDyna() const = 0;

    // --- the chain ---
    // Set while the cell has a next cell in its chain.
    virtual bool chainedOn() const = 0;
    virtual TextCellI* nextCell() const = 0; // the lower cell of the outgoing chain, or none
    virtual TextCellI* prevCell() const = 0; // the upper cell of the incoming chain, or none
    virtual TextCanvas* textCanvas() const = 0;

    // The font registry every token of the cell measures through: its package's. None when the
    // cell is in no package; its tokens then measure nothing.
    virtual AbsFontManager* fontManager() const = 0;
};

} // namespace varnel
