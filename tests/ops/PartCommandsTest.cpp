/*
 * Checks the operations that create, delete, move and paste parts, on pages filled with named
 * rectangles. Some tests run them through an OperationsManager or a composite, others call
 * midExec, midUndo and midRedo directly to look at the change without its repaints. Results are
 * read from the page's list order, the z numbers, parents and boundaries, and from the journal of
 * the view's doubles. A move operation takes its "before" state when it is built, so the tests
 * build it first, then change the part by hand, then execute.
 */
#include "ops/PartOpsFixtures.h"

#include "common/FakeFontManager.h"

#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "geom/Boundary.h"
#include "ops/CompositeOperation.h"
#include "ops/LeafOperations.h"
#include "ops/OperationsManager.h"
#include "ops/PartOperations.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using testing::ListMarquee;
using testing::namedRect;
using testing::namesOf;
using testing::numbersOf;
using testing::ShownView;

using testing::child;
using testing::pageOf;

// --- create ---

struct BandCase {
    // Becomes the test's suffix, so it must be unique and made of letters, digits or underscores.
    // The point x1, y1 is the corner pressed first, and x2, y2 the one dragged to.
    const char* name;
    double x1, y1, x2, y2;
};

// Runs the same check once for each pressed corner.
class RubberBand : public ::testing::TestWithParam<BandCase> {};

// The corners are put in order before the margin is added: 10, 20 to 50, 60 grows by one pixel on
// the left and top and by two on the right and bottom, giving 9, 19, 52, 62.
TEST_P(RubberBand, IsRepaintedWithOnePixelBeforeAndTwoAfterWhicheverCornerWasPressed)
{
    const BandCase& c = GetParam();
    ShownView view;
    CreatePartOperation op(view.tip, c.x1, c.y1);
    op.secondCorner(c.x2, c.y2);
    op.repaintFX_PRE();
    EXPECT_EQ(view.journal.entries, QStringList({"dirty " + RectDouble(9, 19, 52, 62).rectString()}));
}

// All three cases span the same band, x from 10 to 50 and y from 20 to 60, so one expected
// rectangle serves them all.
INSTANTIATE_TEST_SUITE_P(Corners, RubberBand,
                         ::testing::Values(BandCase{"TopLeftFirst", 10, 20, 50, 60},
                                           BandCase{"BottomRightFirst", 50, 60, 10, 20},
                                           BandCase{"TopRightFirst", 50, 20, 10, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CreatePart, JoinsOnTopAndKeepsItsNumberThroughUndoAndRedo)
{
    ShownView view;
    auto page = pageOf({"A", "B"});
    auto made = namedRect(QStringLiteral("X"));
    auto op = std::make_shared<CreatePartOperation>(view.tip, 5, 5);
    // The operation starts from the pressed corner alone and is given its page and part
    // afterwards, but before it is executed.
    op->setPart(page, made);
    OperationsManager list;
    list.exec(op);
    EXPECT_EQ(namesOf(*page), QStringList({"A", "B", "X"}));
    // A and B hold 1 and 2, so the part added on top gets 3.
    EXPECT_EQ(made->zOrder(), 3);

    list.undo();
    EXPECT_EQ(namesOf(*page), QStringList({"A", "B"}));
    EXPECT_EQ(made->parent(), nullptr);
    // Changes the page behind the list's back between undo and redo. Restoring an old copy of the
    // page's list would give A, B, X; the redo must instead add X to the page as it now is, with
    // its old number 3.
    page->pushToBack(*child(*page, 1)); // renumbers B 1, A 2
    list.redo();
    EXPECT_EQ(made->zOrder(), 3);
    EXPECT_EQ(namesOf(*page), QStringList({"B", "A", "X"}));
    EXPECT_EQ(made->parent(), page.get());
}

TEST(CreatePart, PaintsTheBandThenThePartAfterTheChange)
{
    ShownView view;
    auto page = pageOf({});
    // No corners are given, so the band is the single point 0, 0, and its margins make it -1, -1,
    // 2, 2. Run without a list, exec itself still does the paint and the window refresh.
    CreatePartOperation op(view.tip, page, namedRect(QStringLiteral("X")));
    op.exec();
    EXPECT_EQ(view.journal.entries, QStringList({"dirty " + RectDouble(-1, -1, 2, 2).rectString(),
                                                 "dirty " + RectDouble(-1, -1, 2, 2).rectString(), "paint",
                                                 "updateUI"}));
    EXPECT_EQ(op.shortName(), QStringLiteral("CreatePartOperation"));
}

// --- delete ---

TEST(DeleteParts, UndoRestoresPositionsNumbersSelectionOrderAndPrimary)
{
    // Five parts with gaps between the deleted ones, so that a part put back at a wrong position
    // shows in the names.
    ShownView view;
    auto page = pageOf({"A", "B", "C", "D", "E"});
    auto marquee = std::make_shared<ListMarquee>(view.journal, &view.tool);
    view.tool.current = marquee;
    // Selected in the order C, A, E: C is the primary.
    std::vector<std::shared_ptr<testing::FakePartSelection>> sels = {
        marquee->select(child(*page, 2), QStringLiteral("c")), marquee->select(child(*page, 0), QStringLiteral("a")),
        marquee->select(child(*page, 4), QStringLiteral("e"))};

    // The order of the steps matters: the repaint comes while the marquee still has its parts, and
    // the pop comes last, when the deletions have emptied it.
    auto del = std::make_shared<CompositeOperation>(marquee);
    del->add(std::make_shared<RepaintOperation>(marquee, marquee));
    for (const auto& s : sels)
        del->add(std::make_shared<DeletePartOperation>(s));
    del->add(std::make_shared<PopMarqueeIfNecessaryOperation>(marquee));
    // With the local pointer reset and the tool popping its state, the weak pointer shows whether
    // the operations alone keep the marquee alive for undo.
    std::weak_ptr<ListMarquee> watch = marquee;
    marquee.reset();

    OperationsManager list;
    view.journal.clear();
    list.exec(del);
    EXPECT_EQ(namesOf(*page), QStringList({"B", "D"}));
    // Deleting the primary blurs it and moves the focus to the next selection, so C, A and E each
    // lead in turn before they go.
    EXPECT_EQ(view.journal.entries.mid(0, 6),
              QStringList({"marquee.repaint", "c.blur", "a.focus", "a.blur", "e.focus", "e.blur"}));
    ASSERT_FALSE(watch.expired()) << "the composite keeps the marquee the tool dropped";
    EXPECT_EQ(watch.lock()->primary(), nullptr);
    EXPECT_EQ(view.tool.current, nullptr);

    list.undo();
    // The steps are undone last to first: B, D becomes B, D, E, then A, B, D, E, then A, B, C, D,
    // E.
    EXPECT_EQ(namesOf(*page), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(numbersOf(*page), (std::vector<int64_t>{1, 2, 3, 4, 5}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(child(*page, i)->parent(), page.get());
    const auto m = watch.lock();
    // For the same reason the selections return as e, a, c, and e leads, although c led before the
    // delete.
    EXPECT_EQ(m->names(), QStringList({"e", "a", "c"}));
    EXPECT_EQ(m->primary(), sels[2]) << "the one put back first";
    EXPECT_EQ(view.tool.current, m);

    list.redo();
    EXPECT_EQ(namesOf(*page), QStringList({"B", "D"}));
    // A second round shows that the redo leaves the operations able to undo again.
    list.undo();
    EXPECT_EQ(namesOf(*page), QStringList({"A", "B", "C", "D", "E"}));
}

TEST(DeleteParts, PrintOnlyTheirNames)
{
    ShownView view;
    auto page = pageOf({"A"});
    auto marquee = std::make_shared<ListMarquee>(view.journal, &view.tool);
    // The printed name differs from the class name, and the long form adds nothing to it.
    DeletePartOperation op(marquee->select(child(*page, 0), QStringLiteral("a")));
    EXPECT_EQ(op.shortName(), QStringLiteral("DeleteElementOperation"));
    EXPECT_EQ(op.toString(), QStringLiteral("DeleteElementOperation"));
}

// --- move ---

TEST(MovePart, IntoAnotherParentIsUndoneIntoTheOldOneByNumber)
{
    ShownView view;
    auto page = CorePage::brandNew();
    // B and C share number 2, so that putting B back by number meets a tie.
    page->add(namedRect(QStringLiteral("A"), 1));
    page->add(namedRect(QStringLiteral("B"), 2));
    page->add(namedRect(QStringLiteral("C"), 2));
    auto other = pageOf({"Z"});
    const auto b = child(*page, 1);

    // Must be built before the lines below, since it keeps the parent, number and boundary that
    // undo returns to.
    MovePartOperation op(view.tip, b);
    b->deleteSelf();
    // Clears the old number so that add hands out a new one: Z holds 1, so B becomes 2.
    b->zOrder(-1);
    other->add(b);
    b->boundary()->moveBy(5, 5);
    // The part has already moved; this step records where it ended up, for redo.
    op.midExec();
    EXPECT_EQ(op.parentAfter(), other);
    EXPECT_EQ(op.indexAfter(), 1);

    op.midUndo();
    // B goes behind the parts of its own number, so after C, and the old order A, B, C is not
    // restored when the parent changed.
    EXPECT_EQ(namesOf(*page), QStringList({"A", "C", "B"})) << "by z order, behind nothing of its number";
    EXPECT_EQ(b->zOrder(), 2);
    EXPECT_EQ(b->boundary()->x(), 0.0);
    EXPECT_EQ(namesOf(*other), QStringList({"Z"}));
    op.midRedo();
    EXPECT_EQ(namesOf(*other), QStringList({"Z", "B"}));
    EXPECT_EQ(b->zOrder(), 2);
    EXPECT_EQ(b->parent(), other.get());
}

TEST(MovePart, WithinItsParentKeepsTheListOrderAmongEqualNumbers)
{
    ShownView view;
    auto page = CorePage::brandNew();
    for (const char* n : {"A", "B", "C"})
        page->add(namedRect(QString::fromLatin1(n), 7));
    // With all three numbers equal, the rule used for a changed parent would give B, C, A. A move
    // within one parent must leave the list alone.
    const auto a = child(*page, 0);
    // Kept to prove that undo writes into this same rectangle object instead of putting another in
    // its place.
    const auto live = a->boundary()->rect();

    MovePartOperation op(view.tip, a);
    a->boundary()->moveBy(30, 40);
    op.midExec();
    op.midUndo();
    EXPECT_EQ(namesOf(*page), QStringList({"A", "B", "C"}));
    EXPECT_EQ(a->boundary()->rect(), live) << "the snapshot is copied into the live rectangle";
    EXPECT_EQ(a->boundary()->x(), 0.0);
    op.midRedo();
    EXPECT_EQ(namesOf(*page), QStringList({"A", "B", "C"}));
    EXPECT_EQ(a->boundary()->x(), 30.0);
    // The rectangle is 10 high and was moved down by 40, so its lower edge is at 50.
    EXPECT_EQ(a->boundary()->y2(), 50.0);
}

TEST(MovePart, OnePartCompositeTakesTheSnapshotAtPositionOneAndUndoesForward)
{
    ShownView view;
    auto page = pageOf({"A"});
    auto marquee = std::make_shared<ListMarquee>(view.journal, &view.tool);
    const auto sel = marquee->select(child(*page, 0), QStringLiteral("a"));
    // The reflow flag adds one step, the shift, right after the move and before the cache and the
    // last repaint.
    for (const bool reflow : {false, true}) {
        const auto c = partMoveOperation(sel, reflow);
        QStringList kinds;
        for (const auto& step : c->children())
            kinds.append(step->shortName());
        QStringList expected{"RepaintOperation", "MovePartOperation", "CacheOperation", "RepaintOperation"};
        if (reflow)
            expected.insert(2, QStringLiteral("ShiftOperation"));
        EXPECT_EQ(kinds, expected);
        // Undo runs these steps in the same order as exec, so the part is back in place before the
        // reflow, cache and final repaint that depend on it.
        EXPECT_TRUE(c->forwardUndo());
        EXPECT_EQ(c->tip(), sel);
    }

    // The snapshot is taken at this call, so it has to come before the moveBy; the undo below then
    // returns x from 1 to 0.
    const auto c = partMoveOperation(sel, false);
    child(*page, 0)->boundary()->moveBy(1, 0);
    view.journal.clear();
    c->exec();
    EXPECT_EQ(view.journal.entries,
              QStringList({"a.repaint into", "a.repaint into", "a.repaint", "a.repaint", "a.repaint into",
                           "a.repaint into", "paint", "updateUI"}));
    c->undo();
    EXPECT_EQ(child(*page, 0)->boundary()->x(), 0.0);
}

TEST(MovePart, PrintsItsNumberBeforeAndThePartsLine)
{
    ShownView view;
    auto page = pageOf({"A"});
    MovePartOperation op(view.tip, child(*page, 0));
    TabbedStream stream;
    op.printChildren(stream);
    // Nothing has been executed yet, so the number comes from the state kept at construction: 1,
    // for the only part on the page. The text ends in a bare carriage return.
    EXPECT_TRUE(stream.toString().startsWith(QStringLiteral("        {Z=1}[")));
    EXPECT_TRUE(stream.toString().endsWith(QChar(13)));
}

// --- paste ---

TEST(PasteParts, PutsThePartsOnTheBooksPageSelectsThemAndUndoGivesTheStateBack)
{
    ShownView view;
    // Held for the whole test, because the page used below belongs to this package's first book.
    const auto pack = CorePackage::newPackage(std::make_shared<testing::FakePlatformFactory>());
    const auto page = pack->books().front()->pageFrameAt(0);
    page->add(namedRect(QStringLiteral("A")));
    auto marquee = std::make_shared<ListMarquee>(view.journal, &view.tool);
    // P and Q are on no page when they are selected; the paste is what adds them.
    marquee->select(namedRect(QStringLiteral("P"), 1), QStringLiteral("p"));
    marquee->select(namedRect(QStringLiteral("Q"), 2), QStringLiteral("q"));
    // Gives the tool a state other than the marquee, so that the undo has something distinct to
    // bring back.
    view.tool.current = view.tip;

    auto op = std::make_shared<PastePartOperation>(view.tip, page, marquee);
    EXPECT_EQ(op->toString(), QStringLiteral("PastePartOperation"));
    OperationsManager list;
    list.exec(op);
    EXPECT_EQ(namesOf(*page), QStringList({"A", "P", "Q"}));
    // The marquee becomes the tool's state, which leaves the pasted parts selected; the redo has
    // to do this again with the same marquee.
    EXPECT_EQ(view.tool.current, marquee);

    list.undo();
    EXPECT_EQ(namesOf(*page), QStringList({"A"}));
    EXPECT_EQ(view.tool.current, view.tip);
    list.redo();
    EXPECT_EQ(namesOf(*page), QStringList({"A", "P", "Q"}));
    EXPECT_EQ(view.tool.current, marquee);
}

} // namespace
} // namespace varnel
