/*
 * Answers, for each kind of part, what the console, the commands and the clipboard ask of a
 * selection, reading the shared part again on every call. The cell answers go through cell(), a
 * cast of that part, so an empty shell and a part of another type end in the same fallback.
 * Copying does nothing unless everything the clipboard call needs is there. A group judges
 * ungrouping by where its corner handles stand in the view.
 */
#include "select/PartSelectionKinds.h"

#include "doc/Cell.h"
#include "doc/CoreImage.h"
#include "doc/CorePage.h"
#include "doc/Path.h"
#include "draw/AbsClipboard.h"
#include "ops/ViewAccess.h"
#include "select/PointSelection.h"
#include "select/Search.h"
#include "style/StyleValuesSet.h"
#include "text/AbsLine.h"
#include "text/BottomLine.h"
#include "text/TextCanvas.h"
#include "text/TokenPacket.h"
#include "tools/Tool.h"
#include "ui/AbsConsole.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

namespace varnel {

// --- RectBasedSelection ---

void RectBasedSelection::takeFocus()
{
    if (AbsConsole* c = consoleOf(win()))
        c->loadRelativeMoveEditor();
}

void RectBasedSelection::loseFocus()
{
    if (AbsConsole* c = consoleOf(win()))
        c->unloadEditors();
}

double RectBasedSelection::xPointValue() const
{
    // An empty shell has no part, so noPointValue takes the place of a coordinate.
    return part() ? part()->boundary()->x() : noPointValue;
}

double RectBasedSelection::yPointValue() const
{
    return part() ? part()->boundary()->y() : noPointValue;
}

// --- CellSelection ---

Cell* CellSelection::cell() const
{
    return dynamic_cast<Cell*>(part().get());
}

std::shared_ptr<TokenPacket> CellSelection::packet() const
{
    // None without a cell or its canvas; copyAction then leaves the clipboard alone.
    const Cell* c = cell();
    return c && c->canvas() ? c->canvas()->packetOutput() : nullptr;
}

StyleValuesSet CellSelection::alignmentHorzSet() const
{
    // The eight style getters share this pattern: without a cell the answer is a default-built
    // set.
    const Cell* c = cell();
    return c ? c->alignmentHorzSet() : StyleValuesSet();
}

StyleValuesSet CellSelection::alignmentVertSet() const
{
    const Cell* c = cell();
    return c ? c->alignmentVertSet() : StyleValuesSet();
}

StyleValuesSet CellSelection::charSpaceSet() const
{
    const Cell* c = cell();
    return c ? c->charSpaceSet() : StyleValuesSet();
}

StyleValuesSet CellSelection::fontColorSet() const
{
    const Cell* c = cell();
    return c ? c->fontColorSet() : StyleValuesSet();
}

StyleValuesSet CellSelection::fontNameSet() const
{
    const Cell* c = cell();
    return c ? c->fontNameSet() : StyleValuesSet();
}

StyleValuesSet CellSelection::fontSizeSet() const
{
    const Cell* c = cell();
    return c ? c->fontSizeSet() : StyleValuesSet();
}

StyleValuesSet CellSelection::lineSpaceSet() const
{
    const Cell* c = cell();
    return c ? c->lineSpaceSet() : StyleValuesSet();
}

StyleValuesSet CellSelection::wordSpaceSet() const
{
    const Cell* c = cell();
    return c ? c->wordSpaceSet() : StyleValuesSet();
}

bool CellSelection::canCinchX() const
{
    const Cell* c = cell();
    const TextCanvas* canvas = c ? c->canvas() : nullptr;
    // The top line must exist before next() is called on it below. Two visible lines between the
    // pad lines make four children, so the answer is then no.
    if (!canvas || !canvas->topLine())
        return false;
    // The top pad line, one visible line, the bottom pad line.
    return canvas->children()->count() == 3 && canvas->topLine()->next() != canvas->bottomLine()
        && !canvas->isEmptyWithFirst();
}

bool CellSelection::canUnchain() const
{
    const Cell* c = cell();
    return c && c->isChained();
}

void CellSelection::copyAction()
{
    AbsClipboard* board = clipboard();
    const Cell* c = cell();
    const auto text = packet();
    if (board && c && text)
        board->puCelltData(*c, *text);
}

// --- ImageSelection ---

void ImageSelection::copyAction()
{
    AbsClipboard* board = clipboard();
    // The cast gives null for a missing part as well as for another type, so one test covers both.
    const auto* image = dynamic_cast<const CoreImage*>(part().get());
    if (board && image)
        board->putImageData(*image);
}

void ImageSelection::preSerlialize()
{
    if (part())
        part()->preSerlialize();
}

// --- GroupSelection ---

bool GroupSelection::canUngroup() const
{
    AbsBookView* view = ViewAccess::viewOf(tool());
    // Without a view or corner handles there is no position to judge by, and ungrouping stays
    // allowed.
    if (!view || !topLeft() || !bottomRight())
        return true;
    const auto first = Search::findPageFrameDisp(*view, topLeft()->xMidDisp(), topLeft()->yMidDisp());
    const auto last = Search::findPageFrameDisp(*view, bottomRight()->xMidDisp(), bottomRight()->yMidDisp());
    return first == last;
}

// --- PathSelection ---

void PathSelection::addPoints()
{
    // Runs first so that the frame handles lead the creation order: a path of 4 points ends with
    // 13 handles, its point handles at places 10 to 13.
    PartSelection::addPoints();
    const auto* path = dynamic_cast<const Path*>(part().get());
    if (!path)
        return;
    PathPoints points;
    path->collectPoints(points);
    for (const auto& p : points)
        add(std::make_shared<SelPolyPoint>(p));
}

} // namespace varnel
