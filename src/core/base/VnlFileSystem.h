#pragma once

#include <QString>

#include <optional>

namespace varnel {

// The system's folder layout and its fixed folder names, file names and
// extensions. Values come from the platform on first use; tests may reset them
// after pointing HOME elsewhere.
class VnlFileSystem final {
public:
    VnlFileSystem() = delete;

    // Fixed names.
    static QString vnlExtension() { return QStringLiteral("vnl"); }
    static QString appFolderName() { return QStringLiteral("varnel"); }
    static QString documentsFolderName() { return QStringLiteral("vnl"); }
    static QString fontsFolderName() { return QStringLiteral("fonts"); }
    static QString exportsFolderName() { return QStringLiteral("exports"); }
    static QString iconsFolderName() { return QStringLiteral("icons"); }
    static QString settingsFileName() { return QStringLiteral("varneldoc.xml"); }
    static QString logFileName() { return QStringLiteral("varneldocLog.xml"); }
    static QString newPackageName() { return QStringLiteral("New Package"); }
    static QString epubExtension() { return QStringLiteral("epub"); }
    static QString kf8Extension() { return QStringLiteral("epub"); }
    static QString epub3Name() { return QStringLiteral("EPUB3"); }
    static QString kf8Name() { return QStringLiteral("KF8"); }
    static QString exportSettingsExtension() { return QStringLiteral("epubExport"); }
    static QString desktopFolderName() { return QStringLiteral("Desktop"); }

    // Taken from the platform.
    static QString userHome();
    static QString launchDir();
    static QString separator() { return QStringLiteral("/"); }

    // Built from the above.
    static QString appDir();
    static QString userFontsDir();
    static QString documentsDir();
    static QString exportsDir();
    static QString settingsFile();
    static QString logFile();
    // A package that was never saved lives in the documents folder: the launch
    // folder need not be writable.
    static QString newPackageDir() { return documentsDir(); }
    static std::optional<QString> resourcesDir();

    static QString buildPath(const QString& a, const QString& b);
    static QString buildPath(const QString& a, const QString& b, const QString& c);
    static QString buildPath(const QString& a, const QString& b, const QString& c, const QString& d,
                             const QString& e);

    // Creates the application folder and the documents, fonts and exports folders
    // inside it where missing; answers the outcome of the last creation attempted.
    static bool buildVnlFileStructure();
    // Decides the resources folder (resources/ beside the executable) and writes
    // it to the log file.
    static void setLaunchDir(bool flag);
    static void logFileOsParameters();
    static std::optional<QString> systemRoot();
    static QString systemFontsDir();

    // The folder that holds the running executable.
    static QString executableDir();

    // Forget every value taken from the platform (tests point HOME elsewhere first).
    static void resetForTesting();
    static void setResourcesDirForTesting(std::optional<QString> dir);
};

} // namespace varnel
