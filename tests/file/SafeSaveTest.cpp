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
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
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

TEST(SafeSave, OnlyTheFilesOfSavesNoLongerRunningAreRemoved)
{
    SavedOnce s;
    ASSERT_FALSE(s.oldBytes.isEmpty());
    const auto hidden = [](const QString& uuid, const char* suffix) {
        return QLatin1Char('.') + uuid + QLatin1String(suffix);
    };
    const QString killed = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString unlocked = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString lockOnly = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString live = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Temporaries without a lock file (from a program that took none), a save killed while it
    // held its lock, one killed right after making its lock file, and one still running.
    const QStringList leftovers { hidden(killed, ".vnl"), hidden(killed, ".vnl.a1B2c3"),
        hidden(unlocked, ".vnl"), hidden(unlocked, ".vnl.Zz09aB"), hidden(unlocked, ".vnl.lock"),
        hidden(lockOnly, ".vnl.lock") };
    const QStringList liveFiles { hidden(live, ".vnl"), hidden(live, ".vnl.q1w2e3"),
        hidden(live, ".vnl.lock") };
    const QStringList kept = QStringList { QStringLiteral(".notes.vnl"), hidden(killed.toUpper(), ".vnl"),
        hidden(killed, ".vnlx"), killed + QStringLiteral(".vnl"), hidden(killed, ".vnl.toolong1"),
        hidden(killed, ".vnl.lok"), hidden(killed, ".txt") }
        + liveFiles;
    for (const QString& name : leftovers + kept)
        ASSERT_TRUE(writeFile(s.folder + QLatin1Char('/') + name, QByteArray()));
    for (const QString& name : leftovers + liveFiles)
        EXPECT_TRUE(PackageBuilder::isSaveTemporary(name, QStringLiteral("vnl"))) << name.toStdString();
    const int liveLock = ::open(QFile::encodeName(s.folder + QLatin1Char('/') + liveFiles.last()), O_RDONLY);
    ASSERT_GE(liveLock, 0);
    ASSERT_EQ(::flock(liveLock, LOCK_EX), 0);
    const bool saved = s.builder.saveToFileZip(s.target);
    ::close(liveLock);
    EXPECT_TRUE(saved);
    QStringList expected = kept;
    expected << QStringLiteral("doc.vnl");
    expected.sort();
    EXPECT_EQ(folderEntries(s.folder), expected);
}

// Each row builds links in folder and answers the target to save to; saves tells whether the
// links end, so the save goes through them, or never end, so it is refused.
struct LinkCase {
    const char* name;
    std::function<QString(const QString& folder)> make;
    bool saves;
};

// A file "real.vnl" holding old bytes at the end of a chain of links; the chain's first link.
std::function<QString(const QString&)> linkChain(int links)
{
    return [links](const QString& folder) {
        QString next = folder + QStringLiteral("/real.vnl");
        if (!writeFile(next, "the old bytes"))
            return QString();
        for (int i = links; i > 0; --i) {
            const QString link = folder + QStringLiteral("/link%1.vnl").arg(i);
            if (!QFile::link(next, link))
                return QString();
            next = link;
        }
        return next;
    };
}

// Every entry of folder with where it links to or what it holds.
QStringList linksAndBytes(const QString& folder)
{
    QStringList found;
    for (const QFileInfo& info : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        found << info.fileName() + QLatin1Char(' ')
                + (info.isSymLink() ? info.symLinkTarget() : QString::fromLatin1(fileBytes(info.filePath())));
    return found;
}

TEST(SafeSave, LinksThatEndAreSavedThroughAndLinksThatNeverEndAreRefused)
{
    const LinkCase cases[] = {
        { "a link to a missing file",
            [](const QString& folder) {
                const QString link = folder + QStringLiteral("/link.vnl");
                return QFile::link(folder + QStringLiteral("/real.vnl"), link) ? link : QString();
            },
            true },
        { "as many links as allowed", linkChain(PackageBuilder::maxLinkHops), true },
        { "one link too many", linkChain(PackageBuilder::maxLinkHops + 1), false },
        { "a loop",
            [](const QString& folder) {
                const QString a = folder + QStringLiteral("/a.vnl");
                const QString b = folder + QStringLiteral("/b.vnl");
                return QFile::link(b, a) && QFile::link(a, b) ? a : QString();
            },
            false },
        { "a link to itself",
            [](const QString& folder) {
                const QString a = folder + QStringLiteral("/a.vnl");
                return QFile::link(a, a) ? a : QString();
            },
            false },
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        SavedOnce s;
        ASSERT_FALSE(s.oldBytes.isEmpty());
        const QString folder = s.doc.path(QStringLiteral("links"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = c.make(folder);
        ASSERT_FALSE(target.isEmpty());
        const QStringList before = linksAndBytes(folder);
        RecordCodes log;
        EXPECT_EQ(s.builder.saveToFileZip(FileDesc::newDesc(target)), c.saves);
        if (c.saves) {
            EXPECT_TRUE(log.codes().isEmpty()) << log.codes().join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(QFileInfo(target).isSymLink());
            const QString real = folder + QStringLiteral("/real.vnl");
            EXPECT_FALSE(QFileInfo(real).isSymLink());
            EXPECT_EQ(fileBytes(real), s.oldBytes);
            for (const QString& name : folderEntries(folder))
                EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
        } else {
            EXPECT_EQ(log.codes(), QStringList { QStringLiteral("E042") });
            EXPECT_EQ(linksAndBytes(folder), before);
            EXPECT_EQ(s.builder.fileDesc(), s.target);
        }
        EXPECT_EQ(folderEntries(s.folder), QStringList { QStringLiteral("doc.vnl") });
    }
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
    // An immutable file cannot be replaced, though its folder takes the temporary.
    const auto target = FileDesc::newDesc(s.folder + QStringLiteral("/taken.vnl"));
    ASSERT_TRUE(writeFile(target->fullPath(), "kept"));
    if (run(QStringLiteral("chattr +i ") + quoted(target->fullPath())).status != 0)
        GTEST_SKIP() << "no way to make a file immutable here";
    RecordCodes log;
    const bool saved = s.builder.saveToFileZip(target);
    run(QStringLiteral("chattr -i ") + quoted(target->fullPath()));
    EXPECT_FALSE(saved);
    EXPECT_EQ(log.codes(), QStringList { QStringLiteral("E043") });
    EXPECT_EQ(fileBytes(target->fullPath()), QByteArray("kept"));
    EXPECT_EQ(s.builder.fileDesc(), s.target);
    EXPECT_EQ(
        folderEntries(s.folder), (QStringList { QStringLiteral("doc.vnl"), QStringLiteral("taken.vnl") }));
}

// --- saves running side by side ---

// Run in a child process: saves builder to target and opens the file again until the time is
// up, and at least twice however slow the machine is; ends 0 when every save and every open
// succeeded, else non-zero.
[[noreturn]] void saveAndOpenUntil(PackageBuilder builder, const std::shared_ptr<FileDesc>& target,
    std::chrono::steady_clock::time_point end)
{
    for (int rounds = 0; rounds < 2 || std::chrono::steady_clock::now() < end; ++rounds) {
        if (!builder.saveToFileZip(target))
            std::_Exit(1);
        PackageBuilder opened(nullptr, target, false);
        if (!opened.buildPackageFromVNL(std::make_shared<FakePlatformFactory>()))
            std::_Exit(2);
    }
    std::_Exit(0);
}

// Saves builder to target in a child process until it is killed.
[[noreturn]] void saveForever(PackageBuilder builder, const std::shared_ptr<FileDesc>& target)
{
    for (;;) {
        if (!builder.saveToFileZip(target))
            std::_Exit(1);
    }
}

TEST(SaveSideBySide, TwoProcessesSavingIntoOneFolderNeverBreakEachOther)
{
    SampleDocument first(0);
    SampleDocument second(1);
    // A long save beside short ones: libzip writes a large, very compressible face into its
    // temporary for a while with hardly any output, so that file looks old to the others.
    ASSERT_TRUE(writeFile(first.path(QStringLiteral("faces/Disk-Face.ttf")), QByteArray(32 << 20, '\0')));
    const QString folder = first.path(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto a = FileDesc::newDesc(folder + QStringLiteral("/a.vnl"));
    const auto b = FileDesc::newDesc(folder + QStringLiteral("/b.vnl"));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    pid_t savers[2];
    savers[0] = ::fork();
    if (savers[0] == 0)
        saveAndOpenUntil(first.builder(), a, end);
    savers[1] = ::fork();
    if (savers[1] == 0)
        saveAndOpenUntil(second.builder(), b, end);
    for (const pid_t saver : savers) {
        ASSERT_GT(saver, 0);
        int status = -1;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    EXPECT_EQ(folderEntries(folder), (QStringList { QStringLiteral("a.vnl"), QStringLiteral("b.vnl") }));

    // A save killed in the middle leaves its files; the next save in the folder clears them.
    bool leftSome = false;
    for (int round = 0; round < 20 && !leftSome; ++round) {
        const pid_t saver = ::fork();
        if (saver == 0)
            saveForever(first.builder(), a);
        ASSERT_GT(saver, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + 10 * round));
        ::kill(saver, SIGKILL);
        int status = -1;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        leftSome = folderEntries(folder).size() > 2;
    }
    ASSERT_TRUE(leftSome);
    auto builder = second.builder();
    EXPECT_TRUE(builder.saveToFileZip(b));
    EXPECT_EQ(folderEntries(folder), (QStringList { QStringLiteral("a.vnl"), QStringLiteral("b.vnl") }));
    for (const auto& target : { a, b }) {
        PackageBuilder opened(nullptr, target, false);
        EXPECT_TRUE(opened.buildPackageFromVNL(std::make_shared<FakePlatformFactory>()))
            << target->fullPath().toStdString();
        if (opened.package())
            opened.package()->removeYourExp(*opened.package());
    }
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
        // At most the interrupted save's own temporaries and lock, which share its name.
        ASSERT_LE(temporaries.size(), 3) << "round " << round << ": " << temporaries.join(' ').toStdString();
        for (const QString& name : temporaries) {
            ASSERT_EQ(name.left(37), temporaries.front().left(37)) // "." and the UUID
                << "round " << round << ": " << temporaries.join(' ').toStdString();
        }
        ASSERT_EQ(fileBytes(folder + QStringLiteral("/notes.txt")), QByteArray("notes.txt"));
        ASSERT_EQ(fileBytes(folder + QStringLiteral("/.hidden.vnl")), QByteArray(".hidden.vnl"));
    }
}

} // namespace
} // namespace varnel
