#include "select/TipFixtures.h"

#include "common/RecordingGraphicContext.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

TEST(ToolBuild, TheDefaultStateIsCurrentAndEveryInstanceRefersBack)
{
    TipRig rig;
    for (int type = 1; type <= 6; ++type) {
        auto* tool = dynamic_cast<Tool*>(rig.panel->adapter(type)->tool());
        // Asserted rather than expected because the checks below dereference the tool; the type is
        // streamed so that a failure tells which of the six adapters broke.
        ASSERT_NE(tool, nullptr) << type;
        EXPECT_EQ(tool->adapter(), rig.panel->adapter(type));
        EXPECT_EQ(tool->current(), tool->defaultTip().get());
        EXPECT_EQ(tool->currentTip(), tool->defaultTip().get());
        // Taking these addresses works because the accessors return references to pointers the
        // tool keeps; one that returned by value would not compile here.
        for (const auto* s : { &tool->defaultTip(), &tool->textBoxTool(), &tool->rectangleTool(), &tool->lineTool(),
                 &tool->ellipseTool(), &tool->eyeHelperTool(), &tool->pathTool() }) {
            ASSERT_TRUE(*s);
            EXPECT_EQ((*s)->tool(), tool);
            EXPECT_EQ((*s)->parent(), nullptr);
        }
        EXPECT_EQ(tool->bookPanel(), rig.panel.get());
    }
    // Each view mode has its own states.
    EXPECT_NE(dynamic_cast<Tool*>(rig.panel->adapter(1)->tool())->defaultTip(), rig.tool().defaultTip());
    // Building told no state anything.
    EXPECT_TRUE(rig.journal.entries.isEmpty());
}

TEST(ToolBuild, AToolNeedsADefaultState)
{
    class NoDefault final : public ToolStateFactory {
    public:
        // The states come back value-initialised, so defaultTip is a null pointer and make has to
        // throw instead of handing out a tool with no current state.
        ToolStates newStates(Tool&) override { return {}; }
    };
    NoDefault none;
    EXPECT_THROW(Tool::make(nullptr, none), std::invalid_argument);
}

TEST(ToolBuild, ACloneHoldsNoStatesAndNoAdapter)
{
    TipRig rig;
    auto clone = std::dynamic_pointer_cast<Tool>(rig.tool().newClone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->current(), nullptr);
    EXPECT_EQ(clone->defaultTip(), nullptr);
    EXPECT_EQ(clone->adapter(), nullptr);
    EXPECT_EQ(clone->currentTip(), nullptr);
    EXPECT_NE(clone->oid(), rig.tool().oid());
    EXPECT_EQ(clone->shortName(), QStringLiteral("Tool"));
    RecordingGraphicContext gc;
    clone->paint(gc, RectDouble(0, 0, 1, 1)); // nothing to paint
    // With no current state and no adapter, these calls have to return without reaching through
    // either pointer.
    clone->pop();
    clone->undoAllAction();
    EXPECT_FALSE(clone->needSave());
}

TEST(ToolSwitching, PushPopAndReplaceWithCallTheHooksInOrder)
{
    TipRig rig;
    Tool& tool = rig.tool();
    auto loose = std::make_shared<StandInTip>(rig.journal, QStringLiteral("loose"));

    tool.push(loose);
    // The state was built outside the tool's factory, so it is push that makes this tool its
    // owner.
    EXPECT_EQ(loose->ownTool(), &tool);
    // Entering ends with the repaint and leaving starts with it, so in both directions the repaint
    // is asked for while the state is active.
    EXPECT_EQ(rig.journal.entries, (QStringList{ "loose takeFocus", "loose activate", "loose repaint" }));

    rig.journal.clear();
    tool.replaceWith(loose); // already current: nothing at all
    EXPECT_TRUE(rig.journal.entries.isEmpty());

    tool.pop();
    EXPECT_EQ(rig.journal.entries, (QStringList{ "loose repaint", "loose loseFocus", "loose deactivate" }));
    EXPECT_EQ(tool.current(), tool.defaultTip().get());

    rig.journal.clear();
    tool.pop(); // the default state is left and stays current
    EXPECT_EQ(rig.journal.entries, (QStringList{ "default repaint", "default loseFocus", "default deactivate" }));
    EXPECT_EQ(tool.current(), tool.defaultTip().get());

    rig.journal.clear();
    std::shared_ptr<TooltipI> asTip = loose;
    tool.replaceWith(asTip);
    // The old state is left completely before the new one is entered, so the two never hold the
    // focus together.
    EXPECT_EQ(rig.journal.entries,
        (QStringList{ "default repaint", "default loseFocus", "default deactivate", "loose takeFocus", "loose activate",
            "loose repaint" }));
    EXPECT_EQ(tool.current(), loose.get());
    EXPECT_TRUE(rig.opMan().operations().isEmpty()); // none of these is recorded
}

TEST(ToolSwitching, ASwitchToTheCurrentStateLeavesAndReentersIt)
{
    TipRig rig;
    // Unlike replaceWith, this route does not skip a target that is already current: all six hooks
    // run and the operation is recorded.
    rig.tool().execChangeTipOperation(rig.tool().defaultTip());
    EXPECT_EQ(rig.recorded(), QStringList{ "ChangeTipOperation" });
    EXPECT_EQ(rig.journal.entries,
        (QStringList{ "default repaint", "default loseFocus", "default deactivate", "default takeFocus",
            "default activate", "default repaint", "paint", "updateUI" }));
}

TEST(ToolSwitching, TheSwitchPrintsBothStates)
{
    TipRig rig;
    auto line = rig.tool().lineTool();
    ChangeTipOperation op(rig.tool().defaultTip(), line);
    EXPECT_EQ(op.leftTip(), rig.tool().defaultTip());
    EXPECT_EQ(op.newTip(), line);
    EXPECT_FALSE(op.modifiesDocument());
    TabbedStream stream;
    op.printChildren(stream);
    EXPECT_TRUE(stream.toString().contains(QStringLiteral("default")));
    // The order alone would not prove that the left state was printed, since indexOf gives -1 for
    // a missing text; the contains check before it does.
    EXPECT_LT(stream.toString().indexOf(QStringLiteral("default")), stream.toString().indexOf(QStringLiteral("line")));
    EXPECT_EQ(stream.level, 0);
}

TEST(ToolUndo, UndoAndRedoWalkTheListAndDoNothingAtItsEnds)
{
    TipRig rig;
    Tool& tool = rig.tool();
    tool.undoAction();
    tool.redoAction();
    tool.undoAllAction();
    tool.redoAllAction();
    EXPECT_TRUE(rig.journal.entries.isEmpty());
    EXPECT_TRUE(tool.opManAtTop());

    // Three recorded switches take the indexes 0 to 2: line, ellipse, text. The state is asked for
    // anew each time because every switch makes another one current.
    rig.current().activateLineTool();
    rig.current().activateEllipseTool();
    rig.current().activateTextTool();
    EXPECT_TRUE(tool.opManAtTop());
    // One undo steps from index 2 to 1, the ellipse; undoing all reaches -1 and the default state;
    // one redo lands on index 0, the line; redoing all returns to 2.
    tool.undoAction();
    EXPECT_EQ(tool.current(), tool.ellipseTool().get());
    EXPECT_FALSE(tool.opManAtTop());
    tool.undoAllAction();
    EXPECT_EQ(rig.opMan().topIndex(), -1);
    EXPECT_EQ(tool.current(), tool.defaultTip().get());
    tool.redoAction();
    EXPECT_EQ(tool.current(), tool.lineTool().get());
    tool.redoAllAction();
    EXPECT_EQ(tool.current(), tool.textBoxTool().get());
    EXPECT_TRUE(tool.opManAtTop());
    tool.redoAction(); // nothing left to redo
    EXPECT_EQ(rig.opMan().topIndex(), 2);
}

TEST(ToolAdapter, TheAdapterHandsFocusAndTicksToTheCurrentState)
{
    TipRig rig;
    rig.tool().push(rig.tool().lineTool());
    rig.journal.clear();
    rig.panel->takeFocus22();
    rig.panel->loseFocus22();
    EXPECT_EQ(rig.journal.entries, (QStringList{ "line takeFocus", "line loseFocus" }));
}

// A state with parents paints through the root of its chain.
class MarkPainter final : public Recording<Tooltip> {
public:
    using Recording<Tooltip>::Recording;
    void paint(AbsGraphicContext&, const RectDouble& damaged) override { painted = damaged.rectString(); }
    QString painted;
};

TEST(ToolPaint, TheRootOfTheCurrentChainPaints)
{
    TipRig rig;
    auto root = std::make_shared<MarkPainter>(rig.journal, QStringLiteral("root"));
    auto middle = std::make_shared<MarkPainter>(rig.journal, QStringLiteral("middle"));
    auto handle = std::make_shared<MarkPainter>(rig.journal, QStringLiteral("handle"));
    middle->parent(root.get());
    handle->parent(middle.get());
    rig.tool().push(handle);
    EXPECT_EQ(handle->tool(), &rig.tool());
    // Only the pushed state is given the tool; its ancestors are reached through the parent links
    // alone.
    EXPECT_EQ(middle->tool(), nullptr);

    RecordingGraphicContext gc;
    rig.tool().paint(gc, RectDouble(1, 2, 3, 4));
    EXPECT_EQ(root->painted, RectDouble(1, 2, 3, 4).rectString());
    EXPECT_TRUE(middle->painted.isEmpty());
    EXPECT_TRUE(handle->painted.isEmpty());
    // The tool still holds handle and the rig outlives these locals, so the links are cut before
    // middle and root are destroyed.
    handle->parent(nullptr);
    middle->parent(nullptr);
}

} // namespace
} // namespace varnel::testing
