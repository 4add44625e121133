#include "file/AbsVnlWriter.h"

#include "base/FileDesc.h"
#include "base/LogCodes.h"
#include "base/LogEntry.h"
#include "base/Loggers.h"
#include "doc/CoreImage.h"
#include "doc/CorePackage.h"
#include "draw/AbsExtFont.h"
#include "draw/AbsFontManager.h"
#include "draw/AbsPlatformImage.h"
#include "file/PackageBuilder.h"
#include "file/VnlArchive.h"

#include <QBuffer>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>

namespace varnel {

namespace {

// zlib's default level: what the format's other writers store ("defN" in a zip listing).
constexpr zip_int32_t deflateLevel = 6;
// 1 January 1980, 00:00, the first time a zip entry can carry; the same for every entry.
constexpr zip_uint16_t fixedDosTime = 0;
constexpr zip_uint16_t fixedDosDate = (0 << 9) | (1 << 5) | 1;

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// The whole of a regular file, at most cap bytes; none for anything else (a folder, a FIFO,
// which is opened without blocking and refused, a device, a file that is too big or unreadable).
std::optional<QByteArray> readRegularFile(const QString& path, qint64 cap)
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st { };
    std::optional<QByteArray> result;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= cap) {
        QByteArray bytes;
        bytes.resize(static_cast<qsizetype>(st.st_size));
        qsizetype done = 0;
        bool ok = true;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = false; // shorter than it said, or a read error
                break;
            }
            done += n;
        }
        if (ok)
            result = std::move(bytes);
    }
    ::close(fd);
    return result;
}

bool isSafeSegment(const QString& segment)
{
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
        return false;
    return std::none_of(segment.begin(), segment.end(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127;
    });
}

} // namespace

AbsVnlWriter::AbsVnlWriter(PackageBuilder& builder, std::shared_ptr<const FileDesc> sourceFile,
    bool jpegImages, float jpegQuality, std::shared_ptr<const FileDesc> targetFile)
    : jpegQuality_(jpegQuality)
    , jpegImages_(jpegImages)
    , builder_(builder)
    , sourceFile_(std::move(sourceFile))
    , targetFile_(std::move(targetFile))
{
}

AbsVnlWriter::~AbsVnlWriter()
{
    if (zipOut_)
        zip_discard(zipOut_);
}

void AbsVnlWriter::logStep(const LogCode& code, bool fatal)
{
    AbsLogger::logUserAndFile(code);
    if (fatal)
        failed_ = true;
}

bool AbsVnlWriter::isSafeIdentifier(const QString& id)
{
    return !id.isEmpty() && std::all_of(id.begin(), id.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
            || u == '-';
    });
}

bool AbsVnlWriter::isSafeFileName(const QString& name)
{
    return isSafeSegment(name);
}

bool AbsVnlWriter::isSafeFontEntry(const QString& entryName)
{
    static const QString folder = QStringLiteral("fonts/");
    if (!entryName.startsWith(folder))
        return false;
    const QStringList segments = entryName.mid(folder.size()).split(QLatin1Char('/'));
    return std::all_of(segments.begin(), segments.end(), isSafeSegment);
}

void AbsVnlWriter::openZipFile()
{
    // Created exclusively: the target is a fresh name, so nothing else is ever truncated.
    const QString path
        = targetFile_ ? targetFile_->dirAndSlashString() + targetFile_->fileNameAndExtString() : QString();
    QFile target(path);
    if (path.isEmpty() || !target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        fail(codes::E042);
        return; // nothing to copy into
    }
    target.close();
    int error = 0;
    zipOut_ = zip_open(nativePath(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zipOut_) {
        fail(codes::E042);
        return;
    }
    if (builder_.createdNew())
        return;
    if (sourceFile_)
        source_ = VnlArchive::openFile(sourceFile_->fullPath());
    if (!source_)
        logStep(codes::E042, false);
}

bool AbsVnlWriter::addEntry(const QString& name, QByteArray bytes)
{
    if (!zipOut_)
        return false;
    keptBytes_.push_back(std::move(bytes));
    const QByteArray& kept = keptBytes_.back();
    zip_source_t* source
        = zip_source_buffer(zipOut_, kept.constData(), static_cast<zip_uint64_t>(kept.size()), 0);
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(zipOut_, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source); // a duplicate name among them (ZIP_ER_EXISTS)
        return false;
    }
    const auto i = static_cast<zip_uint64_t>(index);
    return zip_set_file_compression(zipOut_, i, ZIP_CM_DEFLATE, deflateLevel) == 0
        && zip_file_set_dostime(zipOut_, i, fixedDosTime, fixedDosDate, 0) == 0;
}

void AbsVnlWriter::saveFontsToZipFile()
{
    const zip_int64_t index = zipOut_ ? zip_dir_add(zipOut_, "fonts/", ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        fail(codes::E044);
        return;
    }
    const auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(zipOut_, i, ZIP_CM_DEFLATE, deflateLevel) != 0
        || zip_file_set_dostime(zipOut_, i, fixedDosTime, fixedDosDate, 0) != 0) {
        fail(codes::E044);
        return;
    }
    saveExtFonts();
}

void AbsVnlWriter::saveExtFonts()
{
    AbsFontManager* fonts = builder_.package() ? builder_.package()->fontManager() : nullptr;
    if (!fonts)
        return;
    // A std::set is already in ascending code-unit order.
    std::vector<QString> listed;
    for (const QString& name : usedFontNames_) {
        const auto record = fonts->getExtFont(name);
        if (!record)
            continue;
        listed.push_back(name);
        const QString& source = record->source();
        if (source == AbsExtFont::packagedSource() || source == AbsExtFont::userSource())
            saveFileToZip(record->fullPath(), record->fileName());
        else if (source == AbsExtFont::embeddedSource() && !copyEmbeddedFont(record->fileName()))
            logStep(codes::E040, false);
    }
    for (const QString& name : listed)
        addToManifestFont(name);
}

void AbsVnlWriter::saveFileToZip(const QString& path, const QString& fontFileName)
{
    // Read first, so a face that vanished or is no plain file leaves no entry behind.
    const auto bytes = isSafeFileName(fontFileName) ? readRegularFile(path, maxFontBytes) : std::nullopt;
    if (!bytes || !addEntry(QStringLiteral("fonts/") + fontFileName, *bytes))
        logStep(codes::E039, false);
}

bool AbsVnlWriter::copyEmbeddedFont(const QString& entryName)
{
    if (!source_ || !zipOut_ || !isSafeFontEntry(entryName))
        return false;
    // The whole entry into memory now: a source that copied lazily would fail only in zip_close,
    // and take every other entry with it.
    auto bytes = source_->read(entryName, std::min<int64_t>(maxFontBytes, source_->limits().fontBytes));
    return bytes && addEntry(entryName, std::move(*bytes));
}

void AbsVnlWriter::saveImageToZip(CoreImage& image, const QString& entryName)
{
    imageStored_ = false;
    if (!saveImages_ || storedImageNames_.count(entryName))
        return;
    static const QString prefix = QStringLiteral("images/");
    static const QString suffix = QStringLiteral(".png");
    const bool safeName = entryName.startsWith(prefix) && entryName.endsWith(suffix)
        && isSafeIdentifier(entryName.mid(prefix.size(), entryName.size() - prefix.size() - suffix.size()));
    QByteArray png;
    bool written = false;
    if (safeName && zipOut_ && image.image()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        written = image.image()->writePNG(buffer);
    }
    if (!written || !addEntry(entryName, std::move(png))) {
        fail(codes::E046);
        return;
    }
    imageStored_ = true;
    storedImageNames_.insert(entryName);
}

void AbsVnlWriter::closeZipFile()
{
    if (!zipOut_) {
        fail(codes::E043);
    } else if (failed_) {
        zip_discard(zipOut_); // the caller throws the file away; nothing to finish
    } else if (zip_close(zipOut_) != 0) {
        zip_discard(zipOut_);
        fail(codes::E043);
    }
    zipOut_ = nullptr;
    keptBytes_.clear();
    source_.reset();
}

QString AbsVnlWriter::imageManifestID(const Part* part)
{
    return part ? QStringLiteral("X") + QString::number(part->oid()) : QString();
}

QString AbsVnlWriter::clean(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    }
    return out;
}

} // namespace varnel
