#include "file/ArchiveReading.h"
#include "file/FileBytes.h"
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
    ASSERT_TRUE(writeFile(real, "the old bytes"));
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

TEST(SafeSave, AFailedRenameIsE043AndLeavesNoTemporary)
{
    SavedOnce s;
    ASSERT_FALSE(s.oldBytes.isEmpty());
    // A folder of that name cannot be replaced by a file.
    const auto target = FileDesc::newDesc(s.folder + QStringLiteral("/taken.vnl"));
    ASSERT_TRUE(QDir().mkpath(target->fullPath() + QStringLiteral("/inside")));
    RecordCodes log;
    EXPECT_FALSE(s.builder.saveToFileZip(target));
    EXPECT_EQ(log.codes(), QStringList { QStringLiteral("E043") });
    EXPECT_EQ(s.builder.fileDesc(), s.target);
    EXPECT_EQ(
        folderEntries(s.folder), (QStringList { QStringLiteral("doc.vnl"), QStringLiteral("taken.vnl") }));
}

// --- crash safety ---

const char* const loopTargetVariable = "VARNEL_SAVE_LOOP_TARGET";
// The descriptors between the test and its re-run program (the test framework has standard
// output): requests to it, events from it and its savers, the process ids of its savers.
constexpr int requestFd = 3;
constexpr int eventFd = 4;
constexpr int pidFd = 5;

bool readAll(int fd, void* data, size_t size)
{
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Saves the sample in its two contents in turn until it is killed, writing "s" after each
// completed save.
[[noreturn]] void saveUntilKilled(
    PackageBuilder first, PackageBuilder second, const std::shared_ptr<FileDesc>& target)
{
    PackageBuilder* builders[] = { &first, &second };
    for (unsigned i = 0;; ++i) {
        if (!builders[i % 2]->saveToFileZip(target) || ::write(eventFd, "s", 1) != 1)
            std::_Exit(3);
    }
}

// Run only by the test below, as a re-run of this program: builds the two contents once, then
// on each "f" forks a saver (whose id it answers) and on each "w" waits for that saver to end
// and answers "d". Forking a ready process keeps the 200 rounds quick under the sanitizers.
TEST(SaveLoop, DISABLED_ServesSavers)
{
    const QString target = qEnvironmentVariable(loopTargetVariable);
    ASSERT_FALSE(target.isEmpty());
    SampleDocument first(0);
    SampleDocument second(1);
    const auto desc = FileDesc::newDesc(target);
    pid_t saver = -1;
    char request = 0;
    while (readAll(requestFd, &request, 1)) {
        if (request == 'f') {
            saver = ::fork();
            if (saver == 0)
                saveUntilKilled(first.builder(), second.builder(), desc);
            ASSERT_TRUE(saver > 0 && ::write(pidFd, &saver, sizeof saver) == sizeof saver);
        } else if (request == 'w') {
            int status = 0;
            ::waitpid(saver, &status, 0);
            const char answer = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 'd' : 'x';
            ASSERT_EQ(::write(eventFd, &answer, 1), 1);
        }
    }
}

// The re-run program and the test's ends of its three descriptors.
struct SaverServer {
    pid_t pid = -1;
    int requests = -1;
    int events = -1;
    int pids = -1;

    SaverServer(const QString& target, const QString& tmp)
    {
        int request[2], event[2], pid[2];
        if (::pipe2(request, O_CLOEXEC) != 0 || ::pipe2(event, O_CLOEXEC) != 0
            || ::pipe2(pid, O_CLOEXEC) != 0)
            return;
        const QByteArray exe = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
        const QByteArray targetVar = QByteArray(loopTargetVariable) + '=' + QFile::encodeName(target);
        const QByteArray tmpVar = "TMPDIR=" + QFile::encodeName(tmp);
        this->pid = ::fork();
        if (this->pid == 0) {
            // Copies above the three numbers first, so no end is overwritten before it is placed;
            // everything else closes at exec.
            const int r = ::fcntl(request[0], F_DUPFD_CLOEXEC, 10);
            const int e = ::fcntl(event[1], F_DUPFD_CLOEXEC, 10);
            const int p = ::fcntl(pid[1], F_DUPFD_CLOEXEC, 10);
            ::dup2(r, requestFd);
            ::dup2(e, eventFd);
            ::dup2(p, pidFd);
            ::putenv(const_cast<char*>(targetVar.constData()));
            ::putenv(const_cast<char*>(tmpVar.constData())); // its own temporaries die with the test's
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
            ::execl(exe.constData(), exe.constData(), "--gtest_also_run_disabled_tests",
                "--gtest_filter=SaveLoop.DISABLED_ServesSavers", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(request[0]);
        ::close(event[1]);
        ::close(pid[1]);
        requests = request[1];
        events = event[0];
        pids = pid[0];
    }

    ~SaverServer()
    {
        ::close(requests); // its end of requests: it returns
        ::close(events);
        ::close(pids);
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
    }

    pid_t startSaver() const
    {
        pid_t saver = -1;
        return ::write(requests, "f", 1) == 1 && readAll(pids, &saver, sizeof saver) ? saver : -1;
    }

    // The next event byte, waiting at most 60 s; 0 on a timeout or an end.
    char nextEvent() const
    {
        pollfd p { events, POLLIN, 0 };
        char byte = 0;
        return ::poll(&p, 1, 60000) == 1 && ::read(events, &byte, 1) == 1 ? byte : 0;
    }

    // Kills the saver and waits until it is gone; true when it died of the kill.
    bool kill(pid_t saver) const
    {
        ::kill(saver, SIGKILL);
        if (::write(requests, "w", 1) != 1)
            return false;
        for (char e = nextEvent(); e; e = nextEvent()) {
            if (e != 's') // saves completed before the kill
                return e == 'd';
        }
        return false;
    }
};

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
    for (const char* name : { "notes.txt", ".hidden.vnl" })
        ASSERT_TRUE(writeFile(folder + QLatin1Char('/') + QLatin1String(name), name));
    const QString target = folder + QStringLiteral("/doc.vnl");

    const unsigned seed = std::random_device {}();
    std::mt19937 random(seed);
    // Up to about two saves' time after the first completed save.
    std::uniform_int_distribution<int> delayMicros(0, 40000);
    const SaverServer server(target, tmp);
    ASSERT_GT(server.pid, 0);
    for (int round = 0; round < 200; ++round) {
        const pid_t saver = server.startSaver();
        ASSERT_GT(saver, 0) << "round " << round;
        const bool saved = server.nextEvent() == 's';
        if (saved)
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_TRUE(server.kill(saver)) << "round " << round << ": the saver did not die of the kill";
        ASSERT_TRUE(saved) << "round " << round << ": the saver did not complete its first save";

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
