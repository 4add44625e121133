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
class VnlXmlElement;
class VnlXmlNameSpace_Tag;
struct LogCode;

// The zip side of every package writer: the output archive, the font and image entries and the
// manifest hooks.
//
// A face is written from the bytes its record holds, the ones the font manager measures and
// draws with; a face embedded in the package's file came with the file when it was opened, so the
// previous file, which a save or another program may have rewritten since, is never read. A face
// from disk whose record holds no bytes is read from its file.
//
// libzip reads the data of an entry only in zip_close, so the writer keeps every entry's bytes
// until closeZipFile. Each entry is deflated at the writer's level (zlib's default unless the
// writer sets another) with one fixed time, so two saves of one package give equal archives.
// Entry names are made only from checked parts: an identifier or a face's file name that would
// leave its folder is refused with the step's code.
//
// A step that fails logs its code and the save goes on, as the steps are independent; a failure
// of the target, an image, the font folder, a face (E039, E040), an XML entry or the close marks
// the whole save as failed (failed()), so the caller never takes a shortened archive, or one
// naming a face it lacks, for the package.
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

    // Creates the target (it must not exist yet) and the output archive on it.
    void openZipFile();
    // The "fonts/" folder entry and the font entries.
    virtual void saveFontsToZipFile();
    void saveExtFonts();
    // One image entry with the part's picture as PNG; sets imageStored() when it was stored.
    void saveImageToZip(CoreImage& image, const QString& entryName);
    // Writes the archive (libzip renames its own temporary over the target); a save that already
    // failed is discarded instead.
    void closeZipFile();

    virtual void addToManifestFont(const QString& fontName) = 0;
    // Scale for JPEG images on the first or last page of their book.
    virtual double imageScale(bool firstOrLastPage) = 0;

    // Records that the text being written uses the font name. On its first use a face with a
    // record takes its bytes (faceBytes). Answers the face; none for an operating-system font, and
    // none for a face whose bytes cannot be had, which fails the save (E039 for a face from disk,
    // E040 for an embedded one).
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
    // The package's own file; none for a package made new.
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

    // The face's bytes as its record holds them; for a face from disk whose record holds none,
    // its file's. None when they cannot be had (an embedded record without bytes, a file gone)
    // or exceed maxFontBytes.
    static std::optional<QByteArray> faceBytes(const AbsExtFont& record);

private:
    // One font entry for the record: "fonts/" + the file name of a face from disk, the entry name
    // of an embedded one. A second face of an entry already stored adds nothing.
    void saveFontOf(const AbsExtFont& record);
    void addFontEntry(const QString& entryName, QByteArray bytes, const LogCode& code);
    bool addEntryAs(const QString& name, QByteArray bytes, bool stored);
    // "fonts/" and the face's file name with every character outside [A-Za-z0-9._-] made "_" and
    // no leading dot, numbered when an earlier face took that name.
    QString flatFaceEntryName(const AbsExtFont& record) const;

    PackageBuilder& builder_;
    std::shared_ptr<const FileDesc> sourceFile_;
    std::shared_ptr<const FileDesc> targetFile_;
    zip* zipOut_ = nullptr;
    bool imageStored_ = false;
    bool failed_ = false;
    std::set<QString> storedImageNames_;
    std::set<QString> fontEntries_; // font entry names stored by this save
    std::vector<QByteArray> keptBytes_; // read by libzip in zip_close
    int deflateLevel_ = 6;
    std::map<QString, UsedFace> usedFaces_;
    std::set<QString> systemFontNames_; // used, but with no face to store
};

} // namespace varnel
