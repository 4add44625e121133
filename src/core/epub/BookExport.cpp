/*
 * Exports a book beside its package through a hidden temporary that replaces the target only after
 * every step has succeeded. exportBook derives a file name from the book's name and the quality,
 * finds the file that name really leads to, and has a factory make the writer. It then drives that
 * writer in a fixed order: open the archive, walk the book, save the fonts, close. Failures in
 * between gather in the writer's failed(), which decides whether the temporary is moved or
 * removed.
 */
#include "epub/BookExport.h"

#include "base/FileDesc.h"
#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "base/NumberText.h"
#include "base/Util.h"
#include "base/VnlFileSystem.h"
#include "doc/CoreBook.h"
#include "epub/AbsEPUB3Writer.h"
#include "file/FileReplace.h"
#include "file/PackageBuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <charconv>
#include <optional>
#include <sys/stat.h>

namespace varnel {

namespace {

// Limits the book's part of the name only; the quality, the suffix and the extension come on top.
constexpr qsizetype maxNameBytes = 200;

bool isRefusedInName(char32_t cp)
{
    static const char32_t refused[] = { U'<', U'>', U':', U'"', U'/', U'\\', U'|', U'?', U'*' };
    return !QChar::isPrint(cp) || std::find(std::begin(refused), std::end(refused), cp) != std::end(refused);
}

// The shortest digits that read back as the same float, in the system's number form.
QString shortestFloat(float value)
{
    // Widening the float directly would expose its rounding: 0.9f becomes 0.89999997... as a
    // double. Printing it as a float gives "0.9", and reading that back gives the double nearest
    // 0.9.
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    double asDouble = 0.0;
    std::from_chars(digits, written.ptr, asDouble);
    return NumberText::shortest(asDouble);
}

// The path the export replaces: the target, or the file a link there names, which must be a
// regular file (or nothing yet) in the package's folder; none otherwise.
std::optional<QString> exportTarget(const QString& folder, const QString& target)
{
    const std::optional<QString> followed = PackageBuilder::resolvedPath(target);
    if (!followed)
        return std::nullopt; // a loop or a chain of links past the limit
    const QString& resolved = *followed;
    // canonicalFilePath is empty for a folder that does not exist, so without the isEmpty test two
    // missing folders would compare as equal.
    const QString home = QFileInfo(folder).canonicalFilePath();
    if (home.isEmpty() || QFileInfo(QFileInfo(resolved).absolutePath()).canonicalFilePath() != home)
        return std::nullopt;
    struct stat st { };
    // lstat does not follow links, so a link still standing at the resolved path is refused like a
    // folder or a device.
    if (::lstat(QFile::encodeName(resolved).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return std::nullopt;
    return resolved;
}

} // namespace

QString buildExportFileName(const QString& bookName, float quality, const QString& suffix)
{
    const QString underscored = Util::underscored(bookName);
    QString name;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < underscored.size(); ++i) {
        QString piece;
        const QChar c = underscored.at(i);
        // A surrogate pair is handled as one character, so the refusal sees the whole code point
        // and the length cut cannot split it.
        if (c.isHighSurrogate() && i + 1 < underscored.size() && underscored.at(i + 1).isLowSurrogate()) {
            const char32_t cp = QChar::surrogateToUcs4(c, underscored.at(i + 1));
            piece = isRefusedInName(cp) ? QStringLiteral("_") : underscored.mid(i, 2);
            ++i;
        } else {
            piece = c.isSurrogate() || isRefusedInName(c.unicode()) ? QStringLiteral("_") : QString(c);
        }
        // Only dots before the first kept character go: "..a.b" gives "a.b", while "/.a" gives
        // "_.a" because the "_" already counts.
        if (name.isEmpty() && piece == QLatin1String("."))
            continue; // no hidden file, no "." or ".."
        // The size is counted in UTF-8 bytes, not QChars: with 199 bytes taken, a two-byte "é"
        // ends the name at 199.
        const qsizetype size = piece.toUtf8().size();
        if (bytes + size > maxNameBytes)
            break;
        name += piece;
        bytes += size;
    }
    if (name.isEmpty())
        name = QStringLiteral("book");
    return name + QLatin1Char('-') + shortestFloat(quality) + QLatin1Char('-') + suffix;
}

std::unique_ptr<AbsVnlWriter> makeExportWriter(ExportFlavour flavour, CoreBook& book, PackageBuilder& builder,
    bool jpegFlag, float jpegQuality, std::shared_ptr<const FileDesc> outputFile,
    std::shared_ptr<const FileDesc> packageFile, ExportClock clock)
{
    auto writer = AbsEPUB3Writer::newWriter(flavour, book, builder, std::move(outputFile), std::move(packageFile),
        jpegFlag, jpegQuality, std::move(clock));
    if (writer)
        writer->embedFonts(true);
    return writer;
}

ExportWriterFactory exportWriterFactory(ExportClock clock)
{
    // The closure keeps its own clock and passes a copy to each writer, so one factory can serve
    // several exports.
    return [clock = std::move(clock)](ExportFlavour flavour, CoreBook& book, PackageBuilder& builder, bool jpegFlag,
               float jpegQuality, std::shared_ptr<const FileDesc> outputFile,
               std::shared_ptr<const FileDesc> packageFile) {
        return makeExportWriter(
            flavour, book, builder, jpegFlag, jpegQuality, std::move(outputFile), std::move(packageFile), clock);
    };
}

bool exportBook(PackageBuilder& builder, CoreBook& book, ExportFlavour flavour, ExportClock clock)
{
    return exportBook(builder, book, flavour, false, 0.0f, exportWriterFactory(std::move(clock)));
}

bool exportBook(PackageBuilder& builder, CoreBook& book, ExportFlavour flavour, bool jpegFlag, float jpegQuality,
    const ExportWriterFactory& writers)
{
    const std::shared_ptr<FileDesc>& package = builder.fileDesc();
    if (!package) {
        AbsLogger::logUserAndFile(codes::E042);
        return false;
    }
    const bool epub = flavour == ExportFlavour::Epub3;
    const QString extension = epub ? VnlFileSystem::epubExtension() : VnlFileSystem::kf8Extension();
    const QString base
        = buildExportFileName(book.name(), jpegQuality, epub ? VnlFileSystem::epub3Name() : VnlFileSystem::kf8Name());
    const auto finalPath = exportTarget(package->dir(), package->dir() + QLatin1Char('/') + base
            + QLatin1Char('.') + extension);
    if (!finalPath) {
        AbsLogger::logUserAndFile(codes::E042);
        return false;
    }
    const QString folder = QFileInfo(*finalPath).absolutePath();
    // The random name keeps exports running at the same time from sharing a temporary.
    const QString tempBase = QLatin1Char('.') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString tempName = tempBase + QLatin1Char('.') + extension;
    // Calling an empty std::function would throw, so an empty factory is treated like one that
    // answers none.
    auto writer = writers
        ? writers(flavour, book, builder, jpegFlag, jpegQuality, std::make_shared<FileDesc>(folder, tempBase, extension),
            package)
        : nullptr;
    if (!writer)
        return false; // abandoned before anything was written
    writer->openZipFile();
    if (writer->failed()) { // no archive to write into: the export stops here
        removeTemporaries(folder, tempName);
        return false;
    }
    book.writeVNL(*writer);
    // The fonts come after the walk, since the writer learns which faces are used while the pages
    // are written.
    writer->saveFontsToZipFile();
    writer->closeZipFile();
    // failed() is asked after closing so that an error while finishing the archive also prevents
    // the move.
    const bool ok = !writer->failed() && moveOver(folder + QLatin1Char('/') + tempName, *finalPath, folder);
    if (!ok)
        removeTemporaries(folder, tempName);
    return ok;
}

} // namespace varnel
