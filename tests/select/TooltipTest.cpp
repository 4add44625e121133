/*
 * Checks how a tool state behaves by default, how escape leads back to another state, and how
 * switches between states are recorded and undone. A test drives the states through a rig and then
 * compares up to three things: the operations recorded, the journal of calls, and which state is
 * current. Two tables of labelled lambdas let a single loop cover a large group of queries or
 * commands. Where set-up itself switches state, the journal is cleared before the step under test,
 * so that the expected entries belong to that step alone. The later tests also follow object
 * lifetime, since a current state may have a parent that it reaches through a plain pointer.
 */
#include "select/TipFixtures.h"

#include "common/RecordingGraphicContext.h"
#include "select/ActionAgents.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnel::testing {
namespace {

// Pairs a call with a label that appears only in the failure message. The const reference limits
// the table to queries that leave the state unchanged.
struct QuerySlot {
    const char* name;
    std::function<bool(const Tooltip&)> ask;
};

// Takes the state by non-const reference, unlike QuerySlot, because commands may change it.
struct CommandSlot {
    const char* name;
    std::function<void(Tooltip&)> run;
};

// Default-built events shared by the command lambdas. Being at namespace scope, they need no
// capture, and being const, no command can alter them for the next one.
const CoreKeyEvent key;
const CoreMouseEvent mouse;

// Builds a new vector on each call. A query added to the base with a default of false belongs here
// too, otherwise the loop does not cover it.
std::vector<QuerySlot> querySlots()
{
    return {
        { "atLeastOneCellSelected", [](const Tooltip& t) { return t.atLeastOneCellSelected(); } },
        { "atLeastOnePageSelected", [](const Tooltip& t) { return t.atLeastOnePageSelected(); } },
        { "atLeastOnePargSelected", [](const Tooltip& t) { return t.atLeastOnePargSelected(); } },
        { "atLeastOnePartSelected", [](const Tooltip& t) { return t.atLeastOnePartSelected(); } },
        { "atLeastOneSpanSelected", [](const Tooltip& t) { return t.atLeastOneSpanSelected(); } },
        { "isSelText", [](const Tooltip& t) { return t.isSelText(); } },
        { "isSelectionTool", [](const Tooltip& t) { return t.isSelectionTool(); } },
        { "isEllipseTool", [](const Tooltip& t) { return t.isEllipseTool(); } },
        { "isEyeHelperTool", [](const Tooltip& t) { return t.isEyeHelperTool(); } },
        { "isLineTool", [](const Tooltip& t) { return t.isLineTool(); } },
        { "isPathBezierTool", [](const Tooltip& t) { return t.isPathBezierTool(); } },
        { "isPathLineTool", [](const Tooltip& t) { return t.isPathLineTool(); } },
        { "isPathTool", [](const Tooltip& t) { return t.isPathTool(); } },
        { "isRectTool", [](const Tooltip& t) { return t.isRectTool(); } },
        { "isTextTool", [](const Tooltip& t) { return t.isTextTool(); } },
        { "canBackspace", [](const Tooltip& t) { return t.canBackspace(); } },
        { "canBringToFront", [](const Tooltip& t) { return t.canBringToFront(); } },
        { "canChain", [](const Tooltip& t) { return t.canChain(); } },
        { "canChainVert", [](const Tooltip& t) { return t.canChainVert(); } },
        { "canGroup", [](const Tooltip& t) { return t.canGroup(); } },
        { "canPerformGeometry", [](const Tooltip& t) { return t.canPerformGeometry(); } },
        { "canPushToBack", [](const Tooltip& t) { return t.canPushToBack(); } },
        { "canRadio", [](const Tooltip& t) { return t.canRadio(); } },
        { "canCinchX", [](const Tooltip& t) { return t.canCinchX(); } },
        { "canCinchY", [](const Tooltip& t) { return t.canCinchY(); } },
        { "canCopy", [](const Tooltip& t) { return t.canCopy(); } },
        { "canCut", [](const Tooltip& t) { return t.canCut(); } },
        { "canDelete", [](const Tooltip& t) { return t.canDelete(); } },
        { "canFitSelection", [](const Tooltip& t) { return t.canFitSelection(); } },
        { "canPaste", [](const Tooltip& t) { return t.canPaste(); } },
        { "canPathFinish", [](const Tooltip& t) { return t.canPathFinish(); } },
        { "canType", [](const Tooltip& t) { return t.canType(); } },
        { "canUnchain", [](const Tooltip& t) { return t.canUnchain(); } },
        { "canUngroup", [](const Tooltip& t) { return t.canUngroup(); } },
        { "canLeftKey", [](const Tooltip& t) { return t.canLeftKey(); } },
        { "canRightKey", [](const Tooltip& t) { return t.canRightKey(); } },
        { "canUpKey", [](const Tooltip& t) { return t.canUpKey(); } },
        { "canDownKey", [](const Tooltip& t) { return t.canDownKey(); } },
    };
}

// Commands that take arguments are bound to fixed ones, such as 3, 4 for the clicks and 5, 6 for
// the moves. A label in parentheses names the condition that keeps the command quiet: undo, for
// example, does nothing here because the list of operations is still empty.
std::vector<CommandSlot> commandSlots()
{
    return {
        { "bringToFrontAction", [](Tooltip& t) { t.bringToFrontAction(); } },
        { "pushToBackAction", [](Tooltip& t) { t.pushToBackAction(); } },
        { "chainAction", [](Tooltip& t) { t.chainAction(); } },
        { "unchainAction", [](Tooltip& t) { t.unchainAction(); } },
        { "groupAction", [](Tooltip& t) { t.groupAction(); } },
        { "ungroupAction", [](Tooltip& t) { t.ungroupAction(); } },
        { "unselectActiveAction", [](Tooltip& t) { t.unselectActiveAction(); } },
        { "cinchButtonX", [](Tooltip& t) { t.cinchButtonX(); } },
        { "cinchButtonX2", [](Tooltip& t) { t.cinchButtonX2(); } },
        { "cinchButtonY", [](Tooltip& t) { t.cinchButtonY(); } },
        { "cinchButtonY2", [](Tooltip& t) { t.cinchButtonY2(); } },
        { "equalHeightButton", [](Tooltip& t) { t.equalHeightButton(); } },
        { "equalWidthButton", [](Tooltip& t) { t.equalWidthButton(); } },
        { "graphAlignBottomButton", [](Tooltip& t) { t.graphAlignBottomButton(); } },
        { "graphAlignLeftButton", [](Tooltip& t) { t.graphAlignLeftButton(); } },
        { "graphAlignRightButton", [](Tooltip& t) { t.graphAlignRightButton(); } },
        { "graphAlignTopButton", [](Tooltip& t) { t.graphAlignTopButton(); } },
        { "graphAlignXCenterButton", [](Tooltip& t) { t.graphAlignXCenterButton(); } },
        { "graphAlignYCenterButton", [](Tooltip& t) { t.graphAlignYCenterButton(); } },
        { "graphStackBottomButton", [](Tooltip& t) { t.graphStackBottomButton(); } },
        { "graphStackLeftButton", [](Tooltip& t) { t.graphStackLeftButton(); } },
        { "graphStackRightButton", [](Tooltip& t) { t.graphStackRightButton(); } },
        { "graphStackTopButton", [](Tooltip& t) { t.graphStackTopButton(); } },
        { "copyAction", [](Tooltip& t) { t.copyAction(); } },
        { "copyBookAction", [](Tooltip& t) { t.copyBookAction(); } },
        { "cutAction", [](Tooltip& t) { t.cutAction(); } },
        { "fitSelectionAction", [](Tooltip& t) { t.fitSelectionAction(); } },
        { "finishAndLeaveOpenAction", [](Tooltip& t) { t.finishAndLeaveOpenAction(); } },
        { "finishAndcloseAction", [](Tooltip& t) { t.finishAndcloseAction(); } },
        { "pasteAction", [](Tooltip& t) { t.pasteAction(); } },
        { "pasteImageOperation", [](Tooltip& t) { t.pasteImageOperation(); } },
        { "pastePageOperation", [](Tooltip& t) { t.pastePageOperation(); } },
        { "pastePartOperation", [](Tooltip& t) { t.pastePartOperation(); } },
        { "tick", [](Tooltip& t) { t.tick(); } },
        { "backspace", [](Tooltip& t) { t.backspace(key); } },
        { "deleteKey", [](Tooltip& t) { t.deleteKey(); } },
        { "downKey", [](Tooltip& t) { t.downKey(key); } },
        { "upKey", [](Tooltip& t) { t.upKey(key); } },
        { "leftKey", [](Tooltip& t) { t.leftKey(key); } },
        { "rightKey", [](Tooltip& t) { t.rightKey(key); } },
        { "enter", [](Tooltip& t) { t.enter(key); } },
        { "keyPressed", [](Tooltip& t) { t.keyPressed(u'a', key); } },
        { "pageDownKey", [](Tooltip& t) { t.pageDownKey(key); } },
        { "pageUpKey", [](Tooltip& t) { t.pageUpKey(key); } },
        { "mouseClickedDouble", [](Tooltip& t) { t.mouseClickedDouble(3, 4, mouse); } },
        { "mouseClickedTriple", [](Tooltip& t) { t.mouseClickedTriple(3, 4, mouse); } },
        { "moveByForm", [](Tooltip& t) { t.moveByForm(5, 6, true); } },
        { "moveToForm", [](Tooltip& t) { t.moveToForm(5, 6, false); } },
        { "nameEnterPressed", [](Tooltip& t) { t.nameEnterPressed(QStringLiteral("n")); } },
        { "escapeAction (no way back)", [](Tooltip& t) { t.escapeAction(); } },
        { "undoAction (nothing to undo)", [](Tooltip& t) { t.undoAction(); } },
        { "redoAction (nothing to redo)", [](Tooltip& t) { t.redoAction(); } },
        { "undoAllAction (nothing to undo)", [](Tooltip& t) { t.undoAllAction(); } },
        { "redoAllAction (nothing to redo)", [](Tooltip& t) { t.redoAllAction(); } },
    };
}

// The rectangle tool's stand-in overrides nothing of the table, so it answers with the base.
TEST(TooltipDefaults, EveryQueryOfAPlainStateAnswersFalse)
{
    TipRig rig;
    // Asked without being made current, so the answers must not depend on the state being the
    // active one. The reference points into the rig, which therefore has to outlive it.
    Tooltip& plain = *rig.tool().rectangleTool();
    for (const auto& slot : querySlots())
        EXPECT_FALSE(slot.ask(plain)) << slot.name;
}

TEST(TooltipDefaults, EveryCommandOfAPlainStateRecordsAndPaintsNothing)
{
    TipRig rig;
    rig.tool().push(rig.tool().rectangleTool()); // current, so that a stray switch would show
    // Drops whatever the push wrote, so that the first command starts from an empty journal.
    rig.journal.clear();
    for (const auto& slot : commandSlots()) {
        // The current state is looked up again for each slot. A command that switched by mistake
        // would hand the later slots a different state, so the first label reported is the one to
        // look at.
        slot.run(rig.current());
        // The operations are not cleared between slots, unlike the journal. One that is recorded
        // by mistake can therefore make the following slots fail as well.
        EXPECT_TRUE(rig.opMan().operations().isEmpty()) << slot.name;
        EXPECT_TRUE(rig.journal.entries.isEmpty()) << slot.name << ": " << rig.journal.entries.join(u", ").toStdString();
        EXPECT_EQ(&rig.current(), rig.tool().rectangleTool().get()) << slot.name;
        // Keeps one command's stray entries from being blamed on the next.
        rig.journal.clear();
    }
}

TEST(TooltipDefaults, ValueQueriesAnswerTheirSentinels)
{
    TipRig rig;
    const Tooltip& plain = *rig.tool().lineTool();
    // Exact comparison of doubles is fine here, because these are whole-number constants and not
    // computed results.
    EXPECT_EQ(plain.xPointValue(), -1.0);
    EXPECT_EQ(plain.yPointValue(), -1.0);
    EXPECT_EQ(plain.lineThicknessPartInherited(), -88.0);
    // An absent name is nullopt, which differs from a name that is present but empty.
    EXPECT_EQ(plain.nameOfSelection(), std::nullopt);
    EXPECT_EQ(rig.tool().lineTool()->styleAgent(2)->shortName(), QStringLiteral("StyleBookActionAgent"));
    EXPECT_TRUE(plain.alignmentHorzSet().isEmpty());
}

// The view accessors walk from the state's tool to the panels above its book panel.
TEST(TooltipDefaults, AccessorsReachTheBookTheListTheWindowAndTheClipboard)
{
    TipRig rig;
    const Tooltip& state = *rig.tool().ellipseTool();
    EXPECT_EQ(state.book(), rig.panel->book());
    // The list must hold the panel's book and nothing else, so the whole list is compared.
    EXPECT_EQ(state.books(), QList<CoreBook*>{ rig.panel->book() });
    EXPECT_EQ(state.opMan(), rig.pack->opMan());
    EXPECT_EQ(state.win(), &rig.window);
    EXPECT_EQ(state.clipboard(), nullptr); // the root panel holds none here
    EXPECT_TRUE(state.opManIsEmpty());
}

// Goes through three degrees of missing surroundings: a state with no tool, a state with a tool
// but no shared owner, and a tool whose panel has lost the package panel above it.
TEST(TooltipDefaults, WithoutAToolOrAPanelEverythingAnswersNoneAndDoesNothing)
{
    Journal journal;
    auto loose = std::make_shared<StandInTip>(journal, QStringLiteral("loose"));
    EXPECT_EQ(loose->tool(), nullptr);
    EXPECT_EQ(loose->book(), nullptr);
    EXPECT_TRUE(loose->books().isEmpty());
    EXPECT_EQ(loose->opMan(), nullptr);
    EXPECT_EQ(loose->win(), nullptr);
    EXPECT_EQ(loose->clipboard(), nullptr);
    EXPECT_FALSE(loose->needSave());
    // With no operation manager, the state reports both at top and empty, and nothing to save.
    // Callers can ask these without first checking that a manager exists.
    EXPECT_TRUE(loose->opManAtTop());
    EXPECT_TRUE(loose->opManIsEmpty());
    // Gives the state a way back, so that a quiet escape must come from the missing tool and not
    // from a missing target.
    loose->escapeTo = loose;
    loose->escapeAction();
    loose->activateSelectionTool();
    loose->activateBezier();
    loose->undoAllAction();
    EXPECT_TRUE(journal.entries.isEmpty()) << journal.entries.join(u", ").toStdString();

    // On a tool but held by no shared owner, a state records no switch it could not undo.
    TipRig rig;
    // Lives on the stack, so no shared_ptr owns it. The target of the switch is a valid state of
    // the tool, which leaves the missing owner as the reason for recording nothing.
    StandInTip unowned(rig.journal, QStringLiteral("unowned"));
    unowned.setTool(&rig.tool());
    unowned.changeTipToOp(rig.tool().lineTool());
    EXPECT_TRUE(rig.opMan().operations().isEmpty());

    // A tool whose panel is in no package panel has no list: switches record and run nothing.
    rig.journal.clear();
    // Cuts the link from the book panel upwards. The tool and its states stay intact, but the walk
    // to the list and the window now ends early.
    rig.panel->parent(nullptr);
    // Aims at the default state, which is already current, so a switch here could show only in the
    // journal. The next call aims at the line state and would also change the current one.
    rig.tool().rectangleTool()->activateSelectionTool();
    rig.current().activateLineTool();
    EXPECT_EQ(&rig.current(), rig.tool().defaultTip().get());
    EXPECT_EQ(rig.current().win(), nullptr);
    EXPECT_TRUE(rig.journal.entries.isEmpty());
}

// Overrides canDelete alone and leaves canBackspace to its bases, which shows whether the
// inherited query really calls the override.
class DeletingState final : public Recording<Tooltip> {
public:
    using Recording<Tooltip>::Recording;
    bool canDelete() const override { return deletable; }
    // Changed between the two checks. Testing both values rules out a canBackspace that returns a
    // constant.
    bool deletable = true;
};

TEST(TooltipDefaults, CanBackspaceFollowsTheStatesOwnCanDelete)
{
    Journal journal;
    DeletingState state(journal, QStringLiteral("s"));
    EXPECT_TRUE(state.canBackspace());
    state.deletable = false;
    EXPECT_FALSE(state.canBackspace());
}

// Remembers what paintSelf was given, so that a call to paint can be checked from outside.
class SelfPainter final : public Recording<Tooltip> {
public:
    using Recording<Tooltip>::Recording;
    void paintSelf(AbsGraphicContext& gc, const RectDouble& damaged) override
    {
        // Stores the address and not a copy, because the test asks whether the very same context
        // was passed on.
        seenContext = &gc;
        // The text is taken during the call, so it stays valid whatever happens to the rectangle
        // afterwards.
        seenRect = damaged.rectString();
    }
    // Null until paintSelf runs, so a paint that never reaches it fails the comparison.
    AbsGraphicContext* seenContext = nullptr;
    QString seenRect;
};

TEST(TooltipDefaults, PaintGoesThroughPaintSelfWithTheSameArguments)
{
    Journal journal;
    SelfPainter state(journal, QStringLiteral("s"));
    RecordingGraphicContext gc;
    const RectDouble damaged(10, 20, 30, 40);
    state.paint(gc, damaged);
    EXPECT_EQ(state.seenContext, &gc);
    EXPECT_EQ(state.seenRect, damaged.rectString());
}

// --- Escape ---

TEST(TooltipEscape, WithNoWayBackNothingIsRecorded)
{
    TipRig rig;
    // A new rig starts on the default state. The journal is not cleared first, so building the rig
    // must leave it empty too.
    rig.current().escapeAction();
    EXPECT_TRUE(rig.opMan().operations().isEmpty());
    EXPECT_TRUE(rig.journal.entries.isEmpty());
}

TEST(TooltipEscape, ReturnsToItsPrimaryStateAsOneUndoableSwitch)
{
    TipRig rig;
    auto marquee = std::make_shared<StandInTip>(rig.journal, QStringLiteral("marquee"));
    // The way back is set by hand. Without it, escape would record nothing, as in the test above.
    marquee->escapeTo = rig.tool().defaultTip();
    rig.tool().push(marquee);
    rig.journal.clear();

    rig.current().escapeAction();
    // The whole list is compared, so escape must be exactly one operation and a single undo brings
    // the marquee back.
    EXPECT_EQ(rig.recorded(), QStringList{ QStringLiteral("ChangeTipOperation") });
    EXPECT_EQ(&rig.current(), rig.tool().defaultTip().get());
    // Order matters: the state being left repaints, loses focus and deactivates before the new one
    // takes focus, activates and repaints. The general paint and the UI update come last, once
    // each.
    EXPECT_EQ(rig.journal.entries,
        (QStringList{ "marquee repaint", "marquee loseFocus", "marquee deactivate", "default takeFocus",
            "default activate", "default repaint", "paint", "updateUI" }));

    rig.journal.clear();
    rig.current().undoAction();
    // Compares addresses, since undo has to restore the same object and not an equal one.
    EXPECT_EQ(&rig.current(), marquee.get());
    // The same order with the roles swapped, except that the incoming marquee repaints twice. The
    // lists are compared whole, so that second repaint is part of what is expected.
    EXPECT_EQ(rig.journal.entries,
        (QStringList{ "default repaint", "default loseFocus", "default deactivate", "marquee takeFocus",
            "marquee activate", "marquee repaint", "marquee repaint", "paint", "updateUI" }));
    EXPECT_FALSE(rig.current().needSave());
}

// --- switches ---

TEST(ToolSwitches, NeverMakeThePackageNeedSaving)
{
    TipRig rig;
    rig.current().activateRectangleTool();
    rig.current().activateLineTool();
    rig.current().activateSelectionTool();
    rig.current().activateSelectionTool(); // to the state already current: recorded too
    // Rectangle, line, selection and selection again make four. The last one changes nothing
    // visible but still counts.
    EXPECT_EQ(rig.opMan().operations().size(), 4);
    EXPECT_FALSE(rig.current().needSave());
    EXPECT_FALSE(rig.tool().needSave());
    rig.current().undoAllAction();
    // The index falls to -1, below the first operation, once all four are undone. They remain in
    // the list, which is why the manager is no longer at the top and redo is possible.
    EXPECT_EQ(rig.opMan().topIndex(), -1);
    EXPECT_FALSE(rig.current().opManAtTop());
    rig.current().redoAllAction();
    EXPECT_TRUE(rig.current().opManAtTop());
    // The default state is also where the rig began, so this line alone would not prove that redo
    // ran. The check that the manager is back at the top does that.
    EXPECT_EQ(&rig.current(), rig.tool().defaultTip().get());
}

TEST(ToolSwitches, EachActivateSwitchesToItsOwnInstance)
{
    // Pairs an activate method of the state with the getter of the tool that returns the expected
    // instance. The getter's pointer type must match exactly, including its const reference to a
    // shared_ptr.
    struct Case {
        const char* name;
        void (Tooltip::*activate)();
        const std::shared_ptr<Tooltip>& (Tool::*instance)() const;
    };
    // The cases run one after another in a single rig. Selection comes last because the default
    // state is current at the start, so placed first it would not show a change of state.
    const Case cases[] = {
        { "text", &Tooltip::activateTextTool, &Tool::textBoxTool },
        { "rectangle", &Tooltip::activateRectangleTool, &Tool::rectangleTool },
        { "line", &Tooltip::activateLineTool, &Tool::lineTool },
        { "ellipse", &Tooltip::activateEllipseTool, &Tool::ellipseTool },
        { "eyeHelper", &Tooltip::activateEyeHelperTool, &Tool::eyeHelperTool },
        { "selection", &Tooltip::activateSelectionTool, &Tool::defaultTip },
    };
    TipRig rig;
    // The expected total grows by one per case, reaching 6 at the end, so a switch that recorded
    // two operations or none is caught at its own label.
    int recorded = 0;
    for (const auto& c : cases) {
        (rig.current().*c.activate)();
        EXPECT_EQ(rig.opMan().operations().size(), ++recorded) << c.name;
        EXPECT_EQ(&rig.current(), (rig.tool().*c.instance)().get()) << c.name;
    }
}

TEST(ToolSwitches, ActivateBezierRecordsTheSwitchAndTheSubToolOnlyWhenItChanges)
{
    TipRig rig;
    // An unchecked cast: it relies on the rig supplying a StandInPath as its path tool, and is
    // needed to read the sub-tool.
    auto& path = static_cast<StandInPath&>(*rig.tool().pathTool());
    rig.current().activateBezier();
    // From another state, the switch comes first and the change of sub-tool follows as an
    // operation of its own.
    EXPECT_EQ(rig.recorded(), (QStringList{ "ChangeTipOperation", "SubToolOperation" }));
    EXPECT_EQ(&rig.current(), &path);
    EXPECT_EQ(path.sub, StandInPath::Sub::cubic);

    // On the path tool itself only its own version runs: already on cubic, nothing more.
    rig.current().activateBezier();
    EXPECT_EQ(rig.opMan().operations().size(), 2);

    // Leaving and coming back adds two switches but no second sub-tool operation, because the path
    // tool is still on cubic. The total goes from 2 to 4.
    rig.current().activateSelectionTool();
    rig.current().activateBezier();
    EXPECT_EQ(rig.recorded(),
        (QStringList{ "ChangeTipOperation", "SubToolOperation", "ChangeTipOperation", "ChangeTipOperation" }));

    rig.current().activateQuad();
    EXPECT_EQ(path.sub, StandInPath::Sub::quad);
    // Takes back only the latest operation, the change to quad, so the path tool stays on cubic as
    // before.
    rig.current().undoAction();
    EXPECT_EQ(path.sub, StandInPath::Sub::cubic);
}

// A marquee stand-in that owns its handle; the handle's link up is plain and cleared when the
// marquee goes.
class OwningParent final : public Recording<Tooltip> {
public:
    using Recording<Tooltip>::Recording;
    ~OwningParent() override
    {
        // The handle may outlive its owner, because others can hold it too. Clearing the link
        // avoids a dangling pointer, and the comparison leaves a handle alone if it has since been
        // given another parent.
        if (child && child->parent() == this)
            child->parent(nullptr);
    }
    // Ownership runs downwards only. The link up is a plain pointer, so the two do not keep each
    // other alive.
    std::shared_ptr<Tooltip> child;
};

TEST(ToolSwitches, TheParentOfACurrentHandleLivesUntilTheNextSwitchAfterASave)
{
    TipRig rig;
    // Weak pointers observe the lifetimes without extending them, which a shared_ptr held by the
    // test would do.
    std::weak_ptr<Tooltip> watch;
    std::weak_ptr<Tooltip> handleWatch;
    {
        auto marquee = std::make_shared<OwningParent>(rig.journal, QStringLiteral("marquee"));
        auto handle = std::make_shared<StandInTip>(rig.journal, QStringLiteral("handle"));
        marquee->child = handle;
        // The parent must be set before the switch, since afterwards the handle is the only state
        // passed on and the marquee is reached through it.
        handle->parent(marquee.get());
        rig.current().changeTipToOp(handle);
        watch = marquee;
        handleWatch = handle;
    }
    // The local shared pointers are gone by now, so something other than the test is keeping the
    // marquee alive. The handle itself cannot, as its link up does not own.
    EXPECT_EQ(rig.current().rootTip(), watch.lock().get());
    // Marking the list as saved must not release the marquee while its handle is still current.
    rig.opMan().markSaved();
    // Stops the test at once on failure, because the checks below mean nothing without a living
    // marquee.
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(rig.current().rootTip(), watch.lock().get());

    // Leaving the handle is what releases the marquee, whose destructor then clears the handle's
    // link.
    rig.current().activateSelectionTool();
    EXPECT_TRUE(watch.expired());
    // The switch keeps the handle it left, now without a parent.
    ASSERT_FALSE(handleWatch.expired());
    EXPECT_EQ(handleWatch.lock()->parent(), nullptr);
    // Undo still works after the marquee has gone, and returns to the same handle, now standing
    // alone.
    rig.current().undoAction();
    EXPECT_EQ(&rig.current(), handleWatch.lock().get());
}

} // namespace
} // namespace varnel::testing
