/*
 * Checks where log lines go: into the file in the program's folder, to an installed user logger,
 * or into a held list while the folder does not exist yet. The fixture puts the static state of
 * VnlFileSystem and AbsLogger back before each of its tests, since they work on the same folder
 * under HOME. Most expectations compare the file byte for byte, so the number and order of the
 * logging calls in a test matter. The last test drives the stream loggers directly, without files.
 */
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

// A file that cannot be opened reads as empty, so tests that care whether the log exists ask
// QFileInfo::exists instead.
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
    // The logger switches and the file system's state are static and outlive a test. The folder is
    // removed too, so each test starts with no log file and must build the folders itself if it
    // wants lines written at once.
    void SetUp() override
    {
        VnlFileSystem::resetForTesting();
        QDir(VnlFileSystem::appDir()).removeRecursively();
        AbsLogger::fileLogOn = true;
        AbsLogger::setUserLogger(nullptr);
    }
    // Without this, a logger installed by one test would still take the user copies in tests
    // outside this fixture.
    void TearDown() override { AbsLogger::setUserLogger(nullptr); }

    // The whole line as bytes, spelling and line ends included, because it is compared exactly.
    // The number in the second brackets is the id modulo 1000, so an id of 12345 shows as 345.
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
    // Taken before the failing call, because the logged line carries the id that is next at that
    // moment. Anything that uses up an id between the two would break the comparison.
    const int32_t stampId = CoreComponent::peekNextOid();
    EXPECT_EQ(Util::StringToDouble(QStringLiteral("12,5")), -1.0);
    // One copy is the log's own and the other is the user's, which also lands in the file while no
    // user logger is installed. Both carry the same id.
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
    // With a console installed the file holds a single copy, equal to the console's line plus the
    // line end.
    EXPECT_EQ(readAll(VnlFileSystem::logFile()), console->lines[0].toUtf8() + "\r\n");
}

TEST_F(Logging, LinesLoggedBeforeTheFolderExistsAreWrittenOnceItIsMade)
{
    // A first start: the resources and the system's lines come before the folders are made.
    VnlFileSystem::setLaunchDir(false);
    VnlFileSystem::logFileOsParameters();
    const int32_t stampId = CoreComponent::peekNextOid();
    EXPECT_EQ(Util::StringToDouble(QStringLiteral("12,5")), -1.0);
    // Logging alone must not create the folder; the lines wait in memory.
    EXPECT_FALSE(QFileInfo::exists(VnlFileSystem::appDir()));

    ASSERT_TRUE(VnlFileSystem::buildVnlFileStructure());
    const QList<QByteArray> lines = readAll(VnlFileSystem::logFile()).split('\n');
    // Seven lines end in a newline, so splitting gives eight pieces, the last one empty: the
    // resources line, four system lines and the two copies of E033.
    ASSERT_EQ(lines.size(), 8) << readAll(VnlFileSystem::logFile()).toStdString();
    EXPECT_EQ(lines[0], "_ResourcesDir " + VnlFileSystem::resourcesDir()->toUtf8() + "\r");
    EXPECT_TRUE(lines[1].startsWith("QSysInfo(\"os.name\") "));
    EXPECT_EQ(lines[4], "QSysInfo(\"user.dir\") " + VnlFileSystem::launchDir().toUtf8() + "\r");
    const QByteArray e033 = e033Line(stampId);
    EXPECT_EQ(lines[5] + '\n', e033);
    EXPECT_EQ(lines[6] + '\n', e033);
    EXPECT_TRUE(lines[7].isEmpty());

    // Held once: a later line follows them, and building again writes nothing more.
    ASSERT_TRUE(VnlFileSystem::buildVnlFileStructure());
    AbsLogger::fileLogger().logln(QStringLiteral("later"));
    EXPECT_TRUE(readAll(VnlFileSystem::logFile()).endsWith(e033 + e033 + "later\r\n"));
}

TEST_F(Logging, HeldLinesAreBoundedAndAResetDropsThem)
{
    // Five lines more than can be held. The earliest are kept and the last five dropped, so the
    // file ends with number maxHeldLines - 1, counting from 0.
    for (int i = 0; i < FileLogger::maxHeldLines + 5; ++i)
        AbsLogger::fileLogger().logln(QStringLiteral("line %1").arg(i));
    ASSERT_TRUE(VnlFileSystem::buildVnlFileStructure());
    const QByteArray bounded = readAll(VnlFileSystem::logFile());
    EXPECT_EQ(bounded.count('\n'), FileLogger::maxHeldLines);
    EXPECT_TRUE(bounded.endsWith("line " + QByteArray::number(FileLogger::maxHeldLines - 1) + "\r\n"));

    // With the folder gone the next line is held again. The reset discards it, so building the
    // folders finds nothing to write and no log file appears.
    QDir(VnlFileSystem::appDir()).removeRecursively();
    AbsLogger::fileLogger().logln(QStringLiteral("for another home"));
    VnlFileSystem::resetForTesting();
    ASSERT_TRUE(VnlFileSystem::buildVnlFileStructure());
    EXPECT_FALSE(QFileInfo::exists(VnlFileSystem::logFile()));
}

TEST_F(Logging, SwitchedOffWritesNothing)
{
    ASSERT_TRUE(VnlFileSystem::buildVnlFileStructure());
    AbsLogger::fileLogOn = false;
    Util::StringToDouble(QStringLiteral("x"));
    VnlFileSystem::setLaunchDir(false);
    // Switched on again before the check: the file's absence shows that the lines were dropped,
    // not held for later.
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
    // The switch is static and this test has no fixture to restore it, so it is turned on again
    // straight after the call.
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
