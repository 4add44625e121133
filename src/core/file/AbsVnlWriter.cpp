/*
 * Builds the output archive of a save and decides which fonts and pictures go into it. openZipFile
 * comes first, since entries need the open archive; useFont gathers font names while text is
 * written, so saveFontsToZipFile must follow the text; closeZipFile comes last, because libzip
 * reads the kept bytes only then. Font and image steps funnel through addEntry, which keeps the
 * bytes and fixes compression and time. Failures meet in failed_, which turns the close into a
 * discard.
 */
#include "file/AbsVnlWriter.h"

#include "base/FileDesc.h"
#include "base/LogCodes.h"
#include "base/LogEntry.h"
#include "base/Loggers.h"
#include "base/RegularFile.h"
#include "base/VnlXmlDocument.h"
#include "base/VnlXmlTag.h"
#include "doc/CoreImage.h"
#include "doc/CorePackage.h"
#include "draw/AbsExtFont.h"
#include "draw/AbsFontManager.h"
#include "draw/AbsPlatformImage.h"
#include "file/PackageBuilder.h"

#include <QFile>
#include <QStringList>

#include <zip.h>

#include <algorithm>

namespace varnel {

namespace {

// 1 January 1980, 00:00, the first time a zip entry can carry; the same for every entry.
constexpr zip_uint16_t fixedDosTime = 0;
// A DOS date holds the years since 1980 from bit 9 up, the month in bits 5 to 8 and the day in
// bits 0 to 4, so this is 0 + 32 + 1 = 33. Month and day count from 1; a plain 0 would be no valid
// date.
constexpr zip_uint16_t fixedDosDate = (0 << 9) | (1 << 5) | 1;

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// One path segment that cannot climb out of its folder or open another. The backslash is refused
// as well because Windows takes it for a separator.
bool isSafeSegment(const QString& segment)
{
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
        return false;
    return std::none_of(segment.begin(), segment.end(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127;
    });
}

} // namespace

// The builder is held by reference and must outlive the writer.
AbsVnlWriter::AbsVnlWriter(PackageBuilder& builder, std::shared_ptr<const FileDesc> sourceFile,
    bool jpegImages, float jpegQuality, std::shared_ptr<const FileDesc> targetFile)
    : jpegQuality_(jpegQuality)
    , jpegImages_(jpegImages)
    , builder_(builder)
    , sourceFile_(std::move(sourceFile))
    , targetFile_(std::move(targetFile))
{
}

// Reached with an open archive when closeZipFile was never called: nothing is written. The body
// runs before the members go, so keptBytes_ still exists while libzip lets go of its sources.
AbsVnlWriter::~AbsVnlWriter()
{
    if (zipOut_)
        zip_discard(zipOut_);
}

// Nothing resets failed_, so one fatal step decides the whole save even when later steps succeed.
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

// Subfolders are allowed: "fonts/a/b.ttf" passes. "fonts/../b.ttf" is refused for its "..", and
// "fonts/" and "fonts//b.ttf" for an empty segment, which split keeps.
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
    // The exclusive open has claimed the name and left an empty file; it is closed here because
    // libzip opens the path itself.
    target.close();
    int error = 0;
    zipOut_ = zip_open(nativePath(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zipOut_)
        fail(codes::E042);
    // The previous file is not read: a face embedded there is written from the bytes the font
    // manager took when the file was opened, as that file may have been rewritten since.
}

bool AbsVnlWriter::addEntry(const QString& name, QByteArray bytes)
{
    return addEntryAs(name, std::move(bytes), false);
}

bool AbsVnlWriter::addStoredEntry(const QString& name, QByteArray bytes)
{
    return addEntryAs(name, std::move(bytes), true);
}

bool AbsVnlWriter::addEntryAs(const QString& name, QByteArray bytes, bool stored)
{
    if (!zipOut_)
        return false;
    // The bytes must be in their final place before libzip gets a pointer to them. When the vector
    // grows, the QByteArray objects move but their heap data does not, so pointers given for
    // earlier entries stay good.
    keptBytes_.push_back(std::move(bytes));
    const QByteArray& kept = keptBytes_.back();
    // The last argument, 0, leaves the buffer ours; libzip would free it otherwise.
    zip_source_t* source
        = zip_source_buffer(zipOut_, kept.constData(), static_cast<zip_uint64_t>(kept.size()), 0);
    if (!source)
        return false;
    // On success the archive owns the source; on failure it is still ours and must be freed.
    // Without the overwrite flag a name already in the archive is refused, not replaced.
    const zip_int64_t index = zip_file_add(zipOut_, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source); // a duplicate name among them (ZIP_ER_EXISTS)
        return false;
    }
    const auto i = static_cast<zip_uint64_t>(index);
    // A failure from here on returns false with the entry already in the archive; addFontEntry and
    // saveImageToZip answer it by failing the save.
    const bool compressed = stored ? zip_set_file_compression(zipOut_, i, ZIP_CM_STORE, 0) == 0
                                   : zip_set_file_compression(zipOut_, i, ZIP_CM_DEFLATE, deflateLevel_) == 0;
    return compressed && zip_file_set_dostime(zipOut_, i, fixedDosTime, fixedDosDate, 0) == 0;
}

bool AbsVnlWriter::addFolderEntry(const QString& name)
{
    // With no archive open the index is -1, the same as a refusal by libzip.
    const zip_int64_t index = zipOut_ ? zip_dir_add(zipOut_, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0)
        return false;
    const auto i = static_cast<zip_uint64_t>(index);
    return zip_set_file_compression(zipOut_, i, ZIP_CM_DEFLATE, deflateLevel_) == 0
        && zip_file_set_dostime(zipOut_, i, fixedDosTime, fixedDosDate, 0) == 0;
}

void AbsVnlWriter::saveFontsToZipFile()
{
    if (!addFolderEntry(QStringLiteral("fonts/"))) {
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
        // A record of any other source is listed for the manifest as well, though no entry is
        // stored for it.
        listed.push_back(name);
        const QString& source = record->source();
        if (source == AbsExtFont::packagedSource() || source == AbsExtFont::userSource()
            || source == AbsExtFont::embeddedSource())
            saveFontOf(*record);
    }
    // The manifest hooks run only after every font entry has been tried.
    for (const QString& name : listed)
        addToManifestFont(name);
}

// A face from disk with the file name "a.ttf" is stored as "fonts/a.ttf"; an embedded record's
// file name is already the full entry name and is used unchanged.
void AbsVnlWriter::saveFontOf(const AbsExtFont& record)
{
    const bool embedded = record.source() == AbsExtFont::embeddedSource();
    const LogCode& code = embedded ? codes::E040 : codes::E039;
    const QString entryName = embedded ? record.fileName() : QStringLiteral("fonts/") + record.fileName();
    if (fontEntries_.count(entryName))
        return; // another face of the same file: its bytes are stored already
    // An embedded name may hold subfolders under "fonts/", while a name from disk must be a single
    // segment. A refused name leaves bytes empty, so it ends in the same code as unreadable bytes.
    const bool safe = embedded ? isSafeFontEntry(entryName) : isSafeFileName(record.fileName());
    auto bytes = safe ? faceBytes(record) : std::nullopt;
    if (!bytes)
        fail(code);
    else
        addFontEntry(entryName, std::move(*bytes), code);
}

void AbsVnlWriter::addFontEntry(const QString& entryName, QByteArray bytes, const LogCode& code)
{
    if (fontEntries_.count(entryName))
        return;
    if (!addEntry(entryName, std::move(bytes))) {
        fail(code);
        return;
    }
    // Recorded only after success, so a failed entry is not taken for stored when another face of
    // the same file comes.
    fontEntries_.insert(entryName);
}

std::optional<QByteArray> AbsVnlWriter::faceBytes(const AbsExtFont& record)
{
    const QByteArray& held = record.loadStream();
    // Held bytes decide alone: when they are over the limit the answer is none, with no second try
    // from the file. Exactly maxFontBytes still passes.
    if (!held.isEmpty())
        return held.size() <= maxFontBytes ? std::optional<QByteArray>(held) : std::nullopt;
    if (record.source() == AbsExtFont::embeddedSource())
        return std::nullopt; // only the manager ever had these bytes
    // A face from disk whose record holds no bytes: its file, read now.
    auto face = RegularFileRead::read(record.fullPath(), maxFontBytes);
    return face.ok() ? std::optional<QByteArray>(std::move(face.bytes)) : std::nullopt;
}

void AbsVnlWriter::saveImageToZip(CoreImage& image, const QString& entryName)
{
    // Cleared first, so imageStored() speaks of this call only: it is false for a repeated entry
    // name although that picture is already in the archive.
    imageStored_ = false;
    if (!saveImages_ || storedImageNames_.count(entryName))
        return;
    static const QString prefix = QStringLiteral("images/");
    static const QString suffix = QStringLiteral(".png");
    // From "images/X12.png", 14 characters less 7 and 4 leave the 3 of "X12" to be checked. The
    // prefix ends in a slash and the suffix begins with a dot, so the two cannot overlap and the
    // length is never negative.
    const bool safeName = entryName.startsWith(prefix) && entryName.endsWith(suffix)
        && isSafeIdentifier(entryName.mid(prefix.size(), entryName.size() - prefix.size() - suffix.size()));
    // The picture's kept PNG is shared, not copied, into the entry.
    QByteArray png = safeName && zipOut_ && image.image() ? image.image()->pngBytes() : QByteArray();
    // Empty bytes stand for an unsafe name, a closed archive, a missing picture or a picture
    // without PNG; each fails the save.
    if (png.isEmpty() || !addEntry(entryName, std::move(png))) {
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
        // A failed zip_close leaves the archive open, so it still has to be released.
        zip_discard(zipOut_);
        fail(codes::E043);
    }
    // Cleared so that the destructor does not release the archive again; a second call therefore
    // ends in E043. The bytes go only now, after libzip has read or dropped them.
    zipOut_ = nullptr;
    keptBytes_.clear();
}

const AbsVnlWriter::UsedFace* AbsVnlWriter::useFont(const QString& name)
{
    // System fonts are recorded too; saveExtFonts sorts out later which names have a record.
    usedFontNames_.insert(name);
    // Map elements stay where they are when others are added, so a pointer given out earlier
    // remains valid as more faces are used.
    if (const auto it = usedFaces_.find(name); it != usedFaces_.end())
        return &it->second;
    if (systemFontNames_.count(name))
        return nullptr;
    const AbsFontManager* fonts = builder_.package() ? builder_.package()->fontManager() : nullptr;
    const auto record = fonts ? fonts->getExtFont(name) : nullptr;
    const QString source = record ? record->source() : QString();
    const bool fromDisk = source == AbsExtFont::packagedSource() || source == AbsExtFont::userSource();
    if (!fromDisk && source != AbsExtFont::embeddedSource()) {
        systemFontNames_.insert(name);
        return nullptr;
    }
    auto bytes = faceBytes(*record);
    if (!bytes) {
        // The output would name a face it lacks.
        fail(fromDisk ? codes::E039 : codes::E040);
        // Listing the failed face here makes later uses return early, so its failure is logged
        // once and its bytes are not sought again.
        systemFontNames_.insert(name);
        return nullptr;
    }
    const QString entryName = flatFaceEntryName(*record);
    return &usedFaces_.emplace(name, UsedFace { record, entryName, std::move(*bytes) }).first->second;
}

// The file name "fonts/sub/My Font.ttf" gives "fonts/sub_My_Font.ttf", and a second face arriving
// at that name gets "fonts/sub_My_Font-2.ttf".
QString AbsVnlWriter::flatFaceEntryName(const AbsExtFont& record) const
{
    static const QString folder = QStringLiteral("fonts/");
    const QString& file = record.fileName();
    QString name = flatName(file.startsWith(folder) ? file.mid(folder.size()) : file);
    // ".ttf" becomes "_ttf", so a dot found further down is never at position 0.
    if (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    if (name.isEmpty())
        name = QStringLiteral("face");
    const auto taken = [this](const QString& entry) {
        return std::any_of(usedFaces_.begin(), usedFaces_.end(),
            [&entry](const auto& used) { return used.second.entryName == entry; });
    };
    // A second face of the same file name becomes "name-2.ext", then "-3", ...
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name without a dot is all stem: "face" is followed by "face-2".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    QString entry = folder + name;
    for (int n = 2; taken(entry); ++n)
        entry = folder + stem + QLatin1Char('-') + QString::number(n) + extension;
    return entry;
}

// Works on UTF-16 units, so the length stays the same and a character outside the basic plane
// becomes two underscores.
QString AbsVnlWriter::flatName(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.'
            || u == '_' || u == '-';
        if (!plain)
            c = QLatin1Char('_');
    }
    return text;
}

void AbsVnlWriter::setAttribute(VnlXmlElement& element, const VnlXmlNameSpace_Tag& tag, const QString& value)
{
    if (!writeOwnAttributes_) {
        const VnlNamespace* ns = tag.nameSpace();
        // Namespaces are compared by address, so a tag must carry the shared VnlNamespaces objects
        // to count as own. Attributes of another namespace, or of none, pass.
        const bool own = ns == &VnlNamespaces::varnel() || ns == &VnlNamespaces::xml();
        if (own && tag.localName() != QLatin1String("type"))
            return;
    }
    element.setAttribute(tag, value);
}

// The letter in front keeps the result a valid XML ID when the identifier starts with a digit:
// "12" becomes "X12".
QString AbsVnlWriter::imageManifestID(const Part* part)
{
    return part ? QStringLiteral("X") + part->identifier() : QString();
}

// Tabs and line breaks are replaced too, one for one, so the length is unchanged.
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
