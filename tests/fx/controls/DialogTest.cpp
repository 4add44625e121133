/*
 * Checks the dialog base class, the colour dialog built on it and the function that places a
 * window on the screens. The colour dialog tests go from the table of colours to the painted
 * swatches and then to a click, whose result comes back through PickTarget. Placement is tested
 * with plain rectangles, so it does not depend on the screens of the machine.
 */
#include "ControlFixtures.h"

#include "controls/FX_AbsAppDialog.h"
#include "controls/StoredGeometry.h"

#include "geom/Boundary.h"

#include <QCloseEvent>
#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

class PlainDialog final : public FX_AbsAppDialog {
public:
    explicit PlainDialog(AbsAppMainWindow* owner)
        : FX_AbsAppDialog(owner, 120, 80, 300, 200, QStringLiteral("Page Setup"))
    {
    }
};

// The colour combo's side: the picks, and whether the dialog was hidden at each.
class PickTarget final : public FX_ColorComboI {
public:
    // Set after construction, since the dialog's own constructor already needs the target. It must
    // be set before a pick, because the callback reads it.
    FX_VnlColorDialog* dialog = nullptr;
    QStringList picks;
    void colorDialogColorSelected(const QColor& color) override
    {
        // Visibility is noted during the callback; read afterwards, it could not tell whether the
        // dialog hid before or after reporting.
        picks.append(color.name()
            + (dialog->stage()->isVisible() ? QStringLiteral(" shown") : QStringLiteral(" hidden")));
    }
};

TEST(Dialog, IsANonModalWindowOfTheMainWindowWithItsBoundary)
{
    CountingWindow window;
    PlainDialog dialog(&window);
    EXPECT_EQ(dialog.win(), &window);
    EXPECT_EQ(dialog.parent(), static_cast<Node*>(&window));
    EXPECT_EQ(dialog.code(), 20);
    EXPECT_EQ(dialog.name(), QStringLiteral("Page Setup"));
    EXPECT_EQ(dialog.stage()->parentWidget(), window.widget.get());
    // Having a parent widget would normally embed it; it must still be a window of its own.
    EXPECT_TRUE(dialog.stage()->isWindow());
    EXPECT_EQ(dialog.stage()->windowModality(), Qt::NonModal);
    EXPECT_EQ(dialog.stage()->windowTitle(), QStringLiteral("Page Setup"));
    // The constructor takes a position and a size, the rectangle two corners: 120 + 300 = 420 and
    // 80 + 200 = 280.
    EXPECT_EQ(dialog.boundary()->rect()->rectString(), RectDouble::make(120, 80, 420, 280)->rectString());
    dialog.setModal(true);
    EXPECT_EQ(dialog.stage()->windowModality(), Qt::ApplicationModal);
    flushDeletes();
}

TEST(ColorDialog, HasEightBySixSwatchesWithWhiteCurrent)
{
    const auto& colours = FX_VnlColorDialog::swatchColors();
    ASSERT_EQ(colours.size(), 48);
    struct Case {
        int index;
        const char* name;
    };
    // Counted in rows of eight: 8, 16 and 24 begin the second to fourth rows with ever darker
    // reds, while 36 and 44 share a column, the later one paler.
    const Case cases[] = {
        { 0, "#000000" },
        { 1, "#242424" },
        { 7, "#ffffff" },
        { 8, "#ff0000" },
        { 10, "#80ff00" },
        { 16, "#bf0000" },
        { 24, "#800000" },
        { 36, "#7fffff" },
        { 44, "#bfffff" },
        { 47, "#ffbfef" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(colours[c.index].name(), QString::fromLatin1(c.name)) << c.index;

    CountingWindow window;
    PickTarget target;
    FX_VnlColorDialog dialog(&window, &target);
    EXPECT_EQ(dialog.color(), QColor(Qt::white));
    EXPECT_EQ(dialog.stage()->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog.name(), QStringLiteral("VarnelColorDialog"));
    dialog.setColor(QColor(1, 2, 3));
    // No colour is expected here, not the earlier white, so callers must allow for an empty
    // result.
    EXPECT_EQ(dialog.color(), std::nullopt);
    flushDeletes();
}

TEST(ColorDialog, ASwatchClickHidesThenReportsOnceAndClosingReportsNothing)
{
    CountingWindow window;
    PickTarget target;
    FX_VnlColorDialog dialog(&window, &target);
    target.dialog = &dialog;

    dialog.show();
    EXPECT_TRUE(dialog.stage()->isVisible());
    // Each swatch shows its colour; the current one, white, is ringed in black.
    const QImage shot = dialog.stage()->grab().toImage();
    shot.save(QDir::temp().filePath(QStringLiteral("varnel-colour-dialog.png")));
    const auto centre = [&](int i) { return dialog.swatches()[i]->geometry().center(); };
    EXPECT_EQ(shot.pixelColor(centre(8)), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(centre(40)), FX_VnlColorDialog::swatchColors()[40]);
    // One pixel in from the corner lies on the ring, hence black although the swatch is white.
    EXPECT_EQ(shot.pixelColor(dialog.swatches()[7]->geometry().topLeft() + QPoint(1, 1)), QColor(0, 0, 0));
    QTest::mouseClick(dialog.swatches()[8], Qt::LeftButton);
    // One entry, marked hidden: the dialog was already gone when the target heard of the colour.
    EXPECT_EQ(target.picks, QStringList({ "#ff0000 hidden" }));
    EXPECT_FALSE(dialog.stage()->isVisible());
    EXPECT_EQ(dialog.color(), QColor(255, 0, 0));

    dialog.show();
    QTest::keyClick(dialog.stage(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.stage()->isVisible());
    dialog.show();
    dialog.stage()->close();
    EXPECT_FALSE(dialog.stage()->isVisible());
    // Return is sent after closing and must not report the current red either, so the count below
    // stays at the one click.
    QTest::keyClick(dialog.stage(), Qt::Key_Return);
    EXPECT_EQ(target.picks.size(), 1);
    flushDeletes();
}

TEST(ColorDialog, ShowsWhereItFitsElseInTheNearestScreen)
{
    // Two areas side by side, meeting at x = 1920 and differing in height.
    const QList<QRect> two = { QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 984) };
    struct Case {
        const char* name;
        QRect frame;
        QList<QRect> areas;
        QPoint at;
    };
    // A frame that fits stays put; otherwise it moves just far enough. For the 1280 × 800 screen
    // the limits are 1280 - 233 = 1047 and 800 - 322 = 478. The frame at 1800 ends at 2033, so it
    // needs 113 pixels to the left or 120 to the right, and goes left to 1920 - 233 = 1687. A
    // frame wider than the screen starts at its left edge, and without a screen nothing moves.
    const Case cases[] = {
        { "fits the first", QRect(2000 - 1920, 300, 233, 322), two, QPoint(80, 300) },
        { "fits the second", QRect(2000, 300, 233, 322), two, QPoint(2000, 300) },
        { "right of one small screen", QRect(2000, 300, 233, 322), { QRect(0, 0, 1280, 800) },
            QPoint(1047, 300) },
        { "below and right", QRect(2304, 570, 233, 322), { QRect(0, 0, 1280, 800) }, QPoint(1047, 478) },
        { "left and above", QRect(-500, -400, 233, 322), { QRect(0, 0, 1280, 800) }, QPoint(0, 0) },
        { "across two screens goes into the nearer", QRect(1800, 100, 233, 322), two, QPoint(1687, 100) },
        { "larger than the screen", QRect(50, 50, 2000, 322), { QRect(0, 20, 1280, 800) }, QPoint(0, 50) },
        { "no screen", QRect(2000, 300, 233, 322), {}, QPoint(2000, 300) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeOnScreens(c.frame, c.areas), c.at) << c.name;
}

} // namespace
} // namespace varnel::testing
