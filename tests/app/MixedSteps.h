#pragma once

#include "app/TypingWindow.h"

#include "controls/FX_AppToolBar.h"
#include "ui/UserActions.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <cstdint>

namespace varnel::testing {

// Mixed undoable steps made in the real window until its undo list holds at least count: words
// typed at places all over the two chained cells (a step a key), font sizes, rectangles drawn
// with the rectangle tool, up to six pages added, zooms in and out and page modes.
inline void addMixedSteps(TypingWindow& w, qsizetype count)
{
    int pages = 0;
    for (int round = 1; w.opMan().operations().size() < count; ++round) {
        w.ua().activateSelectionTool();
        w.click(w.at(round * 37 % 240));
        w.type(round % 2 ? QStringLiteral("word ") : QStringLiteral("more "));
        if (round % 3 == 0)
            w.ua().fontSizeAction(9 + round % 4, 3);
        if (round % 4 == 0) {
            w.ua().activateRectangleTool();
            const double x = 220 + round % 6 * 25, y = 70 + round % 5 * 40;
            w.drag(canvasPointOf(*w.book().pages()[0], x, y), canvasPointOf(*w.book().pages()[0], x + 20, y + 25));
        }
        if (round % 10 == 0 && pages < 6) {
            w.ua().addPageAction();
            ++pages;
        }
        if (round % 5 == 0) {
            w.ua().zoomInAction();
            w.ua().zoomOutAction();
        }
        if (round % 7 == 0) {
            w.ua().fourPageModeAction();
            w.ua().twoPageModeAction();
        }
    }
    Program::settle();
}

// The window's command of the id on its top bar.
inline FX_AbsButtonAction* topBarCommand(FX_VarnelFX& window, int32_t id)
{
    for (FX_AbsAction* a : window.topBar()->actions())
        if (auto* b = dynamic_cast<FX_AbsButtonAction*>(a); b && b->code() == id)
            return b;
    return nullptr;
}

// The menu opened as a user opens it, by a click on its title in the menu bar; whether it shows.
inline bool openMenu(FX_VarnelFX& window, const QString& menuTitle)
{
    QMenu* menu = window.menu(menuTitle);
    if (!menu)
        return false;
    QMenuBar* bar = window.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
    return QTest::qWaitForWindowExposed(menu);
}

// A click on the item of the open menu; whether the menu closed.
inline bool clickMenuItem(FX_VarnelFX& window, const QString& menuTitle, QAction* item)
{
    QMenu* menu = window.menu(menuTitle);
    if (!menu || !item || !item->isEnabled() || !menu->isVisible())
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    return !menu->isVisible();
}

// The item picked as a user picks it: the menu opened from the menu bar, a click on the item.
inline bool pickFromMenu(FX_VarnelFX& window, const QString& menuTitle, QAction* item)
{
    return openMenu(window, menuTitle) && clickMenuItem(window, menuTitle, item);
}

} // namespace varnel::testing
