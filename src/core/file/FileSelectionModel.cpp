/*
 * Holds the choice between a picked file and a typed name, and turns it into a path on demand. The
 * setters move the state, and chooseFile reads it to decide which of the two counts. Asking can
 * touch the disk although the method is const: a valid typed name is created as an empty file.
 */
#include "file/FileSelectionModel.h"

#include "base/VnlFileSystem.h"
#include "file/AbsVnlFile.h"

#include <QDir>
#include <QFileInfo>

namespace varnel {

namespace {

constexpr qsizetype maxFileNameBytes = 255;

char16_t asciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

// Only a is folded, so b must be given in upper case.
bool sameAscii(QStringView a, const char* b)
{
    const qsizetype n = qsizetype(std::char_traits<char>::length(b));
    if (a.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (asciiUpper(a.at(i).unicode()) != char16_t(b[i]))
            return false;
    return true;
}

// CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case.
bool isDeviceName(QStringView stem)
{
    for (const char* device : { "CON", "PRN", "AUX", "NUL" })
        if (sameAscii(stem, device))
            return true;
    // "com7" passes here and then matches COM; "COM0" and "COM10" are ordinary names.
    if (stem.size() != 4 || stem.at(3) < u'1' || stem.at(3) > u'9')
        return false;
    return sameAscii(stem.left(3), "COM") || sameAscii(stem.left(3), "LPT");
}

} // namespace

void FileSelectionModel::setExistingFile(std::shared_ptr<VnlFile> file)
{
    state_ = existingFile;
    // A null file keeps the current folder, but the state still changes, so chooseFile then
    // returns none.
    if (file)
        currentFolder_ = file->getParentFile();
    selectedFile_ = std::move(file);
}

void FileSelectionModel::upFolder(std::shared_ptr<AbsVnlFile> parent)
{
    if (!parent || !currentFolder_ || !currentFolder_->exists())
        return;
    currentFolder_ = std::move(parent);
    state_ = browsing;
}

bool FileSelectionModel::isValidName(const QString& name)
{
    if (name.isEmpty())
        return false;
    static const QStringView refused = u"<>:\"/\\|?*";
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.unicode() < 32 || refused.contains(c))
            return false;
        // Steps over the low half of a pair, which the next round would otherwise refuse as a lone
        // surrogate.
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false; // no file name can hold half a character
    }
    if (name.back() == u' ' || name.back() == u'.')
        return false;
    // "con" and "con.txt" both give the stem "con" and are refused; "con.a.b" has two dots, gives
    // an empty stem and passes.
    const qsizetype dot = name.indexOf(u'.');
    const QStringView stem = dot < 0 ? QStringView(name)
        : name.indexOf(u'.', dot + 1) < 0 ? QStringView(name).left(dot)
                                          : QStringView();
    if (isDeviceName(stem))
        return false;
    return (name + QLatin1Char('.') + VnlFileSystem::vnlExtension()).toUtf8().size() <= maxFileNameBytes;
}

bool FileSelectionModel::typedNameAccepted() const
{
    return isValidName(typedName_) && currentFolder_ && currentFolder_->getAbsolutePath();
}

std::optional<FileSelectionModel::Choice> FileSelectionModel::chooseFile() const
{
    if (state_ == existingFile)
        return selectedFile_ ? std::optional<Choice>(Choice { selectedFile_->path(), false }) : std::nullopt;
    if (state_ != nameTyped || !typedNameAccepted())
        return std::nullopt;
    const std::shared_ptr<VnlFile> folder = currentFolder_->getAbsoluteFile();
    if (!folder)
        return std::nullopt;
    const VnlFile file(*folder, typedName_ + QLatin1Char('.') + VnlFileSystem::vnlExtension());
    // The rule keeps separators out; a name that would still land elsewhere is not taken.
    if (QDir::cleanPath(QFileInfo(file.path()).absolutePath()) != folder->path())
        return std::nullopt;
    // False here is no failure: the path is returned either way, and the flag only tells the
    // caller whether this call made the file.
    const bool created = file.createNewFile();
    return Choice { file.path(), created };
}

std::optional<QString> FileSelectionModel::existingOrTypedInFile() const
{
    // Creates the file just as chooseFile does, but drops the created flag; a caller that must
    // undo the creation needs chooseFile.
    const auto choice = chooseFile();
    return choice ? std::optional<QString>(choice->path) : std::nullopt;
}

} // namespace varnel
