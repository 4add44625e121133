#pragma once

#include "controls/FX_AppToolBar.h"
#include "file/ArchiveReading.h"
#include "window/FX_VarnelFX.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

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

// A whole zip that epubcheck (where installed) finds nothing in.
inline void expectValidEpub(const QString& epub)
{
    EXPECT_EQ(run(QStringLiteral("unzip -tq ") + quoted(epub)).status, 0);
    if (!appHasEpubcheck())
        return;
    const AppEpubCheck check = appEpubcheck(epub);
    EXPECT_EQ(check.status, 0) << check.output.toStdString();
    EXPECT_EQ(check.findings, QStringList()) << check.output.toStdString();
}

// The top bar's command of the id (Export As EPUB3 is 30, Export As KF8 29).
inline FX_AbsButtonAction* appTopBarCommand(const FX_VarnelFX& window, int32_t id)
{
    for (FX_AbsAction* a : window.topBar()->actions())
        if (auto* b = dynamic_cast<FX_AbsButtonAction*>(a); b && b->code() == id)
            return b;
    return nullptr;
}

// The exports lying in the folder, by name.
inline QStringList appEpubsIn(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral("*.epub") }, QDir::Files, QDir::Name);
}

} // namespace varnel::testing
