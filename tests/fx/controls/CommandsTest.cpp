/*
 * Runs the relative move, About and eighteen page commands against a CountingWindow, whose facade
 * writes down the calls it gets. The move test sends pairs of texts through the parser, the
 * button's state and the action, and expects the three to agree. The other test follows the
 * enabling of the commands, the reuse of the About window and the refresh after each action.
 */
#include "ControlFixtures.h"

#include "controls/FX_FrameworkCommands.h"
#include "controls/FX_TextControls.h"

#include <QTest>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

TEST(ApplyRelativeMove, IsOnForTwoFiniteNumbersNotBothZeroAndMovesByThem)
{
    struct Case {
        const char* x;
        const char* y;
        std::optional<std::pair<double, double>> move;
    };
    using Move = std::pair<double, double>;
    // A sign does not make zero a move, and blanks around a number are ignored. "1e400" is too
    // large for a double, so it is refused like the spelled-out NaN and Infinity.
    const Case cases[] = {
        { "10", "0", Move { 10, 0 } },
        { "-0", "0.0", std::nullopt },
        { "0", "0", std::nullopt },
        { "1e2", "-3.5", Move { 100, -3.5 } },
        { " 2 ", "\t1", Move { 2, 1 } },
        { "", "1", std::nullopt },
        { "1", "abc", std::nullopt },
        { "NaN", "1", std::nullopt },
        { "1e400", "1", std::nullopt },
        { "1", "-Infinity", std::nullopt },
    };
    CountingWindow window;
    auto x = std::make_shared<FX_WritableTextField>(
        &window, QStringLiteral("Relative Move X"), 350, std::nullopt);
    auto y = std::make_shared<FX_WritableTextField>(&window, QStringLiteral("Y Text"), 352, std::nullopt);
    FX_ApplyRelativePartMoveButton apply(&window, x, y);
    EXPECT_EQ(apply.button()->text(), QStringLiteral("Apply"));
    EXPECT_EQ(apply.code(), 351);
    // This shows up as the last number of the recorded call: 1e2 and -3.5 give "move 100 -3.5 1".
    window.preserveAspect(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " / " + c.y);
        EXPECT_EQ(relativeMoveOf(QString::fromLatin1(c.x), QString::fromLatin1(c.y)), c.move);
        x->setText(QString::fromLatin1(c.x));
        y->setText(QString::fromLatin1(c.y));
        apply.updateUI();
        EXPECT_EQ(apply.button()->isEnabled(), c.move.has_value());
        window.facade.calls.clear();
        // Called on the command itself, not through its button, so a refused pair must leave the
        // facade untouched on this path too.
        apply.actionPerformed({});
        const QStringList moved = c.move
            ? QStringList { QStringLiteral("move %1 %2 1").arg(c.move->first).arg(c.move->second) }
            : QStringList {};
        EXPECT_EQ(window.facade.calls, moved);
    }
    // Objects handed to deleteLater wait for an event loop, which this test does not run.
    flushDeletes();
}

// An About box of the test's own: the program's lives in the program's library.
class TestAboutBox final : public FX_AbsAppDialog {
public:
    explicit TestAboutBox(AbsAppMainWindow* owner)
        : FX_AbsAppDialog(owner, 200, 200, 400, 300, QStringLiteral("About Varneldoc Rezidevuv"))
    {
    }
};

TEST(FrameworkCommands, AboutShowsTheSameWindowAndEighteenPagesNeedsAPackage)
{
    CountingWindow window;
    // Made without a function that builds the box, the action has no dialog, yet it still ends in
    // one refresh.
    FX_AboutVarnelAction none(&window);
    EXPECT_EQ(none.aboutDialog(), nullptr);
    none.actionPerformed({});
    EXPECT_EQ(window.refreshes, 1);
    window.refreshes = 0;

    FX_AboutVarnelAction about(&window, [](AbsAppMainWindow* owner) { return std::make_shared<TestAboutBox>(owner); });
    about.updateUI();
    EXPECT_TRUE(about.button()->isEnabled());
    ASSERT_NE(about.menuItem(), nullptr);
    EXPECT_EQ(about.menuItem()->text(), QStringLiteral("About Varneldoc Rezidevuv"));
    // Kept from before the first use, so that the later comparison shows the window is reused and
    // not built again.
    QWidget* shown = about.aboutDialog()->stage();
    about.menuItem()->trigger();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("About Varneldoc Rezidevuv"));
    shown->hide();
    about.actionPerformed({});
    EXPECT_EQ(about.aboutDialog()->stage(), shown);
    EXPECT_TRUE(shown->isVisible());
    // One refresh for the menu pick and one for the direct call.
    EXPECT_EQ(window.refreshes, 2);

    FX_EighteenPageViewAction eighteen(&window);
    eighteen.updateUI();
    EXPECT_FALSE(eighteen.button()->isEnabled());
    // The button takes up the changed flag at the next updateUI.
    window.open = true;
    eighteen.updateUI();
    EXPECT_TRUE(eighteen.button()->isEnabled());
    EXPECT_EQ(eighteen.button()->toolTip(), QStringLiteral("Eighteen Page View"));
    eighteen.setSquare(32);
    QWidget holder;
    eighteen.button()->setParent(&holder);
    holder.show();
    QTest::mouseClick(eighteen.button(), Qt::LeftButton);
    EXPECT_EQ(window.facade.calls, QStringList({ "eighteen" }));
    EXPECT_EQ(eighteen.button()->size(), QSize(32, 32));
    flushDeletes();
}

} // namespace
} // namespace varnel::testing
