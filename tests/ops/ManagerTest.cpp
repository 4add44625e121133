/*
 * Checks the undo list, which keeps its commands in one row with two indices: topIndex is the last
 * command in effect and topMost the last one recorded. Undo lowers topIndex, redo raises it up to
 * topMost, and recording a new command drops the undone ones between them. An index of -1 means
 * that there is none. The tests read the hook order from a journal and use weak pointers to see
 * when a dropped command lets go of its parts.
 */
#include "ops/OpsFixtures.h"

#include "common/StandInBlocks.h"

#include "ops/OperationKinds.h"
#include "ops/OperationsManager.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using testing::Journal;
using testing::RecordingOperation;
using testing::ShownView;
using testing::StandInBlock;

// Five recorded commands "c0" .. "c4" on one shown view.
struct FiveRecorded : ShownView {
    OperationsManager list;
    QList<std::shared_ptr<RecordingOperation>> ops;

    FiveRecorded()
    {
        // The commands are also kept in ops, so a test can compare identities and see from the use
        // count whether the list still holds them. The journal is cleared afterwards, leaving only
        // what the test itself causes.
        for (int i = 0; i < 5; ++i) {
            ops.append(op(QStringLiteral("c%1").arg(i)));
            list.exec(ops.last());
        }
        journal.clear();
    }

    // The mid hooks in the journal, in order.
    QStringList midHooks() const
    {
        // Leaves out the PRE, POST, paint and updateUI entries, so only the order of the commands
        // themselves is compared.
        QStringList out;
        for (const QString& e : journal.entries)
            if (e.contains(QStringLiteral(".mid")))
                out.append(e);
        return out;
    }
};

TEST(UndoList, RecordingOverUndoneCommandsDropsThem)
{
    FiveRecorded f;
    f.list.undo();
    f.list.undo();
    // Five commands give topIndex 4, and two undos lower it to 2 while topMost stays at 4. The
    // next exec drops c3 and c4 and takes index 3, which leaves four commands.
    ASSERT_EQ(f.list.topIndex(), 2);
    ASSERT_EQ(f.list.topMost(), 4);

    auto next = f.op(QStringLiteral("next"));
    f.list.exec(next);
    EXPECT_EQ(f.list.operations().size(), 4);
    EXPECT_EQ(f.list.topIndex(), 3);
    EXPECT_EQ(f.list.topMost(), 3);
    EXPECT_EQ(f.list.top(), next);
    EXPECT_EQ(f.list.operations()[2], f.ops[2]);
    // A count of 1 is the test's own copy in ops.
    EXPECT_EQ(f.ops[3].use_count(), 1) << "the undone commands are no longer held";
    EXPECT_EQ(f.ops[4].use_count(), 1);

    f.journal.clear();
    f.list.redo();
    EXPECT_TRUE(f.journal.entries.isEmpty()) << "nothing is left to redo";
    EXPECT_EQ(f.list.topIndex(), 3);
}

TEST(UndoList, MacroUndoAndRedoWalkTheWholeList)
{
    FiveRecorded f;
    // Undo does nothing at -1, so the index is the sign to stop. The commands remain recorded, and
    // topMost still says 4.
    while (f.list.topIndex() != -1)
        f.list.undo();
    EXPECT_EQ(f.list.topMost(), 4);
    EXPECT_EQ(f.midHooks(),
              QStringList({"c4.midUndo", "c3.midUndo", "c2.midUndo", "c1.midUndo", "c0.midUndo"}));
    EXPECT_EQ(f.list.top(), nullptr);

    f.journal.clear();
    // Redo has reached the end when both indices are equal, here at 4.
    while (f.list.topIndex() != f.list.topMost() && f.list.topMost() != -1)
        f.list.redo();
    EXPECT_EQ(f.list.topIndex(), 4);
    EXPECT_EQ(f.midHooks(),
              QStringList({"c0.midExec", "c1.midExec", "c2.midExec", "c3.midExec", "c4.midExec"}));
}

TEST(UndoList, UndoAtTheStartAndRedoAtTheTopChangeNothing)
{
    ShownView view;
    OperationsManager list;
    list.undo();
    list.redo();
    EXPECT_EQ(list.topIndex(), -1);
    EXPECT_EQ(list.topMost(), -1);

    // The same limits on a filled list: redo with everything in effect and undo with nothing in
    // effect must neither move an index nor run a hook.
    FiveRecorded f;
    f.list.redo();
    EXPECT_EQ(f.list.topIndex(), 4);
    while (f.list.topIndex() != -1)
        f.list.undo();
    f.journal.clear();
    f.list.undo();
    EXPECT_TRUE(f.journal.entries.isEmpty());
    EXPECT_EQ(f.list.topIndex(), -1);
    EXPECT_EQ(f.list.topMost(), 4);
}

TEST(UndoList, ExecRecordsTheCommandBeforeRunningIt)
{
    ShownView view;
    OperationsManager list;
    auto op = view.op(QStringLiteral("op"));
    std::shared_ptr<Operation> seen;
    // Runs while the command executes and reads the top at that moment. A command that achieves
    // nothing is thus already in the list and can be undone like any other.
    op->during = [&] { seen = list.top(); };
    list.exec(op);
    EXPECT_EQ(seen, op);
    EXPECT_EQ(view.journal.entries,
              QStringList({"op.PRE", "op.midExec", "op.POST", "paint", "updateUI"}));
}

TEST(UndoList, PushRecordsWithoutAnyHookAndRefreshesTheWindowOnce)
{
    ShownView view;
    OperationsManager list;
    auto dragged = view.op(QStringLiteral("drag"));
    // No exec hook runs, so whatever the command stands for must already be in effect when it is
    // pushed. Undo then runs its hooks as it would after an exec.
    list.push(dragged, &view.window);
    EXPECT_EQ(view.journal.entries, QStringList({"updateUI"}));
    EXPECT_EQ(list.top(), dragged);
    EXPECT_EQ(list.topMost(), 0);

    view.journal.clear();
    list.undo();
    // Undo takes the hooks in the mirrored order, POST before PRE, where exec has PRE first.
    EXPECT_EQ(view.journal.entries,
              QStringList({"drag.POST", "drag.midUndo", "drag.PRE", "paint", "updateUI"}));
}

// --- unsaved changes ---

// A command below one of the bases, noting its hooks.
template <class Base>
class ViewStep final : public Base {
public:
    explicit ViewStep(std::shared_ptr<TooltipI> tip)
        : Base(std::move(tip))
    {
    }
    // Both hooks are empty, so these steps differ only in what their base answers when the list
    // asks whether they change the document.
    void midExec() override {}
    void midUndo() override {}
    QString shortName() const override { return QStringLiteral("ViewStep"); }
};

TEST(UndoList, OnlyCommandsInEffectThatChangeTheDocumentMakeItModified)
{
    ShownView view;
    OperationsManager list;
    EXPECT_FALSE(list.isModified());

    list.exec(std::make_shared<ViewStep<AdapterOperation>>(view.tip));     // a zoom
    list.exec(std::make_shared<ViewStep<BookViewOperation>>(view.tip));    // a page turn
    list.exec(std::make_shared<ViewStep<AbsArrowOperation>>(view.tip));    // a caret move
    list.exec(std::make_shared<ViewStep<ViewOperation>>(view.tip));        // a selection change
    EXPECT_FALSE(list.isModified());

    list.exec(view.op(QStringLiteral("typing")));
    EXPECT_TRUE(list.isModified());
    // The command is still recorded, but it now lies above topIndex and no longer counts, until
    // redo brings it back into effect.
    list.undo();
    EXPECT_FALSE(list.isModified()) << "the undone change is not in effect";
    list.redo();
    EXPECT_TRUE(list.isModified());

    while (list.topIndex() != -1)
        list.undo();
    EXPECT_FALSE(list.isModified());
}

TEST(UndoList, MarkSavedEmptiesTheList)
{
    FiveRecorded f;
    // Leaves one command undone and four in effect, so that markSaved has both kinds to drop.
    f.list.undo();
    ASSERT_TRUE(f.list.isModified());
    f.journal.clear();
    f.list.markSaved();
    EXPECT_FALSE(f.list.isModified());
    // With the list emptied, nothing done before the save can be undone any more, and the next
    // command starts again at index 0.
    EXPECT_EQ(f.list.topIndex(), -1);
    EXPECT_EQ(f.list.topMost(), -1);
    EXPECT_TRUE(f.list.operations().isEmpty());
    EXPECT_TRUE(f.journal.entries.isEmpty()) << "dropping runs no hook";

    auto next = f.op(QStringLiteral("next"));
    f.list.exec(next);
    EXPECT_EQ(f.list.topIndex(), 0);
    EXPECT_EQ(f.list.operations().front(), next);
}

// --- what dropped commands held ---

// Puts a part on a page, or takes it off, and keeps it to undo that.
class PlaceOperation final : public PartOperation {
public:
    // Takes shared ownership of page and part, because a part that is off its page may have no
    // other owner. The base gets no tip.
    PlaceOperation(std::shared_ptr<DocComposite> page, std::shared_ptr<DocComposite> part, bool adds)
        : PartOperation(nullptr)
        , page_(std::move(page))
        , part_(std::move(part))
        , adds_(adds)
    {
    }
    // Adding shares the part with the page, while removing just names it by pointer; part_ keeps
    // it alive in between. Undo is the same choice turned round.
    void midExec() override { adds_ ? page_->add(part_) : page_->remove(part_.get()); }
    void midUndo() override { adds_ ? page_->remove(part_.get()) : page_->add(part_); }
    QString shortName() const override { return QStringLiteral("PlaceOperation"); }

private:
    std::shared_ptr<DocComposite> page_;
    std::shared_ptr<DocComposite> part_;
    bool adds_;
};

TEST(UndoList, DroppedCommandsReleaseWhatTheyHeld)
{
    ShownView view;
    auto page = StandInBlock::make(QStringLiteral("page"), 0, 0, 100, 100);
    OperationsManager list;

    // A created part, taken off again by undo, lives on only in its command until recorded over.
    auto created = StandInBlock::make(QStringLiteral("created"), 10, 10, 20, 20);
    std::weak_ptr<StandInBlock> undone = created;
    // Moved in, so the test keeps no strong reference and the weak pointer shows whether the page
    // or the command still holds the part.
    list.exec(std::make_shared<PlaceOperation>(page, std::move(created), true));
    list.undo();
    ASSERT_EQ(page->children()->count(), 0);
    EXPECT_FALSE(undone.expired()) << "the command keeps the part for redo";
    list.redo();
    // Redo must put back the same object and not a copy, since later commands may refer to it.
    EXPECT_EQ(page->children()->get(0).get(), undone.lock().get()) << "the same part comes back";
    list.undo();
    list.exec(view.op(QStringLiteral("other")));
    EXPECT_TRUE(undone.expired()) << "recorded over";

    // A deleted part lives on only in its command until the save empties the list.
    auto part = StandInBlock::make(QStringLiteral("part"), 10, 10, 20, 20);
    page->add(part);
    std::weak_ptr<StandInBlock> deleted = part;
    // Until this runs the page holds the part too. Afterwards the command is its last owner, so
    // dropping the command destroys the part.
    list.exec(std::make_shared<PlaceOperation>(page, std::move(part), false));
    ASSERT_EQ(page->children()->count(), 0);
    EXPECT_FALSE(deleted.expired()) << "the command keeps the part for undo";
    list.markSaved();
    EXPECT_TRUE(deleted.expired()) << "emptied by the save";
}

// --- debug print ---

TEST(UndoList, DebugPrintShowsTheIndicesAndMarksTheTop)
{
    Journal journal;
    OperationsManager list;
    QList<std::shared_ptr<RecordingOperation>> ops;
    for (const char* name : {"First", "Second", "Third"}) {
        ops.append(std::make_shared<RecordingOperation>(journal, QString::fromLatin1(name)));
        list.exec(ops.last());
    }
    // Sets the two indices apart, 1 for the top and 2 for the topmost, so the print shows which is
    // which.
    list.undo();

    // Builds the line of one command from its actual numbers, since serials and ids are not fixed.
    // A serial of 7 is padded to "  7", the id is cut to its last three digits, and the line ends
    // in a carriage return.
    auto line = [](const Operation& op) {
        return QString::number(op.serial()).rightJustified(3, QLatin1Char(' ')) + QStringLiteral("  [")
            + op.shortName() + QStringLiteral("][") + QString::number(op.oid() % 1000) + QStringLiteral("]\r");
    };
    // The two stars stand before the command at topIndex, here the second. The undone third
    // command is still listed, and nothing follows SaveIndex.
    const QString expected = QStringLiteral("[OperationsManager][") + QString::number(list.oid() % 1000)
        + QStringLiteral("]OperationManager Top = 1.00  TopMost = 2.00  SaveIndex = \r")
        + QString(74, QLatin1Char('-')) + QStringLiteral("\r") + line(*ops[0]) + QStringLiteral("**")
        + line(*ops[1]) + line(*ops[2]);
    EXPECT_EQ(list.toString(), expected);

    OperationsManager empty;
    EXPECT_TRUE(empty.toString().contains(QStringLiteral("Top = -1.00  TopMost = -1.00  SaveIndex = \r")));
}

} // namespace
} // namespace varnel
