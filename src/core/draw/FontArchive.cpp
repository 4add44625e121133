/*
 * Reads the font files out of an opened archive: read walks the entries by index, drops those that
 * qualifies rejects, and passes the rest through isClean, readEntry and TrueTypeFace::faceName. A
 * failure in one of these leaves an optional empty and skips the later ones, so a single test at
 * the end covers all three.
 */
#include "draw/FontArchive.h"

#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "draw/TrueTypeFace.h"

#include <QStringList>

#include <zip.h>

#include <memory>
#include <optional>

namespace varnel::FontArchive {

namespace {

QString folder() { return QStringLiteral("fonts/"); }

// The whole entry, or none when it is larger than a face may be or cannot be read whole.
std::optional<QByteArray> readEntry(zip_t* archive, zip_uint64_t index)
{
    zip_stat_t st;
    zip_stat_init(&st);
    // Without the size flag st.size holds no usable value, so an entry of unstated size is
    // refused.
    if (zip_stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    // The stated size is checked before the buffer is allocated, so an entry claiming gigabytes
    // costs no memory.
    if (st.size > static_cast<zip_uint64_t>(TrueTypeFace::maxFileSize))
        return std::nullopt;
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, index, 0), &zip_fclose);
    if (!file)
        return std::nullopt;
    // One byte more than stated shows a size the header lies about.
    QByteArray bytes(static_cast<qsizetype>(st.size) + 1, Qt::Uninitialized);
    qint64 got = 0;
    // zip_fread may return fewer bytes than asked, hence the loop; it ends at the end of the entry
    // or once the spare byte is filled. An entry stated as 100 bytes passes only with got at 100:
    // 99 means cut short, 101 means longer than stated.
    while (got < bytes.size()) {
        const zip_int64_t n = zip_fread(file.get(), bytes.data() + got, static_cast<zip_uint64_t>(bytes.size() - got));
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    if (got != static_cast<qint64>(st.size))
        return std::nullopt;
    bytes.truncate(got);
    return bytes;
}

} // namespace

bool qualifies(const QString& entryName)
{
    return entryName.startsWith(folder())
           && (entryName.endsWith(QLatin1String(".ttf")) || entryName.endsWith(QLatin1String(".TTF")));
}

bool isClean(const QString& entryName)
{
    if (!entryName.startsWith(folder()))
        return false;
    const QString rest = entryName.mid(folder().size());
    // split keeps empty parts, so "fonts//a.ttf" gives an empty segment and is refused.
    for (const QString& segment : rest.split(QLatin1Char('/'))) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
        for (const QChar c : segment)
            if (c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 || c.unicode() == 0x7f)
                return false;
    }
    return true;
}

std::vector<Entry> read(zip* archive)
{
    std::vector<Entry> entries;
    if (!archive)
        return entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            continue;
        const QString name = QString::fromUtf8(raw);
        if (!qualifies(name))
            continue;
        std::optional<QByteArray> bytes;
        if (isClean(name))
            bytes = readEntry(archive, static_cast<zip_uint64_t>(i));
        std::optional<QString> fontName;
        if (bytes)
            fontName = TrueTypeFace::faceName(*bytes);
        if (!fontName) {
            AbsLogger::logUserAndFile(codes::E047);
            continue;
        }
        entries.push_back({name, std::move(*bytes), std::move(*fontName)});
    }
    return entries;
}

} // namespace varnel::FontArchive
