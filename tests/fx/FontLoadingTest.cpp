/*
 * Checks how font files become named faces, whether they come from the packaged, user or system
 * folder or from the entries of a document's zip. The static loaders fill a registry that the
 * whole process shares, and FX_FontManager objects answer names, records and widths from it, so
 * each test leans on the fixture's reset and calls just the loaders it needs before it asks. Faces
 * are told apart by width: what a manager measures is compared with the sum of advances read
 * straight from a built font file. Refused files show up as recorded log codes, so an empty or
 * exact code list is part of the expected result.
 */
#include "FontSupport.h"

#include "FX_ExtFont.h"
#include "FX_FontManager.h"
#include "VnlFontSpec.h"

#include "base/FileDesc.h"
#include "common/ZipFixture.h"
#include "draw/SfntBuilder.h"
#include "draw/TrueTypeFace.h"

#include <QFile>
#include <QSet>

#include <sys/stat.h>

#include <future>

namespace varnel::testing {
namespace {

// Takes the list by value, so the caller's stays unsorted for the comparison. QString's less-than
// compares UTF-16 code units and ignores the locale, which puts Latin capitals before small
// letters.
QStringList sortedByCodeUnit(QStringList names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// --- folders ---

TEST_F(FontTest, FolderWalkLoadsFacesByNameAndSkipsTheRest)
{
    // Nearly every file holds a different face, so the final name list tells which files were
    // taken. "abcttf" has no dot and is still expected to load, while a file called just ".ttf"
    // and the two other suffixes must be left out without a log code.
    const QString dir = packagedDir();
    ASSERT_TRUE(putFile(dir + "/a.ttf", fileBytes(builtFont("DejaVuSans.ttf"))));
    ASSERT_TRUE(putFile(dir + "/FONT.TTF", fileBytes(builtFont("DejaVuSans-Bold.ttf"))));
    ASSERT_TRUE(putFile(dir + "/abcttf", fileBytes(builtFont("Tinos-Regular.ttf"))));
    ASSERT_TRUE(putFile(dir + "/.ttf", fileBytes(builtFont("Arimo-Regular.ttf"))));
    ASSERT_TRUE(putFile(dir + "/x.otf", fileBytes(builtFont("Arimo-Bold.ttf"))));
    ASSERT_TRUE(putFile(dir + "/x.pfb", fileBytes(builtFont("Arimo-Italic.ttf"))));
    // The suffix must not make the walk take a folder for a file: it has to go into d.ttf and find
    // the face inside.
    ASSERT_TRUE(putFile(dir + "/d.ttf/inner.ttf", fileBytes(builtFont("Cousine-Regular.ttf"))));
    // The first 400 bytes begin like a real font but end long before its table data does.
    ASSERT_TRUE(putFile(dir + "/cut.ttf", fileBytes(builtFont("Cousine-Bold.ttf")).left(400)));
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // Its name passes the suffix test, so the loader has to look at the file type first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/p.ttf").constData(), 0600), 0);
    ASSERT_TRUE(putFile(dir + "/text.ttf", "not a face at all"));
    {
        QFile big(dir + "/big.ttf"); // sparse: over the cap without filling the disk
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte over the cap is the smallest size that has to be refused.
        ASSERT_TRUE(big.resize(TrueTypeFace::maxFileSize + 1));
    }
    // The later of two files with one face stays registered: z.ttf after a.ttf.
    ASSERT_TRUE(putFile(dir + "/z.ttf", fileBytes(builtFont("DejaVuSans.ttf"))));

    // A FIFO must not block: run the loader where a hang shows as a timeout.
    auto done = std::async(std::launch::async, [] { FX_FontManager::loadVarnelPackagedFonts(); });
    // Waiting for the result also orders the loader's writes to the registry before the reads that
    // follow on this thread.
    ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);

    const FX_FontManager fonts;
    // Five files load but give four names, because a.ttf and z.ttf carry the same face. No Arimo
    // name appears, which shows that .ttf, x.otf and x.pfb were passed over.
    EXPECT_EQ(fonts.getVarnelPackagedFontNames(),
              QStringList({"Cousine Regular", "DejaVu Sans", "DejaVu Sans Bold", "Tinos Regular"}));
    // big.ttf, cut.ttf, the FIFO and text.ttf, once each
    EXPECT_EQ(log.codes(), QStringList({"E049", "E049", "E049", "E049"}));
    const auto sans = fonts.getExtFont("DejaVu Sans");
    ASSERT_TRUE(sans);
    EXPECT_EQ(sans->fileName(), "z.ttf");
    EXPECT_EQ(sans->fullPath(), QFileInfo(dir + "/z.ttf").absoluteFilePath());
    EXPECT_EQ(sans->source(), "VARNEL_PACKAGED_FONT");
    EXPECT_FALSE(sans->embedded());
    EXPECT_EQ(sans->loadStream(), fileBytes(builtFont("DejaVuSans.ttf")));
    EXPECT_EQ(fonts.getExtFont("Cousine Regular")->fileName(), "inner.ttf");
}

TEST_F(FontTest, LinkedFoldersAreWalkedAndALoopOnlyOnce)
{
    // The link's target lies outside the packaged folder, so its face can be found only by
    // following the link.
    QTemporaryDir outside;
    ASSERT_TRUE(putFile(outside.path() + "/t.ttf", fileBytes(builtFont("Tinos-Bold.ttf"))));
    const QString dir = packagedDir();
    ASSERT_TRUE(putFile(dir + "/sub/a.ttf", fileBytes(builtFont("Arimo-Regular.ttf"))));
    ASSERT_TRUE(QFile::link(outside.path(), dir + "/linked"));
    // Following this link without remembering visited folders would descend through sub/up/sub/up
    // and so on.
    ASSERT_TRUE(QFile::link(dir, dir + "/sub/up")); // back to an ancestor

    auto done = std::async(std::launch::async, [] { FX_FontManager::loadVarnelPackagedFonts(); });
    ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);

    EXPECT_EQ(FX_FontManager().getVarnelPackagedFontNames(), QStringList({"Arimo Regular", "Tinos Bold"}));
    // Meeting a folder a second time is not an error and leaves no code.
    EXPECT_TRUE(log.codes().isEmpty());
}

TEST_F(FontTest, MissingFoldersGiveEmptyListsSilently)
{
    // The fixture gives a fresh resources folder without a fonts subfolder and deletes the user's
    // folder, so both loaders run with nothing to walk.
    FX_FontManager::loadVarnelPackagedFonts();
    FX_FontManager::loadUserFonts();
    const FX_FontManager fonts;
    EXPECT_TRUE(fonts.getVarnelPackagedFontNames().isEmpty());
    EXPECT_TRUE(fonts.getUserSuppliedFontNames().isEmpty());
    EXPECT_TRUE(fonts.getEmbeddedFontNames().isEmpty());
    EXPECT_TRUE(log.codes().isEmpty());
}

TEST_F(FontTest, LoadersRunOncePerProcess)
{
    ASSERT_TRUE(putFile(VnlFileSystem::userFontsDir() + "/u.ttf", fileBytes(builtFont("Cousine-Italic.ttf"))));
    FX_FontManager::loadUserFonts();
    // Added after the first load, so it would show up in the list if the second call walked the
    // folder again. The fixture's registry reset is what lets the loader run anew in each test.
    ASSERT_TRUE(putFile(VnlFileSystem::userFontsDir() + "/v.ttf", fileBytes(builtFont("Cousine-Bold.ttf"))));
    FX_FontManager::loadUserFonts();
    const FX_FontManager fonts;
    EXPECT_EQ(fonts.getUserSuppliedFontNames(), QStringList{"Cousine Italic"});
    EXPECT_EQ(fonts.getExtFont("Cousine Italic")->source(), "USER_SUPPLIED_Font");
}

// A face is registered from its name; its bytes are read at its first use. A file damaged in
// between leaves no bytes and one E049, and measuring with the face falls back without failing.
TEST_F(FontTest, FaceBytesAreReadAtFirstUseAndADamagedFileThenGivesNone)
{
    const QString file = VnlFileSystem::userFontsDir() + "/u.ttf";
    ASSERT_TRUE(putFile(file, fileBytes(builtFont("Cousine-Italic.ttf"))));
    ASSERT_TRUE(putFile(VnlFileSystem::userFontsDir() + "/v.ttf", fileBytes(builtFont("Cousine-Bold.ttf"))));
    FX_FontManager::loadUserFonts();
    ASSERT_TRUE(putFile(file, "not a face at all"));
    // A valid but different face replaces this one after registration. The record keeps the name
    // Cousine Bold and still hands out the Arimo bytes, so the name is not checked again when the
    // bytes are read.
    ASSERT_TRUE(putFile(VnlFileSystem::userFontsDir() + "/v.ttf", fileBytes(builtFont("Arimo-Bold.ttf"))));

    FX_FontManager fonts;
    EXPECT_EQ(fonts.getUserSuppliedFontNames(), QStringList({"Cousine Bold", "Cousine Italic"}));
    // This is the first use of the damaged face, the moment its code is logged. The measuring on
    // the next line uses the face again, and the single code expected at the end shows that the
    // failure is remembered.
    EXPECT_TRUE(fonts.getExtFont("Cousine Italic")->loadStream().isEmpty());
    // Only a usable number is asked for here; NaN would fail the comparison too.
    EXPECT_GE(fonts.widthMetrics("Cousine Italic", 12.0, "abc"), 0.0);
    // The bytes are the file's at the first use, read once.
    EXPECT_EQ(fonts.getExtFont("Cousine Bold")->loadStream(), fileBytes(builtFont("Arimo-Bold.ttf")));
    EXPECT_EQ(log.codes(), QStringList{ "E049" });
}

TEST_F(FontTest, NameListsAreSortedByCodeUnit)
{
    useBuiltResources();
    // All four files hold the same Arimo face, yet four names are expected: a system face is
    // listed under its table row's display name, not under the name inside the file.
    for (const char* file : {"ariblk.ttf", "arialbd.ttf", "Candara.ttf", "calibri.ttf"})
        ASSERT_TRUE(putFile(systemFontsDir() + "/" + file, fileBytes(builtFont("Arimo-Regular.ttf"))));
    FX_FontManager::loadVarnelPackagedFonts();
    FX_FontManager::validateAndLoadFontSpecList();
    const FX_FontManager fonts;
    const QStringList packaged = fonts.getVarnelPackagedFontNames();
    EXPECT_EQ(packaged.size(), 18);
    EXPECT_EQ(packaged, sortedByCodeUnit(packaged));
    const QStringList os = fonts.getNativeOSFontNames();
    // Arial Black and Arial Bold first differ at "l" (0x6C) against "o" (0x6F), and Calibri and
    // Candara at "l" against "n" (0x6E), so the smaller code unit comes first in both pairs.
    EXPECT_EQ(os, QStringList({"Arial Black", "Arial Bold", "Calibri", "Candara"}));
    EXPECT_LT(os.indexOf("Arial Black"), os.indexOf("Arial Bold")); // upper case before lower case
}

// --- the operating-system table ---

TEST(OperatingSystemTable, HasOneHundredTwelveUniqueRowsMadeAnewEachCall)
{
    const auto first = FX_WindowsFont::allWindowsFontSpecList();
    const auto second = FX_WindowsFont::allWindowsFontSpecList();
    // Both sizes are asserted before the loop, because it indexes the second list with the first
    // one's length.
    ASSERT_EQ(first.size(), 112u);
    ASSERT_EQ(second.size(), 112u);
    QSet<QString> names, files;
    for (size_t i = 0; i < first.size(); ++i) {
        names << first[i]->displayName();
        files << first[i]->fontFile();
        EXPECT_EQ(first[i]->toString(), second[i]->toString());
        // Both lists are alive here, so different addresses prove different objects; a change to a
        // row of one list cannot reach the other.
        EXPECT_NE(first[i].get(), second[i].get());
    }
    // A set drops duplicates, so a size equal to the row count means that no display name or file
    // occurs twice.
    EXPECT_EQ(names.size(), 112);
    EXPECT_EQ(files.size(), 112);
    EXPECT_EQ(first.front()->toString(), "Arial arial.ttf");
    EXPECT_EQ(first[14]->toString(), "Candara Candara.ttf");
    EXPECT_EQ(first.back()->toString(), "Verdana Bold Italic verdanaz.ttf");
    EXPECT_FALSE(names.contains("Cambria"));
    EXPECT_TRUE(first.front()->fontName().isEmpty()); // a row leaves the record's own fields empty
}

TEST_F(FontTest, OnlyRowsWhoseFileIsInTheSystemFolderAreListedDrawnWithThatFileAndNeverStored)
{
    useBuiltResources();
    FX_FontManager::loadVarnelPackagedFonts();
    // The Verdana file gets Cousine's shapes, so a matching width proves that this file was used
    // and not a substitute.
    const QByteArray cousine = fileBytes(builtFont("Cousine-Regular.ttf"));
    ASSERT_TRUE(putFile(systemFontsDir() + "/verdana.ttf", cousine));
    // The search has to go down into subfolders and ignore case: the table spells this file
    // Gabriola.ttf.
    ASSERT_TRUE(putFile(systemFontsDir() + "/more/deeper/GABRIOLA.TTF", fileBytes(builtFont("Arimo-Bold.ttf"))));
    ASSERT_TRUE(putFile(systemFontsDir() + "/unlisted.ttf", cousine));    // no row of the table
    ASSERT_TRUE(QDir().mkpath(systemFontsDir() + "/tahoma.ttf"));          // a folder, not a face
    ASSERT_TRUE(putFile(systemFontsDir() + "/georgia.ttf", "not a face")); // listed, but falls back
    FX_FontManager::validateAndLoadFontSpecList();
    FX_FontManager fonts;
    EXPECT_EQ(fonts.getNativeOSFontNames(), QStringList({"Gabriola", "Georgia", "Verdana"}));
    // The registry is read directly because getExtFont answers null for system faces, as checked
    // further down for Verdana. The record keeps the table's spelling as its file name and the
    // spelling on disk in its path.
    const auto& gabriola = FontRegistry::instance().osFonts->at("Gabriola");
    EXPECT_EQ(gabriola->fileName(), "Gabriola.ttf");
    EXPECT_EQ(gabriola->fullPath(), systemFontsDir() + "/more/deeper/GABRIOLA.TTF");
    EXPECT_EQ(gabriola->source(), "OS_NATIVE_FONT");
    EXPECT_FALSE(gabriola->embedded());
    // Drawn and measured with the file's face; never stored with a document.
    EXPECT_NEAR(fonts.widthMetrics("Verdana", 12.0, "Hello"), designWidth("Cousine-Regular.ttf", 12.0, "Hello"), 1e-9);
    EXPECT_NEAR(fonts.widthMetrics("Gabriola", 12.0, "Hello"), designWidth("Arimo-Bold.ttf", 12.0, "Hello"), 1e-9);
    // Georgia is listed but its file holds no face, and Tahoma is not listed at all; both end at
    // the same default, Tinos Regular.
    EXPECT_NEAR(fonts.widthMetrics("Georgia", 12.0, "Hello"), designWidth("Tinos-Regular.ttf", 12.0, "Hello"), 1e-9);
    EXPECT_NEAR(fonts.widthMetrics("Tahoma", 12.0, "Hello"), designWidth("Tinos-Regular.ttf", 12.0, "Hello"), 1e-9);
    EXPECT_EQ(fonts.getExtFont("Verdana"), nullptr);
    EXPECT_EQ(fonts.getExtFontSource("Verdana"), "OS_NATIVE_FONT");
    EXPECT_EQ(fonts.getExtFontSource("Tahoma"), "");
    // Even the unreadable Georgia file logs nothing, unlike a bad file in the packaged or user
    // folder.
    EXPECT_TRUE(log.codes().isEmpty());
}

TEST_F(FontTest, WithoutSystemRootTheSystemFolderIsTheDistributionsFontsFolder)
{
    // Undoes the fixture's redirection to a temporary folder, so this test reads the machine's
    // real fonts. TearDown puts the variable back to what it was before the test.
    qunsetenv("SystemRoot");
    FX_FontManager::validateAndLoadFontSpecList();
    // fonts-dejavu-core puts its faces below it.
    const auto& os = *FontRegistry::instance().osFonts;
    // Asserted, not just expected, because at() throws when the key is absent.
    ASSERT_TRUE(os.count("DejaVu Sans"));
    EXPECT_TRUE(os.at("DejaVu Sans")->fullPath().startsWith("/usr/share/fonts/"));
}

// --- which record a name stands for ---

// The lookups of storing and of the manifest, and the face a name measures with.
struct LookupCase {
    const char* what;
    const char* name;
    const char* recordSource;   // of getExtFont's record; nullptr: none
    const char* manifestSource; // getExtFontSource
    const char* measuresAs;     // the built face file it measures with
};

// Each case runs as its own test with a fresh registry, so the loads of one cannot influence the
// lookups of another.
class FontLookup : public FontTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(FontLookup, AnswersTheRecordAndMeasuresWithItsFace)
{
    const auto& c = GetParam();
    useBuiltResources();
    // A user face named like a packaged face, but with Arimo's shapes.
    ASSERT_TRUE(putFile(VnlFileSystem::userFontsDir() + "/t.ttf",
                        renamedFace("Arimo-Regular.ttf", "Arimo Regular", "Tinos Regular")));
    FX_FontManager::loadVarnelPackagedFonts();
    FX_FontManager::validateAndLoadFontSpecList();
    FX_FontManager::loadUserFonts();
    // A document carrying a packaged face (with Cousine's shapes) and a face only it has.
    const ZipFixture zip({{"fonts/b.ttf", renamedFace("Cousine-Bold.ttf", "Cousine Bold", "Tinos Italic")},
                          {"fonts/own/c.ttf", renamedFace("Cousine-Regular.ttf", "Cousine Regular", "Cousine Docface")}});
    // The document is loaded into the same manager that answers below, because the list of
    // embedded faces belongs to one manager.
    FX_FontManager fonts;
    fonts.loadEmbeddedFonts(FileDesc("/tmp", "doc", "vnl"), zip.archive());
    // Stops here if a renamed face was refused; otherwise the lookups would fail with a misleading
    // message.
    ASSERT_TRUE(log.codes().isEmpty());

    const auto record = fonts.getExtFont(c.name);
    if (c.recordSource) {
        ASSERT_TRUE(record) << c.what;
        EXPECT_EQ(record->source(), c.recordSource) << c.what;
    } else {
        EXPECT_FALSE(record) << c.what;
    }
    EXPECT_EQ(fonts.getExtFontSource(c.name), c.manifestSource) << c.what;

    const QString text = QStringLiteral("Hello, world");
    // The expected width is summed from the font file without the manager. The tolerance only
    // absorbs rounding from doing the arithmetic in another order.
    EXPECT_NEAR(fonts.widthMetrics(c.name, 12.0, text), designWidth(c.measuresAs, 12.0, text), 1e-9) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FontLookup,
    ::testing::Values(
        LookupCase{"a user face wins over the packaged one", "Tinos Regular", "USER_SUPPLIED_Font",
                   "USER_SUPPLIED_Font", "Arimo-Regular.ttf"},
        LookupCase{"a document face wins, the manifest names the packaged source", "Tinos Italic", "EMBEDDED_FONT",
                   "VARNEL_PACKAGED_FONT", "Cousine-Bold.ttf"},
        LookupCase{"a face only the document carries counts as the user's", "Cousine Docface", "EMBEDDED_FONT",
                   "USER_SUPPLIED_Font", "Cousine-Regular.ttf"},
        LookupCase{"a packaged face", "DejaVu Sans Bold", "VARNEL_PACKAGED_FONT", "VARNEL_PACKAGED_FONT",
                   "DejaVuSans-Bold.ttf"},
        LookupCase{"an absent operating-system face stands in as Arimo", "Arial Bold Italic", nullptr,
                   "", "Arimo-BoldItalic.ttf"},
        LookupCase{"Times New Roman as Tinos", "Times New Roman Bold", nullptr, "", "Tinos-Bold.ttf"},
        LookupCase{"Courier New as Cousine", "Courier New", nullptr, "", "Cousine-Regular.ttf"},
        LookupCase{"an absent face without stand-in measures as the default", "Verdana Bold", nullptr,
                   "", "Tinos-Regular.ttf"},
        LookupCase{"an unknown name", "No Such Face", nullptr, "", "Tinos-Regular.ttf"}));

TEST_F(FontTest, FacesAnotherDocumentLoadedStayAvailableButAreNotStored)
{
    useBuiltResources();
    FX_FontManager::loadVarnelPackagedFonts();
    const ZipFixture zip({{"fonts/c.ttf", renamedFace("Cousine-Regular.ttf", "Cousine Regular", "Cousine Docface")}});
    FX_FontManager first;
    FX_FontManager second;
    // Makes the second manager cache the substitute's width before any document brings the face.
    // If that entry survived the load, the later measurement would return the same number.
    const double before = second.widthMetrics("Cousine Docface", 10, "abc");
    {
        // This manager is destroyed at the end of the block, yet the face it loaded must remain
        // usable for measuring.
        FX_FontManager opened;
        opened.loadEmbeddedFonts(FileDesc("/tmp", "doc", "vnl"), zip.archive());
        EXPECT_EQ(opened.getEmbeddedFontNames(), QStringList{"Cousine Docface"});
    }
    EXPECT_NE(second.widthMetrics("Cousine Docface", 10, "abc"), before); // the cache was dropped
    // The renamed face kept Cousine Regular's shapes, so the two names have to measure alike.
    EXPECT_DOUBLE_EQ(first.widthMetrics("Cousine Docface", 10, "abc"), first.widthMetrics("Cousine Regular", 10, "abc"));
    EXPECT_EQ(first.getExtFont("Cousine Docface"), nullptr);
    EXPECT_TRUE(first.getEmbeddedFontNames().isEmpty());
}

// --- faces stored in a document file ---

TEST_F(FontTest, DocumentFacesLoadFromCleanEntriesAndEachBadOneLogsOnce)
{
    const QByteArray arimo = fileBytes(builtFont("Arimo-Regular.ttf"));
    // Of the six entries that give no face, three are refused with one code each and three are
    // passed over in silence. The suffix counts as .ttf or .TTF but not as .Ttf, and the folder
    // name is case-sensitive. The fake entry has a readable name record but is not listed, so a
    // name alone does not make a face. The good entry at the end shows that a refusal does not
    // stop the rest.
    const ZipFixture zip({{"content.xml", "<x/>"},
                          {"fonts/sub/a.TTF", arimo},
                          {"Fonts/b.ttf", fileBytes(builtFont("Tinos-Bold.ttf"))},
                          {"fonts/c.Ttf", fileBytes(builtFont("Tinos-Italic.ttf"))},
                          {"fonts/../x.ttf", fileBytes(builtFont("Cousine-Bold.ttf"))},
                          {"fonts/cut.ttf", fileBytes(builtFont("Cousine-Italic.ttf")).left(500)},
                          {"fonts/fake.ttf", sfntNamed({{3, 1, 0x409, 4, QStringLiteral("Fake Face")}})},
                          {"fonts/d.ttf", fileBytes(builtFont("DejaVuSans.ttf"))}});
    FX_FontManager fonts;
    fonts.loadEmbeddedFonts(FileDesc("/tmp", "doc", "vnl"), zip.archive());
    EXPECT_EQ(fonts.getEmbeddedFontNames(), QStringList({"Arimo Regular", "DejaVu Sans"}));
    EXPECT_EQ(log.codes(), QStringList({"E047", "E047", "E047"}));
    const auto record = fonts.getExtFont("Arimo Regular");
    ASSERT_TRUE(record);
    // For a document face the file name is the whole entry path in its original case, and a fixed
    // text takes the place of a path on disk.
    EXPECT_EQ(record->fileName(), "fonts/sub/a.TTF");
    EXPECT_EQ(record->fullPath(), "Zip Stream");
    EXPECT_EQ(record->source(), "EMBEDDED_FONT");
    EXPECT_TRUE(record->embedded());
    EXPECT_EQ(record->loadStream(), arimo);
    EXPECT_TRUE(FX_FontManager().getEmbeddedFontNames().isEmpty()); // another package has none
}

} // namespace
} // namespace varnel::testing
