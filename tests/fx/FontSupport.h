#pragma once

#include "FontRegistry.h"

#include "base/VnlFileSystem.h"
#include "common/RecordCodes.h"
#include "file/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QRawFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace varnel::testing {

// The faces the build copied into its resources folder.
inline QString builtFont(const QString& file)
{
    return QStringLiteral(VARNEL_BUILD_RESOURCES "/fonts/") + file;
}

inline bool putFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The width of `text` in a built face file, from its design advances: what the metrics must
// answer for a name that resolves to that face.
inline double designWidth(const QString& file, double size, const QString& text)
{
    QRawFont raw(fileBytes(builtFont(file)), 100, QFont::PreferNoHinting);
    const double upem = raw.unitsPerEm();
    raw.setPixelSize(upem);
    double units = 0;
    for (const QPointF& a : raw.advancesForGlyphIndexes(raw.glyphIndexesForString(text), QRawFont::UseDesignMetrics))
        units += a.x();
    return units / upem * size;
}

// A face file whose names say `to` instead of `from` (same length, in every encoding of the
// name table): a second face registered under an existing name, told apart by its metrics.
inline QByteArray renamedFace(const QString& file, const QString& from, const QString& to)
{
    QByteArray bytes = fileBytes(builtFont(file));
    const auto utf16 = [](const QString& s) {
        QByteArray b;
        for (const QChar c : s) {
            b.append(char(c.unicode() >> 8));
            b.append(char(c.unicode()));
        }
        return b;
    };
    bytes.replace(utf16(from), utf16(to));
    bytes.replace(from.toLatin1(), to.toLatin1());
    return bytes;
}

// Each test starts at process start for fonts: no maps loaded, the resources folder a fresh
// temporary one, the log recorded.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FontRegistry::resetForTesting();
        VnlFileSystem::resetForTesting();
        ASSERT_TRUE(resources.isValid());
        VnlFileSystem::setResourcesDirForTesting(resources.path());
        QDir(VnlFileSystem::userFontsDir()).removeRecursively();
        // The system fonts folder is this test's own, empty until the test puts faces there.
        hadSystemRoot = qEnvironmentVariableIsSet("SystemRoot");
        systemRoot = qgetenv("SystemRoot");
        qputenv("SystemRoot", QFile::encodeName(system.path()));
    }
    void TearDown() override
    {
        QDir(VnlFileSystem::userFontsDir()).removeRecursively();
        if (hadSystemRoot)
            qputenv("SystemRoot", systemRoot);
        else
            qunsetenv("SystemRoot");
        FontRegistry::resetForTesting();
        VnlFileSystem::resetForTesting();
    }

    QString packagedDir() const { return resources.path() + QStringLiteral("/fonts"); }
    QString systemFontsDir() const { return system.path() + QStringLiteral("/fonts"); }
    // The build's packaged faces as this test's resources folder.
    void useBuiltResources() { VnlFileSystem::setResourcesDirForTesting(QStringLiteral(VARNEL_BUILD_RESOURCES)); }

    QTemporaryDir resources;
    QTemporaryDir system;
    bool hadSystemRoot = false;
    QByteArray systemRoot;
    RecordCodes log;
};

} // namespace varnel::testing
