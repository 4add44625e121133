#include "FX_FontManager.h"

#include "FX_ExtFont.h"
#include "VnlFontSpec.h"

#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "base/VnlFileSystem.h"
#include "draw/FontArchive.h"
#include "draw/TrueTypeFace.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnel {

namespace {

FontRegistry& registry() { return FontRegistry::instance(); }

QStringList namesOf(const FontMap& map)
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(map.size()));
    for (const auto& [name, record] : map)
        names << name;
    return names;
}

QStringList namesOf(const std::optional<FontMap>& map) { return map ? namesOf(*map) : QStringList(); }

std::shared_ptr<const AbsExtFont> find(const FontMap& map, const QString& name)
{
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

std::shared_ptr<const AbsExtFont> find(const std::optional<FontMap>& map, const QString& name)
{
    return map ? find(*map, name) : nullptr;
}

bool usableSize(double size) { return std::isfinite(size) && size > 0.0; }

// The bytes of a regular file of at most the face cap. Opened without blocking, so a FIFO or
// device named like a face cannot stall start-up.
std::optional<QByteArray> readFaceFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= TrueTypeFace::maxFileSize) {
        QByteArray data(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
        qsizetype got = 0;
        bool failed = false;
        while (got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, static_cast<size_t>(data.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                failed = true;
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        if (!failed && got <= TrueTypeFace::maxFileSize) {
            data.truncate(got);
            bytes = std::move(data);
        }
    }
    ::close(fd);
    return bytes;
}

bool readAt(int fd, char* into, qint64 length, qint64 at)
{
    qint64 got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd, into + got, static_cast<size_t>(length - got), static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += n;
    }
    return true;
}

quint32 bigEndian32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

// The registered name of a face file, read from its table directory and `name` table alone, so
// start-up reads a few kilobytes per face instead of all of it. Every table must lie inside the
// file: a cut file is refused here, as it would be once read whole. Opened without blocking, so a
// FIFO or device named like a face cannot stall start-up.
std::optional<QString> faceNameOfFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QString> name;
    struct stat st {};
    char header[12];
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= TrueTypeFace::maxFileSize &&
        readAt(fd, header, sizeof header, 0)) {
        const int numTables = (quint8(header[4]) << 8) | quint8(header[5]);
        QByteArray head(header, sizeof header);
        head.resize(12 + qsizetype(numTables) * 16);
        if (readAt(fd, head.data() + 12, head.size() - 12, 12)) {
            qint64 nameAt = -1;
            qint64 nameLength = 0;
            bool inside = true;
            for (int i = 0; i < numTables && inside; ++i) {
                const char* rec = head.constData() + 12 + i * 16;
                const qint64 at = bigEndian32(rec + 8);
                const qint64 length = bigEndian32(rec + 12);
                inside = at + length <= st.st_size;
                if (inside && nameAt < 0 && bigEndian32(rec) == 0x6e616d65) { // "name"
                    nameAt = at;
                    nameLength = length;
                    // The copy holds the name table right after the directory.
                    const quint32 moved = static_cast<quint32>(head.size());
                    char* offset = head.data() + 12 + i * 16 + 8;
                    offset[0] = char(moved >> 24);
                    offset[1] = char(moved >> 16);
                    offset[2] = char(moved >> 8);
                    offset[3] = char(moved);
                }
            }
            if (inside && nameAt >= 0) {
                const qsizetype dirEnd = head.size();
                head.resize(dirEnd + qsizetype(nameLength));
                if (readAt(fd, head.data() + dirEnd, nameLength, nameAt))
                    name = TrueTypeFace::faceName(head);
            } else if (inside) {
                name = TrueTypeFace::faceName(head); // no name table: refused there
            }
        }
    }
    ::close(fd);
    return name;
}

// A face Qt can load, from a file's bytes, or an invalid one.
QRawFont rawFace(const QByteArray& bytes, double pixelSize)
{
    return QRawFont(bytes, pixelSize, QFont::PreferNoHinting);
}

bool isDirectory(const QString& path, struct stat* st)
{
    return ::stat(QFile::encodeName(path).constData(), st) == 0 && S_ISDIR(st->st_mode);
}

// "Arial Bold" spelled with the packaged stand-in's family: "Arimo Bold"; a bare family is
// its regular face.
std::optional<QString> packagedStandIn(const QString& name)
{
    static const std::pair<const char*, const char*> standIns[] = {
        {"Arial", "Arimo"}, {"Times New Roman", "Tinos"}, {"Courier New", "Cousine"}};
    for (const auto& [family, standIn] : standIns) {
        const QString f = QString::fromLatin1(family);
        if (name == f)
            return QString::fromLatin1(standIn) + QStringLiteral(" Regular");
        if (name.startsWith(f + QLatin1Char(' ')))
            return QString::fromLatin1(standIn) + name.mid(f.size());
    }
    return std::nullopt;
}

// An installed face whose family and style the name spells ("DejaVu Sans Bold": family
// "DejaVu Sans", style "Bold"); a bare family is its regular face. Longer families first, so
// "DejaVu Sans Mono Bold" is not taken for "DejaVu Sans" in style "Mono Bold".
QRawFont installedFace(const QString& name)
{
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        if (name == family || name.startsWith(family + QLatin1Char(' ')))
            families << family;
    std::sort(families.begin(), families.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& family : families) {
        QFont font;
        if (name == family) {
            font = QFont(family);
            font.setWeight(QFont::Normal);
            font.setStyle(QFont::StyleNormal);
        } else {
            const QString style = name.mid(family.size() + 1);
            if (!QFontDatabase::styles(family).contains(style))
                continue;
            font = QFontDatabase::font(family, style, 12);
        }
        font.setHintingPreference(QFont::PreferNoHinting);
        QRawFont raw = QRawFont::fromFont(font);
        if (raw.isValid())
            return raw;
    }
    return {};
}

// Names in a folder in byte order, the same on every machine, each with whether it is a folder
// (links followed); entries that cannot be read are left out. Only links and file systems that
// give no type cost a stat.
struct Entry {
    std::string name;
    bool folder = false;
};

std::vector<Entry> sortedListing(const std::string& dir)
{
    std::vector<Entry> entries;
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return entries;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        Entry entry{ e->d_name, e->d_type == DT_DIR };
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            entry.folder = ::fstatat(::dirfd(d), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(d);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

// Hands every file below `path` (or `path` itself when it is no folder) to `visit` as its
// encoded path and name: each folder listed in byte order and walked depth first with its own
// stack, linked folders followed but each (device, inode) walked once, so a link back to an
// ancestor ends there. Paths stay encoded, as most of a system folder's files are never wanted.
template <class Visit>
void walkFiles(const QString& path, Visit visit)
{
    struct Frame {
        std::string dir;
        std::vector<Entry> entries;
        std::size_t next = 0;
    };
    std::set<std::pair<dev_t, ino_t>> walked;
    std::vector<Frame> stack;
    // Walks each folder once, however many links lead to it.
    const auto enter = [&](std::string dir) {
        struct stat st {};
        if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && walked.insert({ st.st_dev, st.st_ino }).second) {
            auto entries = sortedListing(dir);
            stack.push_back({ std::move(dir), std::move(entries) });
        }
    };

    const std::string root = QFile::encodeName(path).toStdString();
    struct stat st {};
    if (!isDirectory(path, &st)) {
        const auto slash = root.rfind('/');
        visit(root, std::string_view(root).substr(slash == std::string::npos ? 0 : slash + 1));
        return;
    }
    enter(root);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.entries.size()) {
            stack.pop_back();
            continue;
        }
        const Entry& entry = top.entries[top.next++];
        std::string child = top.dir;
        if (child.empty() || child.back() != '/')
            child += '/';
        child += entry.name;
        if (entry.folder)
            enter(std::move(child)); // `top` may dangle from here on
        else
            visit(child, std::string_view(child).substr(child.size() - entry.name.size()));
    }
}

// A file name lower-cased as the table's names are compared: ASCII in place, anything else
// through the toolkit.
std::string lowerName(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toLower().toStdString();
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    return lower;
}

// Of the files of the system fonts folder tree, those named in `wanted` (lower-cased), by
// lower-cased name; the first met in the walk stands for a name.
std::map<std::string, QString> systemFontFiles(const QString& folder, const std::set<std::string>& wanted)
{
    std::map<std::string, QString> files;
    struct stat st {};
    if (isDirectory(folder, &st))
        walkFiles(folder, [&](const std::string& file, std::string_view name) {
            auto lower = lowerName(name);
            if (wanted.count(lower) && !files.count(lower))
                files.emplace(std::move(lower), QFile::decodeName(QByteArray::fromStdString(file)));
        });
    return files;
}

} // namespace

// --- start-up loaders ---

void FX_FontManager::loadVarnelPackagedFonts()
{
    auto& maps = registry();
    if (maps.packagedFonts)
        return;
    maps.packagedFonts.emplace();
    const auto resources = VnlFileSystem::resourcesDir();
    if (!resources)
        return;
    const QString folder = VnlFileSystem::buildPath(*resources, VnlFileSystem::fontsFolderName());
    if (QFileInfo(folder).isDir())
        loadUserFontsFromDir(folder, *maps.packagedFonts, AbsExtFont::packagedSource());
}

void FX_FontManager::validateAndLoadFontSpecList()
{
    auto& maps = registry();
    if (maps.osFonts)
        return;
    maps.osFonts.emplace();
    // Only the rows whose file is on this machine: a listed face is one that can be drawn.
    const auto& rows = FX_WindowsFont::allWindowsFontSpecList();
    std::set<std::string> wanted;
    for (const auto& row : rows)
        wanted.insert(row->fontFile().toLower().toStdString());
    const auto files = systemFontFiles(VnlFileSystem::systemFontsDir(), wanted);
    for (const auto& row : rows) {
        const auto file = files.find(row->fontFile().toLower().toStdString());
        if (file == files.end())
            continue;
        // Read at the first use, as the toolkit cannot find every such face by its display
        // name; a file gone or refused by then gives no bytes and the name falls back.
        const QString fullPath = file->second;
        auto loader = [fullPath] {
            auto bytes = readFaceFile(fullPath);
            return bytes && rawFace(*bytes, 10.0).isValid() ? std::move(*bytes) : QByteArray();
        };
        (*maps.osFonts)[row->displayName()] = std::make_shared<FX_ExtFont>(
            row->fontFile(), fullPath, row->displayName(), AbsExtFont::osSource(),
            AbsExtFont::StreamLoader(std::move(loader)), false);
    }
    maps.faceLoaded();
}

void FX_FontManager::loadUserFonts()
{
    auto& maps = registry();
    if (maps.userFonts)
        return;
    maps.userFonts.emplace();
    const QString folder = VnlFileSystem::userFontsDir();
    if (QFileInfo(folder).isDir())
        loadUserFontsFromDir(folder, *maps.userFonts, AbsExtFont::userSource());
}

void FX_FontManager::loadUserFontsFromDir(const QString& path, FontMap& map, const QString& source)
{
    walkFiles(path, [&](const std::string& file, std::string_view) {
        loadUserFontsFromFile(QFile::decodeName(QByteArray::fromStdString(file)), map, source);
    });
}

void FX_FontManager::loadUserFontsFromFile(const QString& path, FontMap& map, const QString& source)
{
    const QString name = QFileInfo(path).fileName();
    if (name.size() < 5)
        return;
    QString ending = name.right(3);
    for (QChar& c : ending)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    if (ending == QLatin1String("ttf"))
        loadTrueType(path, map, source);
}

void FX_FontManager::loadTrueType(const QString& path, FontMap& map, const QString& source)
{
    const auto fontName = faceNameOfFile(path);
    if (!fontName) {
        AbsLogger::logUserAndFile(codes::E049);
        return;
    }
    // The bytes are read when the face is first measured or drawn; a file gone, changed or
    // refused by then gives no bytes, is logged as at start, and the face falls back as an
    // unknown one would.
    const QFileInfo info(path);
    const QString fullPath = info.absoluteFilePath();
    auto loader = [fullPath] {
        auto bytes = readFaceFile(fullPath);
        if (bytes && rawFace(*bytes, 10.0).isValid())
            return std::move(*bytes);
        AbsLogger::logUserAndFile(codes::E049);
        return QByteArray();
    };
    map[*fontName] = std::make_shared<FX_ExtFont>(info.fileName(), fullPath, *fontName, source,
                                                  AbsExtFont::StreamLoader(std::move(loader)), false);
    registry().faceLoaded();
}

// --- the package's document faces ---

void FX_FontManager::loadEmbeddedFonts(const FileDesc&, zip* archive)
{
    for (auto& entry : FontArchive::read(archive)) {
        if (!rawFace(entry.bytes, 10.0).isValid()) {
            AbsLogger::logUserAndFile(codes::E047);
            continue;
        }
        auto record = std::make_shared<FX_ExtFont>(entry.name, AbsExtFont::zipStreamPath(), entry.fontName,
                                                   AbsExtFont::embeddedSource(), std::move(entry.bytes), true);
        embeddedFonts_[entry.fontName] = record;
        registry().documentFaces[entry.fontName] = record;
        registry().faceLoaded();
    }
}

std::shared_ptr<const AbsExtFont> FX_FontManager::getExtFont(const QString& fontName) const
{
    if (auto record = find(embeddedFonts_, fontName))
        return record;
    if (auto record = find(registry().userFonts, fontName))
        return record;
    return find(registry().packagedFonts, fontName);
}

QString FX_FontManager::getExtFontSource(const QString& fontName) const
{
    for (const auto* map : {&registry().userFonts, &registry().packagedFonts, &registry().osFonts})
        if (const auto record = find(*map, fontName))
            return record->source();
    if (find(embeddedFonts_, fontName))
        return AbsExtFont::userSource(); // a face only the document carries counts as the user's
    return {};
}

QStringList FX_FontManager::getEmbeddedFontNames() const { return namesOf(embeddedFonts_); }
QStringList FX_FontManager::getVarnelPackagedFontNames() const { return namesOf(registry().packagedFonts); }
QStringList FX_FontManager::getUserSuppliedFontNames() const { return namesOf(registry().userFonts); }
QStringList FX_FontManager::getNativeOSFontNames() const { return namesOf(registry().osFonts); }

// --- resolution and metrics ---

FX_FontManager::Face FX_FontManager::resolveUncached(const QString& fontName) const
{
    QRawFont raw;
    const auto fromRecord = [&](const std::shared_ptr<const AbsExtFont>& record) {
        if (record && !record->loadStream().isEmpty())
            raw = rawFace(record->loadStream(), 12.0);
        return raw.isValid();
    };
    const auto& maps = registry();
    if (!fromRecord(getExtFont(fontName)) && !fromRecord(find(maps.documentFaces, fontName))
        && !fromRecord(find(maps.osFonts, fontName))) {
        raw = installedFace(fontName);
        if (!raw.isValid()) {
            const auto standIn = packagedStandIn(fontName);
            if (!standIn || !fromRecord(find(maps.packagedFonts, *standIn)))
                if (!fromRecord(find(maps.packagedFonts, QStringLiteral("Tinos Regular"))))
                    raw = QRawFont::fromFont(QFont());
        }
    }
    Face face;
    if (!raw.isValid())
        return face;
    face.unitsPerEm = std::max(1.0, static_cast<double>(raw.unitsPerEm()));
    raw.setPixelSize(face.unitsPerEm);
    face.raw = raw;
    face.ascent = raw.ascent();
    face.descent = raw.descent();
    return face;
}

FX_FontManager::Face& FX_FontManager::resolve(const QString& fontName)
{
    if (resolvedGeneration_ != registry().generation()) {
        resolved_.clear();
        resolvedGeneration_ = registry().generation();
    }
    auto it = resolved_.find(fontName);
    if (it == resolved_.end())
        it = resolved_.insert(fontName, resolveUncached(fontName));
    return *it;
}

void FX_FontManager::clearResolutionCache() { resolved_.clear(); }

QRawFont FX_FontManager::rawFont(const QString& fontName, double pixelSize)
{
    if (!usableSize(pixelSize))
        return {};
    Face& face = resolve(fontName);
    if (!face.raw.isValid())
        return {};
    // A new size is a new engine with an empty glyph cache: each size keeps its engine, so a
    // repaint draws the glyphs rasterised before instead of rasterising them again.
    auto it = face.sized.find(pixelSize);
    if (it == face.sized.end()) {
        if (face.sized.size() >= maxSizesPerFace)
            face.sized.clear(); // zooming through many sizes keeps only the latest
        QRawFont raw = face.raw;
        raw.setPixelSize(pixelSize);
        it = face.sized.insert(pixelSize, raw);
    }
    return *it;
}

double FX_FontManager::ascentMetrics(const QString& fontName, double size, const QString&)
{
    if (!usableSize(size))
        return 0.0;
    const Face& face = resolve(fontName);
    return face.ascent / face.unitsPerEm * size;
}

double FX_FontManager::heightMetrics(const QString& fontName, double size, const QString&)
{
    if (!usableSize(size))
        return 0.0;
    const Face& face = resolve(fontName);
    return (face.ascent + face.descent) / face.unitsPerEm * size;
}

double FX_FontManager::advanceOf(Face& face, const QChar* codePoint, int units)
{
    const char32_t key = units == 2 ? QChar::surrogateToUcs4(codePoint[0], codePoint[1]) : codePoint[0].unicode();
    const auto known = face.advances.constFind(key);
    if (known != face.advances.constEnd())
        return *known;
    quint32 glyph[2] = {0, 0}; // room for one glyph per code unit, as Qt asks
    int glyphs = 2;
    double advance = 0.0;
    if (face.raw.glyphIndexesForChars(codePoint, units, glyph, &glyphs) && glyphs >= 1) {
        QPointF point;
        if (face.raw.advancesForGlyphIndexes(glyph, &point, 1, QRawFont::UseDesignMetrics))
            advance = point.x();
    }
    face.advances.insert(key, advance);
    return advance;
}

double FX_FontManager::widthMetrics(const QString& fontName, double size, const QString& text)
{
    if (!usableSize(size) || text.isEmpty())
        return 0.0;
    Face& face = resolve(fontName);
    if (!face.raw.isValid())
        return 0.0;
    double units = 0.0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        units += advanceOf(face, text.constData() + i, pair ? 2 : 1);
        if (pair)
            ++i;
    }
    return units / face.unitsPerEm * size;
}

double FX_FontManager::widthMetricsTRUE(const QString& fontName, double size, const QString& text)
{
    return widthMetrics(fontName, size, text);
}

} // namespace varnel
