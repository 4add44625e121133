#include "app/AppRig.h"
#include "app/FontDialogSteps.h"

#include "common/RealCells.h"
#include "common/ZipFixture.h"
#include "file/ArchiveReading.h"
#include "file/FileBytes.h"
#include "fx/FontSupport.h"

#include "FX_FontManager.h"
#include "FontRegistry.h"

#include "doc/Cell.h"
#include "doc/CorePage.h"
#include "draw/AbsFontManager.h"
#include "ops/OperationsManager.h"
#include "style/ParagStyle.h"
#include "ui/UserActions.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <cmath>

namespace varnel::testing {
namespace {

// A face no source of this machine has: Cousine's shapes under another name, as a file made on
// another machine would carry it.
QByteArray foreignFace() { return renamedFace(QStringLiteral("Cousine-Regular.ttf"), QStringLiteral("Cousine Regular"), QStringLiteral("Cousine Docface")); }
const QString foreignName = QStringLiteral("Cousine Docface");

bool holdsForeignFace(const QString& archive)
{
    for (const QString& name : entryNames(archive).value_or(QStringList()))
        if (name.startsWith(QLatin1String("fonts/")) && entryBytes(archive, name) == foreignFace())
            return true;
    return false;
}

// A saved package whose one book sets a line of text in the foreign face, which the file embeds;
// or, not foreign, in the default face.
struct ForeignFaceFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("doc.vnl"));
    bool made = false;

    explicit ForeignFaceFile(bool foreign = true)
    {
        auto package = CorePackage::newPackage(std::make_shared<VnlFxFactory>());
        package->books().first()->name(QStringLiteral("Book"));
        auto cell = Cell::brandNew(100, 100, 400, 200);
        package->books().first()->pages().first()->add(cell);
        fillCell(*cell, QStringLiteral("The quick brown fox jumps"));
        cell->shift33(nullptr);
        const QString made_ = dir.filePath(QStringLiteral("made.vnl"));
        PackageBuilder builder(package, FileDesc::newDesc(made_), true);
        if (!builder.saveToFileZip(FileDesc::newDesc(made_)))
            return;
        if (!foreign) {
            made = QFile::copy(made_, path);
            return;
        }
        // The file as the other machine wrote it: its book's face is one only the file holds.
        std::vector<std::pair<QString, QByteArray>> entries { { QStringLiteral("fonts/Docface.ttf"), foreignFace() } };
        for (const QString& name : entryNames(made_).value_or(QStringList()))
            if (!name.startsWith(QLatin1String("fonts/")))
                entries.emplace_back(name, entryBytes(made_, name).value_or(QByteArray()).replace("Tinos Regular", foreignName.toLatin1()));
        ZipFixture written(entries);
        made = QFile::copy(written.path(), path) && holdsForeignFace(path);
    }
};

QAction* menuItem(const Program& program, const QString& menu, const QString& item)
{
    for (QAction* a : program.window().menu(menu)->actions())
        if (a->text() == item)
            return a;
    return nullptr;
}

void pickBookFace(const Program& program, const QString& face, bool embeddedList)
{
    FX_FontDialogGrid* dialog = openBookFontDialog(program);
    ASSERT_NE(dialog, nullptr);
    clickFontRow(embeddedList ? static_cast<FX_AbsFontDialogList&>(dialog->embeddedList())
                              : static_cast<FX_AbsFontDialogList&>(dialog->packagedList()),
        face, 2);
    ASSERT_FALSE(dialog->stage()->isVisible());
    ASSERT_EQ(program.window().ua().activeBook()->cellStyle()->fontName(), face);
}

void trigger(const Program& program, const QString& menu, const QString& item)
{
    QAction* action = menuItem(program, menu, item);
    ASSERT_NE(action, nullptr) << item.toStdString();
    ASSERT_TRUE(action->isEnabled()) << item.toStdString();
    action->trigger();
}

// Open a file embedding a face this machine lacks, switch the book's face away, save, switch back
// (the dialog still offers the embedded face), export, save again: the file and the export carry
// the face each time, and the file reopens drawn with it. The package's own file is rewritten by
// the first save, and in one run replaced by another program's file before the second.
TEST(FontSteps, AnEmbeddedFaceSwitchedAwayAndBackTravelsIntoTheSaveAndTheExport)
{
    for (const bool replacedOnDisk : { false, true }) {
        SCOPED_TRACE(replacedOnDisk ? "replaced on disk" : "left alone");
        ForeignFaceFile file;
        ASSERT_TRUE(file.made);
        const QString epub = file.dir.filePath(QStringLiteral("Book-0.0-EPUB3.epub"));
        auto home = std::make_shared<FreshHome>();
        QImage first;
        {
            Program program(home, autoOpening(file.path));
            ASSERT_NE(program.pack(), nullptr);
            program.window().updateUI();
            ASSERT_EQ(program.window().ua().activeBook()->cellStyle()->fontName(), foreignName);
            first = canvasGrab(program, QStringLiteral("varnel-fontsteps-opened.png"));

            pickBookFace(program, QStringLiteral("Arimo Regular"), false);
            const QImage arimo = canvasGrab(program, QStringLiteral("varnel-fontsteps-arimo.png"));
            EXPECT_NE(arimo, first) << "the embedded face draws otherwise than Arimo";
            trigger(program, QStringLiteral("File"), QStringLiteral("Save"));
            EXPECT_FALSE(holdsForeignFace(file.path)) << "no longer used, rightly left out";
            if (replacedOnDisk) {
                SavedPackage other({ { QStringLiteral("Other"), 2 } });
                ASSERT_TRUE(other.saved);
                ASSERT_TRUE(QFile::remove(file.path));
                ASSERT_TRUE(QFile::copy(other.path, file.path));
            }

            pickBookFace(program, foreignName, true);
            EXPECT_EQ(canvasGrab(program, QStringLiteral("varnel-fontsteps-back.png")), first);
            trigger(program, QStringLiteral("Export"), QStringLiteral("Export As EPUB3"));
            trigger(program, QStringLiteral("File"), QStringLiteral("Save"));
            EXPECT_FALSE(program.window().ua().needSave());
            EXPECT_FALSE(program.codes.codes().contains(QStringLiteral("E040")))
                << program.codes.codes().join(QLatin1Char(' ')).toStdString();
        }
        EXPECT_TRUE(holdsForeignFace(file.path));
        EXPECT_TRUE(holdsForeignFace(epub));
        EXPECT_TRUE(QString::fromUtf8(entryBytes(file.path, QStringLiteral("manifest.xml")).value_or(QByteArray()))
                        .contains(QLatin1String("font-name=\"Cousine Docface\"")));

        Program reopened(home, autoOpening(file.path));
        ASSERT_NE(reopened.pack(), nullptr);
        reopened.window().updateUI();
        EXPECT_EQ(reopened.window().activePack()->fontManager()->getEmbeddedFontNames(), QStringList { foreignName });
        EXPECT_EQ(canvasGrab(reopened, QStringLiteral("varnel-fontsteps-reopened.png")), first);
        EXPECT_TRUE(reopened.codes.codes().isEmpty()) << reopened.codes.codes().join(QLatin1Char(' ')).toStdString();
    }
}

// The system fonts folder holds free faces under two of the table's file names, one in a
// sub-folder and spelled in other case: the dialog lists exactly those two rows, text set in one
// draws with its file's face (not the fallback's), and the file saved stores no such face.
TEST(FontSteps, TheNativeListHoldsTheRowsWhoseFileIsInTheSystemFontsFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(putFile(root.filePath(QStringLiteral("fonts/verdana.ttf")), fileBytes(builtFont(QStringLiteral("Cousine-Regular.ttf")))));
    ASSERT_TRUE(putFile(root.filePath(QStringLiteral("fonts/more/GABRIOLA.TTF")), fileBytes(builtFont(QStringLiteral("Arimo-Bold.ttf")))));
    ASSERT_TRUE(putFile(root.filePath(QStringLiteral("fonts/notinthetable.ttf")), fileBytes(builtFont(QStringLiteral("Arimo-Regular.ttf")))));
    const QByteArray systemRoot = qgetenv("SystemRoot");
    const bool hadRoot = qEnvironmentVariableIsSet("SystemRoot");
    qputenv("SystemRoot", QFile::encodeName(root.path()));
    FontRegistry::resetForTesting(); // the start-up below looks for the faces again
    {
        ForeignFaceFile file(false);
        ASSERT_TRUE(file.made);
        Program program(autoOpening(file.path));
        ASSERT_NE(program.pack(), nullptr);
        program.window().updateUI();
        const QImage fallback = canvasGrab(program, QStringLiteral("varnel-fontsteps-native-before.png"));
        // A row whose file is missing falls back as before: it draws as the default face does.
        program.window().ua().fontNameAction(QStringLiteral("Tahoma"), 1);
        EXPECT_EQ(canvasGrab(program, QStringLiteral("varnel-fontsteps-native-missing.png")), fallback);

        FX_FontDialogGrid* dialog = openBookFontDialog(program);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->nativeList().rows(), (QStringList { QStringLiteral("Gabriola"), QStringLiteral("Verdana") }));
        clickFontRow(dialog->nativeList(), QStringLiteral("Verdana"), 2);
        EXPECT_EQ(program.window().ua().activeBook()->cellStyle()->fontName(), QStringLiteral("Verdana"));
        const QImage verdana = canvasGrab(program, QStringLiteral("varnel-fontsteps-native-verdana.png"));
        EXPECT_NE(verdana, fallback);
        EXPECT_NEAR(program.window().activePack()->fontManager()->widthMetrics(QStringLiteral("Verdana"), 12.0, QStringLiteral("fox")),
            designWidth(QStringLiteral("Cousine-Regular.ttf"), 12.0, QStringLiteral("fox")), 1e-9);

        trigger(program, QStringLiteral("File"), QStringLiteral("Save"));
        EXPECT_EQ(entryNames(file.path)->filter(QStringLiteral("fonts/")), QStringList { QStringLiteral("fonts/") });
        EXPECT_TRUE(program.codes.codes().isEmpty()) << program.codes.codes().join(QLatin1Char(' ')).toStdString();
    }
    if (hadRoot)
        qputenv("SystemRoot", systemRoot);
    else
        qunsetenv("SystemRoot");
    FontRegistry::resetForTesting();
}

} // namespace
} // namespace varnel::testing
