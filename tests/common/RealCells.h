#pragma once

#include "common/FakeFontManager.h"
#include "common/TextFixtures.h"

#include "doc/Cell.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "style/GraphStyle.h"
#include "style/PageSizeStyle.h"
#include "style/ParagStyle.h"
#include "text/AsciiToken.h"
#include "text/BottomLine.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <utility>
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

// The display point of the caret position n characters into the text that starts at first (the
// middle of its line), as the pointer gives it to the facade.
inline std::pair<double, double> displayPointAt(VisibleToken& first, int n)
{
    TokenRef ref;
    refAt(ref, first, n);
    VisibleToken* t = ref.token();
    double x = t->cachedX();
    if (const auto* run = dynamic_cast<const AsciiToken*>(t))
        x += run->subTokenWidth(ref.offset());
    else if (ref.offset() > 0)
        x += t->cachedW();
    const auto stack = t->stackDispYesRotation();
    const auto p = stack->point(x, t->cachedH() / 2);
    // A stored line may run past its cell: the point stays inside the cell, on its edge.
    const auto box = t->cell() ? t->cell()->rectMidderDisp() : nullptr;
    if (!box)
        return {p->x(), p->y()};
    return {std::clamp(p->x(), box->x() + 1, box->x2() - 1), std::clamp(p->y(), box->y() + 1, box->y2() - 1)};
}

// A package of two 400 x 300 pages made in code: on the first an upper cell of two lines chained
// to a cell on the second, and below it an empty cell; the text starts in the upper cell.
inline std::shared_ptr<CorePackage> twoCellChainPackage(
    const QString& text, std::shared_ptr<AbsPlatformFactory> factory = std::make_shared<FakePlatformFactory>())
{
    RealCells made(std::move(factory));
    const auto book = made.pack->books().first();
    book->pageSizeStyle(AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Custom"), std::nullopt,
        AbsPageSizeStyle::notApplicable, 400, 300));
    auto second = CorePage::brandNew();
    book->add(second);
    const auto framed = [](double x, double y, double x2, double y2) {
        auto cell = Cell::brandNew(x, y, x2, y2);
        cell->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, 1.0));
        return cell;
    };
    auto upper = framed(20, 20, 200, 55); // two lines of 15
    auto lower = framed(20, 20, 200, 200);
    auto empty = framed(20, 150, 200, 200);
    made.page->add(upper);
    made.page->add(empty);
    second->add(lower);
    upper->chainTo(*lower);
    fillCell(*upper, text);
    upper->shift33(nullptr);
    return made.pack;
}

// Three paragraphs that start in the upper cell and go on in the lower one.
inline const QString& sampleText()
{
    static const QString text = QStringLiteral(
        "The quick brown fox jumps over the lazy dog and runs far away from the farm\n"
        "then it rests under a tree until the sun goes down behind the hills\n"
        "and wakes up early when the birds begin their song in the old oak tree");
    return text;
}

} // namespace varnel::testing
