/*
 * Checks commands that reorder parts on a page and commands that link text cells into chains or
 * cut them apart. Nearly every command goes through an OperationsManager, whose exec, undo and
 * redo are then compared with names and order numbers, cell text, saved content or kept widths.
 * The chain tests share a fixture with a short upper cell, whose text overflows, and a tall lower
 * one that takes the rest once they are linked. Several keep raw pointers to lines and tokens from
 * before the link, since undo must bring back the same objects.
 */
#include "ops/PartOpsFixtures.h"
#include "ops/ScriptSupport.h"
#include "ops/TextOpsFixtures.h"

#include "ops/GroupOperations.h"
#include "ops/OperationsManager.h"
#include "ops/PartOperations.h"
#include "ops/ZChainOperations.h"
#include "style/ParagStyle.h"
#include "text/ParagToken.h"
#include "text/TextCanvas.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using testing::FakePartSelection;
using testing::ListMarquee;
using testing::namedRect;
using testing::namesOf;
using testing::numbersOf;
using testing::RealCells;
using testing::ShownView;

// --- z order ---

enum class Reorder { Front, Back };

// The list runs from back to front, so bringing a part to the front puts its name last in the
// expected order.
struct ZCase {
    const char* name;
    std::vector<int64_t> numbers; // of A, B, C, D as added
    int target;                   // list position of the part to reorder
    Reorder how;
    QStringList order;            // after the command
};

class ZReorder : public ::testing::TestWithParam<ZCase> {};

TEST_P(ZReorder, EndsDenseAndUndoRestoresThePositionAndNumbers)
{
    const ZCase& c = GetParam();
    ShownView view;
    auto page = CorePage::brandNew();
    // Four names, and four numbers in the dense list below, so each row has to give exactly four
    // numbers.
    const char* names[] = {"A", "B", "C", "D"};
    for (size_t i = 0; i < c.numbers.size(); ++i)
        page->add(namedRect(QString::fromLatin1(names[i]), c.numbers[i]));
    const QStringList before = namesOf(*page);
    const auto part = std::dynamic_pointer_cast<Part>(page->children()->get(c.target));
    auto marquee = std::make_shared<ListMarquee>(view.journal, &view.tool);
    const auto sel = marquee->select(part, QStringLiteral("s"));
    std::shared_ptr<Operation> op;
    if (c.how == Reorder::Front)
        op = std::make_shared<BringToFrontOperation>(sel, part);
    else
        op = std::make_shared<PushToBackOperation>(sel, part);

    OperationsManager list;
    // Drops whatever the setup noted, so the entries below are those of exec alone.
    view.journal.clear();
    list.exec(op);
    EXPECT_EQ(view.journal.entries, QStringList({"s.repaint into", "paint", "updateUI"}));
    const std::vector<int64_t> dense{1, 2, 3, 4};
    EXPECT_EQ(namesOf(*page), c.order);
    EXPECT_EQ(numbersOf(*page), dense);
    list.undo();
    EXPECT_EQ(namesOf(*page), before);
    EXPECT_EQ(numbersOf(*page), c.numbers) << "undo gives back the numbers, gaps and repeats too";
    list.redo();
    EXPECT_EQ(namesOf(*page), c.order);
    EXPECT_EQ(numbersOf(*page), dense);
    // Reordering takes a part out of the list and puts it in again; its link to the page must hold
    // after the whole round.
    for (const auto& ch : page->children()->iterator())
        EXPECT_EQ(ch->parent(), page.get());
}

// BackWithGaps, traced: C at position 2 with number 11 goes to the start, and the numbers 3, 10,
// 11, 40 become C 1, A 2, B 3, D 4. Two rows keep the order: with 1 to 4 nothing changes at all,
// and with 4, 4, 9, 9 only the numbers do, which undo must still give back.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZReorder,
    ::testing::Values(
        ZCase{"FrontWithGaps", {1, 5, 9, 20}, 0, Reorder::Front, {"B", "C", "D", "A"}},
        ZCase{"FrontWithRepeats", {2, 2, 2, 2}, 1, Reorder::Front, {"A", "C", "D", "B"}},
        ZCase{"FrontOfTheFrontOne", {1, 2, 3, 4}, 3, Reorder::Front, {"A", "B", "C", "D"}},
        ZCase{"BackWithGaps", {3, 10, 11, 40}, 2, Reorder::Back, {"C", "A", "B", "D"}},
        ZCase{"BackOfTheFirstOnlyRenumbers", {4, 4, 9, 9}, 0, Reorder::Back, {"A", "B", "C", "D"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZReorder, UndoneBeforeAGroupingLeavesTheMembersTheirPlaces)
{
    ShownView view;
    auto page = testing::pageOf({"U", "L", "R", "G"});
    auto marquee = std::make_shared<ListMarquee>(view.journal, &view.tool);
    marquee->select(testing::child(*page, 0), QStringLiteral("u"));
    marquee->select(testing::child(*page, 1), QStringLiteral("l"));
    OperationsManager list;
    list.exec(GroupCompOperation::make(marquee));
    ASSERT_EQ(namesOf(*page).mid(0, 2), QStringList({"R", "G"}));
    // The rectangle named G, not the new group: the check above finds R and G in the first two
    // places.
    const auto g = testing::child(*page, 1);
    auto other = std::make_shared<ListMarquee>(view.journal, &view.tool);
    list.exec(std::make_shared<PushToBackOperation>(other->select(g, QStringLiteral("g")), g));

    // Undone in reverse. The first undo has to give R and G the numbers they had before the push,
    // because the second puts U and L back among them by number.
    list.undo();
    list.undo();
    EXPECT_EQ(namesOf(*page), QStringList({"U", "L", "R", "G"})) << "the members go back by the numbers they left";
}

// --- chains ---

struct TwoCells {
    // The view and the kit come before the cells and the marquee, whose initializers use them;
    // members are initialized in the order they are declared.
    ShownView view;
    RealCells kit;
    std::shared_ptr<Cell> upper = kit.newCell(120, 30);
    std::shared_ptr<Cell> lower = kit.newCell(120, 300);
    std::shared_ptr<Cell> third = kit.newCell(120, 30);
    std::shared_ptr<ListMarquee> marquee = std::make_shared<ListMarquee>(view.journal, &view.tool);
    OperationsManager list;

    TwoCells()
    {
        // Only the upper cell gets text. Both are laid out while still apart, so the strings a
        // test reads first are those of unlinked cells.
        testing::fillCell(*upper, QStringLiteral("one two three four five six seven\neight nine ten eleven"));
        upper->shift33();
        lower->shift33();
    }
};

TEST(Chain, LinkingFlowsTheTextOnAndUndoGivesEachCellItsOwnText)
{
    TwoCells t;
    const QString upperText = t.upper->canvas()->string();
    const QString lowerText = t.lower->canvas()->string();
    const auto primary = t.marquee->select(t.upper, QStringLiteral("u"));
    const auto c = addChainComposite(t.marquee, primary, t.lower);
    ASSERT_EQ(c->count(), 5);
    // Composites for chains undo their children from first to last, not in reverse.
    EXPECT_TRUE(c->forwardUndo());

    t.list.exec(c);
    ASSERT_EQ(t.upper->nextCell(), t.lower.get());
    // The upper cell is too short for its text, so linking alone must change what the lower one
    // shows.
    EXPECT_NE(t.lower->canvas()->string(), lowerText) << "the text runs on into the lower cell";
    t.list.undo();
    EXPECT_EQ(t.upper->nextCell(), nullptr);
    EXPECT_EQ(t.upper->canvas()->string(), upperText);
    EXPECT_EQ(t.lower->canvas()->string(), lowerText);
    t.list.redo();
    EXPECT_EQ(t.upper->nextCell(), t.lower.get());
    EXPECT_NE(t.lower->canvas()->string(), lowerText);
}

// The cells' package, saved to read what its content.xml holds.
class SavedCells final : public testing::ScriptPackage {
public:
    explicit SavedCells(std::shared_ptr<CorePackage> pack)
        : pack_(std::move(pack))
    {
    }
    // Hands the kit's own package to the base class, so each save shows the cells as they are at
    // that moment.
    std::shared_ptr<CorePackage> package() const override { return pack_; }

private:
    std::shared_ptr<CorePackage> pack_;
};

TEST(Chain, UndoAndRedoGiveTheLowerCellItsOwnFirstLineBack)
{
    TwoCells t;
    SavedCells file(t.kit.pack);
    TextCanvas& lower = *t.lower->canvas();
    // Pointers from before the link. While chained, the lower cell shows the upper one's text, and
    // its own first line has to be kept somewhere to come back as the same object.
    const auto* line = lower.topLine()->nextLine();
    FirstToken* first = lower.firstToken();
    // A style other than the default, so a newly made first token in place of the kept one would
    // be noticed.
    first->textStyle33(ParagStyle::nullParagStyle()->deriveAlignmentHorz(ParagStyle::alignRight));
    const auto style = first->paragStyle();
    const auto sameLine = [&] {
        EXPECT_EQ(lower.topLine()->nextLine(), line);
        EXPECT_EQ(lower.firstToken(), first);
        EXPECT_EQ(first->paragStyle(), style);
    };
    // Saved after the style is set and before the link, as the state that undo must reproduce byte
    // for byte.
    const QByteArray apart = file.savedContent();
    const auto primary = t.marquee->select(t.upper, QStringLiteral("u"));

    t.list.exec(addChainComposite(t.marquee, primary, t.lower));
    const QByteArray chained = file.savedContent();
    t.list.undo();
    sameLine();
    EXPECT_EQ(file.savedContent(), apart);
    t.list.redo();
    EXPECT_EQ(file.savedContent(), chained);

    auto unchain = std::make_shared<CompositeOperation>(t.marquee);
    unchain->add(deleteChainComposite(t.marquee, primary));
    t.list.exec(unchain);
    sameLine();
    // Changed directly, not through the list, so no undo takes it back. The next undo must still
    // give the chained content, in which this line has no part, and the redo must bring the line
    // back centred, not right-aligned as it was at first.
    first->textStyle33(ParagStyle::nullParagStyle()->deriveAlignmentHorz(ParagStyle::alignCenter));
    const QByteArray centred = file.savedContent();
    t.list.undo();
    EXPECT_EQ(file.savedContent(), chained);
    t.list.redo();
    EXPECT_EQ(lower.topLine()->nextLine(), line) << "the redone unlink finds the line it gave before";
    EXPECT_EQ(file.savedContent(), centred);
    // Shows that the alignment reaches the saved content; otherwise the comparisons above could
    // not tell the two states apart.
    EXPECT_NE(centred, apart);
}

TEST(Chain, UnchainingSeveralCellsIsOneStepUndoneInForwardOrder)
{
    TwoCells t;
    // Linked by hand, so the list later holds a single step, the unchaining.
    ASSERT_TRUE(t.upper->chainTo(*t.lower));
    ASSERT_TRUE(t.lower->chainTo(*t.third));
    t.upper->shift33();
    const QString chained = t.upper->canvas()->string() + t.lower->canvas()->string();
    const auto first = t.marquee->select(t.upper, QStringLiteral("u"));
    const auto second = t.marquee->select(t.lower, QStringLiteral("l"));
    auto all = std::make_shared<CompositeOperation>(t.marquee);
    // Both composites are built before either runs, while all three cells are still linked, so
    // each finds the link it is to cut.
    all->add(deleteChainComposite(t.marquee, first));
    all->add(deleteChainComposite(t.marquee, second));
    // The first child of the outer composite is the one for the upper cell, and its second child
    // is the unlinking step. The raw pointer stays good because the outer composite owns the whole
    // tree.
    const auto* unlink = dynamic_cast<DeleteChainOperation*>(
        std::static_pointer_cast<CompositeOperation>(all->children()[0])->children()[1].get());
    ASSERT_NE(unlink, nullptr);
    EXPECT_EQ(unlink->lowerCell(), t.lower);
    EXPECT_EQ(unlink->chain(), t.upper->chainOut());

    t.list.exec(all);
    EXPECT_EQ(t.upper->nextCell(), nullptr);
    EXPECT_EQ(t.lower->nextCell(), nullptr);
    t.view.journal.clear();
    t.list.undo();
    EXPECT_EQ(t.view.journal.entries.mid(0, 2), QStringList({"l.repaint", "u.repaint"}))
        << "the later composite is undone first, each from its repaint on";
    EXPECT_EQ(t.upper->nextCell(), t.lower.get());
    EXPECT_EQ(t.lower->nextCell(), t.third.get());
    EXPECT_EQ(t.upper->canvas()->string() + t.lower->canvas()->string(), chained);
    t.list.redo();
    EXPECT_EQ(t.upper->nextCell(), nullptr);
}

// Each canvas keeps the widest width of the canvases before it in its chain; after every step
// it must equal that width measured anew.
TEST(Chain, KeptWidestEarlierWidthFollowsResizeChainUnchainUndoAndRedo)
{
    ShownView view;
    RealCells kit;
    std::vector<std::shared_ptr<Cell>> cells;
    // With all four linked, the widest earlier widths are 0, 120, 120 and 150: the third cell
    // looks back on 120 and 80, the fourth also on 150.
    for (const double w : {120.0, 80.0, 150.0, 60.0})
        cells.push_back(kit.newCell(w, 30));
    testing::fillCell(*cells[0], QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
    cells[0]->shift33();
    auto marquee = std::make_shared<ListMarquee>(view.journal, &view.tool);
    std::vector<std::shared_ptr<FakePartSelection>> sels;
    for (size_t i = 0; i < cells.size(); ++i)
        sels.push_back(marquee->select(cells[i], QStringLiteral("c%1").arg(i)));
    OperationsManager list;
    // Measures by walking back over the previous canvases. A cell at the head of a chain has none,
    // so 0 is expected there.
    const auto expectKept = [&](const char* step) {
        for (const auto& cell : cells) {
            double widest = 0.0;
            for (const TextCanvas* c = cell->canvas()->prevCanvas(); c; c = c->prevCanvas())
                widest = std::max(widest, c->width());
            EXPECT_EQ(cell->canvas()->widestBefore(), widest) << step << ", cell " << cell->canvas()->width();
        }
    };
    expectKept("apart");
    // Makes three steps in the list, one for each link.
    for (size_t i = 0; i + 1 < cells.size(); ++i) {
        list.exec(addChainComposite(marquee, sels[i], cells[i + 1]));
        expectKept("chained");
    }
    ASSERT_EQ(cells[2]->canvas()->widestBefore(), 120.0);

    // The second cell widened past the first, reflowed by its move composite.
    const auto widen = partMoveOperation(sels[1], true);
    cells[1]->boundary()->w(300);
    list.exec(widen);
    EXPECT_EQ(cells[2]->canvas()->widestBefore(), 300.0);
    expectKept("widened");
    list.undo();
    expectKept("widening undone");
    list.redo();
    expectKept("widening redone");

    // Cut after the second cell: the third heads a chain of its own.
    list.exec(deleteChainComposite(marquee, sels[1]));
    ASSERT_EQ(cells[1]->nextCell(), nullptr);
    // The third cell has no canvas before it now, while the fourth is still linked to it and keeps
    // 150.
    EXPECT_EQ(cells[2]->canvas()->widestBefore(), 0.0);
    expectKept("unchained");
    list.undo();
    expectKept("unchaining undone");
    list.redo();
    expectKept("unchaining redone");
    // Five steps are in the list: three links, the widening and the unchaining. Undoing them all
    // leads back to four separate cells, and the kept widths are measured after each one.
    for (int i = 0; i < 5; ++i) {
        list.undo();
        expectKept("undone");
    }
    ASSERT_EQ(cells[0]->nextCell(), nullptr);
    for (int i = 0; i < 5; ++i) {
        list.redo();
        expectKept("redone");
    }
}

} // namespace
} // namespace varnel
