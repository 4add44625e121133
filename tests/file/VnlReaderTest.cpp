/*
 * Tests opening a document file and saving it again. Opened does the whole opening in its
 * constructor and keeps the log, the fake factory and the result together, so a test makes one
 * from a path and then looks at ok, the codes or the package. Two tests go on to save the opened
 * package and compare its content.xml with earlier or reference content; the others check input
 * that must be refused with code E004.
 */
#include "file/ArchiveReading.h"
#include "file/FileBytes.h"
#include "file/SampleDocument.h"

#include "common/RecordCodes.h"
#include "common/ZipFixture.h"

#include "file/PackageBuilder.h"
#include "file/VnlArchive.h"

#include "style/PageSizeStyle.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace varnel {
namespace {

using namespace varnel::testing;

// A builder that opens the file at path into a package made by a fake factory.
struct Opened {
    // Members are initialised in this order and ok runs the build, so the log, the factory and the
    // builder must stay above it.
    RecordCodes log;
    std::shared_ptr<FakePlatformFactory> factory = std::make_shared<FakePlatformFactory>();
    PackageBuilder builder;
    bool ok;

    explicit Opened(const QString& path, const VnlArchive::Limits& limits = VnlArchive::defaultLimits())
        : builder(nullptr, FileDesc::newDesc(path), false)
        , ok(builder.buildPackageFromVNL(factory, limits))
    {
    }
    // Takes the expressions out of the registry before the members go. A failed opening leaves no
    // package, hence the check.
    ~Opened()
    {
        if (builder.package())
            builder.package()->removeYourExp(*builder.package());
    }
};

TEST(VnlOpen, TheSampleReopensAndSavesTheSameContent)
{
    SampleDocument doc;
    PackageBuilder first = doc.builder();
    const QString savedPath = doc.path(QStringLiteral("saved.vnl"));
    ASSERT_TRUE(first.saveToFileZip(FileDesc::newDesc(savedPath)));

    Opened opened(savedPath);
    ASSERT_TRUE(opened.ok) << opened.log.codes().join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(opened.builder.package());
    EXPECT_EQ(opened.builder.package()->books().size(), 2);
    const QString againPath = doc.path(QStringLiteral("again.vnl"));
    ASSERT_TRUE(opened.builder.saveToFileZip(FileDesc::newDesc(againPath)));
    const auto before = entryBytes(savedPath, QStringLiteral("content.xml"));
    const auto after = entryBytes(againPath, QStringLiteral("content.xml"));
    // Both reads give optionals, so they are checked before they are dereferenced. Comparing
    // inside EXPECT_TRUE makes a mismatch print the logged codes and not two whole documents.
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(*after == *before) << opened.log.codes().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(opened.factory->imageBytes.size(), 2);
}

TEST(VnlOpen, AMissingFileOrNoArchiveIsAnInputFailure)
{
    QTemporaryDir dir;
    const QString notZip = dir.path() + QStringLiteral("/plain.vnl");
    writeFile(notZip, "not a zip archive at all");
    for (const QString& path : { dir.path() + QStringLiteral("/absent.vnl"), notZip }) {
        Opened opened(path);
        EXPECT_FALSE(opened.ok);
        EXPECT_FALSE(opened.builder.package());
        EXPECT_EQ(opened.log.codes(), QStringList { QStringLiteral("E004") });
    }
}

TEST(VnlOpen, TooManyEntriesIsAnInputFailure)
{
    ZipFixture zip({ { QStringLiteral("a"), "1" }, { QStringLiteral("b"), "2" }, { QStringLiteral("c"), "3" } });
    VnlArchive::Limits limits;
    // The cap is passed in with the limits, so three tiny entries are enough to exceed it.
    limits.entries = 2;
    Opened opened(zip.path(), limits);
    EXPECT_EQ(opened.log.codes(), QStringList { QStringLiteral("E004") });
}

QByteArray fixture(const char* name)
{
    return fileBytes(QStringLiteral(VARNEL_FIXTURES "/file/") + QString::fromLatin1(name));
}

TEST(VnlOpen, AnOlderFileSavesInTheCurrentLayoutAsTheReferenceFile)
{
    // The eight bytes of the PNG signature and some filler text, which is enough for the fake
    // factory.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + "pixels";
    ZipFixture zip({ { QStringLiteral("content.xml"), fixture("v000-content.xml") },
        { QStringLiteral("images/image-1.png"), png }, { QStringLiteral("images/.png"), png } });
    Opened opened(zip.path());
    ASSERT_TRUE(opened.ok) << opened.log.codes().join(QLatin1Char(' ')).toStdString();
    const auto book = opened.builder.package()->books().front();
    EXPECT_EQ(book->name(), QStringLiteral("Old Book"));
    EXPECT_EQ(book->pageSizeStyle(), AbsPageSizeStyle::defaultPageSizeStyle());
    EXPECT_EQ(book->cellStyle()->wordSpace(), 0.0);
    EXPECT_EQ(book->cellStyle()->charSpace(), 0.0);

    QTemporaryDir dir;
    const QString saved = dir.path() + QStringLiteral("/saved.vnl");
    ASSERT_TRUE(opened.builder.saveToFileZip(FileDesc::newDesc(saved)));
    QString content = QString::fromUtf8(entryBytes(saved, QStringLiteral("content.xml")).value_or(""));
    // The image without an identifier got a fresh one.
    static const QRegularExpression fresh(QStringLiteral("image-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    // A version 4 UUID is random, so it is replaced by a fixed word before the comparison. The
    // pattern wants the third group to start with 4 and the fourth with 8, 9, a or b; a short
    // identifier such as image-1 does not match and stays.
    content.replace(fresh, QStringLiteral("image-fresh"));
    const QByteArray expected = fixture("v000-saved.xml");
    // The old reference was read just before, so a run with VARNEL_WRITE_GOLDEN set still compares
    // with the old text, and the next run is the first to use the new one.
    if (qEnvironmentVariableIsSet("VARNEL_WRITE_GOLDEN"))
        writeFile(QStringLiteral(VARNEL_FIXTURES "/file/v000-saved.xml"), content.toUtf8());
    EXPECT_EQ(content.toStdString(), QString::fromUtf8(expected).toStdString());
}

} // namespace
} // namespace varnel
