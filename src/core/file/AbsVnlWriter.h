#pragma once

#include "base/AbsVNL.h"
#include "doc/XMLWriterI.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <set>
#include <vector>

struct zip;

namespace varnel {

class CoreBook;
class CoreImage;
class FileDesc;
class PackageBuilder;
class Part;
class VnlArchive;
struct LogCode;

// The zip side of every package writer: the output archive, the previous file as a second
// archive the embedded faces are copied from, the font and image entries and the manifest hooks.
//
// libzip reads the data of an entry only in zip_close, so the writer keeps every entry's bytes
// until closeZipFile. Each entry is deflated at zlib's default level with one fixed time, so two
// saves of one package give equal archives. Entry names are made only from checked parts: an
// identifier or a face's file name that would leave its folder is refused with the step's code.
//
// A step that fails logs its code and the save goes on, as the steps are independent; a failure
// of the target, an image, the font folder, an XML entry or the close marks the whole save as
// failed (failed()), so the caller never takes a shortened archive for the package. Failures on
// the source side (the previous file, one face) are logged only.
class AbsVnlWriter : public AbsVNL, public XMLWriterI {
public:
    // Larger faces and embedded entries are refused (as the font loader refuses them).
    static constexpr qint64 maxFontBytes = qint64(64) * 1024 * 1024;

    AbsVnlWriter(PackageBuilder& builder, std::shared_ptr<const FileDesc> sourceFile, bool jpegImages,
        float jpegQuality, std::shared_ptr<const FileDesc> targetFile);
    ~AbsVnlWriter() override;
    AbsVnlWriter(const AbsVnlWriter&) = delete;
    AbsVnlWriter& operator=(const AbsVnlWriter&) = delete;

    // Creates the target (it must not exist yet) and the output archive on it; opens the source
    // archive unless the package was made new in this run.
    void openZipFile();
    // The "fonts/" folder entry and the font entries.
    virtual void saveFontsToZipFile();
    void saveExtFonts();
    // One font entry "fonts/" + fontFileName with the bytes of the regular file at path.
    void saveFileToZip(const QString& path, const QString& fontFileName);
    // One image entry with the part's picture as PNG; sets imageStored() when it was stored.
    void saveImageToZip(CoreImage& image, const QString& entryName);
    // Writes the archive (libzip renames its own temporary over the target) and closes the
    // source; a save that already failed is discarded instead.
    void closeZipFile();

    virtual void addToManifestFont(const QString& fontName) = 0;
    // Scale for JPEG images on the first or last page of their book.
    virtual double imageScale(bool firstOrLastPage) = 0;

    // "X" + the part's id; "" for none.
    static QString imageManifestID(const Part* part);
    // Every character below 32 becomes a blank.
    static QString clean(const QString& text);
    // Which styles this save has defined lives in the writer's own maps, which start empty, so
    // the shared styles have nothing to clear.
    void initWriteFlag() { }

    bool failed() const { return failed_; }
    bool imageStored() const { return imageStored_; }
    PackageBuilder& packageBuilder() const { return builder_; }
    CoreBook* book() const { return book_; }
    const std::set<QString>& usedFontNames() const { return usedFontNames_; }

    // Names the writer accepts as entry names.
    static bool isSafeIdentifier(const QString& id);
    static bool isSafeFileName(const QString& name);
    static bool isSafeFontEntry(const QString& entryName);

    QString shortName() const override { return QStringLiteral("AbsVnlWriter"); }

protected:
    // Adds an entry holding bytes (kept until close); false when the archive refuses it.
    bool addEntry(const QString& name, QByteArray bytes);
    // Logs the code; a fatal code fails the save.
    void logStep(const LogCode& code, bool fatal);
    void fail(const LogCode& code) { logStep(code, true); }

    CoreBook* book_ = nullptr;
    std::set<QString> usedFontNames_;
    QString pathData_;
    float jpegQuality_;
    bool saveImages_ = true;
    bool writeOwnAttributes_ = false;
    bool jpegImages_;

private:
    bool copyEmbeddedFont(const QString& entryName);

    PackageBuilder& builder_;
    std::shared_ptr<const FileDesc> sourceFile_;
    std::shared_ptr<const FileDesc> targetFile_;
    std::unique_ptr<VnlArchive> source_; // the previous file, read-only
    zip* zipOut_ = nullptr;
    bool imageStored_ = false;
    bool failed_ = false;
    std::set<QString> storedImageNames_;
    std::vector<QByteArray> keptBytes_; // read by libzip in zip_close
};

} // namespace varnel
