#pragma once

#include "epub/ExportSpec.h"

#include <QString>

#include <functional>
#include <memory>

namespace varnel {

class AbsVnlWriter;
class CoreBook;
class FileDesc;
class PackageBuilder;

// The export of one book as the package builder runs it, and the pieces a caller that builds
// its own road needs.

// The base name of a book's export file: the book's name with blanks as "_", every character
// that is not printable or is one of < > : " / \ | ? * as "_", no leading dot, "book" when
// nothing is left, cut at a whole character to 200 bytes of UTF-8; then "-", the quality's
// shortest text as a 32-bit float ("0.0") and "-" + suffix. Never a path: no separator is left.
QString buildExportFileName(const QString& bookName, float quality, const QString& suffix);

// The writer of one export of book, fonts embedded, writing to outputFile, with the settings
// file and the embedded faces of packageFile; none when the settings abandon the export (E121
// logged, nothing written). The caller runs openZipFile, the book's writeVNL, saveFontsToZipFile
// and closeZipFile, and asks failed().
std::unique_ptr<AbsVnlWriter> makeExportWriter(ExportFlavour flavour, CoreBook& book, PackageBuilder& builder,
    bool jpegFlag, float jpegQuality, std::shared_ptr<const FileDesc> outputFile,
    std::shared_ptr<const FileDesc> packageFile, ExportClock clock = {});

// Where an export gets its writer: the arguments of makeExportWriter. A factory answering none
// fails the export before anything is written.
using ExportWriterFactory = std::function<std::unique_ptr<AbsVnlWriter>(ExportFlavour flavour, CoreBook& book,
    PackageBuilder& builder, bool jpegFlag, float jpegQuality, std::shared_ptr<const FileDesc> outputFile,
    std::shared_ptr<const FileDesc> packageFile)>;
// The export writers themselves (makeExportWriter), stamping with clock.
ExportWriterFactory exportWriterFactory(ExportClock clock = {});

// Exports book beside the builder's package file as buildExportFileName(name, quality, "EPUB3" or
// "KF8") + ".epub", with the writer writers makes. The file is written as a hidden temporary in
// that folder and renamed over the target only when complete, so on failure an earlier export
// stays as it was and no temporary is left. True when the export file is complete. False, with
// the code logged, when the target is no regular file or lies outside the package's folder
// (E042), there is no writer (E121 when the settings abandon the export), or any step fails.
bool exportBook(PackageBuilder& builder, CoreBook& book, ExportFlavour flavour, bool jpegFlag, float jpegQuality,
    const ExportWriterFactory& writers);
// The same without JPEG pictures, through the export writers.
bool exportBook(PackageBuilder& builder, CoreBook& book, ExportFlavour flavour, ExportClock clock = {});

} // namespace varnel
