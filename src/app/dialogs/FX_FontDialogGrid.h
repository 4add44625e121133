#pragma once

#include "dialogs/DialogsI.h"

#include "controls/FX_AbsAction.h"
#include "controls/FX_AbsAppDialog.h"
#include "controls/FX_TextControls.h"
#include "controls/FX_ValueControls.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace varnel {

class AbsFontManager;
class DataType;
class FX_FontDialogGrid;
class UserActions;

// OK and Cancel: always enabled.
class FX_AbsFontDialogAction : public FX_AbsButtonAction {
public:
    void updateUI() override {}
    QString shortName() const override { return QStringLiteral("FX_AbsFontDialogAction"); }

protected:
    FX_AbsFontDialogAction(FX_FontDialogGrid& dialog, const QString& text, int32_t code);
    FX_FontDialogGrid& dialog_;
};

class FX_FontDialogOkayAction final : public FX_AbsFontDialogAction {
public:
    explicit FX_FontDialogOkayAction(FX_FontDialogGrid& dialog);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_FontDialogOkayAction"); }
};

class FX_FontDialogCancelAction final : public FX_AbsFontDialogAction {
public:
    explicit FX_FontDialogCancelAction(FX_FontDialogGrid& dialog);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_FontDialogCancelAction"); }
};

// One of the four font lists. Its rows are plain text (a name from a font file is never read as
// markup): "INHERIT" first below the book level, then the source's names in its order. A single
// click makes the row the dialog's chosen name; a double click applies it at once.
class FX_AbsFontDialogList : public FX_AbsListBox {
public:
    void myActionPerformed(const FxActionEvent& event) override;
    // Refills the rows from the active package's font manager and clears the selection.
    void updateUI() override;
    // Nothing: the rows come with the first refresh.
    void initValues() {}
    // The rows for these names at the dialog's level.
    QStringList observableFontNameStringListFrom(const QStringList& names) const;
    QStringList rows() const;

    QString shortName() const override { return QStringLiteral("FX_AbsFontDialogList"); }

protected:
    // The source's names, sorted, as the font manager answers them.
    using FontNames = QStringList (AbsFontManager::*)() const;
    FX_AbsFontDialogList(FX_FontDialogGrid& dialog, int32_t code, FontNames fontNames);
    FX_FontDialogGrid& dialog_;

private:
    FontNames fontNames_;
};

// The faces embedded in the active package.
class FX_FontList_Embedded final : public FX_AbsFontDialogList {
public:
    explicit FX_FontList_Embedded(FX_FontDialogGrid& dialog);
    QString shortName() const override { return QStringLiteral("FX_FontList_Embedded"); }
};

// The faces in the user's font folder.
class FX_FontList_UserSupplied final : public FX_AbsFontDialogList {
public:
    explicit FX_FontList_UserSupplied(FX_FontDialogGrid& dialog);
    QString shortName() const override { return QStringLiteral("FX_FontList_UserSupplied"); }
};

// The faces the program comes with.
class FX_FontList_VarnelPackaged final : public FX_AbsFontDialogList {
public:
    explicit FX_FontList_VarnelPackaged(FX_FontDialogGrid& dialog);
    QString shortName() const override { return QStringLiteral("FX_FontList_VarnelPackaged"); }
};

// The operating system's faces of the built-in table found in its fonts folder (on Linux often
// none).
class FX_FontList_NativeOS final : public FX_AbsFontDialogList {
public:
    explicit FX_FontList_NativeOS(FX_FontDialogGrid& dialog);
    QString shortName() const override { return QStringLiteral("FX_FontList_NativeOS"); }
};

// The font name the selection uses at the dialog's level: "MIX" for differing names, "INHERIT"
// for none of its own, six blanks for no value at all.
class FX_FontDialog_CurrentFontTextField final : public FX_ReadOnlyTextField {
public:
    explicit FX_FontDialog_CurrentFontTextField(FX_FontDialogGrid& dialog);
    void updateUI() override;
    static QString valueToUI(const std::shared_ptr<DataType>& value);
    QString shortName() const override { return QStringLiteral("FX_FontDialog_CurrentFontTextField"); }

private:
    FX_FontDialogGrid& dialog_;
};

// The font replacement dialog: replaces the selection's font name at one level (1 book to 4
// span) by a face of one of four sources, or by "INHERIT", through the facade as one undoable
// style change. Built hidden once by the main window and not modal; each font-name button sets
// its level, refreshes and shows it. The window's own refresh passes it by, so the lists hold
// still while it is open.
//
// The chosen name is the last single click's, at any level since start-up, never cleared. OK
// applies nothing while there is none, and nothing for "INHERIT" at the book level, which has no
// level above to take a name from; the window then stays open. With no package open OK applies
// nothing and hides.
class FX_FontDialogGrid final : public FX_AbsAppDialog, public FontDialogI {
public:
    static constexpr int width = 1000;
    static constexpr int height = 800;

    // The window is 1000 × 800 whatever size is passed.
    FX_FontDialogGrid(AbsAppMainWindow* owner, int x, int y, int width, int height);
    ~FX_FontDialogGrid() override;

    // --- FontDialogI ---
    int32_t level() const override { return level_; }
    void level(int32_t level) override { level_ = level; }
    // The four lists in order, then the current-font field.
    void refresh() override;
    void show() override
    {
        built();
        setVisible(true);
    }

    // The window's refresh does not reach the dialog.
    void updateUI() override {}
    void okAction();

    const std::optional<QString>& chosenFontName() const { return chosen_; }
    void chosenFontName(const QString& name) { chosen_ = name; }
    UserActions* facade() const;

    FX_FontList_Embedded& embeddedList() const { return *built().embedded_; }
    FX_FontList_UserSupplied& userSuppliedList() const { return *built().userSupplied_; }
    FX_FontList_VarnelPackaged& packagedList() const { return *built().packaged_; }
    FX_FontList_NativeOS& nativeList() const { return *built().native_; }
    FX_FontDialogOkayAction& okay() const { return *built().okay_; }
    FX_FontDialogCancelAction& cancel() const { return *built().cancel_; }
    FX_FontDialog_CurrentFontTextField& currentFontField() const { return *built().currentFont_; }

    QString shortName() const override { return QStringLiteral("FX_FontDialogGrid"); }

private:
    // The lists, the field and the buttons, made when the dialog is first shown, refreshed or
    // looked into: the window is built at start-up, but most sessions never open it.
    const FX_FontDialogGrid& built() const;
    void build();

    int32_t level_ = 1;
    std::shared_ptr<FX_FontList_Embedded> embedded_;
    std::shared_ptr<FX_FontList_UserSupplied> userSupplied_;
    std::shared_ptr<FX_FontList_VarnelPackaged> packaged_;
    std::shared_ptr<FX_FontList_NativeOS> native_;
    std::shared_ptr<FX_FontDialogOkayAction> okay_;
    std::shared_ptr<FX_FontDialogCancelAction> cancel_;
    std::shared_ptr<FX_FontDialog_CurrentFontTextField> currentFont_;
    std::optional<QString> chosen_;
};

} // namespace varnel
