/*
 * Checks that a title passed through fxWindowTitleText reaches the platform window unchanged.
 */
#include "FX_WindowTitle.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(WindowTitle, QtShowsATitleHoldingItsModifiedMarkWhole)
{
    QWidget window;
    window.winId(); // the platform window, whose title is what Qt shows
    for (const QString& title : { QStringLiteral("Varneldoc Rezidevuv - /home/u/a[*]b.vnl"),
             QStringLiteral("[*][*]"), QStringLiteral("/x/[*]"), QStringLiteral("Varneldoc Rezidevuv - NEW") }) {
        SCOPED_TRACE(title.toStdString());
        // Given the bare title, Qt would take a single [*] as the place of its modified mark and
        // show [*][*] as [*].
        window.setWindowTitle(fxWindowTitleText(title));
        EXPECT_EQ(window.windowHandle()->title(), title);
    }
}

} // namespace
} // namespace varnel
