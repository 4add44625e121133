/*
 * Fixes the contract between an operation and its surroundings: the order in which exec, undo and
 * redo call the overridable steps, and how the panel to paint and the window to refresh are found
 * through tip and tool. A shared journal collects entries from operation, panel and window, so one
 * list comparison checks the order across them. It is cleared between phases because entries pile
 * up. The remaining tests cover serials and ids, the printed line and which base classes count as
 * changing the document.
 */
#include "ops/OpsFixtures.h"

#include "ops/OperationKinds.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using testing::FakeTip;
using testing::FakeTool;
using testing::Journal;
using testing::RecordingBookPanel;
using testing::RecordingOperation;
using testing::ShownView;

QStringList entries(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* e : list)
        out.append(QString::fromLatin1(e));
    return out;
}

// --- the three sequences ---

TEST(OperationSequences, RunEveryStepInTheirOwnOrder)
{
    ShownView view;
    auto op = view.op(QStringLiteral("op"));

    op->exec();
    EXPECT_EQ(view.journal.entries, entries({"op.PRE", "op.midExec", "op.POST", "paint", "updateUI"}));

    view.journal.clear();
    op->undo();
    EXPECT_EQ(view.journal.entries, entries({"op.POST", "op.midUndo", "op.PRE", "paint", "updateUI"}))
        << "undo marks the after area first";

    view.journal.clear();
    op->redo();
    EXPECT_EQ(view.journal.entries, entries({"op.PRE", "op.midExec", "op.POST", "paint", "updateUI"}))
        << "without a midRedo of its own, redo runs midExec again";
}

// A creating command: the first run makes the object, redo puts that same object back.
class CreateOperation final : public AbsTipOperation {
public:
    // The list is held by reference, so it must outlive the operation. The null tip means that
    // nothing is painted or refreshed.
    explicit CreateOperation(std::vector<std::shared_ptr<int>>& place)
        : AbsTipOperation(nullptr)
        , place_(place)
    {
    }
    void midExec() override
    {
        // A second run would make another object and raise the count to 2, which is how the test
        // would notice redo falling back to midExec.
        made_ = std::make_shared<int>(++madeCount);
        place_.push_back(made_);
    }
    void midRedo() override { place_.push_back(made_); }
    void midUndo() override { place_.pop_back(); }
    QString shortName() const override { return QStringLiteral("CreateOperation"); }

    int madeCount = 0;

private:
    std::vector<std::shared_ptr<int>>& place_;
    // Keeps the object alive while undo has it out of the list, so redo can put it back and the
    // address compared in the test stays valid.
    std::shared_ptr<int> made_;
};

TEST(OperationSequences, ARedoOfItsOwnKeepsWhatTheFirstRunMade)
{
    std::vector<std::shared_ptr<int>> place;
    CreateOperation op(place);
    op.exec();
    ASSERT_EQ(place.size(), 1u);
    const int* first = place.front().get();

    op.undo();
    EXPECT_TRUE(place.empty());
    op.redo();
    ASSERT_EQ(place.size(), 1u);
    EXPECT_EQ(place.front().get(), first) << "the very object of the first run comes back";
    EXPECT_EQ(op.madeCount, 1);
}

// --- where a command paints and refreshes ---

TEST(OperationTargets, AreLookedUpAnewOnEveryCall)
{
    ShownView view;
    RecordingBookPanel other(view.journal, &view.window, QStringLiteral("other"));
    auto op = view.op(QStringLiteral("op"));
    EXPECT_EQ(op->bookPanel(), &view.panel);
    EXPECT_EQ(op->win(), &view.window);

    // The panel is swapped after the operation was built, so a target remembered at construction
    // would still paint the old one.
    view.tool.panel = &other;
    view.journal.clear();
    op->drawFX();
    EXPECT_EQ(op->bookPanel(), &other);
    EXPECT_EQ(view.journal.entries, entries({"paint other"}));
}

TEST(OperationTargets, WithoutPanelWindowToolOrTipNothingIsPaintedOrRefreshed)
{
    ShownView view;
    // The links are cut one at a time, from the window down to the tip. Without a window the panel
    // still paints, without a panel neither happens, and the operation's own steps run regardless.
    view.panel.window = nullptr;
    auto noWindow = view.op(QStringLiteral("a"));
    noWindow->exec();
    EXPECT_EQ(view.journal.entries, entries({"a.PRE", "a.midExec", "a.POST", "paint"}));
    EXPECT_EQ(noWindow->win(), nullptr);

    view.journal.clear();
    view.tool.panel = nullptr;
    view.op(QStringLiteral("b"))->exec();
    EXPECT_EQ(view.journal.entries, entries({"b.PRE", "b.midExec", "b.POST"}));

    view.journal.clear();
    auto toolless = std::make_shared<RecordingOperation>(view.journal, QStringLiteral("c"),
                                                         std::make_shared<FakeTip>(nullptr));
    toolless->exec();
    auto tipless = std::make_shared<RecordingOperation>(view.journal, QStringLiteral("d"));
    tipless->undo();
    EXPECT_EQ(view.journal.entries,
              entries({"c.PRE", "c.midExec", "c.POST", "d.POST", "d.midUndo", "d.PRE"}));
    EXPECT_EQ(tipless->bookPanel(), nullptr);
    EXPECT_EQ(tipless->win(), nullptr);
}

TEST(OperationTargets, TheCommandKeepsItsTipAlive)
{
    Journal journal;
    auto tip = std::make_shared<FakeTip>(nullptr);
    std::weak_ptr<FakeTip> watch = tip;
    // The test gives up its own reference here, so the weak pointer stays valid only if the
    // operation holds the tip.
    RecordingOperation op(journal, QStringLiteral("op"), std::move(tip));
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(op.tip().get(), watch.lock().get());
}

// --- identity and debug print ---

TEST(OperationIdentity, CommandsBuiltInTurnTakeConsecutiveSerialsAfterTheirIds)
{
    Journal journal;
    // Both counters are read before anything is built, since building an operation advances them.
    // Peeking itself must not use up a number.
    const int32_t nextSerial = AbsOperation::peekNextSerial();
    const int32_t nextOid = CoreComponent::peekNextOid();
    RecordingOperation a(journal, QStringLiteral("a"));
    RecordingOperation b(journal, QStringLiteral("b"));
    EXPECT_EQ(a.serial(), nextSerial);
    EXPECT_EQ(b.serial(), a.serial() + 1);
    // Ids that follow directly also show that an operation takes exactly one id.
    EXPECT_EQ(a.oid(), nextOid);
    EXPECT_EQ(b.oid(), a.oid() + 1);
    EXPECT_EQ(AbsOperation::peekNextSerial(), b.serial() + 1);
}

TEST(OperationIdentity, ThePrintLineStartsWithTheSerialInThreeColumns)
{
    Journal journal;
    RecordingOperation op(journal, QStringLiteral("Probe"));
    const QString line = op.toString();
    const QString serial = QString::number(op.serial());
    // Short serials are padded on the left, so 7 becomes two spaces and a 7, while 1234 is kept
    // whole.
    const QString pre = serial.size() >= 3 ? serial : QString(3 - serial.size(), QLatin1Char(' ')) + serial;
    // The id is cut to its last three digits without padding, so 12045 prints as 45. The line ends
    // in a carriage return, not a newline.
    EXPECT_EQ(line, pre + QStringLiteral("  [Probe][") + QString::number(op.oid() % 1000) + QStringLiteral("]\r"));
    EXPECT_EQ(op.newClone(), nullptr) << "commands are never cloned";
}

// --- which commands leave the package unchanged ---

template <class Base>
class KindProbe final : public Base {
public:
    // Gives any operation base the few overrides it needs to be built, and leaves modifiesDocument
    // alone so that the base's own answer is tested.
    KindProbe()
        : Base(nullptr)
    {
    }
    void midExec() override {}
    void midUndo() override {}
    QString shortName() const override { return QStringLiteral("KindProbe"); }
};

TEST(OperationKinds, OnlyTheViewBasesLeaveThePackageUnchanged)
{
    EXPECT_FALSE(KindProbe<AdapterOperation>().modifiesDocument());
    EXPECT_FALSE(KindProbe<BookViewOperation>().modifiesDocument());
    EXPECT_FALSE(KindProbe<ViewOperation>().modifiesDocument());
    EXPECT_FALSE(KindProbe<AbsArrowOperation>().modifiesDocument());

    EXPECT_TRUE(KindProbe<PartOperation>().modifiesDocument());
    EXPECT_TRUE(KindProbe<PageOperation>().modifiesDocument());
    EXPECT_TRUE(KindProbe<StyleOperation>().modifiesDocument());
    // The general base answers true, so a command that merely changes the view must derive from
    // one of the four bases above or override the answer, or it marks the package as modified.
    EXPECT_TRUE(KindProbe<AbsTipOperation>().modifiesDocument());
}

} // namespace
} // namespace varnel
