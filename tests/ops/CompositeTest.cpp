/*
 * Checks in which order a composite operation runs its children and how often it paints. Recording
 * operations note their steps in the journal of a shown view, and each test compares that list as
 * a whole. Exec and undo use just the children's middle steps, while redo runs each child's
 * complete redo with the paints held back to the end. The later tests cover a composite that wraps
 * an inner one, where the nesting makes the repaint steps and the paint appear more than once.
 */
#include "ops/OpsFixtures.h"

#include "ops/CompositeOperation.h"
#include "ops/LeafOperations.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using testing::Journal;
using testing::RecordingElement;
using testing::RecordingOperation;
using testing::ShownView;

// A composite of three recording children "a", "b", "c" on one shown view.
struct ThreeSteps : ShownView {
    // The tip comes from the base class, which is fully built before this member is initialised.
    std::shared_ptr<CompositeOperation> composite = std::make_shared<CompositeOperation>(tip);

    explicit ThreeSteps(bool forward = false)
    {
        // False undoes the children last to first, true first to last; exec runs them in list
        // order under both settings.
        composite->forwardUndo(forward);
        for (const char* name : {"a", "b", "c"})
            composite->add(op(QString::fromLatin1(name)));
    }
};

// No ".PRE" or ".POST" of a child shows up: the composite calls the middle steps directly and adds
// one paint and one refresh of its own.
TEST(Composite, ExecRunsOnlyTheChildrensChangesAndPaintsOnce)
{
    ThreeSteps f;
    EXPECT_EQ(f.composite->count(), 3);
    f.composite->exec();
    EXPECT_EQ(f.journal.entries,
              QStringList({"a.midExec", "b.midExec", "c.midExec", "paint", "updateUI"}));
}

struct UndoOrderCase {
    bool forward;
    const char* name;
    // Holds the children's entries alone; the test appends the closing paint and refresh.
    QStringList order;
};

// Empty on purpose, since the steps can be built only once the parameter is known inside the test.
class CompositeUndoOrder : public ::testing::TestWithParam<UndoOrderCase> {};

TEST_P(CompositeUndoOrder, RunsTheChildrensUndoInTheOrderAsked)
{
    const UndoOrderCase& c = GetParam();
    ThreeSteps f(c.forward);
    f.composite->exec();
    // Without this the entries of exec would stand before those of undo.
    f.journal.clear();
    f.composite->undo();
    QStringList expected = c.order;
    expected << QStringLiteral("paint") << QStringLiteral("updateUI");
    EXPECT_EQ(f.journal.entries, expected);
    // The flag also shows in the short name, whose last letter is R for the reverse order and F
    // for the forward one.
    EXPECT_EQ(f.composite->shortName(), QString::fromLatin1(c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, CompositeUndoOrder,
    ::testing::Values(UndoOrderCase{false, "CompositeOperation R", {"c.midUndo", "b.midUndo", "a.midUndo"}},
                      UndoOrderCase{true, "CompositeOperation F", {"a.midUndo", "b.midUndo", "c.midUndo"}}));

// The children's paints wait for the composite's: an area one child marks before a later child
// moves a part must be painted after the move, or the part stays drawn at its old place.
TEST(Composite, RedoRunsEveryChildsWholeRedoThenPaintsOnceItsOwnSteps)
{
    ThreeSteps f;
    f.composite->exec();
    f.composite->undo();
    f.journal.clear();
    f.composite->redo();
    QStringList expected;
    // Each child adds four entries, its refresh included but no paint. With the two closing ones
    // that makes 3 * 4 + 2 = 14.
    for (const char* name : {"a", "b", "c"}) {
        const QString n = QString::fromLatin1(name);
        expected << n + QStringLiteral(".PRE") << n + QStringLiteral(".midExec") << n + QStringLiteral(".POST")
                 << QStringLiteral("updateUI");
    }
    expected << QStringLiteral("paint") << QStringLiteral("updateUI");
    EXPECT_EQ(f.journal.entries, expected);
}

// An empty composite is valid and not skipped: each of the three runs still gives one paint and
// one refresh.
TEST(Composite, WithoutChildrenItStillPaintsAndRefreshes)
{
    ShownView view;
    CompositeOperation empty(view.tip);
    EXPECT_EQ(empty.count(), 0);
    empty.exec();
    empty.undo();
    empty.redo();
    EXPECT_EQ(view.journal.entries, QStringList({"paint", "updateUI", "paint", "updateUI", "paint", "updateUI"}));
}

TEST(Composite, RepaintsItsSelectionsOnlyWhenGiven)
{
    ShownView view;
    auto sel = std::make_shared<RecordingElement>(view.journal, QStringLiteral("sel"));
    auto other = std::make_shared<RecordingElement>(view.journal, QStringLiteral("other"));

    CompositeOperation bare(view.tip);
    bare.add(std::make_shared<RepaintOperation>(view.tip, sel));
    bare.exec();
    EXPECT_EQ(view.journal.entries, QStringList({"sel.repaint", "paint", "updateUI"}))
        << "only the repaint step marks an area";

    view.journal.clear();
    CompositeOperation move(view.tip);
    // Exec marks the pre pair, sel and other, and then the post pair. The null in the post pair
    // adds no entry, which leaves three marks.
    move.preSelections(sel, other);
    move.postSelections(other, nullptr);
    move.exec();
    EXPECT_EQ(view.journal.entries,
              QStringList({"sel.repaint into RecordingBookPanel", "other.repaint into RecordingBookPanel",
                           "other.repaint into RecordingBookPanel", "paint", "updateUI"}));

    view.journal.clear();
    // Undo swaps the two pairs: the post selection comes first, then sel and other.
    move.undo();
    EXPECT_EQ(view.journal.entries,
              QStringList({"other.repaint into RecordingBookPanel", "sel.repaint into RecordingBookPanel",
                           "other.repaint into RecordingBookPanel", "paint", "updateUI"}));
}

TEST(Composite, PrintsItsChildrenTwoLevelsDeeper)
{
    ThreeSteps f(true);
    // The printed lines end in a carriage return, so empty pieces are dropped; one line for the
    // composite and three for its children remain.
    const QStringList lines = f.composite->toString().split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("[CompositeOperation F]")));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("    "))) << lines[i].toStdString();
        // The name is computed from the index: i = 1 gives 'a' and i = 3 gives 'c', so the
        // children are printed in list order.
        EXPECT_TRUE(lines[i].contains(QStringLiteral("[%1]").arg(QChar(u'a' + i - 1)))) << lines[i].toStdString();
    }
}

// Serials follow the order of construction. The two must be built back to back, as another
// operation between them would take the number expected here.
TEST(Composite, AStepBuiltAfterItTakesTheNextSerial)
{
    ShownView view;
    auto composite = std::make_shared<CompositeOperation>(view.tip);
    auto step = view.op(QStringLiteral("step"));
    composite->add(step);
    EXPECT_EQ(step->serial(), composite->serial() + 1);
}

// --- the composite around an inner one ---

class AroundInner final : public CompositeOperationNew {
public:
    AroundInner(Journal& journal, std::shared_ptr<TooltipI> tip)
        : CompositeOperationNew(std::move(tip))
        , journal_(journal)
    {
    }
    // Both hooks write to the journal, so the tests see each call the base class makes to them and
    // its place in the order.
    void repaintFX_PRE() override { journal_.note(QStringLiteral("new.PRE")); }
    void repaintFX_POST() override { journal_.note(QStringLiteral("new.POST")); }
    QString shortName() const override { return QStringLiteral("AroundInner"); }

private:
    // A reference, so the view that owns the journal has to outlive the operation; the tests
    // declare the view first.
    Journal& journal_;
};

// The doubling comes from nesting. The middle step is itself PRE, the children, POST, paint and
// refresh, and a full exec puts another PRE before it and another POST, paint and refresh after
// it.
TEST(CompositeNew, RunByExecRepaintsPaintsAndRefreshesTwice)
{
    ShownView view;
    AroundInner op(view.journal, view.tip);
    op.inner().add(view.op(QStringLiteral("a")));
    op.exec();
    EXPECT_EQ(view.journal.entries,
              QStringList({"new.PRE", "new.PRE", "a.midExec", "new.POST", "paint", "updateUI", "new.POST", "paint",
                           "updateUI"}));

    view.journal.clear();
    // Undo has the same nesting with the hooks exchanged, so POST opens each level and PRE closes
    // it.
    op.undo();
    EXPECT_EQ(view.journal.entries,
              QStringList({"new.POST", "new.POST", "a.midUndo", "new.PRE", "paint", "updateUI", "new.PRE", "paint",
                           "updateUI"}));

    view.journal.clear();
    // Redo paints three times: the child's own redo paints here, then the middle step, then the
    // outer one.
    op.redo();
    EXPECT_EQ(view.journal.entries,
              QStringList({"new.PRE", "new.PRE", "a.PRE", "a.midExec", "a.POST", "paint", "updateUI", "new.POST",
                           "paint", "updateUI", "new.POST", "paint", "updateUI"}));
}

// An outer composite calls just the middle step, so one PRE and POST pair disappears, but the
// paint inside that step remains and the outer composite adds its own.
TEST(CompositeNew, NestedInACompositeItStillPaints)
{
    ShownView view;
    auto around = std::make_shared<AroundInner>(view.journal, view.tip);
    around->inner().add(view.op(QStringLiteral("a")));
    CompositeOperation outer(view.tip);
    outer.add(around);
    outer.exec();
    EXPECT_EQ(view.journal.entries,
              QStringList({"new.PRE", "a.midExec", "new.POST", "paint", "updateUI", "paint", "updateUI"}));
}

// The inner composite is created along with its owner, so it takes the very next id and serial
// before a test can add a step.
TEST(CompositeNew, TheInnerCompositeTakesTheNextIdAndSerialAndHasNoTip)
{
    ShownView view;
    AroundInner op(view.journal, view.tip);
    EXPECT_EQ(op.inner().oid(), op.oid() + 1);
    EXPECT_EQ(op.inner().serial(), op.serial() + 1);
    EXPECT_EQ(op.inner().tip(), nullptr);
    EXPECT_EQ(op.inner().count(), 0);
    EXPECT_FALSE(op.inner().forwardUndo());
    EXPECT_EQ(op.inner().bookPanel(), nullptr) << "the inner composite paints nothing itself";
}

} // namespace
} // namespace varnel
