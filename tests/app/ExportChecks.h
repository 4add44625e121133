#pragma once

#include "file/ArchiveReading.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace varnel::testing {

inline bool appHasEpubcheck()
{
    return QFileInfo::exists(QStringLiteral("/usr/share/java/epubcheck.jar"));
}

// What epubcheck finds in the file with warnings failing it: its exit status and the lines of
// its findings (the information that TrueType faces have the older media type is no finding).
struct AppEpubCheck {
    int status = -1;
    QStringList findings;
    QString output;
};

inline AppEpubCheck appEpubcheck(const QString& file)
{
    const auto r = run(QStringLiteral("java -jar /usr/share/java/epubcheck.jar --failonwarnings ") + quoted(file));
    AppEpubCheck check{ r.status, {}, r.output };
    for (const QString& line : r.output.split(QLatin1Char('\n')))
        if ((line.startsWith(QLatin1String("ERROR")) || line.startsWith(QLatin1String("WARNING"))
                || line.startsWith(QLatin1String("FATAL")) || line.startsWith(QLatin1String("USAGE"))
                || line.startsWith(QLatin1String("INFO")))
            && !line.startsWith(QLatin1String("INFO(CSS-007)")))
            check.findings << line;
    return check;
}

// The exports lying in the folder, by name.
inline QStringList appEpubsIn(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral("*.epub") }, QDir::Files, QDir::Name);
}

} // namespace varnel::testing
