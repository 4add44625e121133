#pragma once

#include "base/AbsVNL.h"
#include "doc/XMLWriterI.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

struct zip;

namespace varnel {

class AbsExtFont;
class CoreBook;
class CoreImage;
class FileDesc;
class PackageBuilder;
class Part;
class VnlArchive;
class VnlXmlElement;
class VnlXmlNameSpace_Tag;
struct LogCode;

// The zip side of every package writer: the output archive, the previous file as a second
// archive the embedded faces are copied from, the font and image entries and the manifest hooks.
//
// libzip reads the data of an entry only in zip_close, so the writer keeps every entry's bytes
// until closeZipFile. Each entry is deflated at the writer's level (zlib's default unless the
// writer sets another) with one fixed time, so two saves of one package give equal archives.
// Entry names are made only from checked parts: an identifier or a face's file name that would
// leave its folder is refused with the step's code.
//
// A step that fails logs its code and the save goes on, as the steps are independent; a failure
// of the target, an image, the font folder, an XML entry or the close marks the whole save as
// failed (failed()), so the caller never takes a shortened archive for the package. Failures on
// the source side (the previous file, one face) are logged only.
class AbsVnlWriter : public AbsVNL, public XMLWriterI {
public:
    // Larger faces and embedded entries are refused (as the font loader refuses them).
    static constexpr qint64 maxFontBytes = qint64(64) * 1024 * 1024;

    // A face whose bytes this writer holds, read once when the face was first used, and the
    // flat entry name it is stored under.
    struct UsedFace {
        std::shared_ptr<const AbsExtFont> record;
        QString entryName;
        QByteArray bytes;
    };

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

    // Records that the text being written uses the font name. On its first use a face with a
    // record is read whole: a face on disk (E039 when it cannot be read) or one embedded in the
    // previous file (E040). Answers the face; none for an operating-system font, and for a face
    // that could not be read, which from then on counts as one (so nothing names it).
    const UsedFace* useFont(const QString& name);
    // The faces read by useFont, by font name.
    const std::map<QString, UsedFace>& usedFaces() const { return usedFaces_; }

    // Adds an attribute; with writeOwnAttributes clear (the exports), drops those of the varnel
    // and xml namespaces other than "type".
    void setAttribute(VnlXmlElement& element, const VnlXmlNameSpace_Tag& tag, const QString& value);

    // "X" + the image part's identifier; "" for none.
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

    // Every character outside [A-Za-z0-9._-] made "_".
    static QString flatName(QString text);
    // Names the writer accepts as entry names.
    static bool isSafeIdentifier(const QString& id);
    static bool isSafeFileName(const QString& name);
    static bool isSafeFontEntry(const QString& entryName);

    QString shortName() const override { return QStringLiteral("AbsVnlWriter"); }

protected:
    // Adds an entry holding bytes (kept until close), deflated at the writer's level; false when
    // the archive refuses it.
    bool addEntry(const QString& name, QByteArray bytes);
    // The same, stored without compression: libzip fills in size and CRC, writes no extra field
    // and no data descriptor.
    bool addStoredEntry(const QString& name, QByteArray bytes);
    // A folder entry ("fonts/").
    bool addFolderEntry(const QString& name);
    // The deflate level of every entry added from now on (6 unless set).
    void deflateLevel(int level) { deflateLevel_ = level; }
    // The package's own file, the source of embedded faces; none for a package made new.
    const std::shared_ptr<const FileDesc>& sourceFile() const { return sourceFile_; }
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
    std::optional<QByteArray> readEmbeddedFace(const QString& entryName) const;
    bool addEntryAs(const QString& name, QByteArray bytes, bool stored);
    // "fonts/" and the face's file name with every character outside [A-Za-z0-9._-] made "_" and
    // no leading dot, numbered when an earlier face took that name.
    QString flatFaceEntryName(const AbsExtFont& record) const;

    PackageBuilder& builder_;
    std::shared_ptr<const FileDesc> sourceFile_;
    std::shared_ptr<const FileDesc> targetFile_;
    std::unique_ptr<VnlArchive> source_; // the previous file, read-only
    zip* zipOut_ = nullptr;
    bool imageStored_ = false;
    bool failed_ = false;
    std::set<QString> storedImageNames_;
    std::vector<QByteArray> keptBytes_; // read by libzip in zip_close
    int deflateLevel_ = 6;
    std::map<QString, UsedFace> usedFaces_;
    std::set<QString> systemFontNames_; // used, but with no face to store
};

} // namespace varnel
