/*
 * Tests page controls built beside a running window. A test constructs PageControls on the window,
 * calls refresh to run their rules, presses an action or steps the spinner, and reads the outcome
 * from the controls or from UserActions. Layouts are written into the saved file with restyle
 * before the program opens it. The checks ask whether the controls show the active book's layout
 * and whether merely showing it records no step; some also save and reread the file to see what
 * was stored.
 */
#include "app/AppRig.h"
#include "app/PageControlsRig.h"

#include "ops/OperationsManager.h"
#include "style/BookStyle.h"

#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

namespace varnel::testing {
namespace {

// --- the paging sets, the toggle and the fields ---

TEST(PageControls, WithNoPackageBothSetsHideTheToggleIsBlankTheFieldsEmptyAndTheSpinnerChangesNothing)
{
    Program program;
    PageControls controls(program.window());
    controls.refresh();
    EXPECT_EQ(controls.shown(controls.row), "hidden");
    EXPECT_EQ(controls.shown(controls.column), "hidden");
    // One digit per button, so the string also pins the set's size at six; the hidden buttons are
    // disabled as well.
    EXPECT_EQ(controls.enabled(controls.row), "000000");
    EXPECT_FALSE(controls.toggle->button()->isEnabled());
    EXPECT_EQ(controls.toggle->shownIcon(), QStringLiteral("BlankIcon17.gif"));
    EXPECT_EQ(controls.fields(), QStringLiteral("||"));
    for (const auto* field : controls.pageFields())
        EXPECT_FALSE(field->textField()->isEnabled());
    EXPECT_TRUE(controls.spinner->spinner()->isEnabled());
    // The spinner still moves on its own, from 1 to 2, though there is no book to take the number.
    controls.spinner->spinner()->stepUp();
    EXPECT_EQ(controls.spinner->value(), 2);
    EXPECT_FALSE(program.window().bookOpen());
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

// A hidden button keeps its place in its bar.
TEST(PageControls, AHiddenPagingButtonKeepsItsPlace)
{
    Program program;
    PageControls controls(program.window());
    // Needs no refresh, as the size policy is in place once the controls are built. A bar that
    // gave up the room would shift the buttons beside it.
    for (const auto& set : { controls.row, controls.column })
        for (const auto& action : set)
            EXPECT_TRUE(action->button()->sizePolicy().retainSizeWhenHidden());
}

struct PagingCase {
    const char* what;
    int pages;
    Look look;
    // Runs between two refreshes; empty when the opened book is checked as it is.
    std::function<void(PageControls&, UserActions&)> step;
    const char* row;     // "shown" or "hidden"
    const char* column;
    const char* enabled; // of the shown set, First to Last; "000000" when none shows
    const char* fields;  // From|To|Of
    const char* icon;    // the toggle's
};

class Paging : public ::testing::TestWithParam<PagingCase> {};

TEST_P(Paging, ShowsTheSetOfTheDirectionWithTheRulesOfTheViewAndTheFieldsOfThePagesInView)
{
    const PagingCase& c = GetParam();
    SavedPackage file({ { "Book", c.pages } });
    ASSERT_TRUE(file.saved && restyle(file, { c.look }));
    Program program(autoOpening(file.path));
    ASSERT_TRUE(program.window().bookOpen());
    PageControls controls(program.window());
    controls.refresh();
    if (c.step)
        c.step(controls, program.window().ua());
    controls.refresh();
    EXPECT_EQ(controls.shown(controls.row), c.row);
    EXPECT_EQ(controls.shown(controls.column), c.column);
    // With a whole book neither set is shown. The column then stands in for the shown one, and
    // both comparisons expect six zeros.
    const bool rowShown = QLatin1String(c.row) == QLatin1String("shown");
    EXPECT_EQ(controls.enabled(rowShown ? controls.row : controls.column), c.enabled);
    EXPECT_EQ(controls.enabled(rowShown ? controls.column : controls.row), "000000");
    EXPECT_EQ(controls.fields(), QString::fromLatin1(c.fields));
    EXPECT_EQ(controls.toggle->shownIcon(), QString::fromLatin1(c.icon));
    EXPECT_EQ(controls.toggle->button()->isEnabled(), QLatin1String(c.icon) != QLatin1String("BlankIcon17.gif"));
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

const Look onePageHorz { 1, "horz", BookStyle::viewOnePage };
const Look twoPageHorz { 1, "horz", BookStyle::viewTwoPage };

// The first three buttons go back, the last three forward: 000111 on page 1, 111000 on page 10 of
// 10, 111111 on page 2. Index 5 goes to the last page and index 4 one view on. With two pages in
// view that leads from 1|2 of 3 to 3|3, as there is no page 4 to fill the view.
INSTANTIATE_TEST_SUITE_P(Views, Paging,
    ::testing::Values(
        PagingCase { "whole book", 3, { 1, "horz", BookStyle::viewBook }, {}, "hidden", "hidden", "000000", "1|3|3",
            "BlankIcon17.gif" },
        PagingCase { "one page at 1", 10, onePageHorz, {}, "shown", "hidden", "000111", "1|1|10", "PageScrollHorz25.gif" },
        PagingCase { "one page at 10", 10, onePageHorz,
            [](PageControls& c, UserActions&) { c.row[5]->actionPerformed({}); }, "shown", "hidden", "111000",
            "10|10|10", "PageScrollHorz25.gif" },
        PagingCase { "toggled at 10", 10, onePageHorz,
            [](PageControls& c, UserActions&) {
                // Only the direction flips; the book stays on page 10, so the column shows the
                // digits the row would.
                c.row[5]->actionPerformed({});
                c.refresh();
                c.toggle->actionPerformed({});
            },
            "hidden", "shown", "111000", "10|10|10", "PageScrollVert25.gif" },
        PagingCase { "stored vert", 10, { 1, "vert", BookStyle::viewOnePage },
            [](PageControls& c, UserActions&) { c.column[4]->actionPerformed({}); }, "hidden", "shown", "111111",
            "2|2|10", "PageScrollVert25.gif" },
        PagingCase { "two pages at 1", 3, twoPageHorz, {}, "shown", "hidden", "000111", "1|2|3", "PageScrollHorz25.gif" },
        PagingCase { "two pages, then right", 3, twoPageHorz,
            [](PageControls& c, UserActions&) { c.row[4]->actionPerformed({}); }, "shown", "hidden", "111000", "3|3|3",
            "PageScrollHorz25.gif" },
        PagingCase { "a third direction", 10, { 1, "diag", BookStyle::viewOnePage }, {}, "shown", "hidden", "000111",
            "1|1|10", "PageScrollHorz25.gif" }),
    [](const ::testing::TestParamInfo<PagingCase>& info) {
        // gtest wants unique parameter names without blanks or punctuation, so "two pages, then
        // right" becomes twopagesthenright. The cast keeps isalnum defined for negative char
        // values.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

// The toggle leaves a direction it does not know as the file has it, also through a save.
TEST(PageControls, TheToggleLeavesAThirdDirectionAsItIsAlsoInTheSavedFile)
{
    SavedPackage file({ { "Book", 3 } });
    ASSERT_TRUE(file.saved && restyle(file, { { 1, "diag", BookStyle::viewOnePage } }));
    Program program(autoOpening(file.path));
    PageControls controls(program.window());
    controls.refresh();
    // The stored direction is neither horz nor vert. The press must not turn it into one of them,
    // although the controls display it like horz.
    controls.toggle->actionPerformed({});
    controls.refresh();
    UserActions& ua = program.window().ua();
    EXPECT_EQ(ua.pageScrollDirection(), QStringLiteral("diag"));
    EXPECT_EQ(controls.shown(controls.row), "shown");
    EXPECT_EQ(controls.toggle->shownIcon(), QStringLiteral("PageScrollHorz25.gif"));

    // The added page makes the save observable: 3 + 1 = 4 pages in the reread file show that it is
    // the one just written.
    ua.addPageAction();
    saveInPlace(program);
    const auto reread = reopened(file.path);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->books().first()->bookStyle()->pageScrollDirection(), QStringLiteral("diag"));
    EXPECT_EQ(reread->books().first()->pages().size(), 4);
}

// --- the Columns spinner ---

TEST(ColumnsSpinner, ShowsTheActiveBooksNumberAndEachArrowStepIsOneUndoableChange)
{
    SavedPackage four({ { "Four", 2 } });
    SavedPackage two({ { "Two", 2 } });
    ASSERT_TRUE(four.saved && restyle(four, { { 4, "horz", BookStyle::viewBook } }));
    ASSERT_TRUE(two.saved && restyle(two, { { 2, "horz", BookStyle::viewBook } }));
    Program program(autoOpening(four.path));
    UserActions& ua = program.window().ua();
    PageControls controls(program.window());
    controls.refresh();
    EXPECT_EQ(controls.spinner->value(), 4);
    EXPECT_EQ(controls.spinner->spinner()->value(), 4);
    AbsAppPackagePanel* first = ua.activePackPanel();
    EXPECT_EQ(first->opMan()->topIndex(), -1) << "a refresh changes nothing";

    // Steps the widget itself, so the change takes the path of a user's click and leaves one
    // operation, at index 0.
    controls.spinner->spinner()->stepUp();
    EXPECT_EQ(ua.numOfRowsUI(), 5);
    EXPECT_EQ(first->opMan()->topIndex(), 0);
    EXPECT_EQ(first->opMan()->topMost(), 0);
    controls.refresh();
    EXPECT_EQ(controls.spinner->value(), 5);
    EXPECT_EQ(first->opMan()->topMost(), 0);

    ua.openFileAction(two.path);
    AbsAppPackagePanel* second = ua.activePackPanel();
    ASSERT_NE(second, first);
    // The spinner falls from 5 to 2 only to show the other book. Were that taken for an edit, the
    // second package would gain a step.
    controls.refresh();
    EXPECT_EQ(controls.spinner->value(), 2);
    EXPECT_EQ(second->opMan()->topIndex(), -1) << "showing the book's number records nothing";
    ua.activatePackPanelAction(first);
    controls.refresh();
    EXPECT_EQ(controls.spinner->value(), 5);
    EXPECT_EQ(first->opMan()->topMost(), 0);
    EXPECT_EQ(second->opMan()->topMost(), -1);

    // Undo gives the book its 4 back, and the next refresh shows it.
    ua.undoAction();
    controls.refresh();
    EXPECT_EQ(controls.spinner->value(), 4);
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

TEST(ColumnsSpinner, ABookStoringMoreThanTheSpinnerTakesShowsItsMostAndKeepsItsNumberInTheFile)
{
    SavedPackage file({ { "Wide", 2 } });
    ASSERT_TRUE(file.saved && restyle(file, { { 2000, "horz", BookStyle::viewBook } }));
    Program program(autoOpening(file.path));
    UserActions& ua = program.window().ua();
    PageControls controls(program.window());
    controls.refresh();
    // The display is capped at 1024 while the book keeps 2000; writing the cap back would change a
    // number nobody edited.
    EXPECT_EQ(controls.spinner->value(), 1024);
    EXPECT_EQ(ua.numOfRowsUI(), 2000);
    // At the cap the value does not change, so nothing reaches the book.
    controls.spinner->spinner()->stepUp();
    EXPECT_EQ(controls.spinner->value(), 1024) << "no step past the most";
    EXPECT_EQ(ua.activePackPanel()->opMan()->topIndex(), -1);

    ua.addPageAction();
    saveInPlace(program);
    const auto reread = reopened(file.path);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->books().first()->bookStyle()->storedNumberOfColumns(), 2000);

    // The least: no step below 1; from 2 a step to 3 sets 3 once.
    controls.spinner->setValueQuietly(1);
    controls.spinner->spinner()->stepDown();
    EXPECT_EQ(controls.spinner->value(), 1);
    // Counts from here, since the added page is already in the history. setValueQuietly moves the
    // spinner without recording anything, so the step from 2 to 3 accounts for the one new
    // operation.
    const int before = ua.activePackPanel()->opMan()->topMost();
    controls.spinner->setValueQuietly(2);
    controls.spinner->spinner()->stepUp();
    EXPECT_EQ(ua.numOfRowsUI(), 3);
    EXPECT_EQ(ua.activePackPanel()->opMan()->topMost(), before + 1);
}

} // namespace
} // namespace varnel::testing
