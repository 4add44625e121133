#pragma once

#include "base/VnlObj.h"

#include <QString>

namespace varnel {

class FileManager;

// One way the file chooser is used: everything that differs between Open, Save As and Add Pages
// From. A purpose belongs to its file manager, which it knows by reference.
class AbsFileChooserDialogCustomizer : public VnlObj {
public:
    explicit AbsFileChooserDialogCustomizer(FileManager& manager)
        : fileManager_(manager)
    {
    }

    // The chooser shows the "Auto open recent file" box and its label.
    virtual bool autoOpenAvailable() const = 0;
    virtual QString dialogTitle() const = 0;
    // The ending (no dot) a file name needs to be listed.
    virtual QString fileExtensionFilter() const = 0;
    // A name may be typed in the selected-file field.
    virtual bool isFileNameEditEnabled() const = 0;
    // What OK does.
    virtual void okAction() = 0;
    // What OK does once the user agreed to overwrite the package's own file.
    virtual void okActionOverWrite() {}
    virtual QString okLabel() const = 0;
    // OK first compares the chosen file with the package's own file.
    virtual bool warnIfSelectedIsSameAsBuilderName() const { return false; }

protected:
    FileManager& fileManager_;
};

// Opens the selected file as a new package.
class OpenFileChooserDialogCustomizer final : public AbsFileChooserDialogCustomizer {
public:
    using AbsFileChooserDialogCustomizer::AbsFileChooserDialogCustomizer;

    bool autoOpenAvailable() const override { return true; }
    QString dialogTitle() const override { return QStringLiteral("Open VNL File"); }
    QString fileExtensionFilter() const override;
    bool isFileNameEditEnabled() const override { return false; }
    void okAction() override;
    QString okLabel() const override { return QStringLiteral("Open"); }
    QString shortName() const override { return QStringLiteral("OpenFileChooserDialogCustomizer"); }
};

// Writes the package the chooser was shown for into the chosen or typed file.
class SaveAsFileChooserDialogCusomizer final : public AbsFileChooserDialogCustomizer {
public:
    using AbsFileChooserDialogCustomizer::AbsFileChooserDialogCustomizer;

    bool autoOpenAvailable() const override { return true; }
    QString dialogTitle() const override { return QStringLiteral("Save As"); }
    QString fileExtensionFilter() const override;
    bool isFileNameEditEnabled() const override { return true; }
    void okAction() override;
    void okActionOverWrite() override;
    QString okLabel() const override { return QStringLiteral("Save As"); }
    bool warnIfSelectedIsSameAsBuilderName() const override { return true; }
    QString shortName() const override { return QStringLiteral("SaveAsFileChooserDialogCusomizer"); }
};

// Adds the pages of the selected file's books to the active book.
class AddPagesFromBookFileChooserDialogCuosomizer final : public AbsFileChooserDialogCustomizer {
public:
    using AbsFileChooserDialogCustomizer::AbsFileChooserDialogCustomizer;

    bool autoOpenAvailable() const override { return false; }
    QString dialogTitle() const override { return QStringLiteral("Add Pages From"); }
    QString fileExtensionFilter() const override;
    bool isFileNameEditEnabled() const override { return false; }
    void okAction() override;
    QString okLabel() const override { return QStringLiteral("Add Pages"); }
    QString shortName() const override { return QStringLiteral("AddPagesFromBookFileChooserDialogCuosomizer"); }
};

} // namespace varnel
