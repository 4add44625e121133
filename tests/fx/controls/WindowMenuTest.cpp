/*
 * Checks a menu that holds one checkable entry per open package and makes its entries anew when
 * the packages or their paths differ at a refresh. Opening packages changes what the window holds,
 * updateUI brings the menu in line, and triggering an entry's action activates its package through
 * the facade and refreshes again. Replaced actions are deleted by the event loop, so the tests
 * compare action pointers to tell a kept entry from a rebuilt one.
 */
#include "ControlFixtures.h"

#include "controls/FX_WindowMenu.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// Counts hidden and parentless buttons too, as allWidgets lists every widget, so a button made for
// a menu entry would show in the difference.
int pushButtons()
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        n += qobject_cast<QPushButton*>(w) != nullptr;
    return n;
}

struct MenuWindow {
    CountingWindow window;
    std::shared_ptr<FX_WindowMenu> menu = std::make_shared<FX_WindowMenu>();

    MenuWindow() { window.add(menu); }
    // The menu leaves the window before its reference is dropped, and the deferred deletes run
    // while the window still exists.
    ~MenuWindow()
    {
        window.removeAll();
        menu.reset();
        flushDeletes();
    }
    // The cast is unchecked, so the menu may hold no other kind of child. The pointers are good
    // until the next rebuild.
    QList<FX_ActivatePackageManuAction*> entries() const
    {
        QList<FX_ActivatePackageManuAction*> out;
        for (const auto& c : menu->children())
            out.append(static_cast<FX_ActivatePackageManuAction*>(c.get()));
        return out;
    }
};

TEST(WindowMenu, ListsTheOpenPackagesWithTheActiveOneChecked)
{
    MenuWindow m;
    m.menu->updateUI();
    EXPECT_TRUE(m.menu->menu()->actions().isEmpty());
    EXPECT_EQ(m.menu->menu()->title(), QStringLiteral("Window"));

    m.window.openPackages({ "/tmp/a.vnl", "/tmp/R&D.vnl", "/tmp/c\td\ne.vnl" });
    m.window.root->activatePackage(*m.window.root->packagePanelAt(1));
    const int buttons = pushButtons();
    m.window.updateUI();
    EXPECT_EQ(pushButtons(), buttons);
    const auto items = m.menu->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    QStringList labels;
    QList<bool> checked;
    QList<int32_t> levels;
    for (const auto* entry : m.entries()) {
        // Qt takes a single & as a mnemonic mark and a tab as the start of the shortcut column, so
        // the label doubles the one and turns the other into a space; name() keeps the raw path.
        labels.append(entry->menuItem()->text());
        checked.append(entry->menuItem()->isChecked());
        levels.append(entry->level());
        EXPECT_EQ(entry->code(), 191);
        EXPECT_EQ(entry->button(), nullptr);
    }
    // The activation swapped the second panel into the first place.
    EXPECT_EQ(labels, QStringList({ "/tmp/R&&D.vnl", "/tmp/a.vnl", "/tmp/c d e.vnl" }));
    EXPECT_EQ(m.entries()[2]->name(), QStringLiteral("/tmp/c\td\ne.vnl"));
    EXPECT_EQ(checked, QList<bool>({ true, false, false }));
    EXPECT_EQ(levels, QList<int32_t>({ 10, 11, 12 }));
    EXPECT_EQ(items[0], m.entries()[0]->menuItem());
}

TEST(WindowMenu, APickActivatesItsPackageAndARefreshThatRebuildsTheMenuDropsTheItemLater)
{
    MenuWindow m;
    m.window.openPackages({ "/tmp/a.vnl", "/tmp/b.vnl" });
    m.window.updateUI();
    EventCapture capture;
    QPointer<QAction> picked = m.menu->menu()->actions()[1];
    // Saved under another name meanwhile, so that the pick's refresh makes the entries anew.
    m.window.root->packagePanelAt(1)->builder()->fileDesc(FileDesc::newDesc(QStringLiteral("/tmp/b2.vnl")));
    picked->trigger();
    // The entry still carries the path it was made with, since no refresh ran between the rename
    // and the pick.
    EXPECT_EQ(m.window.facade.calls, QStringList({ "activate /tmp/b.vnl" }));
    EXPECT_EQ(m.window.refreshes, 2);
    EXPECT_EQ(m.menu->menu()->actions().size(), 2);
    EXPECT_FALSE(m.menu->menu()->actions().contains(picked.data()));
    const QStringList records = capture.records(QStringLiteral("Action"));
    ASSERT_EQ(records.size(), 1);
    EXPECT_TRUE(records[0].startsWith(QStringLiteral("Action,99999,99999,191,"))) << records[0].toStdString();
    // 11 is the level of the second entry, as levels count up from 10.
    EXPECT_TRUE(records[0].endsWith(QStringLiteral(",11,;"))) << records[0].toStdString();
    // The old item went by the event loop, not inside its own signal.
    EXPECT_FALSE(picked.isNull());
    flushDeletes();
    EXPECT_TRUE(picked.isNull());

    // Picking the active package changes nothing but the refresh.
    m.window.facade.calls.clear();
    m.menu->menu()->actions()[0]->trigger();
    EXPECT_TRUE(m.window.facade.calls.isEmpty());
}

TEST(WindowMenu, KeepsItsEntriesUntilThePackagesOrTheirPathsChange)
{
    MenuWindow m;
    m.window.openPackages({ "/tmp/a.vnl", "/tmp/b.vnl" });
    m.window.updateUI();
    const auto items = m.menu->menu()->actions();
    m.window.updateUI();
    EXPECT_EQ(m.menu->menu()->actions(), items);

    // A package saved under another name gets an entry of its new path.
    m.window.root->packagePanelAt(1)->builder()->fileDesc(FileDesc::newDesc(QStringLiteral("/tmp/z.vnl")));
    m.window.updateUI();
    ASSERT_EQ(m.menu->menu()->actions().size(), 2);
    EXPECT_EQ(m.menu->menu()->actions()[1]->text(), QStringLiteral("/tmp/z.vnl"));
    EXPECT_FALSE(m.menu->menu()->actions().contains(items[1]));

    // A package closed and another opened at the same path is a new entry, not the old one's.
    m.window.openPackages({ "/tmp/a.vnl", "/tmp/z.vnl" });
    const auto before = m.menu->menu()->actions();
    m.window.updateUI();
    // The paths are the same as before, so comparing paths alone would keep the old entries.
    // Replaced actions live on until the event loop deletes them, so no new action can take over
    // an old address and pass for the old one.
    EXPECT_NE(m.menu->menu()->actions(), before);
    EXPECT_EQ(m.menu->menu()->actions()[0]->text(), QStringLiteral("/tmp/a.vnl"));
    EXPECT_TRUE(m.menu->menu()->actions()[0]->isChecked());
}

} // namespace
} // namespace varnel::testing
