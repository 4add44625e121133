#include "file/ArchiveReading.h"
#include "file/SampleDocument.h"

#include "common/RecordCodes.h"

#include "file/PackageBuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include <gtest/gtest.h>

namespace varnel {
namespace {

using namespace varnel::testing;

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The sample saved once to "doc.vnl" in its own folder, the old file of every test below.
struct SavedOnce {
    SampleDocument doc;
    QString folder = doc.path(QStringLiteral("docs"));
    std::shared_ptr<FileDesc> target = FileDesc::newDesc(folder + QStringLiteral("/doc.vnl"));
    PackageBuilder builder = doc.builder();
    QByteArray oldBytes;

    SavedOnce()
    {
        QDir().mkpath(folder);
        if (builder.saveToFileZip(target))
            oldBytes = fileBytes(target->fullPath());
    }
};

TEST(SafeSave, AFailingImageKeepsTheOldFileAndLeavesNoTemporary)
{
    SavedOnce s;
    ASSERT_FALSE(s.oldBytes.isEmpty());
    // A picture without pixels cannot be encoded.
    s.doc.imageParts.front()->image(std::make_shared<FakePlatformImage>(ArgbPixels {}));
    RecordCodes log;
    EXPECT_FALSE(s.builder.saveToFileZip(s.target));
    EXPECT_EQ(log.codes(), (QStringList { QStringLiteral("E051"), QStringLiteral("E046") }));
    EXPECT_EQ(fileBytes(s.target->fullPath()), s.oldBytes);
    EXPECT_EQ(folderEntries(s.folder), QStringList { QStringLiteral("doc.vnl") });
}

TEST(SafeSave, AnInPlaceSaveReadsTheOldFileAndReplacesIt)
{
    SavedOnce s;
    ASSERT_FALSE(s.oldBytes.isEmpty());
    EXPECT_EQ(s.builder.fileDesc(), s.target);
    EXPECT_FALSE(s.builder.neverSaved());
    // The previous file is gone: the embedded face now comes from the file being replaced.
    ASSERT_TRUE(QFile::remove(s.doc.previous->fullPath()));
    RecordCodes log;
    EXPECT_TRUE(s.builder.saveToFileZip(s.target));
    EXPECT_TRUE(log.codes().isEmpty()) << log.codes().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(fileBytes(s.target->fullPath()), s.oldBytes);
    EXPECT_EQ(folderEntries(s.folder), QStringList { QStringLiteral("doc.vnl") });
}

TEST(SafeSave, AReadOnlyFolderKeepsTheOldFile)
{
    SavedOnce s;
    ASSERT_FALSE(s.oldBytes.isEmpty());
    const QByteArray folder = QFile::encodeName(s.folder);
    // Permissions do not stop the superuser; an immutable folder does.
    const bool root = ::geteuid() == 0;
    if (root) {
        if (run(QStringLiteral("chattr +i ") + quoted(s.folder)).status != 0)
            GTEST_SKIP() << "no way to make a folder read-only here";
    } else {
        ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    }
    RecordCodes log;
    const bool saved = s.builder.saveToFileZip(s.target);
    if (root)
        run(QStringLiteral("chattr -i ") + quoted(s.folder));
    else
        ::chmod(folder.constData(), 0755);
    EXPECT_FALSE(saved);
    ASSERT_FALSE(log.codes().isEmpty());
    EXPECT_EQ(log.codes().front(), QStringLiteral("E042"));
    EXPECT_EQ(fileBytes(s.target->fullPath()), s.oldBytes);
    EXPECT_EQ(folderEntries(s.folder), QStringList { QStringLiteral("doc.vnl") });
}

TEST(SafeSave, ASymbolicLinkStaysALinkAndItsFileIsReplaced)
{
    SavedOnce s;
    ASSERT_FALSE(s.oldBytes.isEmpty());
    const QString elsewhere = s.doc.path(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    const QString real = elsewhere + QStringLiteral("/real.vnl");
    QFile old(real);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old bytes");
    old.close();
    const QString link = s.folder + QStringLiteral("/link.vnl");
    ASSERT_TRUE(QFile::link(real, link));

    EXPECT_TRUE(s.builder.saveToFileZip(FileDesc::newDesc(link)));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    EXPECT_EQ(fileBytes(real), s.oldBytes);
    // The temporary went beside the real file, and nothing is left there.
    EXPECT_EQ(folderEntries(elsewhere), QStringList { QStringLiteral("real.vnl") });
}

TEST(SafeSave, TheOldFilesPermissionsAreKept)
{
    SavedOnce s;
    ASSERT_FALSE(s.oldBytes.isEmpty());
    const QByteArray path = QFile::encodeName(s.target->fullPath());
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);
    EXPECT_TRUE(s.builder.saveToFileZip(s.target));
    struct stat st { };
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(SafeSave, OnlyAKilledSavesOldTemporariesAreRemoved)
{
    SavedOnce s;
    ASSERT_FALSE(s.oldBytes.isEmpty());
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QStringList leftovers { QLatin1Char('.') + uuid + QStringLiteral(".vnl"),
        QLatin1Char('.') + uuid + QStringLiteral(".vnl.a1B2c3") };
    const QStringList kept { QStringLiteral(".notes.vnl"),
        QLatin1Char('.') + uuid.toUpper() + QStringLiteral(".vnl"),
        QLatin1Char('.') + uuid + QStringLiteral(".vnlx"), uuid + QStringLiteral(".vnl"),
        QLatin1Char('.') + uuid + QStringLiteral(".vnl.toolong1"),
        QLatin1Char('.') + uuid + QStringLiteral(".txt") };
    for (const QString& name : leftovers + kept) {
        QFile f(s.folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // From before this save began.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60), QFileDevice::FileModificationTime);
        f.close();
    }
    EXPECT_TRUE(PackageBuilder::isSaveTemporary(leftovers[0], QStringLiteral("vnl")));
    EXPECT_TRUE(PackageBuilder::isSaveTemporary(leftovers[1], QStringLiteral("vnl")));
    EXPECT_TRUE(s.builder.saveToFileZip(s.target));
    QStringList expected = kept;
    expected << QStringLiteral("doc.vnl");
    expected.sort();
    EXPECT_EQ(folderEntries(s.folder), expected);
}

TEST(SafeSave, AfterTwoSavesOnlyThePackagesFileIsThere)
{
    SavedOnce s;
    ASSERT_FALSE(s.oldBytes.isEmpty());
    EXPECT_TRUE(s.builder.saveToFileZip(s.target));
    EXPECT_EQ(folderEntries(s.folder), QStringList { QStringLiteral("doc.vnl") });
}

// --- crash safety ---

const char* const loopTargetVariable = "VARNEL_SAVE_LOOP_TARGET";
constexpr int savedFd = 3; // the test framework has standard output

// Run only as the child of the test below: saves the sample in its two contents in turn until
// it is killed, writing one byte to the descriptor savedFd after each completed save.
TEST(SaveLoop, DISABLED_SavesUntilKilled)
{
    const QString target = qEnvironmentVariable(loopTargetVariable);
    ASSERT_FALSE(target.isEmpty());
    SampleDocument first(0);
    SampleDocument second(1);
    PackageBuilder builders[] = { first.builder(), second.builder() };
    const auto desc = FileDesc::newDesc(target);
    for (unsigned i = 0;; ++i) {
        if (!builders[i % 2].saveToFileZip(desc))
            std::_Exit(3);
        if (::write(savedFd, "s", 1) != 1)
            std::_Exit(4);
    }
}

struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child startLoop(const QString& target, const QString& tmp)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const QByteArray exe = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    const QByteArray targetVar = QByteArray(loopTargetVariable) + '=' + QFile::encodeName(target);
    const QByteArray tmpVar = "TMPDIR=" + QFile::encodeName(tmp);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (fds[0] != savedFd)
            ::close(fds[0]);
        ::dup2(fds[1], savedFd); // closes the read end when it had this number
        if (fds[1] != savedFd)
            ::close(fds[1]);
        ::putenv(const_cast<char*>(targetVar.constData()));
        ::putenv(const_cast<char*>(tmpVar.constData())); // the child's own temporaries die with the test's
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, STDOUT_FILENO);
        ::dup2(devnull, STDERR_FILENO);
        ::execl(exe.constData(), exe.constData(), "--gtest_also_run_disabled_tests",
            "--gtest_filter=SaveLoop.DISABLED_SavesUntilKilled", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    return { pid, fds[0] };
}

// Waits for one byte from the child; false on a timeout or when it ended.
bool waitForSave(int fd)
{
    pollfd p { fd, POLLIN, 0 };
    char byte = 0;
    return ::poll(&p, 1, 30000) == 1 && ::read(fd, &byte, 1) == 1;
}

TEST(SaveLoop, AKilledSaveLeavesOneOfTheTwoWholeArchives)
{
    SampleDocument first(0);
    SampleDocument second(1);
    const QString folder = first.path(QStringLiteral("loop"));
    const QString tmp = first.path(QStringLiteral("tmp"));
    QDir().mkpath(folder);
    QDir().mkpath(tmp);
    // The two complete archives, as a save of each content writes them.
    QByteArray whole[2];
    {
        auto a = first.builder();
        auto b = second.builder();
        ASSERT_TRUE(a.saveToFileZip(FileDesc::newDesc(first.path(QStringLiteral("a.vnl")))));
        ASSERT_TRUE(b.saveToFileZip(FileDesc::newDesc(first.path(QStringLiteral("b.vnl")))));
        whole[0] = fileBytes(first.path(QStringLiteral("a.vnl")));
        whole[1] = fileBytes(first.path(QStringLiteral("b.vnl")));
        ASSERT_NE(whole[0], whole[1]);
    }
    // Files of the user's beside the target, which no save may touch.
    for (const char* name : { "notes.txt", ".hidden.vnl" }) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    const QString target = folder + QStringLiteral("/doc.vnl");

    const unsigned seed = std::random_device {}();
    std::mt19937 random(seed);
    // Up to about two saves' time after the first completed save.
    std::uniform_int_distribution<int> delayMicros(0, 40000);
    for (int round = 0; round < 200; ++round) {
        const Child child = startLoop(target, tmp);
        ASSERT_GT(child.pid, 0);
        const bool saved = waitForSave(child.out);
        if (saved)
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        ::close(child.out);
        ASSERT_TRUE(saved) << "round " << round << ": the child did not complete its first save";
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << ": the child ended by itself, status " << status;

        const QByteArray now = fileBytes(target);
        ASSERT_TRUE(now == whole[0] || now == whole[1]) << "round " << round << ", seed " << seed;
        QStringList temporaries;
        for (const QString& name : folderEntries(folder)) {
            if (name == QLatin1String("doc.vnl") || name == QLatin1String("notes.txt")
                || name == QLatin1String(".hidden.vnl"))
                continue;
            ASSERT_TRUE(PackageBuilder::isSaveTemporary(name, QStringLiteral("vnl")))
                << "round " << round << ": " << name.toStdString();
            temporaries << name;
        }
        // At most the interrupted save's own two, which share its name.
        ASSERT_LE(temporaries.size(), 2) << "round " << round << ": " << temporaries.join(' ').toStdString();
        if (temporaries.size() == 2) {
            ASSERT_TRUE(temporaries[1].startsWith(temporaries[0] + QLatin1Char('.'))) << "round " << round;
        }
        ASSERT_EQ(fileBytes(folder + QStringLiteral("/notes.txt")), QByteArray("notes.txt"));
        ASSERT_EQ(fileBytes(folder + QStringLiteral("/.hidden.vnl")), QByteArray(".hidden.vnl"));
    }
}

} // namespace
} // namespace varnel
