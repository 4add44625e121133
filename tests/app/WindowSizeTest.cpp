#include "app/AppRig.h"
#include "app/PageControlsRig.h"

#include "console/FX_ValueCombos.h"

#include "controls/FX_AppToolBar.h"
#include "controls/FX_TextControls.h"
#include "controls/StoredGeometry.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace varnel::testing {
namespace {

// What of a control shows: its rectangle in the stage, cut to its mask; empty when nothing shows.
QRect shownPart(const QWidget& control, const QWidget& stage)
{
    if (!control.isVisible() || control.width() <= 0 || control.height() <= 0)
        return {};
    const QRect own = control.mask().isEmpty() ? control.rect() : control.rect() & control.mask().boundingRect();
    if (own.isEmpty())
        return {};
    return QRect(control.mapTo(&stage, own.topLeft()), own.size());
}

QRect inStage(const QWidget& control, const QWidget& stage)
{
    return QRect(control.mapTo(&stage, QPoint(0, 0)), control.size());
}

// A ten-page book in the one-page view, so that the bottom bar's paging row shows.
struct PagedWindow {
    PagedWindow()
        : file({ { "Book", 10 } })
        , restyled(file.saved && restyle(file, { { 1, "horz", BookStyle::viewOnePage } }))
        , program(autoOpening(file.path))
        , controls(program.window())
    {
    }
    void resize(QSize size)
    {
        program.stage().resize(size);
        program.window().layoutCentreNow();
        controls.refresh();
    }
    FX_VarnelFX& window() const { return program.window(); }
    QWidget& stage() const { return program.stage(); }

    SavedPackage file;
    bool restyled;
    Program program;
    PageControls controls;
};

struct SizeCase {
    const char* what;
    QSize size; // empty: the window's minimum
};

class WindowSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WindowSizes, KeepEveryToolAndPagingButtonInsideAndNextPagePages)
{
    const SizeCase& c = GetParam();
    PagedWindow paged;
    ASSERT_TRUE(paged.restyled);
    ASSERT_TRUE(paged.window().bookOpen());
    const QSize size = c.size.isEmpty() ? paged.stage().minimumSize() : c.size;
    paged.resize(size);
    ASSERT_EQ(paged.stage().size(), size) << c.what;
    const QRect window = paged.stage().rect();
    const QRect bar = inStage(*paged.window().bottomBar()->box(), paged.stage());

    // The paging row whole, inside the window and the bar, at the bar's right end.
    int rowEnd = 0;
    for (const auto& command : paged.controls.row) {
        QWidget& button = *command->button();
        ASSERT_TRUE(button.isVisible()) << c.what << " " << command->code();
        EXPECT_TRUE(button.mask().isEmpty()) << c.what << " " << command->code();
        EXPECT_TRUE(window.contains(inStage(button, paged.stage()))) << c.what << " " << command->code();
        EXPECT_TRUE(bar.contains(inStage(button, paged.stage()))) << c.what << " " << command->code();
        rowEnd = inStage(button, paged.stage()).right();
    }
    EXPECT_EQ(rowEnd, bar.right() - 3) << c.what;
    // Nothing of the bar's middle shows over the row.
    const int rowStart = inStage(*paged.controls.row.front()->button(), paged.stage()).left();
    for (FX_AbsAction* a : paged.window().bottomBar()->actions()) {
        const bool inRow = std::any_of(paged.controls.row.begin(), paged.controls.row.end(),
            [&](const auto& command) { return command.get() == a; });
        if (!inRow) {
            EXPECT_LT(shownPart(*a->fxNode(), paged.stage()).right(), rowStart) << c.what << " " << a->code();
        }
    }
    // Every tool of the left bar whole, and each heading at least as high as its text.
    for (FX_AbsAction* a : paged.window().leftBar()->actions()) {
        const QRect r = inStage(*a->fxNode(), paged.stage());
        EXPECT_TRUE(window.contains(r)) << c.what << " " << a->name().toStdString();
        if (auto* heading = dynamic_cast<FX_AppLabel*>(a)) {
            EXPECT_GE(r.height(), heading->label()->fontMetrics().height()) << c.what;
        } else {
            EXPECT_EQ(r.size(), QSize(32, 32)) << c.what << " " << a->name().toStdString();
        }
    }
    std::string name = "varnel-window-";
    for (const char* p = c.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '-';
    keepGrab(paged.program.stage(), QString::fromStdString(name + ".png"));

    // "Page Right" pages the view.
    EXPECT_EQ(paged.controls.fields(), QStringLiteral("1|1|10"));
    QTest::mouseClick(paged.controls.row[4]->button(), Qt::LeftButton);
    paged.program.settle();
    EXPECT_EQ(paged.controls.fields(), QStringLiteral("2|2|10")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizes, ::testing::Values(
    SizeCase{ "1000 x 800", { 1000, 800 } },
    SizeCase{ "1200 x 900", { 1200, 900 } },
    SizeCase{ "the minimum", {} }));

TEST(WindowSize, CannotBeMadeSmallerThanItsMinimumWhichFitsA1280By800Screen)
{
    Program program;
    QWidget& stage = program.stage();
    const QSize least = program.window().leastSize();
    EXPECT_EQ(stage.minimumSize(), least);
    // With the frame a window system adds, on a 1280 × 800 screen.
    EXPECT_LE(least.width() + frameAllowance.width(), 1280);
    EXPECT_LE(least.height() + frameAllowance.height(), 800);
    stage.resize(300, 200);
    EXPECT_EQ(stage.size(), least);
    stage.resize(least + QSize(1, 1));
    EXPECT_EQ(stage.size(), least + QSize(1, 1));
}

TEST(WindowSize, AStoredSizeBelowTheMinimumOpensAtTheMinimumAndALargerOneAsStored)
{
    auto home = std::make_shared<FreshHome>();
    {
        Program small(home, [](VarnelSettings& s) {
            s.mainWindowX = 2400;
            s.mainWindowY = 1500;
            s.mainWindowWidth = 400;
            s.mainWindowHeight = 300;
        });
        EXPECT_EQ(small.stage().size(), small.window().leastSize());
        // Grown to it, the window went wholly onto the screen again: left and up.
        EXPECT_TRUE(QRect(0, 0, 2560, 1600).contains(frameToPlace(small.stage())));
        EXPECT_EQ(frameToPlace(small.stage()).bottomRight(), QPoint(2559, 1599));
    }
    Program large(home, [](VarnelSettings& s) {
        s.mainWindowX = 60;
        s.mainWindowY = 40;
        s.mainWindowWidth = 1300;
        s.mainWindowHeight = 900;
    });
    EXPECT_EQ(large.stage().pos(), QPoint(60, 40));
    EXPECT_EQ(large.stage().size(), QSize(1300 - 16, 900 - 39));
}

// In a short bottom bar the zoom combo and the page fields give way first; only then is the middle
// cut, where the paging row begins, never the row.
TEST(WindowSize, TheBottomBarGivesWayThenCutsItsMiddle)
{
    PagedWindow paged;
    ASSERT_TRUE(paged.window().bookOpen());
    FX_AppToolBar& bottom = *paged.window().bottomBar();
    QWidget* combo = paged.window().zoomComboPlace();
    const auto fields = paged.controls.pageFields();
    const int sides = paged.stage().width() - bottom.box()->width();
    const int preferred = bottom.layout()->sizeHint().width();
    const int least = bottom.layout()->minimumSize().width();
    ASSERT_LT(least, preferred - 40);

    // Room for all at their preferred sizes.
    paged.resize(QSize(preferred + sides, 900));
    EXPECT_EQ(combo->size(), QSize(120, 32));
    for (const auto* field : fields)
        EXPECT_EQ(field->textField()->size(), QSize(40, 28));

    // Less: the combo and the fields narrower, nothing cut.
    paged.resize(QSize((preferred + least) / 2 + sides, 900));
    EXPECT_LT(combo->width(), 120);
    EXPECT_GE(combo->width(), combo->minimumSizeHint().width());
    for (const auto* field : fields)
        EXPECT_LT(field->textField()->width(), 40);
    for (FX_AbsAction* a : bottom.actions())
        EXPECT_EQ(shownPart(*a->fxNode(), paged.stage()), inStage(*a->fxNode(), paged.stage())) << a->code();

    // Less than the least: each at its least, the middle cut. The controls before the cut keep
    // their order, none over the next; the one the cut crosses shows only its part before it.
    paged.resize(QSize(least - 150 + sides, 900));
    EXPECT_EQ(combo->width(), combo->minimumSizeHint().width());
    const int rowStart = inStage(*paged.controls.row.front()->button(), paged.stage()).left();
    int end = -1, cutOff = 0, crossed = 0;
    for (FX_AbsAction* a : bottom.actions()) {
        if (a == paged.controls.row.front().get())
            break;
        const QRect whole = inStage(*a->fxNode(), paged.stage());
        const QRect shown = shownPart(*a->fxNode(), paged.stage());
        if (shown.isEmpty()) {
            ++cutOff;
            continue;
        }
        EXPECT_EQ(cutOff, 0) << a->code() << ": shows after a control cut off";
        EXPECT_GT(shown.left(), end) << a->code();
        EXPECT_LT(shown.right(), rowStart) << a->code();
        crossed += shown != whole;
        end = shown.right();
    }
    EXPECT_GT(cutOff, 0);
    EXPECT_LE(crossed, 1);
    keepGrab(paged.program.stage(), QStringLiteral("varnel-bottom-bar-cut.png"));

    // Room again: nothing stays cut.
    paged.resize(QSize(preferred + sides, 900));
    for (FX_AbsAction* a : bottom.actions())
        EXPECT_EQ(shownPart(*a->fxNode(), paged.stage()), inStage(*a->fxNode(), paged.stage())) << a->code();
}

} // namespace
} // namespace varnel::testing
