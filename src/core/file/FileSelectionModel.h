#pragma once

#include "base/VnlObj.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace varnel {

class AbsVnlFile;
class VnlFile;

// What the file chooser has chosen: the folder it shows, the existing file picked last, the name
// typed last and which of them counts (the state). The file manager owns one for its life; the
// selected file and the typed name stay from one showing to the next.
class FileSelectionModel final : public VnlObj {
public:
    enum State : int32_t {
        browsing = 11,     // no file chosen
        existingFile = 12, // the selected file
        nameTyped = 13,    // the typed name + ".vnl" in the current folder
    };

    // The file OK works on, and whether asking for it created it (empty).
    struct Choice {
        QString path;
        bool created = false;
    };

    int32_t state() const { return state_; }
    void state(int32_t s) { state_ = s; }
    const std::shared_ptr<AbsVnlFile>& currentFolder() const { return currentFolder_; }
    void currentFolder(std::shared_ptr<AbsVnlFile> folder) { currentFolder_ = std::move(folder); }
    const std::shared_ptr<VnlFile>& selectedFile() const { return selectedFile_; }
    const QString& typedName() const { return typedName_; }
    void typedName(QString name) { typedName_ = std::move(name); }

    // State 12, the file selected, its folder the current one.
    void setExistingFile(std::shared_ptr<VnlFile> file);
    // While the current folder exists: the parent becomes it, state 11. Nothing otherwise.
    void upFolder(std::shared_ptr<AbsVnlFile> parent);

    // State 12: the selected file. State 13: the typed name + ".vnl" in the current folder,
    // created empty when nothing is there yet (asking again creates nothing); none for a name
    // that is not valid or would leave the folder, and at the drives, which have no folder to
    // create it in. State 11: none.
    std::optional<Choice> chooseFile() const;
    std::optional<QString> existingOrTypedInFile() const;

    // Whether a typed name may become a file: not a reserved device name (CON, PRN, AUX, NUL,
    // COM1-9, LPT1-9, alone or with one ending, in any case), not empty, none of < > : " / \ | ?
    // * and no control character, not ending in a blank or ".", no lone surrogate, and with
    // ".vnl" at most 255 bytes of UTF-8.
    static bool isValidName(const QString& name);
    // OK may take the typed name: present and valid, with a folder to put it in.
    bool typedNameAccepted() const;

    QString shortName() const override { return QStringLiteral("FileSelectionModel"); }

private:
    std::shared_ptr<AbsVnlFile> currentFolder_;
    std::shared_ptr<VnlFile> selectedFile_;
    QString typedName_;
    int32_t state_ = browsing;
};

} // namespace varnel
