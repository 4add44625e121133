#pragma once

// A folder of 10,000 entries for the chooser's benchmarks: 9,000 VNL files, 500 other files, 450
// folders and 50 links (25 to files, 15 to folders, 10 broken), in a home of its own.

#include "base/VnlFileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace varnel {

struct BigFolder {
    QTemporaryDir home;
    QTemporaryDir dir;

    BigFolder()
    {
        qputenv("HOME", QFile::encodeName(home.path()));
        VnlFileSystem::resetForTesting();
        const QString base = dir.path() + QLatin1Char('/');
        for (int i = 0; i < 9000; ++i)
            QFile(base + QStringLiteral("doc%1.vnl").arg(i)).open(QIODevice::WriteOnly);
        for (int i = 0; i < 500; ++i)
            QFile(base + QStringLiteral("note%1.txt").arg(i)).open(QIODevice::WriteOnly);
        for (int i = 0; i < 450; ++i)
            QDir(dir.path()).mkdir(QStringLiteral("folder%1").arg(i));
        for (int i = 0; i < 50; ++i) {
            const QString target = i < 25 ? QStringLiteral("doc%1.vnl").arg(i)
                : i < 40                  ? QStringLiteral("folder%1").arg(i)
                                          : QStringLiteral("missing%1.vnl").arg(i);
            QFile::link(base + target, base + QStringLiteral("link%1.vnl").arg(i));
        }
    }
};

inline const BigFolder& folder()
{
    static const BigFolder f;
    return f;
}

} // namespace varnel
