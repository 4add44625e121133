#pragma once

#include "app/AppRig.h"

#include "console/FX_ValueCombos.h"
#include "console/VarnelConsoleFX2.h"
#include "dialogs/FX_FontDialogGrid.h"

#include "FX_VnlCanvas.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace varnel::testing {

// Press and release on a row; two of them 100 ms apart count as one double click.
inline void clickFontRow(FX_AbsFontDialogList& list, const QString& row, int clicks = 1)
{
    static quint64 stamp = 5000000;
    QListWidget& view = *list.listView();
    const QList<QListWidgetItem*> found = view.findItems(row, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << row.toStdString();
    const QPointF at = view.visualItemRect(found.first()).center();
    for (int i = 0; i < clicks; ++i)
        for (QEvent::Type type : { i == 0 ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick,
                 QEvent::MouseButtonRelease }) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            event.setTimestamp(stamp += 100);
            QCoreApplication::sendEvent(view.viewport(), &event);
        }
    stamp += 10000;
}

// The font dialog as the console's book-row button opens it; none when it did not open.
inline FX_FontDialogGrid* openBookFontDialog(const Program& program)
{
    auto* button = dynamic_cast<FX_FontNameAction*>(program.window().varnelConsole()->controlArray(0)[0].get());
    if (!button || !button->button()->isEnabled())
        return nullptr;
    QTest::mouseClick(button->button(), Qt::LeftButton);
    auto* dialog = dynamic_cast<FX_FontDialogGrid*>(program.window().fontDialog());
    return dialog && dialog->stage()->isVisible() ? dialog : nullptr;
}

// The book view's backing image after queued paints ran, kept as a PNG in the temporary folder.
inline QImage canvasGrab(const Program& program, const QString& name)
{
    Program::settle();
    const QImage image = program.bookPanel()->canvas()->backingImage().copy();
    image.save(QDir::temp().filePath(name));
    return image;
}

} // namespace varnel::testing
