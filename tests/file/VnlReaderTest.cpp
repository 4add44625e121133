#include "file/ArchiveReading.h"
#include "file/SampleDocument.h"

#include "common/RecordCodes.h"
#include "common/ZipFixture.h"

#include "file/PackageBuilder.h"
#include "file/VnlArchive.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using namespace varnel::testing;

// A builder that opens the file at path into a package made by a fake factory.
struct Opened {
    RecordCodes log;
    std::shared_ptr<FakePlatformFactory> factory = std::make_shared<FakePlatformFactory>();
    PackageBuilder builder;
    bool ok;

    explicit Opened(const QString& path, const VnlArchive::Limits& limits = VnlArchive::defaultLimits())
        : builder(nullptr, FileDesc::newDesc(path), false)
        , ok(builder.buildPackageFromVNL(factory, limits))
    {
    }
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
    limits.entries = 2;
    Opened opened(zip.path(), limits);
    EXPECT_EQ(opened.log.codes(), QStringList { QStringLiteral("E004") });
}

} // namespace
} // namespace varnel
