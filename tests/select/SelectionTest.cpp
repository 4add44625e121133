#include "select/TipFixtures.h"

#include "ops/LeafOperations.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

const CoreMouseEvent mouse;

TEST(SelectionPress, ASelectionRecordsASwitchThenWhatTheDefaultStateRecordsForThePress)
{
    TipRig rig;
    std::weak_ptr<Tooltip> watch;
    {
        // The inner block drops this strong reference before the press, so the weak one can show
        // later who keeps the selection alive.
        auto text = std::make_shared<StandInSelection>(rig.journal, QStringLiteral("text"));
        rig.current().changeTipToOp(text);
        watch = text;
    }
    rig.journal.clear();

    // Only the tool holds the selection while its own press pops it.
    rig.current().mousePressed(5, 6, mouse);
    // The first switch comes from changeTipToOp in the setup, the second from the press, and the
    // note from the default state's own press.
    EXPECT_EQ(rig.recorded(), (QStringList{ "ChangeTipOperation", "ChangeTipOperation", "NoteOperation" }));
    // The old state is left completely before the default one is entered, and the window is
    // refreshed between the switch and the second press. The closing paint and updateUI belong to
    // the note command, so each of the two commands refreshes once.
    EXPECT_EQ(rig.journal.entries,
        (QStringList{ "text press", "text repaint", "text loseFocus", "text deactivate", "default takeFocus",
            "default activate", "default repaint", "paint", "updateUI", "default press", "band exec", "paint",
            "updateUI" }));
    EXPECT_EQ(&rig.current(), rig.tool().defaultTip().get());

    rig.current().undoAction(); // what the default state did
    EXPECT_EQ(&rig.current(), rig.tool().defaultTip().get());
    rig.current().undoAction(); // and one more: the selection is back
    // With the block's reference gone and the selection popped, the recorded switch must have held
    // it for this undo to bring it back.
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(&rig.current(), watch.lock().get());
    // The switch from the setup is still applied here, so a change of state alone does not ask for
    // a save.
    EXPECT_FALSE(rig.current().needSave());
}

TEST(SelectionPress, AStateOutsideAnyToolIgnoresThePress)
{
    Journal journal;
    // Without a tool there is no undo list to record a switch in; the press must end after its own
    // note.
    auto sel = std::make_shared<StandInSelection>(journal, QStringLiteral("sel"));
    sel->mousePressed(1, 2, mouse);
    EXPECT_EQ(journal.entries, QStringList{ "sel press" });
}

// A default state that is itself a selection without a press of its own would hand the press
// back to itself for ever; it records the switch and stops.
TEST(SelectionPress, TheDefaultStateNeverHandsThePressBackToItself)
{
    class SelectionDefault final : public ToolStateFactory {
    public:
        explicit SelectionDefault(Journal& j)
            : journal(j)
        {
        }
        ToolStates newStates(Tool&) override
        {
            ToolStates s;
            // The other six states stay null, which the switch calls at the end of the test rely
            // on.
            s.defaultTip = std::make_shared<StandInSelection>(journal, QStringLiteral("book"));
            return s;
        }
        Journal& journal;
    };
    TipRig rig;
    // A second tool on the rig's adapter, so its commands land in the undo list that
    // rig.recorded() reads. The factory is gone after this statement; the state it made refers to
    // the rig's journal, not to the factory.
    auto tool = Tool::make(rig.panel->activeAdapter(), *std::make_shared<SelectionDefault>(rig.journal));
    rig.journal.clear();
    tool->current()->mousePressed(1, 2, mouse);
    EXPECT_EQ(rig.recorded(), QStringList{ "ChangeTipOperation" });
    // A press handed back to the same state would be noted a second time here.
    EXPECT_EQ(rig.journal.entries.count(QStringLiteral("book press")), 1);
    // A missing instance makes its switch do nothing.
    tool->current()->activateRectangleTool();
    tool->current()->activateBezier();
    EXPECT_EQ(rig.opMan().operations().size(), 1);
}

// Notes its name with the coordinates, so a journal entry tells both which handler got the event
// and that the point arrived unchanged.
class NotingHandler final : public MouseHandler {
public:
    NotingHandler(Journal& journal, QString name)
        : journal_(journal)
        , name_(std::move(name))
    {
    }
    void mouseDragged(double x, double y, const CoreMouseEvent&) override
    {
        journal_.note(QStringLiteral("%1 drag %2,%3").arg(name_).arg(x).arg(y));
    }
    void mouseReleased(double x, double y, const CoreMouseEvent&) override
    {
        journal_.note(QStringLiteral("%1 release %2,%3").arg(name_).arg(x).arg(y));
    }
    QString shortName() const override { return QStringLiteral("NotingHandler"); }

private:
    Journal& journal_;
    QString name_;
};

TEST(SelectionHandler, DragAndReleaseGoToTheLatestHandlerAndDoNothingBeforeOne)
{
    Journal journal;
    StandInSelection sel(journal, QStringLiteral("sel"));
    // No handler is set yet, so both calls must return without touching one.
    sel.mouseDragged(1, 1, mouse);
    sel.mouseReleased(1, 1, mouse);
    EXPECT_TRUE(journal.entries.isEmpty());

    sel.mouseHandler(std::make_shared<NotingHandler>(journal, QStringLiteral("first")));
    sel.mouseDragged(1, 2, mouse);
    sel.mouseReleased(3, 4, mouse);
    sel.mouseDragged(5, 6, mouse); // the release leaves the handler in place
    // Replaces the first handler between a drag and a release; the release that follows must reach
    // the new one alone.
    sel.mouseHandler(std::make_shared<NotingHandler>(journal, QStringLiteral("second")));
    sel.mouseReleased(7, 8, mouse);
    EXPECT_EQ(journal.entries,
        (QStringList{ "first drag 1,2", "first release 3,4", "first drag 5,6", "second release 7,8" }));
}

TEST(SelectionHandler, TheHandlerKeepsPlainLinksToItsStatesAndTool)
{
    TipRig rig;
    // Declared after the rig, so it is destroyed first and its raw pointers never outlive the
    // states and the tool they point to.
    NotingHandler handler(rig.journal, QStringLiteral("h"));
    EXPECT_EQ(handler.owner(), nullptr);
    EXPECT_EQ(handler.originState(), nullptr);
    EXPECT_EQ(handler.tool(), nullptr);
    handler.owner(rig.tool().defaultTip().get());
    handler.originState(rig.tool().lineTool().get());
    handler.tool(&rig.tool());
    EXPECT_EQ(handler.owner(), rig.tool().defaultTip().get());
    EXPECT_EQ(handler.originState(), rig.tool().lineTool().get());
    EXPECT_EQ(handler.tool(), &rig.tool());
}

// A selection that keeps the base's focus answer.
class PlainSelection final : public Selection {
public:
    explicit PlainSelection(Journal& journal)
        : journal_(journal)
    {
    }
    using Selection::repaint;
    // Declaring this overload would hide the base's other repaint overloads, hence the using line
    // above it.
    void repaint() override { journal_.note(QStringLiteral("repaint")); }
    std::shared_ptr<Tooltip> parentPrimaryTip() const override { return nullptr; }
    QString shortName() const override { return QStringLiteral("PlainSelection"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    Journal& journal_;
};

TEST(SelectionKinds, EverySelectionIsTheSelectionToolAndRepaintsOnFocus)
{
    Journal journal;
    PlainSelection plain(journal);
    StandInSelection recorded(journal, QStringLiteral("r"));
    StandInTip other(journal, QStringLiteral("o"));
    StandInPath path(journal);
    EXPECT_TRUE(plain.isSelectionTool());
    EXPECT_TRUE(recorded.isSelectionTool());
    EXPECT_FALSE(other.isSelectionTool());
    EXPECT_FALSE(path.isSelectionTool());
    // Asked of the plain selection because the recording one overrides takeFocus and would note
    // the hook instead of repainting.
    plain.takeFocus();
    EXPECT_EQ(journal.entries, QStringList{ "repaint" });
}

// A marquee as a command's tip: the undo list's own step pops it and puts it back through the tool.
class StandInMarquee final : public Recording<Selection>, public MarqueeI {
public:
    using Recording<Selection>::Recording;
    // False by default, which is the state of a marquee that has lost its members; the command
    // under test then pops it.
    bool holdsPartSelection() const override { return holds; }
    bool holds = false;
};

TEST(SelectionCommands, AnEmptiedMarqueeLeavesAndComesBackThroughTheRealTool)
{
    TipRig rig;
    auto marquee = std::make_shared<StandInMarquee>(rig.journal, QStringLiteral("marquee"));
    // Pushed straight onto the tool, so the undo list is still empty and the command below is its
    // first step.
    rig.tool().push(marquee);
    auto op = std::make_shared<PopMarqueeIfNecessaryOperation>(marquee);
    // The command was given the marquee alone, so it finds panel and window through the tool the
    // marquee was pushed on.
    EXPECT_EQ(op->bookPanel(), rig.panel.get());
    EXPECT_EQ(op->win(), &rig.window);
    rig.journal.clear();

    rig.opMan().exec(op);
    EXPECT_EQ(&rig.current(), rig.tool().defaultTip().get());
    // The pop notes no hook of the default state, unlike the recorded switch in the first test,
    // where the default state takes focus and is activated.
    EXPECT_EQ(rig.journal.entries,
        (QStringList{ "marquee repaint", "marquee loseFocus", "marquee deactivate", "paint", "updateUI" }));

    rig.journal.clear();
    rig.opMan().undo();
    EXPECT_EQ(&rig.current(), marquee.get());
    // Undo runs the other way: the default state is left first, then the marquee is entered, and
    // the window is refreshed once at the end.
    EXPECT_EQ(rig.journal.entries,
        (QStringList{ "default repaint", "default loseFocus", "default deactivate", "marquee takeFocus",
            "marquee activate", "marquee repaint", "paint", "updateUI" }));

    rig.opMan().redo();
    EXPECT_EQ(&rig.current(), rig.tool().defaultTip().get());
    EXPECT_TRUE(rig.tool().needSave()); // the step counts as a document change
}

} // namespace
} // namespace varnel::testing
