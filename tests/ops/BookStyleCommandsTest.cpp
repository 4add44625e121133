/*
 * Runs the commands for column count, scroll direction and page size through a package panel's
 * undo list and checks the book after exec, undo and redo. One journal is shared by the panels and
 * the tool, so the order and number of repaints, fits and paints can be compared as text. Part
 * positions are also turned into strings: a snapshot is taken before the command, the expected one
 * is computed from the size difference, and both are compared with the book after each run. The
 * expected strings must be built before the command runs, because it moves the very parts they are
 * read from.
 */
#include "ops/BookFixtures.h"
#include "ops/PartOpsFixtures.h"

#include "common/RealCells.h"
#include "doc/Group.h"
#include "doc/Path.h"
#include "geom/Boundary.h"
#include "ops/BookStyleOperations.h"
#include "ops/CompositeOperation.h"
#include "ops/OperationsManager.h"
#include "ops/PartOperations.h"
#include "style/BookStyle.h"
#include "style/PageSizeStyle.h"
#include "text/TextCanvas.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// Declared ahead because the constructor of StyledBook calls it before the definition further
// down.
std::vector<std::shared_ptr<Part>> partsOf(const DocComposite& page);

// A book shown in a recording panel inside a package panel whose undo list the commands run
// through.
struct ShownBook {
    // Must stay the first member: the package panel, the recording panel and the tool are all
    // constructed with it, and members are initialised in the order of declaration. For the same
    // reason the panel comes before the tool, which takes its raw pointer, and the tool before the
    // tip, which takes its address.
    Journal journal;
    std::shared_ptr<CoreBook> book;
    std::shared_ptr<RecordingPanel> panel;
    RecordingPackagePanel packagePanel{journal, nullptr};
    FakeTool tool;
    std::shared_ptr<FakeTip> tip = std::make_shared<FakeTip>(&tool);

    explicit ShownBook(std::shared_ptr<CoreBook> shown)
        : book(std::move(shown))
        , panel(std::make_shared<RecordingPanel>(journal, QStringLiteral("v"), book))
        , tool(journal, panel.get())
    {
        packagePanel.insertBookPanel(panel, 0);
    }
    // The undo list belongs to the package panel, not to the book's panel, so isModified() in the
    // tests speaks for the package.
    OperationsManager& list() { return *packagePanel.opMan(); }
};

// Two pages of parts.
struct StyledBook : ShownBook {
    StyledBook()
        : ShownBook(CoreBook::brandNew())
    {
        // Equal numbers, as an ungroup leaves them.
        book->addPage(0, pageOf({"a", "b", "c"}, 4));
        book->addPage(1, pageOf({"d", "e"}));
        // The counter starts again at 0 for each page, so a, b and c move right by 0, 10 and 20, d
        // and e by 0 and 10, and all of them down by 5.
        for (const auto& page : book->pages())
            for (int i = 0; const auto& part : partsOf(*page))
                part->boundary()->moveBy(10.0 * i++, 5.0);
        // Drops what the setup has noted, so that a test can compare the journal from its first
        // entry.
        journal.clear();
    }
    // Every part as "id x,y" in list order, page after page.
    QStringList places() const
    {
        // arg() writes a double with six significant digits, which is enough for the simple
        // offsets used here; the test with off-grid edges compares through edges() instead.
        QStringList out;
        for (const auto& page : book->pages())
            for (const auto& part : partsOf(*page))
                out.append(QStringLiteral("%1 %2,%3").arg(part->identifier()).arg(part->boundary()->x()).arg(
                    part->boundary()->y()));
        return out;
    }
};

std::vector<std::shared_ptr<Part>> partsOf(const DocComposite& page)
{
    // The result is a copy in list order whose shared pointers keep the parts alive while a caller
    // loops over them.
    std::vector<std::shared_ptr<Part>> out;
    for (int i = 0; i < page.children()->count(); ++i)
        out.push_back(child(page, i));
    return out;
}

std::shared_ptr<AbsPageSizeStyle> customSize(double w, double h)
{
    // The name is just a label here and no orientation applies, so the two lengths decide the
    // size. The landscape case below does the reverse and passes a known name with 0 for both
    // lengths.
    return AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Custom"), std::nullopt, AbsPageSizeStyle::notApplicable,
                                              w, h);
}

// The operation holds one number and trades it with the style's on each run. After exec columns()
// gives the former count, after undo it gives 4 again, and redo is the same trade once more.
TEST(BookStyleCommands, ColumnsSwapOnEveryRunAndThePackageIsModified)
{
    StyledBook v;
    const int32_t before = v.book->bookStyle()->storedNumberOfColumns();
    auto op = std::make_shared<BookStyleColumnsOperation>(v.tip, v.book, 4);
    EXPECT_EQ(op->shortName(), QStringLiteral("BookStyleColumnOperation"));
    v.list().exec(op);
    EXPECT_EQ(v.book->bookStyle()->storedNumberOfColumns(), 4);
    EXPECT_EQ(op->columns(), before);
    EXPECT_TRUE(v.list().isModified());
    // The whole journal is compared: an area is marked before the pages are loaded and fitted and
    // again after it, and a single paint closes the step.
    EXPECT_EQ(v.journal.entries,
              (QStringList{"v.adapter.repaint", "v.loadPages", "v.fit", "v.adapter.repaint", "v.paint"}));

    v.list().undo();
    EXPECT_EQ(v.book->bookStyle()->storedNumberOfColumns(), before);
    EXPECT_EQ(op->columns(), 4);
    v.list().redo();
    EXPECT_EQ(v.book->bookStyle()->storedNumberOfColumns(), 4);
    EXPECT_TRUE(v.list().isModified());
}

// The operation is given no direction, since each run switches to the other one; undo and redo are
// therefore the same action.
TEST(BookStyleCommands, TheScrollDirectionFlipsOnEveryRun)
{
    StyledBook v;
    const QString start = v.book->bookStyle()->pageScrollDirection();
    auto op = std::make_shared<PageScrollDirectionOperation>(v.tip, v.book);
    v.list().exec(op);
    const QString flipped = v.book->bookStyle()->pageScrollDirection();
    EXPECT_NE(flipped, start);
    // The opposite of the flipped direction is the starting one, so two flips lead back to the
    // start.
    EXPECT_EQ(*v.book->bookStyle()->otherPageScrollDirection(), start);
    EXPECT_TRUE(v.list().isModified());
    v.list().undo();
    EXPECT_EQ(v.book->bookStyle()->pageScrollDirection(), start);
    v.list().redo();
    EXPECT_EQ(v.book->bookStyle()->pageScrollDirection(), flipped);
    // Exec, undo and redo mark two repaints each, and the journal is not cleared between them: 3 *
    // 2 = 6.
    EXPECT_EQ(v.journal.entries.count(QStringLiteral("v.adapter.repaint")), 6);
}

TEST(BookStyleCommands, APageSizeChangeMovesEveryTopLevelPartByTheAddedSpace)
{
    const auto letter = AbsPageSizeStyle::defaultPageSizeStyle();
    struct Case {
        const char* name;
        std::shared_ptr<AbsPageSizeStyle> size;
        bool option;
        double dx, dy;
    };
    // Each case states the shift it expects, which is new size minus old size per axis. Turning
    // the page swaps its sides, so landscape shifts x by height minus width and y by the negative
    // of that. The last case changes the size just as the first does, but must leave the parts
    // alone.
    const Case cases[] = {
        {"larger", customSize(letter->pWidth() + 36, letter->pHeight() + 72), true, 36, 72},
        {"smaller", customSize(letter->pWidth() - 36, letter->pHeight() - 72), true, -36, -72},
        {"landscape",
         AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Letter"), std::nullopt, AbsPageSizeStyle::landscape, 0, 0),
         true, letter->pHeight() - letter->pWidth(), letter->pWidth() - letter->pHeight()},
        {"without the option", customSize(letter->pWidth() + 36, letter->pHeight() + 72), false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StyledBook v;
        // Sets the very object the cases were measured against, so that dx and dy hold and the
        // identity check after undo has something to compare with.
        v.book->pageSizeStyle(letter);
        const QStringList before = v.places();
        QStringList moved;
        for (const auto& page : v.book->pages())
            for (const auto& part : partsOf(*page))
                moved.append(QStringLiteral("%1 %2,%3")
                                 .arg(part->identifier())
                                 .arg(part->boundary()->x() + c.dx)
                                 .arg(part->boundary()->y() + c.dy));

        auto op = std::make_shared<PageSizeStyleOperation>(v.tip, v.book, c.size, c.option);
        // The composite for the moves exists as soon as the operation is built and takes the
        // serial right after it, even if it stays empty.
        EXPECT_EQ(op->partMoves().serial(), op->serial() + 1);
        v.list().exec(op);
        // Shared pointers compare by address, so the book must hold the given style object and not
        // an equal one.
        EXPECT_EQ(v.book->pageSizeStyle(), c.size);
        EXPECT_EQ(v.places(), moved);
        ASSERT_EQ(op->partMoves().count(), c.option ? 1 : 0) << "one record moves every part";
        // Five is the three parts of the first page plus the two of the second, held in one record
        // for the whole book.
        if (c.option) {
            EXPECT_EQ(dynamic_cast<const MovePagePartsOperation&>(*op->partMoves().children()[0]).partCount(), 5);
        }
        EXPECT_TRUE(v.list().isModified());
        // Just the first two entries are compared; what follows them is left open here.
        EXPECT_EQ(v.journal.entries.mid(0, 2), (QStringList{"v.adapter.repaint", "v.fit"}));

        v.list().undo();
        EXPECT_EQ(v.book->pageSizeStyle(), letter);
        EXPECT_EQ(v.places(), before);
        // Cleared so that the paint count below covers the redo alone.
        v.journal.clear();
        v.list().redo();
        EXPECT_EQ(v.places(), moved);
        // One paint for the whole step, however many parts it moves.
        EXPECT_EQ(v.journal.entries.count(QStringLiteral("v.paint")), 1) << v.journal.entries.join(' ').toStdString();
        v.list().undo();
        EXPECT_EQ(v.places(), before); // list order too, with the equal numbers
        EXPECT_EQ(namesOf(*v.book->pageFrameAt(0)), (QStringList{"a", "b", "c"}));
        EXPECT_EQ(op->partMoves().count(), c.option ? 1 : 0); // filled on the first run only
    }
}

// Every edge at full precision, moved by (dx, dy).
QString edges(const Boundary& b, double dx, double dy)
{
    const auto r = b.rect();
    QStringList out;
    // Seventeen significant digits tell any two different doubles apart, so equal strings mean
    // equal edges; 0.1, for instance, is written as 0.10000000000000001.
    for (const double v : {r->x() + dx, r->y() + dy, r->x2() + dx, r->y2() + dy})
        out.append(QString::number(v, 'g', 17));
    return out.join(',');
}

// Each part held by a page, page after page in list order: its number and edges as the page
// setup's move would leave them, then its members' edges, which the group's own coordinates keep.
QStringList placesMovedBy(const CoreBook& book, double dx, double dy)
{
    QStringList out;
    for (const auto& page : book.pages())
        for (const auto& part : partsOf(*page)) {
            QString line = QStringLiteral("%1 z%2 %3").arg(part->identifier()).arg(part->zOrder()).arg(
                edges(*part->boundary(), dx, dy));
            // Members are printed with a shift of 0, since their coordinates are relative to the
            // group: when the group moves, they must read the same as before.
            if (dynamic_cast<const AbsGroup*>(part.get()))
                for (const auto& member : partsOf(*part))
                    line += QStringLiteral(" [%1]").arg(edges(*member->boundary(), 0, 0));
            out.append(line);
        }
    return out;
}

TEST(BookStyleCommands, AddedSpaceMovesCellsGroupsAndPathsAsOneStepAndUndoIsExact)
{
    // A chain running from a cell of the first page into one of the second, and off-grid edges:
    // (x + dx) - dx is not x for them, so only a record of the edges puts them back.
    const auto pack = twoCellChainPackage(sampleText());
    const auto book = pack->books().first();
    const auto pages = book->pages();
    auto* upper = dynamic_cast<Cell*>(child(*pages[0], 0).get());
    // Stops the test here if the first part is no cell or has no successor, as both pointers are
    // dereferenced below.
    ASSERT_TRUE(upper && upper->nextCell());
    auto group = Group::brandNew();
    group->boundary(RectBoundary::make(group.get(), 0.1, 0.2, 50.3, 60.7));
    group->add(namedRect(QStringLiteral("member"), -1, 1.1, 2.2));
    pages[0]->add(group);
    pages[0]->add(Path::brandNewLineSegment(3.3, 4.4, 100.1, 7.7));
    // Both parts get the number 4, so their order on the page cannot be recovered from the numbers
    // and has to be restored by undo.
    pages[1]->add(namedRect(QStringLiteral("r"), 4, 0.3, 0.7));
    pages[1]->add(namedRect(QStringLiteral("s"), 4, 0.9, 1.3));

    ShownBook v(book);
    const QString text = upper->textCanvas()->string() + upper->nextCell()->textCanvas()->string();
    const auto newSize = customSize(580.3, 120.9);
    const double dx = newSize->pWidth() - book->pageSizeStyle()->pWidth();
    const double dy = newSize->pHeight() - book->pageSizeStyle()->pHeight();
    const QStringList before = placesMovedBy(*book, 0, 0);
    // Computed while the parts are still at their old places. The match is exact to the last bit,
    // so the command has to round each edge as a plain x + dx does.
    const QStringList moved = placesMovedBy(*book, dx, dy);
    ASSERT_EQ(before.size(), 7);

    auto op = std::make_shared<PageSizeStyleOperation>(v.tip, book, newSize, true);
    v.list().exec(op);
    ASSERT_EQ(op->partMoves().count(), 1);
    const auto& moves = dynamic_cast<const MovePagePartsOperation&>(*op->partMoves().children()[0]);
    // The record counts as many parts as there are lines in the snapshot. The group's member has
    // no line of its own and is not counted, because it travels with the group.
    EXPECT_EQ(moves.partCount(), 7);
    EXPECT_EQ(placesMovedBy(*book, 0, 0), moved);
    // Two rounds would show a rounding error that grows with repeated adding and subtracting, and
    // would also show a record spoilt by its first use.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        v.list().undo();
        EXPECT_EQ(placesMovedBy(*book, 0, 0), before);
        v.list().redo();
        EXPECT_EQ(placesMovedBy(*book, 0, 0), moved) << "redo lands where the first run did";
    }
    v.list().undo();
    EXPECT_EQ(placesMovedBy(*book, 0, 0), before);
    // The first entry is skipped because it is the chain's cell, which is checked by address on
    // the next line.
    EXPECT_EQ(namesOf(*pages[1]).mid(1), (QStringList{"r", "s"})) << "equal numbers keep their order";
    ASSERT_EQ(upper->nextCell(), dynamic_cast<Cell*>(child(*pages[1], 0).get())) << "the chain keeps its cells";
    EXPECT_EQ(upper->textCanvas()->string() + upper->nextCell()->textCanvas()->string(), text);
    // Moving must not detach a part: each one still names the page that lists it as its parent.
    for (const auto& page : pages)
        for (const auto& part : partsOf(*page))
            EXPECT_EQ(part->parent(), page.get());
}

} // namespace
} // namespace varnel::testing
