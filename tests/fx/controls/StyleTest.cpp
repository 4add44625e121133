/*
 * Checks that the application's style hands out the same standard icons as the style it wraps, and
 * that installing it twice has no further effect. Icons are compared as rendered pictures, first
 * on a style object made here and then on the button inside a real menu bar.
 */
#include "controls/FxStyle.h"

#include <QApplication>
#include <QMenuBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// QIcon has no comparison of its own, so icons are drawn at 16 by 16 in one fixed format and
// compared as images.
QImage pictureOf(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(Style, DrawsTheBaseStylesIconsAndTheOverflowArrowsWhenFirstAsked)
{
    FxStyle style;
    QStyle* base = style.baseStyle();
    ASSERT_NE(base, nullptr);
    for (const auto which : { QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
             QStyle::SP_DialogOkButton, QStyle::SP_ArrowUp }) {
        const QIcon icon = style.standardIcon(which);
        EXPECT_FALSE(icon.isNull()) << which;
        EXPECT_EQ(pictureOf(icon), pictureOf(base->standardIcon(which))) << which;
        EXPECT_EQ(icon.actualSize(QSize(16, 16)), base->standardIcon(which).actualSize(QSize(16, 16))) << which;
    }

    // A menu bar made under it keeps an overflow button with the base style's arrow.
    FxStyle::install();
    ASSERT_NE(dynamic_cast<FxStyle*>(QApplication::style()), nullptr);
    QStyle* installed = QApplication::style();
    // The second install must leave the same object in place, since replacing the application's
    // style deletes the old one.
    FxStyle::install();
    EXPECT_EQ(QApplication::style(), installed) << "installed once";
    QMenuBar bar;
    const auto buttons = bar.findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(pictureOf(buttons.front()->icon()),
        pictureOf(installed->proxy()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)));
    // base belongs to the local style object and not to the installed one, so this also shows that
    // the two agree.
    EXPECT_EQ(pictureOf(buttons.front()->icon()),
        pictureOf(base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)));
}

} // namespace
} // namespace varnel::testing
