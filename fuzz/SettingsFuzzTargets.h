#pragma once

// The settings file is ours, but it sits in the user's folder where anything may replace it. This
// entry reads any bytes as that file; a file that reads must write and read back to the same
// settings. It works on a file of its own, never on the user's settings.

#include "base/VarnelSettings.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace varnel::fuzz {

inline int settingsFile(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTemporaryDir dir;
    VarnelSettings read;
    read.settingsFile = dir.filePath(QStringLiteral("read.xml"));
    QFile file(read.settingsFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 0;
    file.close();
    if (!read.reader().readFromFile())
        return 0;

    read.settingsFile = dir.filePath(QStringLiteral("written.xml"));
    if (!read.writer().writeToFile())
        return 0;
    VarnelSettings back;
    back.settingsFile = read.settingsFile;
    const auto same = [](double a, double b) { return a == b || !std::isfinite(a); };
    if (!back.reader().readFromFile() || back.recentFiles != read.recentFiles
        || back.recentDirectories != read.recentDirectories || back.autoOpen != read.autoOpen
        || !same(read.mainWindowX, back.mainWindowX) || !same(read.mainWindowY, back.mainWindowY)
        || !same(read.mainWindowWidth, back.mainWindowWidth) || !same(read.mainWindowHeight, back.mainWindowHeight)
        || !same(read.consoleX, back.consoleX) || !same(read.consoleY, back.consoleY)
        || !same(read.chooserX, back.chooserX) || !same(read.chooserY, back.chooserY)) {
        std::fprintf(stderr, "a settings file that read did not read back the same after writing\n");
        std::abort();
    }
    return 0;
}

} // namespace varnel::fuzz
