#pragma once

#include "common/FakeFontManager.h"
#include "common/RecordCodes.h"
#include "file/ArchiveReading.h"
#include "file/FileBytes.h"

#include "base/FileDesc.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "epub/BookExport.h"
#include "file/PackageBuilder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>

namespace varnel::testing {

// 6 May 2024, 07:08:09 UTC: the stamp of every export a rig makes.
inline QDateTime fixedMoment()
{
    return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), QTimeZone::utc());
}

inline ExportClock fixedClock()
{
    return [] { return fixedMoment(); };
}

// A saved package "Book.vnl" in a folder of its own whose first book has `pages` empty pages,
// and the exports of that book beside it.
struct ExportRig {
    QTemporaryDir dir;
    std::shared_ptr<CorePackage> pack = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
    FakeFontManager* fonts = static_cast<FakeFontManager*>(pack->fontManager());
    std::shared_ptr<CoreBook> book = pack->books().first();
    std::shared_ptr<FileDesc> file = std::make_shared<FileDesc>(dir.path(), QStringLiteral("Book"), QStringLiteral("vnl"));
    PackageBuilder builder { pack, file, false };
    bool saved = false;

    explicit ExportRig(int pages = 3, const QString& name = QStringLiteral("My Book"))
    {
        book->name(name);
        while (book->pageCount() < pages)
            book->addNewPage();
        saved = builder.saveToFileZip(file);
    }

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QString settingsPath() const { return path(QStringLiteral("Book.epubExport")); }
    bool settings(const QByteArray& xml) const { return writeFile(settingsPath(), xml); }

    static QString suffix(ExportFlavour flavour)
    {
        return flavour == ExportFlavour::Epub3 ? QStringLiteral("EPUB3") : QStringLiteral("KF8");
    }
    // Where exportBook puts the export of the book as it is named now.
    QString exportPath(ExportFlavour flavour) const
    {
        return path(buildExportFileName(book->name(), 0.0f, suffix(flavour)) + QStringLiteral(".epub"));
    }
    bool exportAs(ExportFlavour flavour) { return exportBook(builder, *book, flavour, fixedClock()); }

    QString entry(ExportFlavour flavour, const QString& name) const
    {
        return QString::fromUtf8(entryBytes(exportPath(flavour), name).value_or(QByteArray()));
    }
    QStringList folderEntries() const
    {
        return QDir(dir.path()).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
};

// The reference file of that name in the export fixtures; with VARNEL_WRITE_GOLDEN set, actual is
// written there first.
inline QByteArray golden(const QString& name, const QByteArray& actual)
{
    const QString path = QStringLiteral(VARNEL_FIXTURES "/epub/") + name;
    if (qEnvironmentVariableIsSet("VARNEL_WRITE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFile(path, actual);
    }
    return fileBytes(path);
}

// --- epubcheck: 0 errors and 0 warnings ---

struct Check {
    int status = -1;
    QString output;
};

inline bool haveEpubcheck()
{
    return QFileInfo::exists(QStringLiteral("/usr/share/java/epubcheck.jar"));
}

inline Check epubcheck(const QString& file, const QString& options = QStringLiteral("--failonwarnings"))
{
    const auto r = run(QStringLiteral("java -jar /usr/share/java/epubcheck.jar ") + options + QLatin1Char(' ') + quoted(file));
    return { r.status, r.output };
}

// The lines epubcheck reports a finding on.
inline QStringList findings(const QString& output)
{
    QStringList lines;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("ERROR")) || line.startsWith(QLatin1String("WARNING"))
            || line.startsWith(QLatin1String("FATAL")) || line.startsWith(QLatin1String("USAGE"))
            || line.startsWith(QLatin1String("INFO")))
            lines << line;
    return lines;
}

#define EXPECT_VALID(file)                                                                                    \
    do {                                                                                                      \
        const Check check_ = epubcheck(file);                                                                 \
        EXPECT_EQ(check_.status, 0) << check_.output.toStdString();                                          \
        EXPECT_TRUE(findings(check_.output).isEmpty()) << check_.output.toStdString();                        \
    } while (false)

// A settings file: the given body inside the root element.
inline QByteArray settingsFile(const char* body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<varnel:document xmlns:varnel=\"x\">\n") + body
        + "\n</varnel:document>\n";
}

} // namespace varnel::testing
