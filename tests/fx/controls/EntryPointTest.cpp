/*
 * Checks the path a command takes from a click or menu pick to its body and on to the window's
 * refresh. ProbeCommand writes "body" and CountingWindow writes "refresh" into one shared journal,
 * so the order of the two can be read from it. EventCapture supplies the Action records, and a
 * second thread tests whether the UI guard was released.
 */
#include "ControlFixtures.h"

#include "controls/FX_AbsAction.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace varnel::testing {
namespace {

// A command that notes its body in the window's journal, and can fail.
class ProbeCommand final : public FX_AbsButtonAction {
public:
    ProbeCommand(CountingWindow& window, bool throws)
        : FX_AbsButtonAction(&window, QStringLiteral("Probe"), nullptr, 4242, QStringLiteral("Probe"))
        , window_(window)
        , throws_(throws)
    {
        // The tests trigger menuItem() as well as the button, so the item is made here.
        makeMenuItem(QStringLiteral("Probe"));
    }
    void myActionPerformed(const FxActionEvent&) override
    {
        // Noted before the throw, so a failing body still leaves its trace.
        window_.journal.append(QStringLiteral("body"));
        if (throws_)
            throw std::runtime_error("the body failed");
    }

private:
    // A reference, so the window has to outlive the command.
    CountingWindow& window_;
    bool throws_;
};

// Tries the lock from another thread, because a try by the thread that may still hold it would
// prove nothing. The join comes before the result is read, so the flag needs no lock of its own.
bool guardFreeElsewhere(CountingWindow& window)
{
    bool free = false;
    std::thread([&] {
        if (window.uiGuard().try_lock()) {
            free = true;
            window.uiGuard().unlock();
        }
    }).join();
    return free;
}

TEST(EntryPoint, RunsTheBodyThenOneRefreshOnlyForAnEnabledControlThatSucceeds)
{
    struct Case {
        const char* name;
        bool enabled;
        bool throws;
        QStringList journal;
        int actionRecords;
    };
    // A disabled control leaves neither journal entry nor record. A failing body has its action
    // recorded but gets no refresh.
    const Case cases[] = {
        { "a click", true, false, { "body", "refresh" }, 1 },
        { "a disabled control", false, false, {}, 0 },
        { "a failing body", true, true, { "body" }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingWindow window;
        auto command = std::make_shared<ProbeCommand>(window, c.throws);
        command->setEnabled(c.enabled);
        QWidget holder;
        command->button()->setParent(&holder);
        holder.show();
        EventCapture capture;
        QTest::mouseClick(command->button(), Qt::LeftButton);
        EXPECT_EQ(window.journal, c.journal);
        EXPECT_EQ(capture.records(QStringLiteral("Action")).size(), c.actionRecords);
        // Holds for the failing body too: the exception must not leave the guard locked.
        EXPECT_TRUE(guardFreeElsewhere(window));
        if (c.throws) {
            // The next action runs normally.
            window.journal.clear();
            command->menuItem()->trigger();
            // The body throws again, so there is still no refresh; that it ran at all shows the
            // first failure blocked nothing.
            EXPECT_EQ(window.journal, QStringList({ "body" }));
        }
        // The command goes first, so that deletes it leaves behind are carried out while this
        // case's window still exists.
        command.reset();
        flushDeletes();
    }
}

TEST(EntryPoint, WritesOneActionRecordPerClickAndMenuPick)
{
    CountingWindow window;
    auto command = std::make_shared<ProbeCommand>(window, false);
    command->level(7);
    QWidget holder;
    command->button()->setParent(&holder);
    holder.show();
    EventCapture capture;
    QTest::mouseClick(command->button(), Qt::LeftButton);
    command->menuItem()->trigger();
    // Button and menu item lead through the same steps, each with its own refresh.
    EXPECT_EQ(window.journal, QStringList({ "body", "refresh", "body", "refresh" }));
    const QStringList records = capture.records(QStringLiteral("Action"));
    ASSERT_EQ(records.size(), 2);
    // The fourth field is the command's code, and the 7 at the end is the level set above.
    EXPECT_TRUE(records[0].startsWith(QStringLiteral("Action,99999,99999,4242,")))
        << records[0].toStdString();
    EXPECT_TRUE(records[0].endsWith(QStringLiteral(",7,;"))) << records[0].toStdString();
    command.reset();
    flushDeletes();
}

TEST(EntryPoint, SetEnabledGreysTheButtonAndItsMenuItem)
{
    CountingWindow window;
    ProbeCommand command(window, false);
    // A click must not take the keyboard focus away from the widget that has it.
    EXPECT_EQ(command.button()->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(command.menuItem()->shortcut().isEmpty());
    // Set on the command, not on either control, so both have to follow, in both directions.
    command.setEnabled(false);
    EXPECT_FALSE(command.button()->isEnabled());
    EXPECT_FALSE(command.menuItem()->isEnabled());
    command.setEnabled(true);
    EXPECT_TRUE(command.button()->isEnabled());
    EXPECT_TRUE(command.menuItem()->isEnabled());
}

} // namespace
} // namespace varnel::testing
