#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <zip.h>

#include <cstdio>
#include <optional>
#include <string>

namespace varnel::testing {

// The entry names of the archive at path, in order; none when it does not open.
inline std::optional<QStringList> entryNames(const QString& path)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!z)
        return std::nullopt;
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names << QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_UTF_8));
    zip_discard(z);
    return names;
}

// The bytes of one entry; none when the archive or the entry is missing.
inline std::optional<QByteArray> entryBytes(const QString& path, const QString& name)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        return std::nullopt;
    std::optional<QByteArray> result;
    zip_stat_t st;
    if (zip_stat(z, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8)) {
            QByteArray bytes(static_cast<qsizetype>(st.size), '\0');
            if (zip_fread(f, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size))
                result = bytes;
            zip_fclose(f);
        }
    }
    zip_discard(z);
    return result;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Runs a shell command; its exit status and what it wrote to its standard output.
struct CommandResult {
    int status = -1;
    QString output;
};

inline CommandResult run(const QString& command)
{
    CommandResult result;
    FILE* pipe = ::popen((command + QStringLiteral(" 2>&1")).toLocal8Bit().constData(), "r");
    if (!pipe)
        return result;
    std::string out;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    result.status = ::pclose(pipe);
    result.output = QString::fromStdString(out);
    return result;
}

inline QString quoted(const QString& path)
{
    QString s = path;
    s.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

} // namespace varnel::testing
