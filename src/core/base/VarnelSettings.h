#pragma once

#include "base/AbsVNL.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class QIODevice;

namespace varnel {

class VarnelSettings;
class W3CXmlDocument;
class W3CXmlElement;
class VnlXmlNameSpace_Tag;

// Reads the settings file into its settings object (a back reference: the
// settings object owns its reader).
class VarnelSettingReader final : public AbsVNL {
public:
    // Larger files are refused as an input failure (E019) before any parsing.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;

    explicit VarnelSettingReader(VarnelSettings& settings);

    // True on success; false after a logged failure (E017 cannot open, E019 any
    // other input failure, E020 not XML or a missing element or attribute).
    // Whatever was read before a failure stays in the settings object.
    bool readFromFile();

    QString shortName() const override { return QStringLiteral("VarnelSettingReader"); }

private:
    bool readDocument(const W3CXmlElement& root);
    bool readNames(const W3CXmlElement& list, const VnlXmlNameSpace_Tag& entry, QStringList& into);
    using Field = std::pair<const VnlXmlNameSpace_Tag*, double*>;
    // Every field is required, unless optional: then a missing attribute leaves the field as it was.
    bool readCoordinates(const W3CXmlElement& owner, std::initializer_list<Field> fields, bool optional = false);

    VarnelSettings& settings_;
};

// Writes its settings object to the settings file atomically: the new content
// replaces the old one only when all of it was written, so a failed write
// leaves the previous file as it was.
class VarnelSettingWriter : public AbsVNL {
public:
    explicit VarnelSettingWriter(VarnelSettings& settings);
    ~VarnelSettingWriter() override = default;

    // False after a logged failure: E015 when a canonical path cannot be made or
    // the file cannot be opened or committed, E029 when writing the bytes fails.
    bool writeToFile();
    // The settings document, or nullptr when a path has no canonical form.
    std::unique_ptr<W3CXmlDocument> buildDocument() const;

    QString shortName() const override { return QStringLiteral("VarnelSettingWriter"); }

protected:
    // The last step: prints the document into the (not yet committed) file. A
    // seam for tests, which make it fail part-way.
    virtual bool printDocument(const W3CXmlDocument& document, QIODevice& out) const;

private:
    VarnelSettings& settings_;
};

// What the system remembers between runs: the recent files and folders (most
// recent first, no length limit), the geometry of the main window, the console
// and the file chooser, and whether the most recent file opens at start. Cheap
// to make; the file on disk is the shared state and the last write wins.
// Users set the geometry fields and autoOpen directly and apply their own
// defaults to values that are not positive.
class VarnelSettings final : public VnlObj {
public:
    VarnelSettings();
    VarnelSettings(const VarnelSettings&) = delete;
    VarnelSettings& operator=(const VarnelSettings&) = delete;

    QStringList recentFiles;
    QStringList recentDirectories;
    QString settingsFile; // taken from the folder layout when the object is made

    double mainWindowX = 0;
    double mainWindowY = 0;
    double mainWindowWidth = 0;
    double mainWindowHeight = 0;
    double consoleX = 0;
    double consoleY = 0;
    double chooserX = 0;
    double chooserY = 0;
    double chooserWidth = 0;
    double chooserHeight = 0;
    bool autoOpen = false;

    VarnelSettingReader& reader() { return reader_; }
    VarnelSettingWriter& writer() { return writer_; }

    // Empties both lists and reads the file; without a file, or after a failed
    // read, appends the documents folder (when it exists) to the folders. The
    // geometry and autoOpen keep their values where the file does not set them.
    void read();
    // Puts an existing file (canonical path) at the front of the recent files and
    // its folder at the front of the recent folders, without duplicates. A
    // missing file changes nothing.
    void addFile(const QString& file);

    // The absolute path with "." and ".." resolved; it need not exist (a
    // canonical path that follows links would be empty for a deleted file).
    // nullopt for an empty path.
    static std::optional<QString> canonicalPath(const QString& path);

    QString shortName() const override { return QStringLiteral("VarnelSettings"); }

private:
    VarnelSettingReader reader_;
    VarnelSettingWriter writer_;
};

} // namespace varnel
