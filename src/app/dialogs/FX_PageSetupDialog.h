#pragma once

#include "commands/PageCommands.h"

#include "controls/FX_AbsAction.h"
#include "controls/FX_AbsAppDialog.h"
#include "controls/FX_AppPanel.h"
#include "controls/FX_TextControls.h"

#include <QComboBox>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>

class QLabel;

namespace varnel {

class FX_PageSetupDialog;
class UserActions;

// The base of the dialog's buttons, radio buttons and check box. A radio button or check box has
// no text (the label beside it has) and no partner: the dialog's refresh sets every mark from its
// fields, so a click on the radio button already marked still runs its action. The body ends with
// the dialog's refresh; the main window is not refreshed.
class FX_AbsPageSetupAction : public FX_AbsButtonAction {
public:
    void updateUI() override {}
    AbsAppMainWindow* updateRoot() const override { return nullptr; }
    QString shortName() const override { return QStringLiteral("FX_AbsPageSetupAction"); }

protected:
    FX_AbsPageSetupAction(FX_PageSetupDialog& dialog, const QString& name, int32_t code,
        std::optional<QString> tooltipText, Kind kind);
    FX_PageSetupDialog& dialog_;
};

// Applies the new size and hides the dialog; the main window is refreshed after it.
class FX_PageSetupDialogOkayAction final : public FX_AbsPageSetupAction {
public:
    explicit FX_PageSetupDialogOkayAction(FX_PageSetupDialog& dialog);
    void myActionPerformed(const FxActionEvent& event) override;
    AbsAppMainWindow* updateRoot() const override { return owner(); }
    QString shortName() const override { return QStringLiteral("FX_PageSetupDialogOkayAction"); }
};

class FX_PageSetupDialogCancelAction final : public FX_AbsPageSetupAction {
public:
    explicit FX_PageSetupDialogCancelAction(FX_PageSetupDialog& dialog);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_PageSetupDialogCancelAction"); }
};

class FX_PageSetupStandardSizeRadioAction final : public FX_AbsPageSetupAction {
public:
    explicit FX_PageSetupStandardSizeRadioAction(FX_PageSetupDialog& dialog);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_PageSetupStandardSizeRadioAction"); }
};

class FX_PageSetupCustomSizeRadioAction final : public FX_AbsPageSetupAction {
public:
    explicit FX_PageSetupCustomSizeRadioAction(FX_PageSetupDialog& dialog);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_PageSetupCustomSizeRadioAction"); }
};

class FX_PageSetupPortraitRadioAction final : public FX_AbsPageSetupAction {
public:
    explicit FX_PageSetupPortraitRadioAction(FX_PageSetupDialog& dialog);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_PageSetupPortraitRadioAction"); }
};

class FX_PageSetupLandscapeRadioAction final : public FX_AbsPageSetupAction {
public:
    explicit FX_PageSetupLandscapeRadioAction(FX_PageSetupDialog& dialog);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_PageSetupLandscapeRadioAction"); }
};

// Flips the dialog's add-space flag, which outlives every showing.
class FX_PageSetupAddSpaceToLeftCheckboxAction final : public FX_AbsPageSetupAction {
public:
    explicit FX_PageSetupAddSpaceToLeftCheckboxAction(FX_PageSetupDialog& dialog);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_PageSetupAddSpaceToLeftCheckboxAction"); }
};

// The choice of the three standard sizes, by their portrait styles. Only the user's picks
// (activated) run the entry point; what the refresh selects runs under the busy flag.
class FX_PageSetupStandardSizeChoiceAction final : public FX_AbsAction {
public:
    explicit FX_PageSetupStandardSizeChoiceAction(FX_PageSetupDialog& dialog);
    ~FX_PageSetupStandardSizeChoiceAction() override;

    QComboBox* choice() const { return static_cast<QComboBox*>(fxControl()); }
    // Letter, Legal and Tabloid in portrait, the entries in this order.
    const std::array<std::shared_ptr<AbsPageSizeStyle>, 3>& entries() const { return entries_; }
    // Selects the entry showing the text, none for a text of no entry; runs no action.
    void selectEntry(const QString& displayText);

    void myActionPerformed(const FxActionEvent& event) override;
    void updateUI() override;
    void setEnabled(bool enabled) override { choice()->setEnabled(enabled); }
    QString shortName() const override { return QStringLiteral("FX_PageSetupStandardSizeChoiceAction"); }

    static constexpr int32_t commandId = 285;

private:
    FX_PageSetupDialog& dialog_;
    std::array<std::shared_ptr<AbsPageSizeStyle>, 3> entries_;
    bool busy_ = false;
};

// The four size fields. The standard ones only show; a key in a custom one sets that size.
class FX_AbsPageSetupSizeText : public FX_WritableTextField {
public:
    void keyTyped(const CoreKeyEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_AbsPageSetupSizeText"); }

protected:
    enum class Role { standard, customWidth, customHeight };
    FX_AbsPageSetupSizeText(FX_PageSetupDialog& dialog, const QString& name, int32_t code, Role role);
    FX_PageSetupDialog& dialog_;

private:
    Role role_;
};

class FX_PageSetupWidthText_STANDARD final : public FX_AbsPageSetupSizeText {
public:
    explicit FX_PageSetupWidthText_STANDARD(FX_PageSetupDialog& dialog);
    QString shortName() const override { return QStringLiteral("FX_PageSetupWidthText_STANDARD"); }
};

class FX_PageSetupHeightText_STANDARD final : public FX_AbsPageSetupSizeText {
public:
    explicit FX_PageSetupHeightText_STANDARD(FX_PageSetupDialog& dialog);
    QString shortName() const override { return QStringLiteral("FX_PageSetupHeightText_STANDARD"); }
};

class FX_PageSetupWidthText_CUSTOM final : public FX_AbsPageSetupSizeText {
public:
    explicit FX_PageSetupWidthText_CUSTOM(FX_PageSetupDialog& dialog);
    QString shortName() const override { return QStringLiteral("FX_PageSetupWidthText_CUSTOM"); }
};

class FX_PageSetupHeightText_CUSTOM final : public FX_AbsPageSetupSizeText {
public:
    explicit FX_PageSetupHeightText_CUSTOM(FX_PageSetupDialog& dialog);
    QString shortName() const override { return QStringLiteral("FX_PageSetupHeightText_CUSTOM"); }
};

// The page setup dialog: a standard size (Letter, Legal, Tabloid) in portrait or landscape, or a
// custom width and height in points, for the active book; application-modal, built hidden once
// with the Page Setup command. Each showing fills it from a copy of the book's page-size style;
// only the add-space flag stays as the user left it. It never touches the document: OK hands the
// new style to the facade, which makes one undoable change.
//
// A new style exists only for a finite width and height of at least 1 point; OK is on when one
// exists and differs from the style the dialog was shown on.
class FX_PageSetupDialog final : public FX_AbsAppDialog, public PageSetupDialogI {
public:
    explicit FX_PageSetupDialog(AbsAppMainWindow* owner);
    ~FX_PageSetupDialog() override;

    static constexpr int x = 500;
    static constexpr int y = 500;
    static constexpr int width = 500;
    static constexpr int height = 400;

    // Fills every field from the style (turned for a standard landscape style) and shows the
    // window; none shows nothing.
    void show(std::shared_ptr<AbsPageSizeStyle> startingStyle) override;
    // Every control from the fields, then the OK rule.
    void updateUI() override;
    void updateOkayUI();

    // --- what the controls do; each ends with the refresh ---
    void standardRadioClicked();
    void customRadioClicked();
    void portraitRadioClicked();
    void landscapeRadioClicked();
    void standardStyleSelected(const std::shared_ptr<AbsPageSizeStyle>& style);
    void addSpaceClicked();
    // A key in a custom field: a key that changed the text or types a character sets the size
    // from the whole text (not a number: -1, with one E033), then the OK rule. No refresh, so the
    // text under the caret stays.
    void customKeyTyped(FX_WritableTextField& field, bool isWidth, const CoreKeyEvent& event);
    // An edit of a custom field by no key (a paste by the pointer): the size follows the text.
    void customEdited(FX_WritableTextField& field, bool isWidth);
    void okAction();

    // --- the fields ---
    bool addSpace() const { return addSpace_; }
    bool standard() const { return standard_; }
    int32_t orientation() const { return orientation_; }
    double widthValue() const { return width_; }
    double heightValue() const { return height_; }
    const std::shared_ptr<AbsPageSizeStyle>& startingStyle() const { return startingStyle_; }
    const std::shared_ptr<AbsPageSizeStyle>& shownStandardStyle() const { return shownStandard_; }
    const std::shared_ptr<AbsPageSizeStyle>& newStyle() const { return newStyle_; }

    // --- the controls ---
    FX_AppPanel& contentPanel() const { return *panel_; }
    FX_PageSetupDialogOkayAction& okay() const { return *okay_; }
    FX_PageSetupDialogCancelAction& cancel() const { return *cancel_; }
    FX_PageSetupStandardSizeRadioAction& standardRadio() const { return *standardRadio_; }
    FX_PageSetupCustomSizeRadioAction& customRadio() const { return *customRadio_; }
    FX_PageSetupStandardSizeChoiceAction& choice() const { return *choice_; }
    FX_PageSetupPortraitRadioAction& portraitRadio() const { return *portraitRadio_; }
    FX_PageSetupLandscapeRadioAction& landscapeRadio() const { return *landscapeRadio_; }
    FX_PageSetupAddSpaceToLeftCheckboxAction& addSpaceBox() const { return *addSpaceBox_; }
    FX_PageSetupWidthText_STANDARD& standardWidth() const { return *standardWidth_; }
    FX_PageSetupHeightText_STANDARD& standardHeight() const { return *standardHeight_; }
    FX_PageSetupWidthText_CUSTOM& customWidth() const { return *customWidth_; }
    FX_PageSetupHeightText_CUSTOM& customHeight() const { return *customHeight_; }

    QString shortName() const override { return QStringLiteral("FX_PageSetupDialog"); }

private:
    UserActions* facade() const;
    // Width and height with their texts.
    void size(double width, double height);
    void names(const std::shared_ptr<AbsPageSizeStyle>& style);
    void fieldText(FX_AppTextField& field, const QString& text) const;

    bool addSpace_ = false;
    bool standard_ = true;
    int32_t orientation_ = 2;
    std::shared_ptr<AbsPageSizeStyle> startingStyle_;
    std::shared_ptr<AbsPageSizeStyle> shownStandard_;
    std::shared_ptr<AbsPageSizeStyle> newStyle_;
    QString widthText_;
    QString heightText_;
    std::optional<QString> styleName_;
    std::optional<QString> sizeText_;
    QString displayText_;
    double width_ = 0;
    double height_ = 0;
    // The custom fields' texts as the last key or refresh left them: a key that leaves the text
    // as it was and types nothing is no typed key.
    QString widthKeyText_;
    QString heightKeyText_;

    std::shared_ptr<FX_AppPanel> panel_;
    std::shared_ptr<FX_PageSetupAddSpaceToLeftCheckboxAction> addSpaceBox_;
    std::shared_ptr<FX_PageSetupStandardSizeRadioAction> standardRadio_;
    std::shared_ptr<FX_PageSetupStandardSizeChoiceAction> choice_;
    std::shared_ptr<FX_PageSetupPortraitRadioAction> portraitRadio_;
    std::shared_ptr<FX_PageSetupLandscapeRadioAction> landscapeRadio_;
    std::shared_ptr<FX_PageSetupWidthText_STANDARD> standardWidth_;
    std::shared_ptr<FX_PageSetupHeightText_STANDARD> standardHeight_;
    std::shared_ptr<FX_PageSetupCustomSizeRadioAction> customRadio_;
    std::shared_ptr<FX_PageSetupWidthText_CUSTOM> customWidth_;
    std::shared_ptr<FX_PageSetupHeightText_CUSTOM> customHeight_;
    std::shared_ptr<FX_PageSetupDialogOkayAction> okay_;
    std::shared_ptr<FX_PageSetupDialogCancelAction> cancel_;
    QPointer<QLabel> portraitLabel_;
    QPointer<QLabel> landscapeLabel_;
    QPointer<QLabel> standardWidthLabel_;
    QPointer<QLabel> standardHeightLabel_;
    QPointer<QLabel> customWidthLabel_;
    QPointer<QLabel> customHeightLabel_;
};

} // namespace varnel
