/*
 * Exercises the commands that create, delete, rename and paste books and pages, each through exec,
 * undo and redo. PackageView supplies a package with tabs, PageView a single book with three
 * pages, and TextView laid-out text for the cases that need expressions or line breaks. The tests
 * compare model order, tab order and object identity, and match the journal against exact
 * sequences of view calls. A command that makes the same view calls in another order therefore
 * fails, even if the document ends up right.
 */
#include "ops/BookFixtures.h"
#include "ops/TextOpsFixtures.h"

#include "doc/Cell.h"
#include "doc/Group.h"
#include "ops/OperationsManager.h"
#include "text/ExpToken.h"
#include "text/TextCanvas.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// --- books ---

TEST(BookCommands, NewBookPutsTheBookAndItsTabAtTheActiveTab)
{
    // B at index 1 is active, so the new tab C goes to index 1 and pushes B to 2.
    PackageView v({"A", "B"}, 1);
    auto panel = v.panelFor(QStringLiteral("C"));
    auto op = std::make_shared<NewBookOperation>(v.tip, &v.packagePanel, panel);
    EXPECT_TRUE(op->modifiesDocument());

    v.journal.clear();
    op->exec();
    EXPECT_EQ(v.bookNames(), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(v.packagePanel.panelNames(), (QStringList{"a", "c", "b"}));
    EXPECT_EQ(v.packagePanel.activeName(), QStringLiteral("c"));
    EXPECT_EQ(panel->parent(), &v.packagePanel);
    const QStringList execSteps{"insert c at 1", "activate c", "hook", "tab c", "c.setView 5", "c.zoomFit",
                                "c.loadPages", "c.fit", "c.scrollBars", "forcePaintTab"};
    // The last repaint goes to b although c is now the active tab. The tip's tool changes its
    // panel only through PackageView::activate, which the command does not call.
    EXPECT_EQ(v.journal.entries, execSteps + QStringList({"b.adapter.repaint", "b.paint", "updateUI"}));

    op->undo();
    EXPECT_EQ(v.bookNames(), (QStringList{"A", "B"}));
    EXPECT_EQ(v.packagePanel.panelNames(), (QStringList{"a", "b"}));
    EXPECT_EQ(v.packagePanel.activeName(), QStringLiteral("b"));
    // After undo neither the panel nor its book may point to a parent, since both have left the
    // package and wait in the command for a redo.
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_EQ(panel->book()->parent(), nullptr);

    v.journal.clear();
    op->redo();
    EXPECT_EQ(v.pack->books().at(1).get(), panel->book()); // the same book and panel again
    EXPECT_EQ(v.packagePanel.bookPanels().at(1), panel);
    // Only the first ten notes are compared, the steps that build and show the tab; the closing
    // repaint is left out.
    EXPECT_EQ(v.journal.entries.mid(0, execSteps.size()), execSteps);
}

TEST(BookCommands, DeleteBookShowsTheFirstPanelAndUndoPutsBothBack)
{
    PackageView v({"A", "B", "C"}, 1);
    // Keeping a reference to the panel lets the test check after undo that the very same object is
    // back, not one built anew from the book.
    const auto b = v.packagePanel.bookPanels().at(1);
    auto op = std::make_shared<DeleteBookOperation>(v.tip, &v.packagePanel);
    // The command settles its panel and index when it is constructed, before exec changes the
    // tabs.
    EXPECT_EQ(op->panel(), b.get());
    EXPECT_EQ(op->panelIndex(), 1);

    v.journal.clear();
    op->exec();
    EXPECT_EQ(v.bookNames(), (QStringList{"A", "C"}));
    EXPECT_EQ(v.packagePanel.panelNames(), (QStringList{"a", "c"}));
    // The first tab is shown after a delete, not the neighbour that slides into the gap, which
    // would be C.
    EXPECT_EQ(v.packagePanel.activeName(), QStringLiteral("a"));
    EXPECT_EQ(op->drawPanel(), v.packagePanel.bookPanels().at(0).get());
    EXPECT_EQ(v.journal.entries, (QStringList{"remove b", "activate a", "hook", "tab a", "a.loadPages", "a.fit",
                                              "a.scrollBars", "a.focus", "forcePaintTab", "a.dirty", "a.paint",
                                              "updateUI"}));

    v.journal.clear();
    op->undo();
    EXPECT_EQ(v.bookNames(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(v.packagePanel.bookPanels().at(1), b);
    EXPECT_EQ(v.packagePanel.activeName(), QStringLiteral("b"));
    // Undo marks a, the panel on show until now, before b goes back to index 1. There is no
    // setView note because b kept its adapter while it was out of the package.
    EXPECT_EQ(v.journal.entries, (QStringList{"a.dirty", "insert b at 1", "activate b", "hook", "tab b",
                                              "b.loadPages", "b.fit", "b.scrollBars", "b.focus", "b.paint",
                                              "updateUI"}));

    v.journal.clear();
    op->redo();
    EXPECT_EQ(v.packagePanel.panelNames(), (QStringList{"a", "c"}));
    EXPECT_TRUE(v.journal.entries.contains(QStringLiteral("a.focus")));
}

TEST(BookCommands, APanelWithoutAnAdapterGetsTheBookStylesViewBeforeItIsShown)
{
    PackageView v({"A", "B"}, 1);
    // PackageView builds every tab as a RecordingPanel, so the cast holds. Panel a is the one the
    // delete will show, so it is the one that loses its adapter.
    static_cast<RecordingPanel&>(*v.packagePanel.bookPanels().at(0)).hasAdapter = false;
    auto op = std::make_shared<DeleteBookOperation>(v.tip, &v.packagePanel);
    v.journal.clear();
    op->exec();
    // The slice skips the remove, activate and hook notes. setView must come before loadPages,
    // because the panel returns no adapter to load pages with until a view is set.
    EXPECT_EQ(v.journal.entries.mid(3, 3), (QStringList{"tab a", "a.setView 5", "a.loadPages"}));
}

// The package's books stay in the tabs' order through new, delete and their undos and redos, so
// the saved file holds the books as the tabs show them.
TEST(BookCommands, NewDeleteAndUndoKeepTheBookOrderAndTheTabOrder)
{
    PackageView v({"A", "B"}, 1);
    OperationsManager& list = *v.packagePanel.opMan();
    list.exec(std::make_shared<NewBookOperation>(v.tip, &v.packagePanel, v.panelFor(QStringLiteral("C"))));
    // Without this the tool would still show B, and the delete would take B instead of the new
    // book C.
    v.activate(1); // the new tab is active, and the tip's view with it
    list.exec(std::make_shared<DeleteBookOperation>(v.tip, &v.packagePanel));
    EXPECT_EQ(v.bookNames(), (QStringList{"A", "B"}));
    EXPECT_EQ(v.packagePanel.panelNames(), (QStringList{"a", "b"}));

    list.undo();
    EXPECT_EQ(v.bookNames(), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(v.packagePanel.panelNames(), (QStringList{"a", "c", "b"}));
    list.undo();
    EXPECT_EQ(v.bookNames(), (QStringList{"A", "B"}));
    EXPECT_EQ(v.packagePanel.panelNames(), (QStringList{"a", "b"}));
    // The redos repeat the steps from A, B: C comes in at index 1, then goes out again. Books and
    // tabs are compared after each step, so a slip in one list cannot be hidden by the next
    // command.
    list.redo();
    EXPECT_EQ(v.bookNames(), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(v.packagePanel.panelNames(), (QStringList{"a", "c", "b"}));
    list.redo();
    EXPECT_EQ(v.bookNames(), (QStringList{"A", "B"}));
    EXPECT_EQ(v.packagePanel.panelNames(), (QStringList{"a", "b"}));
    EXPECT_TRUE(list.isModified());
}

TEST(BookCommands, RenameSwapsTheNamesOnEveryRun)
{
    PackageView v({"A"}, 0);
    const auto book = v.pack->books().first();
    auto op = std::make_shared<NameOperation>(v.tip, book, QStringLiteral("Z"));
    op->exec();
    EXPECT_EQ(book->name(), QStringLiteral("Z"));
    // Each run exchanges the book's name with the stored one. After exec the command holds A,
    // after undo it holds Z, so the same step serves all three directions.
    EXPECT_EQ(op->storedName(), QStringLiteral("A"));
    op->undo();
    EXPECT_EQ(book->name(), QStringLiteral("A"));
    op->redo();
    EXPECT_EQ(book->name(), QStringLiteral("Z"));
    op->undo();
    EXPECT_EQ(book->name(), QStringLiteral("A"));
}

TEST(BookCommands, RenamingAnExpressionTokenReEvaluatesTheCellThatReadsTheNewName)
{
    // The braces matter: with QString() in their place this line would declare a function instead
    // of a variable.
    TextView text(QString{});
    auto token = ExpToken::make(QStringLiteral("3"), plainStyle());
    token->name(QStringLiteral("a"));
    auto reader = ExpToken::make(QStringLiteral("x+1"), plainStyle());
    appendTokens(text.chain, {token});
    appendText(text.chain, QStringLiteral(" "));
    appendTokens(text.chain, {reader});
    text.chain.reflow();
    text.chain.cell(0).addYourExp(*text.chain.pack);
    // The only named token is a, so x + 1 has nothing to read and its string stays empty.
    EXPECT_EQ(reader->string(), QString());

    auto op = std::make_shared<NameOperation>(text.view.tip, token, QStringLiteral("x"));
    op->exec();
    EXPECT_EQ(token->name(), QStringLiteral("x"));
    // The renamed token holds 3, so the reader gives 3 + 1 and shows it with two decimals. After
    // undo the name x is gone again and the result must be emptied, not left at 4.00.
    EXPECT_EQ(reader->string(), QStringLiteral("4.00"));
    op->undo();
    EXPECT_EQ(token->name(), QStringLiteral("a"));
    EXPECT_EQ(reader->string(), QString());
    op->redo();
    EXPECT_EQ(reader->string(), QStringLiteral("4.00"));
}

// --- pages ---

// A book of three pages shown in a recording panel, with a page selection on the view's tool.
struct PageView {
    // The panel needs the journal and the book, the tool points at the panel and the tip at the
    // tool, so the members have to stay in this order.
    Journal journal;
    std::shared_ptr<CoreBook> book = CoreBook::brandNew();
    RecordingPanel panel{journal, QStringLiteral("v"), book};
    FakeTool tool{journal, &panel};
    std::shared_ptr<FakeTip> tip = std::make_shared<FakeTip>(&tool);

    PageView()
    {
        for (int i = 0; i < 3; ++i)
            book->addNewPage()->identifier(QStringLiteral("p%1").arg(i));
    }
    // Joins identifier and number, as in "p1/1", so one comparison covers both the order of the
    // pages and their renumbering.
    QStringList ids() const
    {
        QStringList out;
        for (const auto& p : book->pages())
            out.append(p->identifier() + QLatin1Char('/') + QString::number(p->pageNumber()));
        return out;
    }
};

TEST(PageCommands, AddAppendsInABookViewAndInsertsBeforeTheSelectedPage)
{
    struct Case {
        int32_t index;
        int at;
    };
    // The first value is the index asked for, the second where the page must land. Index 4 lies
    // beyond the three pages, so that page is appended at 3; 1 and 0 insert before the page at
    // that place.
    for (const Case c : {Case{4, 3}, Case{1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.index);
        PageView v;
        auto op = std::make_shared<NewPageOperation>(v.tip, v.book, c.index);
        op->exec();
        const auto page = op->page();
        ASSERT_TRUE(page);
        EXPECT_EQ(v.book->pageCount(), 4);
        EXPECT_EQ(v.book->pageFrameAt(c.at), page);
        EXPECT_EQ(page->pageNumber(), c.at);
        EXPECT_TRUE(v.journal.entries.contains(QStringLiteral("v.scrollBars")));

        op->undo();
        EXPECT_EQ(v.ids(), (QStringList{"p0/0", "p1/1", "p2/2"}));
        op->redo();
        EXPECT_EQ(v.book->pageFrameAt(c.at), page); // no new page on redo
        EXPECT_EQ(v.book->pageCount(), 4);
    }
}

TEST(PageCommands, DeletingTheLastPageSelectsTheOneBeforeAndUndoRestoresIt)
{
    struct Case {
        int deleted;
        const char* selectedAfter;
    };
    // The page that moves into the gap is selected: deleting p0 gives p1, deleting p1 gives p2.
    // After p2 nothing follows, so the selection steps back to p1.
    for (const Case c : {Case{2, "p1"}, Case{0, "p1"}, Case{1, "p2"}}) {
        SCOPED_TRACE(c.deleted);
        PageView v;
        const auto page = v.book->pageFrameAt(c.deleted);
        auto sel = std::make_shared<FakePageSelection>(&v.tool, page);
        auto op = std::make_shared<DeletePageOperation>(sel);
        v.journal.clear();
        op->exec();
        EXPECT_EQ(v.book->pageCount(), 2);
        EXPECT_EQ(sel->page->identifier(), QString::fromLatin1(c.selectedAfter));
        EXPECT_EQ(v.journal.entries, (QStringList{"v.adapter.repaint", "v.fit", "v.scrollBars", "v.loadPages",
                                                  "v.adapter.repaint", "v.paint"}));

        op->undo();
        EXPECT_EQ(v.ids(), (QStringList{"p0/0", "p1/1", "p2/2"}));
        EXPECT_EQ(sel->page, page);
        EXPECT_EQ(v.book->pageFrameAt(c.deleted), page);
    }
}

// A page added without renumbering carries a stale number; undo still puts it back where it was.
TEST(PageCommands, UndoPutsAPageWithAStaleNumberBackInItsPlace)
{
    PageView v;
    auto stale = CorePage::brandNew();
    stale->identifier(QStringLiteral("s"));
    v.book->add(stale); // number -1, not renumbered
    auto op = std::make_shared<DeletePageOperation>(std::make_shared<FakePageSelection>(&v.tool, stale));
    op->exec();
    op->undo();
    EXPECT_EQ(v.book->pageCount(), 4);
    // The page must return to index 3, where it stood in the list. Its number of -1 says nothing
    // about that place, so undo cannot rely on it.
    EXPECT_EQ(v.book->pageFrameAt(3), stale);
}

// A cell inside a group whose lines were laid out for a wider cell: the page comes from a book
// with other defaults. Pasting reflows it on exec and on redo.
TEST(PageCommands, APastedPageReflowsEveryCellGroupedOnesToo)
{
    TextView text(QStringLiteral("alpha beta gamma delta"));
    const auto book = text.chain.pack->books().first();
    auto page = CorePage::brandNew();
    auto group = Group::brandNew();
    auto cell = Cell::brandNew(0, 0, 400, 400);
    group->add(cell);
    page->add(group);
    fillCell(*cell, QStringLiteral("alpha beta gamma delta"));
    // Counts the lines as last laid out and does not cause a reflow itself, which is what lets the
    // test tell a stale layout from a new one.
    const auto linesOf = [&] { return shapeOf(*cell->textCanvas()).size(); };

    auto op = std::make_shared<PastePageOperation>(text.view.tip, book, page, 1);
    op->exec();
    EXPECT_EQ(book->pageFrameAt(1), page);
    // Measured after exec, so this is the count for the cell at its full width of 400.
    const auto wide = linesOf();

    op->undo();
    EXPECT_EQ(book->pageCount(), 1);
    cell->boundary()->w(40); // narrower, not reflowed
    EXPECT_EQ(linesOf(), wide);
    // The width went from 400 to 40 while the page was out of the book, so only a reflow during
    // redo can raise the line count.
    op->redo();
    EXPECT_GT(linesOf(), wide);
}

} // namespace
} // namespace varnel::testing
