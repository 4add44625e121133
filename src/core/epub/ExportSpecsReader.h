#pragma once

#include "base/AbsVNL.h"
#include "base/W3CXmlDocument.h"
#include "epub/ExportSpec.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace varnel {

class FileDesc;
struct LogCode;

// How a reading of the export settings ended: with the file's settings (E120 may have been
// logged), with the flavour's built-in settings because there was no usable file (W117, E118 or
// E119 logged), or with an export the settings abandon (E121 logged): then nothing is written.
enum class ExportSpecsStatus { Read, BuiltIn, Abandoned };

struct ExportSpecsResult {
    ExportSpecsStatus status;
    ExportSpec spec;

    bool abandoned() const { return status == ExportSpecsStatus::Abandoned; }
};

// Reads the settings of one export from the file "<base name>.epubExport" beside the package
// file, over the flavour's built-in settings. The user writes the file by hand, so it is
// untrusted: it is read only when it is a regular file of at most maxFileBytes (opened without
// blocking), parsed without a DTD and within the XML layer's depth and attribute bounds, and its
// numbers are read strictly. Names are matched literally with their "varnel:" prefix; every key
// is looked up in the flavour's section, then in the common one.
class ExportSpecsReader final : public AbsVNL {
public:
    static constexpr qint64 maxFileBytes = qint64(1024) * 1024;

    ExportSpecsReader(std::shared_ptr<const FileDesc> descriptor, ExportFlavour flavour, ExportClock clock = {});

    // The settings file beside the package file; "" without a package file.
    QString getSettingsFile() const;
    ExportSpecsResult readFromFile();
    // The same over a file's bytes.
    ExportSpecsResult readFromBytes(const QByteArray& bytes);

    // The type when it is one of the twelve accepted structural types (exact case), else none.
    static std::optional<QString> validateEpubType(const std::optional<QString>& type);

    QString shortName() const override { return QStringLiteral("ExportSpecsReader"); }

private:
    struct Malformed { }; // a number that does not read: the reading stops and the export is abandoned

    QString getStringValue(const QString& key, const W3CXmlElement& section, const QString& fallback) const;
    int32_t getIntValue(const QString& key, const W3CXmlElement& section, int32_t fallback) const;
    double getDoubleValue(const QString& key, const W3CXmlElement& section, double fallback) const;
    // The same, none where neither section has the key.
    std::optional<double> getDoubleValue(const QString& key, const W3CXmlElement& section) const;
    // The text of the key's element in section, else in the common section; none in neither.
    std::optional<QString> valueOf(const QString& key, const W3CXmlElement& section) const;
    void setExportSpec(const W3CXmlElement& section);
    using ItemTaker = std::function<void(const W3CXmlElement& item, int32_t pageNumber, const QString& text)>;
    // Hands each direct "varnel:pageItem" of the first list of that name that has a page number
    // and a text to take; false (E120 logged) when the file has no such list.
    bool readItems(const QString& listName, const ItemTaker& take);
    bool readToc();
    bool readLandmarks();
    W3CXmlElement sectionOrEmpty(const VnlXmlNameSpace_Tag& tag) const;
    ExportSpecsResult builtIn(const LogCode& code);

    std::unique_ptr<W3CXmlDocument> document_;
    std::shared_ptr<const FileDesc> descriptor_;
    std::optional<W3CXmlElement> root_;
    std::optional<W3CXmlElement> commonSection_;
    std::optional<W3CXmlElement> flavourSection_;
    QList<TocPageItem> tocItems_;
    QList<LandmarksPageItem> landmarkItems_;
    ExportSpec spec_; // also the spec answered when reading fails
    ExportFlavour flavour_;
};

} // namespace varnel
