/*
 * Loads and stores the user's window positions, recent files and folders and the auto-open choice
 * as an XML file. VarnelSettings owns the values together with a reader and a writer, which both
 * work directly on it by reference. Reading goes from the raw bytes through a parsed document into
 * the fields, step by step; writing builds the whole document first and then replaces the file in
 * one move. Failures are logged by code and returned as false, and read falls back to the
 * documents folder.
 */
#include "base/VarnelSettings.h"

#include "base/Loggers.h"
#include "base/RegularFile.h"
#include "base/NumberText.h"
#include "base/VnlFileSystem.h"
#include "base/VnlXmlTag.h"
#include "base/W3CXmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace varnel {

VarnelSettingReader::VarnelSettingReader(VarnelSettings& settings)
    : settings_(settings)
{
}

// The three failures are told apart in the log: E017 when no regular file could be opened, E019
// when it was opened but not read whole within maxFileSize, E020 when the content does not parse
// or lacks a required part.
bool VarnelSettingReader::readFromFile()
{
    // A regular file only, read whole up to the limit; a FIFO named like the file never blocks.
    const RegularFileRead file = RegularFileRead::read(settings_.settingsFile, maxFileSize);
    if (file.status == RegularFileRead::Status::NotOpened) {
        AbsLogger::logUserAndFile(codes::E017);
        return false;
    }
    if (!file.ok()) {
        AbsLogger::logUserAndFile(codes::E019);
        return false;
    }
    const QByteArray& bytes = file.bytes;

    W3CXmlDocument document(bytes);
    document.parse();
    // The outcome of the parse is judged by the presence of a root element.
    if (!document.root() || !readDocument(*document.root())) {
        AbsLogger::logUserAndFile(codes::E020);
        return false;
    }
    return true;
}

// Each step writes into the settings object as it goes, so a failure keeps
// what came before it.
bool VarnelSettingReader::readDocument(const W3CXmlElement& root)
{
    const W3CXmlElement chooser = root.getElementNamed(SettingsTags::fileChooser());
    const W3CXmlElement files = chooser.getElementNamed(SettingsTags::recentFiles());
    const W3CXmlElement directories = chooser.getElementNamed(SettingsTags::recentDirectories());
    const W3CXmlElement console = root.getElementNamed(SettingsTags::console());
    const W3CXmlElement mainWindow = root.getElementNamed(SettingsTags::mainWindow());

    // The names are appended, not assigned, so the lists must be emptied beforehand, as
    // VarnelSettings::read does. A failure in the files leaves the directories unread.
    if (!readNames(files, SettingsTags::file(), settings_.recentFiles)
        || !readNames(directories, SettingsTags::directory(), settings_.recentDirectories))
        return false;

    const auto autoOpen = chooser.getChild(SettingsTags::autoOpen());
    if (!autoOpen.ok())
        return false;
    // An absent element means off, but an element that lacks its attribute fails the whole read.
    if (!*autoOpen) {
        settings_.autoOpen = false;
    } else {
        const auto value = (*autoOpen)->getAttributeValue(SettingsTags::autoOpen());
        if (!value.ok() || !*value)
            return false;
        // The comparison is exact; another word, such as "yes", leaves the current setting and is
        // not an error.
        if (**value == QLatin1String("NO"))
            settings_.autoOpen = false;
        else if (**value == QLatin1String("YES"))
            settings_.autoOpen = true;
    }

    if (!readCoordinates(chooser, {{&SettingsTags::x(), &settings_.chooserX},
                                   {&SettingsTags::y(), &settings_.chooserY}}))
        return false;
    // The chooser's stored size is not read: it always opens at this size.
    settings_.chooserWidth = 1200;
    // Set after the chooser's coordinates, so a failure there leaves the old size in place.
    settings_.chooserHeight = 790;

    // Console before main window: if the console fails, the main window keeps its former geometry.
    return readCoordinates(console, {{&SettingsTags::x(), &settings_.consoleX},
                                     {&SettingsTags::y(), &settings_.consoleY}})
        && readCoordinates(mainWindow, {{&SettingsTags::x(), &settings_.mainWindowX},
                                        {&SettingsTags::y(), &settings_.mainWindowY},
                                        {&SettingsTags::width(), &settings_.mainWindowWidth},
                                        {&SettingsTags::height(), &settings_.mainWindowHeight}});
}

// Entries whose path no longer exists are dropped; a missing or empty name fails.
bool VarnelSettingReader::readNames(const W3CXmlElement& list, const VnlXmlNameSpace_Tag& entry, QStringList& into)
{
    // Entries are appended in document order, which keeps the most recent first, as addFile
    // arranges them.
    const auto entries = list.getChildren(entry);
    if (!entries.ok())
        return false;
    for (const W3CXmlElement& e : *entries) {
        const auto name = e.getAttributeValue(SettingsTags::name());
        if (!name.ok() || !*name)
            return false;
        // Checked at load time, so a path on a volume that is not mounted now is dropped from the
        // list and will be missing from the next write.
        if (QFileInfo::exists(**name))
            into.append(**name);
    }
    return true;
}

bool VarnelSettingReader::readCoordinates(const W3CXmlElement& owner, std::initializer_list<Field> fields)
{
    // The coordinates element is required: both a lookup error and its absence fail.
    const auto coordinates = owner.getChild(SettingsTags::coordinates());
    if (!coordinates.ok() || !*coordinates)
        return false;
    // Values are stored as they are read, so a bad y leaves a new x beside the old y.
    for (const Field& field : fields) {
        const auto value = (*coordinates)->getDoubleValueExcept(*field.first);
        if (!value.ok())
            return false;
        *field.second = *value;
    }
    return true;
}

VarnelSettingWriter::VarnelSettingWriter(VarnelSettings& settings)
    : settings_(settings)
{
}

// Builds the tree in memory without touching the file, and returns null when a recent path has no
// canonical form, which happens for an empty path. Element and attribute names come from the same
// SettingsTags the reader looks up, so both sides must change together.
std::unique_ptr<W3CXmlDocument> VarnelSettingWriter::buildDocument() const
{
    auto document = W3CXmlDocument::newWriteDocment();
    document->addNameSpace();
    const W3CXmlDocument& d = *document;
    const W3CXmlElement& root = *d.root();

    // The shortest round-trip text, so no digits of a position are lost as they would be with
    // fixed places.
    auto number = [](double value) { return NumberText::shortest(value); };
    auto coordinates = [&](W3CXmlElement& owner, std::initializer_list<std::pair<const VnlXmlNameSpace_Tag*, double>> fields) {
        W3CXmlElement element = d.newElement(SettingsTags::coordinates());
        for (const auto& [tag, value] : fields)
            element.setAttribute(*tag, number(value));
        owner.appendChild(element);
    };
    // Attaches the list to its owner after all paths have been converted; one empty path ends it
    // with false and makes buildDocument give up.
    auto names = [&](W3CXmlElement& owner, const VnlXmlNameSpace_Tag& listTag, const VnlXmlNameSpace_Tag& entryTag,
                     const QStringList& paths) {
        W3CXmlElement list = d.newElement(listTag);
        for (const QString& path : paths) {
            // Stores absolute paths, so the entries do not depend on the working directory of a
            // later run.
            const auto canonical = VarnelSettings::canonicalPath(path);
            if (!canonical)
                return false;
            W3CXmlElement entry = d.newElement(entryTag);
            entry.setAttribute(SettingsTags::name(), *canonical);
            list.appendChild(entry);
        }
        owner.appendChild(list);
        return true;
    };

    W3CXmlElement settings = d.newElement(SettingsTags::settings());
    W3CXmlElement chooser = d.newElement(SettingsTags::fileChooser());
    // The size is written although the reader puts its fixed size in place of it.
    coordinates(chooser, {{&SettingsTags::height(), settings_.chooserHeight},
                          {&SettingsTags::width(), settings_.chooserWidth},
                          {&SettingsTags::x(), settings_.chooserX},
                          {&SettingsTags::y(), settings_.chooserY}});
    if (!names(chooser, SettingsTags::recentFiles(), SettingsTags::file(), settings_.recentFiles)
        || !names(chooser, SettingsTags::recentDirectories(), SettingsTags::directory(), settings_.recentDirectories))
        return nullptr;
    W3CXmlElement autoOpen = d.newElement(SettingsTags::autoOpen());
    // These must stay exactly the words readDocument compares with.
    autoOpen.setAttribute(SettingsTags::autoOpen(), settings_.autoOpen ? QStringLiteral("YES") : QStringLiteral("NO"));
    chooser.appendChild(autoOpen);
    settings.appendChild(chooser);

    W3CXmlElement mainWindow = d.newElement(SettingsTags::mainWindow());
    coordinates(mainWindow, {{&SettingsTags::height(), settings_.mainWindowHeight},
                             {&SettingsTags::width(), settings_.mainWindowWidth},
                             {&SettingsTags::x(), settings_.mainWindowX},
                             {&SettingsTags::y(), settings_.mainWindowY}});
    settings.appendChild(mainWindow);

    W3CXmlElement console = d.newElement(SettingsTags::console());
    coordinates(console, {{&SettingsTags::x(), settings_.consoleX}, {&SettingsTags::y(), settings_.consoleY}});
    settings.appendChild(console);

    W3CXmlElement(root).appendChild(settings);
    return document;
}

// The document is complete before the file is opened, so a failed build leaves the stored settings
// untouched.
bool VarnelSettingWriter::writeToFile()
{
    const auto document = buildDocument();
    if (!document) {
        AbsLogger::logUserAndFile(codes::E015);
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place of the target at commit, so a
    // failure on the way keeps the previous settings.
    QSaveFile file(settings_.settingsFile);
    if (!file.open(QIODevice::WriteOnly)) {
        AbsLogger::logUserAndFile(codes::E015);
        return false;
    }
    if (!printDocument(*document, file)) {
        file.cancelWriting(); // E029 is logged; the old file stays
        return false;
    }
    // Errors from the earlier writes also surface here, so success must not be reported before
    // commit returns true.
    if (!file.commit()) {
        AbsLogger::logUserAndFile(codes::E015);
        return false;
    }
    return true;
}

bool VarnelSettingWriter::printDocument(const W3CXmlDocument& document, QIODevice& out) const
{
    return document.prettyPrint(out);
}

// The reader and writer constructors just store the reference and read nothing from the object,
// which is still under construction.
VarnelSettings::VarnelSettings()
    : settingsFile(VnlFileSystem::settingsFile())
    , reader_(*this)
    , writer_(*this)
{
}

// A missing file is no error and logs nothing. After a failed read, the entries already taken stay
// and the documents folder is added behind them; the other fields keep what they had or had just
// received.
void VarnelSettings::read()
{
    // The reader appends, so without this a second read would double the entries.
    recentFiles.clear();
    recentDirectories.clear();
    if (QFileInfo::exists(settingsFile) && reader_.readFromFile())
        return;
    const QString documents = VnlFileSystem::documentsDir();
    if (QFileInfo(documents).isDir())
        recentDirectories.append(documents);
}

// Moves the file and its folder to the front of their lists; a file that does not exist changes
// nothing. The lists are not shortened here.
void VarnelSettings::addFile(const QString& file)
{
    if (!QFileInfo::exists(file))
        return;
    // The same form is used for storing and comparing, so "/a/b/../c.txt" and "/a/c.txt" count as
    // one entry, with folder "/a".
    const QString path = canonicalPath(file).value_or(file);
    // Remove before prepending: removeOne takes the first match, which would otherwise be the new
    // entry.
    recentFiles.removeOne(path);
    recentFiles.prepend(path);
    const QString folder = QFileInfo(path).absolutePath();
    recentDirectories.removeOne(folder);
    recentDirectories.prepend(folder);
}

std::optional<QString> VarnelSettings::canonicalPath(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    // Works on the text of the path: it is made absolute and "." and ".." are folded, but symbolic
    // links are not resolved and the path need not exist.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace varnel
