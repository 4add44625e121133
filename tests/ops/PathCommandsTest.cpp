/*
 * Checks that drawing a path by clicks can be undone and redone step by step, with the subpath,
 * the buffer index and the tool's current path all restored. PathTool holds the state that the
 * commands change and turns each click, finish or buffer switch into one entry on the undo list. A
 * first click adds a move segment; later clicks fill the current Buffer, and the one that fills
 * its last slot appends a segment built from it and starts the buffer over. The tests then walk
 * the list back and forth and compare shapes, indices and object identity.
 */
#include "ops/OpsFixtures.h"

#include "doc/CorePage.h"
#include "doc/Path.h"
#include "geom/PathSegments.h"
#include "ops/CompositeOperation.h"
#include "ops/OperationsManager.h"
#include "ops/PartOperations.h"
#include "ops/PathOperations.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// A fixed number of point slots and the index of the slot last filled. The size is also the number
// of clicks one segment takes, and it decides which kind of segment PathTool::built makes.
class Buffer final : public PathTipI {
public:
    explicit Buffer(int32_t n)
        : xs_(static_cast<size_t>(n))
        , ys_(static_cast<size_t>(n))
    {
    }
    int32_t size() const override { return static_cast<int32_t>(xs_.size()); }
    std::vector<double>& xs() override { return xs_; }
    std::vector<double>& ys() override { return ys_; }
    int32_t index() const override { return index_; }
    void index(int32_t i) override { index_ = i; }

private:
    std::vector<double> xs_, ys_;
    // -1 means that no point is waiting, so the next click works out (-1 + 1) % size and lands on
    // slot 0.
    int32_t index_ = -1;
};

// The path tool's state with its three buffers, and its press, release and finishes built as the
// tool builds them, each recorded through one undo list.
class PathTool final : public FakeTip, public PathToolI, public std::enable_shared_from_this<PathTool> {
public:
    PathTool(ToolI* tool, OperationsManager& list)
        : FakeTip(tool)
        , list(list)
    {
        // Safe to call from the constructor because it does not use self(), which works only once
        // a shared_ptr owns the tool.
        initPath();
    }

    std::shared_ptr<PathTipI> currentPathTip() const override { return current; }
    std::shared_ptr<Path> path() const override { return path_; }
    std::shared_ptr<SubPath> currentSubPath() const override { return sub_; }
    void path(std::shared_ptr<Path> p, std::shared_ptr<SubPath> s) override
    {
        // Both change together: clicks append to sub_ while finish places path_ on the page, so
        // sub_ has to be a subpath of path_.
        path_ = std::move(p);
        sub_ = std::move(s);
    }
    void initPath() override
    {
        path_ = Path::brandNew();
        // The empty subpath is what marks a new drawing: click sees a count of 0 and adds a move
        // segment.
        sub_ = SubPath::make();
        path_->appendSubPath(sub_);
    }
    void activateTip(std::shared_ptr<PathTipI> tip) override { current = std::move(tip); }

    std::shared_ptr<PathTool> self() { return shared_from_this(); }

    void click(double x, double y)
    {
        // The point is written straight into the buffer before any command is made, because built
        // reads it from there. Undo puts the index back but leaves the coordinates. A first click
        // goes into the move segment and does not touch the buffer.
        if (sub_->count() > 0) {
            current->index((current->index() + 1) % current->size());
            current->xs()[static_cast<size_t>(current->index())] = x;
            current->ys()[static_cast<size_t>(current->index())] = y;
        }
        auto steps = std::make_shared<CompositeOperation>(self());
        if (sub_->count() == 0) {
            // The index already counts this click. With the cubic buffer, the third click gives 2
            // + 1 == 3 and completes the segment; the first two just record a point.
            steps->add(std::make_shared<PathAddSegmentOperation>(self(), MoveSegment::make(x, y)));
        } else if (current->index() + 1 == current->size()) {
            // The segment takes the buffer's values now, so later clicks that overwrite the slots
            // cannot alter it. Appending and resetting share one composite, so a single undo
            // reverts both.
            steps->add(std::make_shared<PathAddSegmentOperation>(self(), built()));
            steps->add(std::make_shared<PathInitTipOperation>(self()));
        } else {
            steps->add(std::make_shared<PathAddPointOperation>(self()));
        }
        list.exec(steps);
    }
    void finish(bool close)
    {
        auto steps = std::make_shared<CompositeOperation>(self());
        if (close)
            steps->add(std::make_shared<PathAddSegmentOperation>(self(), CloseSegment::make()));
        // The path is passed as it stands when the steps are made, so the command keeps the drawn
        // path even though the next step gives the tool a fresh one. The close segment has to come
        // first, while the drawn subpath is still current.
        steps->add(std::make_shared<CreatePartOperation>(self(), page, path_));
        steps->add(std::make_shared<PathInitPathToolOperation>(self()));
        list.exec(steps);
    }
    void switchTo(const std::shared_ptr<Buffer>& b)
    {
        if (b != current)
            list.exec(std::make_shared<PathChangeTipOperation>(self(), current, b));
    }
    // The segment kinds of the current subpath, e.g. "Move Line".
    QString shape() const
    {
        // An empty subpath gives an empty string, which compares equal to the QString() the tests
        // expect.
        QStringList out;
        for (int i = 0; i < sub_->count(); ++i)
            out.append(sub_->segment(i)->shortName().trimmed());
        return out.join(QLatin1Char(' '));
    }

    std::shared_ptr<Buffer> line = std::make_shared<Buffer>(1);
    std::shared_ptr<Buffer> quad = std::make_shared<Buffer>(2);
    std::shared_ptr<Buffer> cubic = std::make_shared<Buffer>(3);
    // Initialised from line, so it must stay declared after it.
    std::shared_ptr<PathTipI> current = line;
    std::shared_ptr<CorePage> page = CorePage::brandNew();
    // The undo list holds the commands, which hold this state: never the other way round.
    OperationsManager& list;

private:
    std::shared_ptr<PathSegment> built() const
    {
        // Reads every slot, so it may be called only when the last one has been filled. The last
        // pair is the segment's end point.
        auto& xs = current->xs();
        auto& ys = current->ys();
        switch (current->size()) {
        case 1:
            return LineSegment::make(xs[0], ys[0]);
        case 2:
            return std::make_shared<QuadSegment>(xs[0], ys[0], xs[1], ys[1]);
        default:
            return std::make_shared<CubicSegment>(xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]);
        }
    }

    std::shared_ptr<Path> path_;
    std::shared_ptr<SubPath> sub_;
};

// The order of the members matters: the tool takes a pointer into view and a reference to list, so
// both must be built before it and outlive its use of them.
struct Drawing {
    ShownView view;
    OperationsManager list;
    std::shared_ptr<PathTool> tool = std::make_shared<PathTool>(&view.tool, list);
};

// The buffer has one slot, so each later click fills it and resets it at once, which is why the
// index reads -1 after every click.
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
    // Set directly and not through switchTo, so that the undo list holds nothing but the clicks.
    d.tool->current = d.tool->cubic;
    d.tool->click(0, 0);
    // The third click takes the index to 2, and completing the segment resets it to -1 within the
    // same step.
    const int32_t indices[] = {0, 1, -1};
    for (int i = 0; i < 3; ++i) {
        d.tool->click(10.0 * (i + 1), 20.0);
        EXPECT_EQ(d.tool->cubic->index(), indices[i]);
    }
    EXPECT_EQ(d.tool->shape(), QStringLiteral("Move Curve"));
    const auto curve = std::static_pointer_cast<CubicSegment>(d.tool->currentSubPath()->segment(1));
    EXPECT_EQ(curve->end()->x(), 30.0);

    // Undoing the third click returns to 1, the index before that click, and not to the 2 it
    // passed through.
    for (int32_t expected : {1, 0, -1}) {
        d.tool->list.undo();
        EXPECT_EQ(d.tool->cubic->index(), expected);
        EXPECT_EQ(d.tool->shape(), QStringLiteral("Move"));
    }
    // The coordinates outlast the undos.
    EXPECT_EQ(d.tool->cubic->xs(), (std::vector<double>{10, 20, 30}));
    d.tool->list.redo();
    d.tool->list.redo();
    d.tool->list.redo();
    EXPECT_EQ(d.tool->shape(), QStringLiteral("Move Curve"));
    // Compares pointers: redo must put back the very same segment, not an equal new one.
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
        // Kept before the finish, which replaces both in the tool.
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
        // Redo must return the fresh path made the first time, not make another.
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
    // Two clicks and one switch are entries 0, 1 and 2; a further entry would make this 3.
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
