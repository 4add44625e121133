#pragma once

#include "common/FakeFontManager.h"
#include "common/TextFixtures.h"

#include "doc/Cell.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "style/GraphStyle.h"
#include "style/ParagStyle.h"
#include "text/BottomLine.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"

#include <QString>

#include <memory>
#include <vector>

namespace varnel::testing {

// Real text cells for the chain fixtures of the text tests: each cell is placed on the first page
// of a package whose font manager measures as the stand-ins do, without a frame line (as the
// stand-ins have none), and takes its book's cell style below its own.
struct RealCells {
    using CellType = Cell;
    std::shared_ptr<CorePackage> pack;
    std::shared_ptr<CorePage> page;

    explicit RealCells(std::shared_ptr<AbsPlatformFactory> factory = std::make_shared<FakePlatformFactory>())
        : pack(CorePackage::newPackage(std::move(factory)))
        , page(pack->books().first()->pages().first())
    {
    }

    std::shared_ptr<Cell> newCell(double width, double height) const
    {
        auto cell = Cell::brandNew(0, 0, width, height);
        cell->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, 1.0));
        page->add(cell);
        return cell;
    }
    static void style(Cell& cell, const std::shared_ptr<CellStyle>& s) { cell.textStyle33(s); }
    static void resize(Cell& cell, double width, double height)
    {
        cell.boundary()->w(width);
        cell.boundary()->h(height);
    }
};

// The cells of the chain a cell heads, as the text forms and checks read a chain.
struct CellChain {
    std::vector<Cell*> cells;

    explicit CellChain(Cell& top)
    {
        for (Cell* c = &top; c; c = c->nextCell())
            cells.push_back(c);
    }
    TextCanvas& canvas(int i) const { return *cells[static_cast<size_t>(i)]->textCanvas(); }
    FirstToken& first() const { return *canvas(0).firstToken(); }
};

// Appends text (paragraphs split at LF) to the end of a cell's text, unreflowed.
inline void fillCell(Cell& cell, const QString& text)
{
    VisibleLine* line = cell.textCanvas()->bottomLine()->prevVisLine();
    for (const auto& t : tokensOf(text)) {
        if (t->isParag())
            t->textStyle33(ParagStyle::nullParagStyle());
        t->insertYourselfBefore(*line->rightPad(), *line);
        line = cell.textCanvas()->bottomLine()->prevVisLine();
    }
}

} // namespace varnel::testing
