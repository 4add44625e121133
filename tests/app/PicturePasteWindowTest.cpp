/*
 * Pastes picture bytes from the system clipboard into a running window and follows them through
 * page, undo history, error codes and file. One program handles a refused and an accepted offer
 * and saves; a second one then opens the same file to check what was stored.
 */
#include "app/AppRig.h"
#include "app/FontDialogSteps.h"

#include "file/ArchiveReading.h"
#include "fx/PictureBounds.h"

#include "VnlFxImage.h"

#include "doc/CoreImage.h"
#include "doc/CorePage.h"
#include "ops/OperationsManager.h"
#include "ui/UserActions.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// Ctrl+V on the window with picture bytes another program offers: a canvas of 144 million pixels
// declared in 32 bytes is refused with E037 and the page stays as it was; a 3000 × 2000
// photograph pastes as one step, shows on the page, and saves and reopens.
TEST(PicturePasteWindow, AHugeCanvasIsRefusedAndAPhotographPastesAndSaves)
{
    SavedPackage fixture({ { QStringLiteral("Book"), 1 } });
    ASSERT_TRUE(fixture.saved);
    // Both programs share this home; the inner block destroys the first before the second starts.
    auto home = std::make_shared<FreshHome>();
    {
        Program program(home, autoOpening(fixture.path));
        ASSERT_NE(program.pack(), nullptr);
        program.stage().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&program.stage()));
        // Looks the page up afresh at each call instead of keeping a pointer across the pastes.
        const auto page = [&] { return program.window().ua().activeBook()->pages().first(); };
        const QImage empty = canvasGrab(program, QStringLiteral("varnel-paste-empty.png"));

        struct Offer {
            const char* what;
            const char* format;
            QByteArray bytes;
            bool pastes;
            QStringList codes;
        };
        // The refused offer comes first, while the page is still empty, so the later difference
        // between the two grabs is the photograph's doing.
        const Offer offers[] = {
            { "a huge canvas in 32 bytes", "image/gif", hugeCanvasGif(), false, { QStringLiteral("E037") } },
            { "a photograph", "image/jpeg", photograph(), true, {} },
        };
        for (const Offer& o : offers) {
            SCOPED_TRACE(o.what);
            // The clipboard takes ownership of the data, so it is not deleted here.
            auto* offered = new QMimeData;
            offered->setData(QString::fromLatin1(o.format), o.bytes);
            QGuiApplication::clipboard()->setMimeData(offered);
            // Counts are taken before the key press and compared as differences; mid(codes)
            // likewise keeps just the entries this offer added.
            const qsizetype codes = program.codes.codes().size();
            const int parts = page()->children()->count();
            const qsizetype steps = program.pack()->opMan()->operations().size();
            QTest::keyClick(&program.stage(), Qt::Key_V, Qt::ControlModifier);
            Program::settle();
            EXPECT_EQ(program.codes.codes().mid(codes), o.codes);
            EXPECT_EQ(page()->children()->count(), parts + (o.pastes ? 1 : 0));
            EXPECT_EQ(program.pack()->opMan()->operations().size(), steps + (o.pastes ? 1 : 0));
        }
        const QImage pasted = canvasGrab(program, QStringLiteral("varnel-paste-photograph.png"));
        EXPECT_NE(pasted, empty);
        ASSERT_TRUE(program.window().ua().needSave());
        for (QAction* a : program.window().menu(QStringLiteral("File"))->actions())
            if (a->text() == QLatin1String("Save"))
                a->trigger();
        EXPECT_FALSE(program.window().ua().needSave());
    }
    Program reopened(home, autoOpening(fixture.path));
    ASSERT_NE(reopened.pack(), nullptr);
    EXPECT_TRUE(reopened.codes.codes().isEmpty()) << reopened.codes.codes().join(QLatin1Char(' ')).toStdString();
    const auto& children = *reopened.window().ua().activeBook()->pages().first()->children();
    ASSERT_EQ(children.count(), 1);
    const auto* image = dynamic_cast<const CoreImage*>(children.get(0).get());
    ASSERT_NE(image, nullptr);
    // The full 3000 × 2000 shows that the picture was not scaled down on its way into the file.
    // The reference cast throws if the image is of another class.
    EXPECT_EQ(dynamic_cast<const VnlFxImage&>(*image->image()).image().size(), QSize(3000, 2000));
}

} // namespace
} // namespace varnel::testing
