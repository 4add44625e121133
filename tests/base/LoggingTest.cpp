#include "base/Loggers.h"
#include "base/Util.h"
#include "base/VnlFileSystem.h"
#include "expr/Value.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sstream>

namespace varnel {
namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class RecordingLogger final : public AbsLogger {
public:
    QStringList lines;
    bool isOn() const override { return true; }
    void logln(const QString& text) override { lines << text; }
    QString shortName() const override { return QStringLiteral("RecordingLogger"); }
};

// HOME is a fresh temporary folder (the shared test main sets it).
class Logging : public ::testing::Test {
protected:
    void SetUp() override
    {
        VnlFileSystem::resetForTesting();
        QDir(VnlFileSystem::appDir()).removeRecursively();
        AbsLogger::fileLogOn = true;
        AbsLogger::setUserLogger(nullptr);
    }
    void TearDown() override { AbsLogger::setUserLogger(nullptr); }

    static QByteArray e033Line(int32_t stampId)
    {
        return "E033 :[Date][" + QByteArray::number(stampId % 1000)
            + "]\r :Failed to prase double number in VNL file exception\r\n";
    }
};

TEST_F(Logging, FoldersAreMadeOnceAndAgainAnswerTrue)
{
    EXPECT_EQ(VnlFileSystem::appDir(), QDir::homePath() + QStringLiteral("/varnel"));
    EXPECT_EQ(VnlFileSystem::settingsFile(), QDir::homePath() + QStringLiteral("/varnel/varneldoc.xml"));
    EXPECT_EQ(VnlFileSystem::logFile(), QDir::homePath() + QStringLiteral("/varnel/varneldocLog.xml"));
    EXPECT_TRUE(VnlFileSystem::buildVnlFileStructure());
    for (const QString& dir : {VnlFileSystem::documentsDir(), VnlFileSystem::userFontsDir(),
                               VnlFileSystem::exportsDir()})
        EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();
    EXPECT_TRUE(VnlFileSystem::buildVnlFileStructure());
    EXPECT_EQ(VnlFileSystem::buildPath(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")),
              QStringLiteral("a/b/c"));
}

TEST_F(Logging, FailedParseReachesTheLogFileTwiceBeforeTheConsoleExists)
{
    ASSERT_TRUE(VnlFileSystem::buildVnlFileStructure());
    const int32_t stampId = CoreComponent::peekNextOid();
    EXPECT_EQ(Util::StringToDouble(QStringLiteral("12,5")), -1.0);
    EXPECT_EQ(readAll(VnlFileSystem::logFile()), e033Line(stampId) + e033Line(stampId));
}

TEST_F(Logging, InstalledUserLoggerTakesTheUserCopy)
{
    ASSERT_TRUE(VnlFileSystem::buildVnlFileStructure());
    auto console = std::make_shared<RecordingLogger>();
    AbsLogger::setUserLogger(console);
    const int32_t stampId = CoreComponent::peekNextOid();
    EXPECT_EQ(Util::stringPercentToDouble(QStringLiteral("%")), -1.0);
    ASSERT_EQ(console->lines.size(), 1);
    EXPECT_EQ(console->lines[0], QStringLiteral("E061 :[Date][%1]\r :Parse percent number exception")
                                     .arg(stampId % 1000));
    EXPECT_EQ(readAll(VnlFileSystem::logFile()), console->lines[0].toUtf8() + "\r\n");
}

TEST_F(Logging, SwitchedOffOrMissingFolderWritesNothing)
{
    // No folder yet: the report is dropped and the caller goes on.
    EXPECT_EQ(Util::StringToDouble(QStringLiteral("x")), -1.0);
    EXPECT_FALSE(QFileInfo::exists(VnlFileSystem::logFile()));

    ASSERT_TRUE(VnlFileSystem::buildVnlFileStructure());
    AbsLogger::fileLogOn = false;
    Util::StringToDouble(QStringLiteral("x"));
    VnlFileSystem::setLaunchDir(false);
    AbsLogger::fileLogOn = true;
    EXPECT_FALSE(QFileInfo::exists(VnlFileSystem::logFile()));
}

TEST_F(Logging, LaunchDirWritesTheResourcesLineOnly)
{
    ASSERT_TRUE(VnlFileSystem::buildVnlFileStructure());
    VnlFileSystem::setLaunchDir(false);
    const QString expected = VnlFileSystem::executableDir() + QStringLiteral("/resources");
    EXPECT_EQ(VnlFileSystem::resourcesDir(), expected);
    EXPECT_EQ(readAll(VnlFileSystem::logFile()), "_ResourcesDir " + expected.toUtf8() + "\r\n");
}

TEST(StreamLoggerTest, ConsistencyLinesOnlyWhenSwitchedOn)
{
    std::ostringstream out;
    StreamLogger logger(&out);
    logger.LogConsistent(QStringLiteral("Cell"));
    EXPECT_EQ(out.str(), "");
    logger.consistencyOn = true;
    logger.LogConsistent(QStringLiteral("Cell"));
    EXPECT_EQ(out.str(), "Cell CCC\r\n");
    AbsLogger::streamLogOn = false;
    logger.logln(QStringLiteral("dropped"));
    AbsLogger::streamLogOn = true;
    EXPECT_EQ(out.str(), "Cell CCC\r\n");

    std::ostringstream events;
    EventLogger eventLogger(&events);
    eventLogger.logln(QStringLiteral("click"));
    EXPECT_EQ(events.str(), "") << "the event recorder is off by default";
}

} // namespace
} // namespace varnel
