#include "ops/PathFixtures.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

struct Drawing {
    ShownView view;
    OperationsManager list;
    std::shared_ptr<PathTool> tool = std::make_shared<PathTool>(&view.tool, list);
};

TEST(PathCommands, TheLineBufferAppendsALineOnEveryClickAfterTheFirst)
{
    Drawing d;
    d.tool->click(1, 1);
    EXPECT_EQ(d.tool->shape(), QStringLiteral("Move"));
    d.tool->click(5, 6);
    d.tool->click(9, 9);
    EXPECT_EQ(d.tool->shape(), QStringLiteral("Move Line Line"));
    EXPECT_EQ(d.tool->line->index(), -1);
    d.tool->list.undo();
    EXPECT_EQ(d.tool->shape(), QStringLiteral("Move Line"));
    EXPECT_EQ(d.tool->line->index(), -1);
    d.tool->list.undo();
    d.tool->list.undo();
    EXPECT_EQ(d.tool->shape(), QString()); // the first click undone: the subpath is empty again
}

TEST(PathCommands, TheCubicBufferCompletesASegmentOnTheThirdClickAndUndoStepsBack)
{
    Drawing d;
    d.tool->current = d.tool->cubic;
    d.tool->click(0, 0);
    const int32_t indices[] = {0, 1, -1};
    for (int i = 0; i < 3; ++i) {
        d.tool->click(10.0 * (i + 1), 20.0);
        EXPECT_EQ(d.tool->cubic->index(), indices[i]);
    }
    EXPECT_EQ(d.tool->shape(), QStringLiteral("Move Curve"));
    const auto curve = std::static_pointer_cast<CubicSegment>(d.tool->currentSubPath()->segment(1));
    EXPECT_EQ(curve->end()->x(), 30.0);

    for (int32_t expected : {1, 0, -1}) {
        d.tool->list.undo();
        EXPECT_EQ(d.tool->cubic->index(), expected);
        EXPECT_EQ(d.tool->shape(), QStringLiteral("Move"));
    }
    EXPECT_EQ(d.tool->cubic->xs(), (std::vector<double>{10, 20, 30}));
    d.tool->list.redo();
    d.tool->list.redo();
    d.tool->list.redo();
    EXPECT_EQ(d.tool->shape(), QStringLiteral("Move Curve"));
    EXPECT_EQ(d.tool->currentSubPath()->segment(1), curve);
    EXPECT_EQ(d.tool->cubic->index(), -1);
}

TEST(PathCommands, AFinishIsUndoneAndRedoneWithTheSameFreshPath)
{
    for (bool close : {false, true}) {
        SCOPED_TRACE(close);
        Drawing d;
        d.tool->click(0, 0);
        d.tool->click(50, 0);
        const auto drawn = d.tool->path();
        const auto drawnSub = d.tool->currentSubPath();
        d.tool->finish(close);
        EXPECT_EQ(d.tool->page->children()->count(), 1);
        EXPECT_EQ(d.tool->page->children()->get(0), drawn);
        EXPECT_EQ(drawnSub->isClosed(), close);
        const auto fresh = d.tool->path();
        EXPECT_NE(fresh, drawn);
        EXPECT_EQ(d.tool->shape(), QString());

        d.tool->list.undo();
        EXPECT_EQ(d.tool->page->children()->count(), 0);
        EXPECT_EQ(d.tool->path(), drawn);
        EXPECT_EQ(d.tool->shape(), QStringLiteral("Move Line")); // also without the close
        d.tool->list.redo();
        EXPECT_EQ(d.tool->page->children()->get(0), drawn);
        EXPECT_EQ(d.tool->path(), fresh);
    }
}

TEST(PathCommands, ASwitchOfBufferKeepsThePointsAndUndoMakesTheFormerCurrent)
{
    Drawing d;
    d.tool->current = d.tool->quad;
    d.tool->click(0, 0);
    d.tool->click(7, 8);
    EXPECT_EQ(d.tool->quad->index(), 0);
    d.tool->switchTo(d.tool->cubic);
    EXPECT_EQ(d.tool->current, d.tool->cubic);
    EXPECT_EQ(d.tool->list.top()->shortName(), QStringLiteral("ChangeTipOperation"));
    d.tool->switchTo(d.tool->cubic); // already current: nothing recorded
    EXPECT_EQ(d.tool->list.topIndex(), 2);
    d.tool->list.undo();
    EXPECT_EQ(d.tool->current, d.tool->quad);
    EXPECT_EQ(d.tool->quad->index(), 0);
    EXPECT_EQ(d.tool->quad->xs()[0], 7.0);
    d.tool->list.redo();
    EXPECT_EQ(d.tool->current, d.tool->cubic);
}

} // namespace
} // namespace varnel::testing
