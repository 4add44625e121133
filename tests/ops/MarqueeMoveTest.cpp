/*
 * Plays the part of a mouse drag: parts are selected in a marquee, the move operation is built
 * while they still stand at their starting places, and the pages are then changed by hand. Calling
 * midExec closes the live change, and push hands the operation to a manager, whose undo and redo
 * must bring back both list order and offset. The reverted drag and the empty marquee call the
 * operation's own steps without a manager.
 */
#include "ops/PartOpsFixtures.h"

#include "ops/MarqueeMoveOperation.h"
#include "ops/OperationsManager.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using testing::ListMarquee;
using testing::namesOf;
using testing::ShownView;

using testing::child;
using testing::pageOf;

// Equal numbers throughout: only the list order tells the parts apart.
std::shared_ptr<CorePage> pageWith(std::initializer_list<const char*> names)
{
    return pageOf(names, 1);
}

// The press handler's live change: the part moves to the other page, by z order.
void dragOnto(const std::shared_ptr<Part>& part, CorePage& page, double dx)
{
    // The part leaves its old page before it joins the new one, where it lands last in the list.
    // Dragging B onto D, E gives D, E, B, and once E has left, D, B remains.
    part->deleteSelf();
    page.add(part);
    part->boundary()->moveBy(dx, 0);
}

TEST(MarqueeMove, ADragAcrossPagesIsUndoneAndRedoneWithExactListPositions)
{
    ShownView view;
    auto one = pageWith({"A", "B", "C"});
    auto two = pageWith({"D", "E"});
    auto marquee = std::make_shared<ListMarquee>(view.journal, &view.tool);
    const auto b = child(*one, 1);
    const auto e = child(*two, 1);
    marquee->select(b, QStringLiteral("b"));
    marquee->select(e, QStringLiteral("e"));

    auto op = std::make_shared<MarqueeMoveOperation>(marquee, false);
    // An empty marquee yields two inner steps, so the two selected parts account for the other
    // two.
    EXPECT_EQ(op->inner().count(), 4);
    dragOnto(b, *two, 10);
    dragOnto(e, *one, 10);
    op->midExec();
    OperationsManager list;
    list.push(op, &view.window);
    EXPECT_EQ(namesOf(*one), QStringList({"A", "C", "E"}));
    EXPECT_EQ(namesOf(*two), QStringList({"D", "B"}));

    list.undo();
    EXPECT_EQ(namesOf(*one), QStringList({"A", "B", "C"}));
    EXPECT_EQ(namesOf(*two), QStringList({"D", "E"}));
    EXPECT_EQ(b->boundary()->x(), 0.0);
    list.redo();
    EXPECT_EQ(namesOf(*one), QStringList({"A", "C", "E"}));
    EXPECT_EQ(namesOf(*two), QStringList({"D", "B"}));
    EXPECT_EQ(b->boundary()->x(), 10.0);
}

TEST(MarqueeMove, UndoLeavesThePartsThatDidNotMoveInTheirOrder)
{
    ShownView view;
    auto one = pageOf({"A", "B", "C", "D", "E", "F"});
    auto two = pageOf({"G", "H"});
    auto marquee = std::make_shared<ListMarquee>(view.journal, &view.tool);
    // The selection order A, G, H, E switches between the pages, so it matches neither page's list
    // order and cannot stand in for it when places are restored.
    for (const auto& [page, i] : {std::pair{one, 0}, std::pair{two, 0}, std::pair{two, 1}, std::pair{one, 4}})
        marquee->select(child(*page, i), child(*page, i)->identifier().toLower());
    auto op = std::make_shared<MarqueeMoveOperation>(marquee, false);
    for (const auto& part : marquee->groupElements()) {
        if (part->parent() == two.get())
            dragOnto(part, *one, 5);
        else
            part->boundary()->moveBy(5, 0);
    }
    op->midExec();
    OperationsManager list;
    list.push(op, &view.window);
    // The order after the drag depends on how groupElements lists the parts, so it is captured
    // here and redo is held to it.
    const QStringList dragged = namesOf(*one);

    list.undo();
    EXPECT_EQ(namesOf(*one), QStringList({"A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(namesOf(*two), QStringList({"G", "H"}));
    list.redo();
    EXPECT_EQ(namesOf(*one), dragged);
    EXPECT_TRUE(namesOf(*two).isEmpty());
}

TEST(MarqueeMove, ARevertedDragPutsEveryPartBackAtItsPlace)
{
    ShownView view;
    auto page = pageWith({"A", "B", "C"});
    auto marquee = std::make_shared<ListMarquee>(view.journal, &view.tool);
    const auto a = child(*page, 0);
    marquee->select(a, QStringLiteral("a"));
    MarqueeMoveOperation op(marquee, true);
    a->boundary()->moveBy(0.5, 0);
    // No midExec ran, so the undo must work from what the operation noted when it was built.
    op.midUndo();
    EXPECT_EQ(namesOf(*page), QStringList({"A", "B", "C"}));
    EXPECT_EQ(a->boundary()->x(), 0.0);
}

TEST(MarqueeMove, OfAnEmptyMarqueeHasItsTwoRepaintStepsOnly)
{
    ShownView view;
    auto marquee = std::make_shared<ListMarquee>(view.journal, &view.tool);
    MarqueeMoveOperation op(marquee, false);
    ASSERT_EQ(op.inner().count(), 2);
    EXPECT_EQ(op.inner().children()[0]->shortName(), QStringLiteral("RepaintOperation"));
    EXPECT_EQ(op.inner().children()[1]->shortName(), QStringLiteral("RepaintOperation"));
    // Nothing is expected of these calls beyond getting through with no part to move.
    op.midExec();
    op.midUndo();
    op.midRedo();
}

} // namespace
} // namespace varnel
