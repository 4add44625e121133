/*
 * Answers the folder and file paths the system uses and creates the folders on disk. One record of
 * platform values is made on first use and shared by the functions here; the path getters join its
 * home folder with fixed names at each call, so a reset of the record changes their answers too.
 * The resources folder stays unset until setLaunchDir or the test setter fills it. The log lives
 * in the application folder, so held messages are written once the folders have been made.
 */
#include "base/VnlFileSystem.h"

#include "base/Loggers.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace varnel {

namespace {

struct Folders {
    QString userHome = QDir::homePath();
    QString launchDir = QDir::currentPath();
    std::optional<QString> resourcesDir;
};

std::optional<Folders>& folders()
{
    static std::optional<Folders> state;
    return state;
}

Folders& current()
{
    auto& state = folders();
    if (!state)
        state.emplace();
    return *state;
}

// mkdir makes one level only, so the parent must exist already. A plain file of that name also
// gives false.
bool createIfMissing(const QString& path)
{
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkdir(path);
}

} // namespace

QString VnlFileSystem::userHome()
{
    return current().userHome;
}

QString VnlFileSystem::launchDir()
{
    return current().launchDir;
}

QString VnlFileSystem::appDir()
{
    return buildPath(userHome(), appFolderName());
}

QString VnlFileSystem::userFontsDir()
{
    return buildPath(appDir(), fontsFolderName());
}

QString VnlFileSystem::documentsDir()
{
    return buildPath(appDir(), documentsFolderName());
}

QString VnlFileSystem::exportsDir()
{
    return buildPath(appDir(), exportsFolderName());
}

QString VnlFileSystem::settingsFile()
{
    return buildPath(appDir(), settingsFileName());
}

QString VnlFileSystem::logFile()
{
    return buildPath(appDir(), logFileName());
}

std::optional<QString> VnlFileSystem::resourcesDir()
{
    return current().resourcesDir;
}

QString VnlFileSystem::buildPath(const QString& a, const QString& b)
{
    return a + separator() + b;
}

QString VnlFileSystem::buildPath(const QString& a, const QString& b, const QString& c)
{
    return a + separator() + b + separator() + c;
}

QString VnlFileSystem::buildPath(const QString& a, const QString& b, const QString& c, const QString& d,
                                 const QString& e)
{
    const QString s = separator();
    return a + s + b + s + c + s + d + s + e;
}

bool VnlFileSystem::buildVnlFileStructure()
{
    bool last = true;
    // The application folder comes first because the other three lie inside it. When all four
    // exist, nothing is attempted and the answer stays true.
    for (const QString& dir : {appDir(), documentsDir(), userFontsDir(), exportsDir()}) {
        if (!QFileInfo(dir).isDir())
            last = createIfMissing(dir);
    }
    // What start-up logged before the folder existed (a first run) goes into the log now.
    AbsLogger::fileLogger().writeHeld();
    return last;
}

QString VnlFileSystem::executableDir()
{
    // /proc/self/exe, so the core needs no application object.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    // The link target is empty where /proc has no such entry; the launch folder stands in then.
    return exe.isEmpty() ? launchDir() : QFileInfo(exe).absolutePath();
}

void VnlFileSystem::setLaunchDir(bool)
{
    current().resourcesDir = buildPath(executableDir(), QStringLiteral("resources"));
    const auto dir = resourcesDir();
    AbsLogger::fileLogger().logln(QStringLiteral("_ResourcesDir ") + (dir ? *dir : QStringLiteral("null")));
}

void VnlFileSystem::logFileOsParameters()
{
    AbsLogger& log = AbsLogger::fileLogger();
    log.logln(QStringLiteral("QSysInfo(\"os.name\") ") + QSysInfo::productType());
    log.logln(QStringLiteral("QSysInfo(\"os.arch\") ") + QSysInfo::currentCpuArchitecture());
    log.logln(QStringLiteral("QSysInfo(\"osVersion\") ") + QSysInfo::productVersion());
    log.logln(QStringLiteral("QSysInfo(\"user.dir\") ") + launchDir());
}

std::optional<QString> VnlFileSystem::systemRoot()
{
    if (!qEnvironmentVariableIsSet("SystemRoot"))
        return std::nullopt;
    return qEnvironmentVariable("SystemRoot");
}

QString VnlFileSystem::systemFontsDir()
{
    const auto root = systemRoot();
    // With SystemRoot set to C:\Windows the result is C:\Windows/fonts.
    return root ? *root + separator() + fontsFolderName() : QStringLiteral("/usr/share/fonts");
}

void VnlFileSystem::resetForTesting()
{
    // The next getter builds a new record from the platform, with the resources folder unset
    // again. Held log lines go too, so they do not reach a later test's log.
    folders().reset();
    AbsLogger::fileLogger().dropHeld();
}

void VnlFileSystem::setResourcesDirForTesting(std::optional<QString> dir)
{
    // This call creates the record when there is none, which also fixes the home and launch
    // folders, so HOME must be changed before it.
    current().resourcesDir = std::move(dir);
}

} // namespace varnel
