#include "app/AppRig.h"
#include "app/ExportChecks.h"

#include "file/FileBytes.h"

#include "ops/Operation.h"
#include "ops/OperationsManager.h"
#include "ui/UserActions.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// The undo list as names, with where it stands.
QStringList exportUndoList(const OperationsManager& list)
{
    QStringList out;
    for (const auto& op : list.operations())
        out.append(op->shortName());
    out.append(QString::number(list.topIndex()));
    return out;
}

// The buttons and the Export menu's items write the active book beside its package: valid files,
// the package file, its undo list and its modified flag untouched.
TEST(ExportWindow, TheExportButtonsAndMenuItemsWriteValidBooksBesideThePackage)
{
    SavedPackage file({ { QStringLiteral("Three"), 3 } });
    ASSERT_TRUE(file.saved);
    Program program(autoOpening(file.path));
    FX_VarnelFX& w = program.window();
    ASSERT_NE(program.pack(), nullptr);
    ASSERT_EQ(program.bookPanel()->book()->pages().size(), 3);
    // A change and its undo: a list to keep, and no modification.
    w.ua().addPageAction();
    w.ua().undoAction();
    const QByteArray package = fileBytes(file.path);
    const QStringList steps = exportUndoList(*program.pack()->opMan());
    ASSERT_GE(steps.size(), 2);
    ASSERT_FALSE(w.ua().needSave());

    struct ExportRow {
        const char* via;
        int32_t id;
        const char* menuItem;
        const char* written;
    };
    const ExportRow rows[] = {
        { "button", 30, nullptr, "Three-0.0-EPUB3.epub" },
        { "button", 29, nullptr, "Three-0.0-KF8.epub" },
        { "menu", 30, "Export As EPUB3", "Three-0.0-EPUB3.epub" },
        { "menu", 29, "Export As KF8", "Three-0.0-KF8.epub" },
    };
    const QString folder = file.dir.path();
    for (const ExportRow& r : rows) {
        SCOPED_TRACE(std::string(r.via) + " " + r.written);
        const QString epub = QDir(folder).filePath(QLatin1String(r.written));
        QFile::remove(epub);
        if (r.menuItem) {
            QAction* item = nullptr;
            for (QAction* a : w.menu(QStringLiteral("Export"))->actions())
                if (a->text() == QLatin1String(r.menuItem))
                    item = a;
            ASSERT_NE(item, nullptr);
            ASSERT_TRUE(item->isEnabled());
            item->trigger();
        } else {
            FX_AbsButtonAction* button = appTopBarCommand(w, r.id);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->button()->isEnabled());
            QTest::mouseClick(button->button(), Qt::LeftButton);
        }
        ASSERT_TRUE(QFileInfo(epub).isFile());
        expectValidEpub(epub);
        EXPECT_EQ(fileBytes(file.path), package);
        EXPECT_EQ(exportUndoList(*program.pack()->opMan()), steps);
        EXPECT_FALSE(w.ua().needSave());
    }
    EXPECT_EQ(appEpubsIn(folder), QStringList({ "Three-0.0-EPUB3.epub", "Three-0.0-KF8.epub" }));
    // No temporary stays beside them.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        QStringList({ "Three-0.0-EPUB3.epub", "Three-0.0-KF8.epub", "doc.vnl" }));
    program.settle();
    keepGrab(program.stage(), QStringLiteral("varnel-export-window.png"));
    // Without a settings file beside the package each export notes the built-in settings.
    EXPECT_EQ(program.codes.codes(), QStringList(std::size(rows), QStringLiteral("W117")));
}

} // namespace
} // namespace varnel::testing
