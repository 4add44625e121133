#include "app/TypingWindow.h"

#include "select/Marquee.h"
#include "select/PageSelection.h"
#include "text/AbsLine.h"
#include "text/VisibleLine.h"
#include "view/AbsBookView.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// Plain words drawn from a fixed list by a fixed walk, a paragraph every so many words.
QString greekWords(int count, int paragraph)
{
    static const char* const names[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta",
                                        "iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi", "rho",
                                        "sigma", "tau", "upsilon", "phi", "chi", "psi", "omega"};
    QString text;
    unsigned at = 7;
    for (int i = 0; i < count; ++i) {
        at = (at * 1103515245u + 12345u) & 0x7fffffffu;
        if (i > 0)
            text += (i % paragraph == 0) ? QLatin1Char('\n') : QLatin1Char(' ');
        text += QString::fromLatin1(names[(at >> 8) % std::size(names)]);
    }
    return text;
}

// The sample chain given a third cell beside the second one, and two more books of text.
void threeCellsAndThreeBooks(CorePackage& pack)
{
    const auto book = pack.books().first();
    book->name(QStringLiteral("Chains"));
    auto third = Cell::brandNew(210, 20, 380, 280);
    third->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, 1.0));
    book->pages()[1]->add(third);
    auto& lower = *std::dynamic_pointer_cast<Cell>(book->pages()[1]->children()->get(0));
    lower.chainTo(*third);
    // A page of its own text, which Copy takes as a page: a page holding part of a chain is not copied.
    auto loose = Cell::brandNew(30, 30, 250, 200);
    book->addNewPage()->add(loose);
    fillCell(*loose, greekWords(40, 100));
    for (const char* name : {"Second", "Third"}) {
        auto other = CoreBook::brandNew();
        other->name(QString::fromLatin1(name));
        auto cell = Cell::brandNew(30, 30, 250, 300);
        other->addNewPage()->add(cell);
        fillCell(*cell, greekWords(15, 100));
        pack.add(other);
    }
    lower.topCell()->shift33(nullptr);
}

// Every cell's lines, book by book and page by page.
QStringList linesOf(const CorePackage& pack)
{
    QStringList lines;
    for (const auto& book : pack.books())
        for (const auto& page : book->pages())
            for (const auto& child : page->children()->iterator()) {
                auto* cell = dynamic_cast<Cell*>(child.get());
                if (!cell)
                    continue;
                lines.append(QStringLiteral("cell %1").arg(cell->identifier()));
                const TextCanvas& canvas = *cell->textCanvas();
                for (const AbsLine* l = canvas.topLine()->nextLine(); l != canvas.bottomLine(); l = l->nextLine())
                    if (const auto* v = dynamic_cast<const VisibleLine*>(l))
                        lines.append(v->string());
            }
    return lines;
}

std::string difference(const QStringList& a, const QStringList& b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return QStringLiteral("at line %1: \"%2\" / \"%3\"").arg(i).arg(a[i], b[i]).toStdString();
    return QStringLiteral("%1 lines / %2").arg(a.size()).arg(b.size()).toStdString();
}

// The places and sizes of one run of the steps.
struct EditCase {
    const char* name;
    int caret;       // where Delete is pressed, in characters of the chain
    double bookSize; // the book's font size
    int first, last; // the range whose paragraphs get a size
    double paragSize;
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

struct EditWindow : TypingWindow {
    EditWindow()
        : TypingWindow(greekWords(300, 120), threeCellsAndThreeBooks)
        , top(opened ? std::dynamic_pointer_cast<Cell>(book().pages()[0]->children()->get(0)) : nullptr)
    {
    }
    // The chain's first cell, wherever the pages it lies on go.
    std::shared_ptr<Cell> top;
    QPoint at(int n) const { return TypingWindow::at(*top->textCanvas()->firstToken(), n); }
    std::pair<int, int> ends() const
    {
        const FirstToken& first = *top->textCanvas()->firstToken();
        return {charIndex(first, *sel()->firstRef()), charIndex(first, *sel()->lastRef())};
    }
    CorePackage& pack() const { return *program.pack()->pack(); }
    void freshLayout() const
    {
        for (const auto& book : pack().books())
            book->shift33();
    }
    void activate(const QString& name)
    {
        for (const auto& panel : program.pack()->bookPanels())
            if (panel->book()->name() == name) {
                ua().activateBookAction(program.pack(), panel.get());
                Program::settle();
                return;
            }
        ADD_FAILURE() << "no book " << name.toStdString();
    }
    void deleteBook(const QString& name)
    {
        activate(name);
        ua().deleteBookAction();
        Program::settle();
        activate(QStringLiteral("Chains"));
    }
    // A click on the band around the page picks the page.
    void pickPage(CorePage& page)
    {
        show(page);
        const auto r = page.rectMidderDisp();
        const int midX = qRound((r->x() + r->x2()) / 2), midY = qRound((r->y() + r->y2()) / 2);
        // Pages may share the gap between them: the first side whose click picks this one.
        for (const QPoint p : {QPoint(qRound(r->x()) - 2, midY), QPoint(midX, qRound(r->y()) - 2),
                               QPoint(qRound(r->x2()) + 2, midY), QPoint(midX, qRound(r->y2()) + 2)}) {
            click(p);
            if (tool().current()->isPage() && tool().current()->page() == &page)
                return;
        }
    }
    // Whether the two pages in view hold the page.
    bool shown(const CorePage& page) const
    {
        const AbsBookView* view = program.window().activeAdapter()->view();
        return view && (view->pageAt(0) == &page || view->pageAt(1) == &page);
    }
    // The page brought into view by the page keys.
    void show(const CorePage& page)
    {
        ua().pageFirstAction();
        Program::settle();
        for (int i = 0; i < 10 && !shown(page); ++i) {
            ua().pageRightAction();
            Program::settle();
        }
        ASSERT_TRUE(shown(page));
    }
    // A band drag around the cell selects it.
    void band(Cell& cell)
    {
        show(*cell.page());
        const QRect r = boxOf(cell);
        drag(r.topLeft() - QPoint(8, 8), r.bottomRight() + QPoint(8, 8));
    }
    // Macro Undo (Redo) pressed until the list is at its end; answers the presses it took.
    int untilEnd(void (UserActions::*command)(), bool down)
    {
        int presses = 0;
        for (; presses < 10; ++presses) {
            const OperationsManager& list = opMan();
            if (down ? list.topIndex() == -1 : list.topIndex() == list.topMost())
                break;
            (ua().*command)();
            Program::settle();
        }
        return presses;
    }
};

class ChainEditsAfterMacroRedo : public ::testing::TestWithParam<EditCase> {};

// Delete at a caret, the book's size, a page copied and pasted, books deleted, a page added, the
// chain's second cell unchained and a paragraph size on a range, all through the window's own
// selection and commands: Macro Undo and Macro Redo give the chains back as they were, and a
// fresh layout of them agrees.
TEST_P(ChainEditsAfterMacroRedo, AreLaidOutAsBeforeMacroUndoAndAsAFreshLayout)
{
    const EditCase& c = GetParam();
    EditWindow w;
    ASSERT_TRUE(w.written && w.opened);
    // The books not shown yet are laid out when first shown: lay them out now, so that the start
    // compares with what Macro Undo leaves.
    w.freshLayout();
    const QStringList start = linesOf(w.pack());

    w.deleteBook(QStringLiteral("Second"));
    w.click(w.at(c.caret));
    ASSERT_NE(w.sel(), nullptr);
    EXPECT_EQ(w.ends(), std::make_pair(c.caret, c.caret));
    w.key(Qt::Key_Delete);
    w.ua().fontSizeAction(c.bookSize, 1);
    Program::settle();
    w.pickPage(*w.book().pages()[2]);
    ASSERT_EQ(w.tool().current()->page(), w.book().pages()[2].get());
    w.ua().copyAction();
    w.ua().pasteAction();
    Program::settle();
    w.deleteBook(QStringLiteral("Third"));
    w.ua().addPageAction();
    Program::settle();
    ASSERT_EQ(w.pack().books().size(), 1);
    ASSERT_EQ(w.book().pages().size(), 5) << "a page pasted and a page added";
    Cell* second = w.top->nextCell();
    ASSERT_NE(second, nullptr);
    w.band(*second);
    ASSERT_NE(dynamic_cast<Marquee*>(w.tool().current()), nullptr);
    w.ua().unchainAction();
    Program::settle();
    ASSERT_EQ(second->nextCell(), nullptr);
    w.show(*w.top->page());
    // A click off the band's cell ends the band; a click in the text then makes the text
    // selection, which the drag spans.
    w.click(TypingWindow::boxOf(*w.top).bottomRight() + QPoint(40, 120));
    w.click(w.at(c.first));
    ASSERT_NE(w.sel(), nullptr);
    w.drag(w.at(c.first), w.at(c.last));
    ASSERT_NE(w.sel(), nullptr);
    EXPECT_EQ(w.ends(), std::make_pair(c.first, c.last));
    w.ua().fontSizeAction(c.paragSize, 3);
    Program::settle();
    const QStringList end = linesOf(w.pack());

    const int undoPresses = w.untilEnd(&UserActions::undoAllAction, true);
    EXPECT_EQ(linesOf(w.pack()), start) << "after Macro Undo " << difference(linesOf(w.pack()), start);
    const int redoPresses = w.untilEnd(&UserActions::redoAllAction, false);
    const QStringList redone = linesOf(w.pack());
    EXPECT_EQ(redone, end) << "after Macro Redo " << difference(redone, end);
    w.freshLayout();
    EXPECT_EQ(linesOf(w.pack()), redone) << "a fresh layout " << difference(linesOf(w.pack()), redone);
    // One press each: no step here takes the active book panel out.
    EXPECT_EQ(undoPresses, 1);
    EXPECT_EQ(redoPresses, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChainEditsAfterMacroRedo,
    ::testing::Values(EditCase{"DeleteAt136ThenAParagraphSizeOn67To81", 136, 14, 67, 81, 20},
                      EditCase{"ASmallerBookSizeAndALargerParagraphSize", 136, 10, 67, 81, 24},
                      EditCase{"DeleteInTheFirstCellThenALongRange", 40, 16, 20, 95, 9},
                      EditCase{"DeleteFurtherOnThenARangeInTheSecondCell", 200, 12, 100, 140, 30},
                      EditCase{"AShrunkParagraphAfterALargeBookSize", 90, 18, 60, 70, 8}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace varnel::testing
