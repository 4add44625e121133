/*
 * Builds the page setup dialog and runs it on a small set of fields: standard or custom,
 * orientation, width and height with their texts, and the names of the style. A click or pick
 * calls back into the dialog, which changes these fields and then rewrites the controls from them.
 * That refresh ends with the OK rule, which turns the fields into a candidate style or into none.
 * Typing in a custom field takes a shorter path, from the text to the number to the OK rule,
 * without the refresh. The dialog has to be shown with a style before the fields describe a real
 * page, and OK passes the candidate to the facade.
 */
#include "dialogs/FX_PageSetupDialog.h"

#include "dialogs/DialogPlacement.h"

#include "controls/FxPlacement.h"

#include "base/NumberText.h"
#include "base/Util.h"
#include "style/PageSizeStyle.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/UserActions.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>

namespace varnel {

namespace {

// A size the book can take: a finite number of at least one point (NaN and the infinities pass
// a plain "below 1" test).
bool usableSize(double v)
{
    // NaN already fails v >= 1, so isfinite is what stops positive infinity. Exactly 1 passes;
    // 0.99 fails, and so does the -1 that the custom fields use for a text that is no number.
    return std::isfinite(v) && v >= 1;
}

} // namespace

// --- buttons, radio buttons and the check box ---

FX_AbsPageSetupAction::FX_AbsPageSetupAction(FX_PageSetupDialog& dialog, const QString& name, int32_t code,
    std::optional<QString> tooltipText, Kind kind)
    : FX_AbsButtonAction(dialog.win(), name, nullptr, code, std::move(tooltipText), kind)
    , dialog_(dialog)
{
    // Qt treats auto-exclusive buttons under one parent as a single group, so marking Portrait
    // would clear Standard, and the last marked button could not be unmarked. With it off the
    // refresh can mark Standard and Portrait together.
    if (auto* b = button(); b && kind != Kind::push)
        b->setAutoExclusive(false);
}

FX_PageSetupDialogOkayAction::FX_PageSetupDialogOkayAction(FX_PageSetupDialog& dialog)
    : FX_AbsPageSetupAction(dialog, QStringLiteral("OK"), 281, QStringLiteral("OK"), Kind::push)
{
    button()->setText(QStringLiteral("OK"));
}

void FX_PageSetupDialogOkayAction::myActionPerformed(const FxActionEvent&)
{
    dialog_.okAction();
}

FX_PageSetupDialogCancelAction::FX_PageSetupDialogCancelAction(FX_PageSetupDialog& dialog)
    : FX_AbsPageSetupAction(dialog, QStringLiteral("Cancel"), 282, QStringLiteral("Cancel"), Kind::push)
{
    button()->setText(QStringLiteral("Cancel"));
}

void FX_PageSetupDialogCancelAction::myActionPerformed(const FxActionEvent&)
{
    // Hiding is enough, because the next showing refills the size fields from its style. A flip of
    // the add-space box made before Cancel is kept.
    dialog_.setVisible(false);
}

FX_PageSetupStandardSizeRadioAction::FX_PageSetupStandardSizeRadioAction(FX_PageSetupDialog& dialog)
    : FX_AbsPageSetupAction(dialog, QString(), 283, std::nullopt, Kind::radio)
{
}

void FX_PageSetupStandardSizeRadioAction::myActionPerformed(const FxActionEvent&)
{
    dialog_.standardRadioClicked();
}

FX_PageSetupCustomSizeRadioAction::FX_PageSetupCustomSizeRadioAction(FX_PageSetupDialog& dialog)
    : FX_AbsPageSetupAction(dialog, QString(), 284, std::nullopt, Kind::radio)
{
}

void FX_PageSetupCustomSizeRadioAction::myActionPerformed(const FxActionEvent&)
{
    dialog_.customRadioClicked();
}

FX_PageSetupPortraitRadioAction::FX_PageSetupPortraitRadioAction(FX_PageSetupDialog& dialog)
    : FX_AbsPageSetupAction(dialog, QStringLiteral("Portrait"), 286, std::nullopt, Kind::radio)
{
}

void FX_PageSetupPortraitRadioAction::myActionPerformed(const FxActionEvent&)
{
    dialog_.portraitRadioClicked();
}

FX_PageSetupLandscapeRadioAction::FX_PageSetupLandscapeRadioAction(FX_PageSetupDialog& dialog)
    : FX_AbsPageSetupAction(dialog, QStringLiteral("Landscape"), 287, std::nullopt, Kind::radio)
{
}

void FX_PageSetupLandscapeRadioAction::myActionPerformed(const FxActionEvent&)
{
    dialog_.landscapeRadioClicked();
}

FX_PageSetupAddSpaceToLeftCheckboxAction::FX_PageSetupAddSpaceToLeftCheckboxAction(FX_PageSetupDialog& dialog)
    : FX_AbsPageSetupAction(dialog, QStringLiteral("Add (subtract) new space to left side"), 290, std::nullopt,
          Kind::check)
{
}

void FX_PageSetupAddSpaceToLeftCheckboxAction::myActionPerformed(const FxActionEvent&)
{
    dialog_.addSpaceClicked();
}

// --- the choice ---

FX_PageSetupStandardSizeChoiceAction::FX_PageSetupStandardSizeChoiceAction(FX_PageSetupDialog& dialog)
    : FX_AbsAction(dialog.win(), QString(), nullptr, commandId, std::nullopt)
    , dialog_(dialog)
{
    level(1);
    auto* box = new QComboBox;
    box->setFocusPolicy(Qt::NoFocus);
    control(box);
    size_t n = 0;
    // Each style kept here becomes entries_[n] and combo row n, so a row index is also an entry
    // index, which myActionPerformed relies on. Landscape styles are passed over, since the radio
    // buttons turn the page. The test on n keeps a fourth portrait style from being written past
    // the array.
    for (const auto& style : AbsPageSizeStyle::standardStyles())
        if (style->printOrientation() == AbsPageSizeStyle::portrait && n < entries_.size()) {
            entries_[n++] = style;
            box->addItem(style->displayString());
        }
    QObject::connect(box, &QComboBox::activated, events(), [this] {
        if (!busy_)
            actionPerformed({});
    });
}

FX_PageSetupStandardSizeChoiceAction::~FX_PageSetupStandardSizeChoiceAction() = default;

void FX_PageSetupStandardSizeChoiceAction::selectEntry(const QString& displayText)
{
    busy_ = true;
    // findText answers -1 for a text that no row shows, and index -1 leaves the combo without a
    // selection. That is how the choice is cleared in custom mode.
    choice()->setCurrentIndex(choice()->findText(displayText, Qt::MatchExactly));
    busy_ = false;
}

void FX_PageSetupStandardSizeChoiceAction::myActionPerformed(const FxActionEvent&)
{
    const int index = choice()->currentIndex();
    // The index is -1 when no row is selected, so both ends are checked before it is used on the
    // array.
    if (index >= 0 && index < int(entries_.size()))
        dialog_.standardStyleSelected(entries_[size_t(index)]);
    // A successful pick has refreshed the dialog already. This call counts when no style was
    // taken: it puts the combo back to what the dialog's fields say.
    dialog_.updateUI();
    if (AbsAppMainWindow* window = owner())
        window->updateWin(99999, 99999, code(), choice()->currentText(), level());
}

void FX_PageSetupStandardSizeChoiceAction::updateUI()
{
    setEnabled(dialog_.standard());
}

// --- the size fields ---

FX_AbsPageSetupSizeText::FX_AbsPageSetupSizeText(
    FX_PageSetupDialog& dialog, const QString& name, int32_t code, Role role)
    : FX_WritableTextField(dialog.win(), name, code, std::nullopt)
    , dialog_(dialog)
    , role_(role)
{
    // textEdited comes from the user's edits and not from setText, so the texts written by the
    // refresh do not return here as edits. The standard fields get no connection because they only
    // show a size.
    if (role_ != Role::standard)
        QObject::connect(textField(), &QLineEdit::textEdited, events(),
            [this] { dialog_.customEdited(*this, role_ == Role::customWidth); });
}

void FX_AbsPageSetupSizeText::keyTyped(const CoreKeyEvent& event)
{
    if (role_ != Role::standard)
        dialog_.customKeyTyped(*this, role_ == Role::customWidth, event);
}

FX_PageSetupWidthText_STANDARD::FX_PageSetupWidthText_STANDARD(FX_PageSetupDialog& dialog)
    : FX_AbsPageSetupSizeText(dialog, QStringLiteral("Page Setup Standard Width"), 288, Role::standard)
{
}

FX_PageSetupHeightText_STANDARD::FX_PageSetupHeightText_STANDARD(FX_PageSetupDialog& dialog)
    : FX_AbsPageSetupSizeText(dialog, QStringLiteral("Page Setup Standard Height"), 289, Role::standard)
{
}

FX_PageSetupWidthText_CUSTOM::FX_PageSetupWidthText_CUSTOM(FX_PageSetupDialog& dialog)
    : FX_AbsPageSetupSizeText(dialog, QStringLiteral("Page Setup Custom Width"), 291, Role::customWidth)
{
}

FX_PageSetupHeightText_CUSTOM::FX_PageSetupHeightText_CUSTOM(FX_PageSetupDialog& dialog)
    : FX_AbsPageSetupSizeText(dialog, QStringLiteral("Page Setup Custom Height"), 292, Role::customHeight)
{
}

// --- the dialog ---

FX_PageSetupDialog::FX_PageSetupDialog(AbsAppMainWindow* owner)
    : FX_AbsAppDialog(owner, x, y, width, height, QStringLiteral("Page Setup"))
    , shownStandard_(AbsPageSizeStyle::defaultPageSizeStyle())
    , panel_(FX_AppPanel::make(*this))
{
    QWidget& pane = *panel_->pane();
    auto* layout = new QVBoxLayout(window());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&pane);
    auto& into = *panel_;
    // Labels are plain text, so Qt does not look for markup in them. The caller keeps the returned
    // label only where the refresh has to enable or disable it; the others stay enabled in both
    // modes.
    const auto label = [&](const QString& text, int at, int down, int w) {
        QLabel* made = FxPlacement::addLablelFX(into, pane, text, at, down, w, 12);
        made->setTextFormat(Qt::PlainText);
        return made;
    };
    const auto button = [&](const auto& action, int at, int down, int w, int h) {
        DialogPlacement::place(into, pane, action, *action->button(), at, down, w, h);
    };
    const auto field = [&](const auto& action, int at, int down) {
        DialogPlacement::place(into, pane, action, *action->textField(), at, down, 80, 20);
    };

    // Positions are fixed. A label sits 3 units lower than the button or field of its row, as in
    // 50 and 53 or 155 and 158, so move both together.
    addSpaceBox_ = std::make_shared<FX_PageSetupAddSpaceToLeftCheckboxAction>(*this);
    button(addSpaceBox_, 25, 15, 20, 20);
    label(QStringLiteral("Add (subtract) new space to left and top sides of the page"), 50, 18, 400);

    standardRadio_ = std::make_shared<FX_PageSetupStandardSizeRadioAction>(*this);
    button(standardRadio_, 25, 50, 20, 20);
    label(QStringLiteral("Standard"), 50, 53, 120);
    choice_ = std::make_shared<FX_PageSetupStandardSizeChoiceAction>(*this);
    // The combo placement's offset: the dialog's code (20) added to x.
    DialogPlacement::place(into, pane, choice_, *choice_->choice(), 55 + code(), 85, 180, 0);
    // With a code of 20 the combo starts at 55 + 20 = 75, the same left edge as this button and
    // the width label below it.
    portraitRadio_ = std::make_shared<FX_PageSetupPortraitRadioAction>(*this);
    button(portraitRadio_, 75, 120, 20, 20);
    portraitLabel_ = label(QStringLiteral("Portrait"), 95, 123, 120);
    landscapeRadio_ = std::make_shared<FX_PageSetupLandscapeRadioAction>(*this);
    button(landscapeRadio_, 300, 120, 20, 20);
    landscapeLabel_ = label(QStringLiteral("Landscape"), 320, 123, 120);
    standardWidthLabel_ = label(QStringLiteral("Width (pt.)"), 75, 158, 70);
    standardWidth_ = std::make_shared<FX_PageSetupWidthText_STANDARD>(*this);
    field(standardWidth_, 150, 155);
    standardHeightLabel_ = label(QStringLiteral("Height (pt.)"), 300, 158, 70);
    standardHeight_ = std::make_shared<FX_PageSetupHeightText_STANDARD>(*this);
    field(standardHeight_, 375, 155);

    customRadio_ = std::make_shared<FX_PageSetupCustomSizeRadioAction>(*this);
    button(customRadio_, 25, 200, 20, 20);
    label(QStringLiteral("Custom"), 50, 203, 120);
    customWidthLabel_ = label(QStringLiteral("Width (pt.)"), 75, 238, 70);
    customWidth_ = std::make_shared<FX_PageSetupWidthText_CUSTOM>(*this);
    field(customWidth_, 150, 235);
    customHeightLabel_ = label(QStringLiteral("Height (pt.)"), 300, 238, 70);
    customHeight_ = std::make_shared<FX_PageSetupHeightText_CUSTOM>(*this);
    field(customHeight_, 375, 235);

    okay_ = std::make_shared<FX_PageSetupDialogOkayAction>(*this);
    button(okay_, 25, 320, 100, 30);
    cancel_ = std::make_shared<FX_PageSetupDialogCancelAction>(*this);
    button(cancel_, 300, 320, 100, 30);

    // The refresh enables these two fields in standard mode but leaves their read-only state
    // alone, so it must be set here or the user could type into them.
    for (FX_AppTextField* f : std::initializer_list<FX_AppTextField*> { standardWidth_.get(), standardHeight_.get() }) {
        f->textField()->setReadOnly(true);
        f->textField()->setEnabled(false);
    }
    // The constructor does not fill the controls. The size is still 0 by 0 and there is no
    // starting style until show() runs.
    setModal(true);
}

FX_PageSetupDialog::~FX_PageSetupDialog() = default;

UserActions* FX_PageSetupDialog::facade() const
{
    return userActionsOf(win());
}

// The numbers and their texts have to change together: the refresh shows the texts, while the
// candidate style is built from the numbers. The custom-field handlers set both themselves, so
// that the user's own spelling of a number is kept.
void FX_PageSetupDialog::size(double w, double h)
{
    width_ = w;
    height_ = h;
    widthText_ = NumberText::shortest(w);
    heightText_ = NumberText::shortest(h);
}

// The first two names go into the candidate style; the display text only finds the row in the
// combo. The orientation buttons do not call this, so turning a page keeps its names.
void FX_PageSetupDialog::names(const std::shared_ptr<AbsPageSizeStyle>& style)
{
    styleName_ = style->pageSizeName();
    sizeText_ = style->sizeText();
    displayText_ = style->displayString();
}

void FX_PageSetupDialog::show(std::shared_ptr<AbsPageSizeStyle> style)
{
    if (!style)
        return;
    // The parameter is empty after the move, so the rest of the method reads startingStyle_. It is
    // kept unchanged as the style that OK compares against.
    startingStyle_ = std::move(style);
    standard_ = !startingStyle_->isCustom();
    // A custom start has no standard size of its own, so the default style stands ready for a
    // click on the Standard button.
    shownStandard_ = standard_ ? startingStyle_ : AbsPageSizeStyle::defaultPageSizeStyle();
    // A standard landscape style stored as 612 by 792 is shown as 792 by 612. The same sides in a
    // portrait or custom style stay 612 by 792.
    orientation_ = startingStyle_->printOrientation();
    // Only a standard landscape style stores its sides turned; a custom size is laid out as
    // stored whatever code it carries, so turning it would show (and OK would apply) a turned page.
    if (standard_ && orientation_ == AbsPageSizeStyle::landscape)
        size(startingStyle_->pageHeight(), startingStyle_->pageWidth());
    else
        size(startingStyle_->pageWidth(), startingStyle_->pageHeight());
    names(startingStyle_);
    updateUI();
    setVisible(true);
}

void FX_PageSetupDialog::fieldText(FX_AppTextField& field, const QString& text) const
{
    // Rewritten only when it differs, so the caret stays where it is.
    if (field.text() != text)
        field.setText(text);
}

void FX_PageSetupDialog::updateUI()
{
    standardRadio_->setEnabled(true);
    // Without auto-exclusion a click on a button that is already marked unchecks it. Writing the
    // mark back from standard_ on each refresh repairs that.
    standardRadio_->button()->setChecked(standard_);
    customRadio_->setEnabled(true);
    customRadio_->button()->setChecked(!standard_);

    choice_->setEnabled(standard_);
    choice_->selectEntry(standard_ ? displayText_ : QString());
    for (QWidget* w : std::initializer_list<QWidget*> { portraitLabel_.data(), landscapeLabel_.data(),
             standardWidthLabel_.data(), standardHeightLabel_.data(), standardWidth_->textField(),
             standardHeight_->textField() })
        w->setEnabled(standard_);
    portraitRadio_->setEnabled(standard_);
    landscapeRadio_->setEnabled(standard_);
    // In custom mode both orientation marks are cleared, whatever orientation_ holds.
    portraitRadio_->button()->setChecked(standard_ && orientation_ == AbsPageSizeStyle::portrait);
    landscapeRadio_->button()->setChecked(standard_ && orientation_ == AbsPageSizeStyle::landscape);
    fieldText(*standardWidth_, standard_ ? widthText_ : QString());
    fieldText(*standardHeight_, standard_ ? heightText_ : QString());

    for (QWidget* w : std::initializer_list<QWidget*> { customWidthLabel_.data(), customHeightLabel_.data(),
             customWidth_->textField(), customHeight_->textField() })
        w->setEnabled(!standard_);
    customWidth_->textField()->setReadOnly(standard_);
    customHeight_->textField()->setReadOnly(standard_);
    fieldText(*customWidth_, standard_ ? QString() : widthText_);
    fieldText(*customHeight_, standard_ ? QString() : heightText_);
    // This must follow the two fieldText calls above. With the older texts left here, the next
    // arrow key would find a difference and pass for typing.
    widthKeyText_ = customWidth_->text();
    heightKeyText_ = customHeight_->text();

    addSpaceBox_->setEnabled(true);
    addSpaceBox_->button()->setChecked(addSpace_);
    updateOkayUI();
}

// The candidate is rebuilt from the fields on each call. An unusable size drops it, so OK cannot
// apply the style of an earlier, valid text.
void FX_PageSetupDialog::updateOkayUI()
{
    if (usableSize(width_) && usableSize(height_))
        newStyle_ = AbsPageSizeStyle::newPageSizeStyle(styleName_, sizeText_, orientation_, width_, height_);
    else
        newStyle_.reset();
    // Going back to the starting size turns OK off again. The add-space flag is no part of the
    // comparison, so changing it alone does not turn OK on.
    okay_->setEnabled(newStyle_ && !(startingStyle_ && startingStyle_->equals(*newStyle_)));
    cancel_->setEnabled(true);
}

// Goes back to the standard style last shown or picked. The custom size is overwritten, so a later
// switch to Custom starts from the standard one.
void FX_PageSetupDialog::standardRadioClicked()
{
    standard_ = true;
    orientation_ = shownStandard_->printOrientation();
    size(shownStandard_->pageWidth(), shownStandard_->pageHeight());
    names(shownStandard_);
    updateUI();
}

// Width, height and their texts are left alone, so the custom fields open with the size that was
// showing: a page of 792 by 612 appears there as 792 and 612.
void FX_PageSetupDialog::customRadioClicked()
{
    standard_ = false;
    orientation_ = AbsPageSizeStyle::notApplicable;
    const QString custom = AbsPageSizeStyle::custom;
    styleName_ = custom;
    sizeText_ = custom;
    displayText_ = custom;
    updateUI();
}

void FX_PageSetupDialog::portraitRadioClicked()
{
    orientation_ = AbsPageSizeStyle::portrait;
    size(shownStandard_->pageWidth(), shownStandard_->pageHeight());
    updateUI();
}

// The sides come from shownStandard_ and are not swapped in place, so a second click gives the
// same result: 612 by 792 becomes 792 by 612 both times.
void FX_PageSetupDialog::landscapeRadioClicked()
{
    orientation_ = AbsPageSizeStyle::landscape;
    size(shownStandard_->pageHeight(), shownStandard_->pageWidth());
    updateUI();
}

void FX_PageSetupDialog::standardStyleSelected(const std::shared_ptr<AbsPageSizeStyle>& style)
{
    if (!style)
        return;
    shownStandard_ = style;
    standard_ = true;
    // A pick starts in portrait, even if Landscape was marked before it, because the entries are
    // portrait styles.
    orientation_ = AbsPageSizeStyle::portrait;
    size(style->pageWidth(), style->pageHeight());
    names(style);
    updateUI();
}

void FX_PageSetupDialog::addSpaceClicked()
{
    // The flag is flipped and not read from the box, so this must run once for each click. The
    // refresh then sets the box from the flag.
    addSpace_ = !addSpace_;
    updateUI();
}

void FX_PageSetupDialog::customKeyTyped(FX_WritableTextField& field, bool isWidth, const CoreKeyEvent& event)
{
    const QString text = field.text();
    QString& keyText = isWidth ? widthKeyText_ : heightKeyText_;
    // Deleting a digit counts because the text changes, and typing 6 over a selected 6 counts
    // because the key prints. An arrow key does neither and is ignored.
    const bool typed = text != keyText || QChar(event.keyChar).isPrint();
    keyText = text;
    if (!typed)
        return;
    // The parser logs E033 for a text that is no number, once for each such key.
    const double value = Util::stringToDouble(text);
    (isWidth ? widthText_ : heightText_) = text;
    (isWidth ? width_ : height_) = value;
    if (AbsAppMainWindow* window = win())
        window->updateWin(event.id, event.when, field.code(), text, field.level());
    updateOkayUI();
}

// Qt sends textEdited for typed characters too, so this is not limited to pastes. It leaves
// widthKeyText_ and heightKeyText_ alone, so customKeyTyped can still see that the text changed
// and report it to the main window.
void FX_PageSetupDialog::customEdited(FX_WritableTextField& field, bool isWidth)
{
    const QString text = field.text();
    (isWidth ? widthText_ : heightText_) = text;
    (isWidth ? width_ : height_) = Util::StringToDoubleExcept(text).value_or(-1.0);
    updateOkayUI();
}

void FX_PageSetupDialog::okAction()
{
    if (AbsAppMainWindow* window = win())
        for (const FX_WritableTextField* f :
            std::initializer_list<const FX_WritableTextField*> { customWidth_.get(), customHeight_.get() })
            window->updateWin(99999, 99999, f->code(), f->text(), f->level());
    // Brings the candidate and the button up to date with the fields before the button's state is
    // read below.
    updateOkayUI();
    // The button's rule again: the entry point may be reached while the button is off.
    if (okay_->button()->isEnabled())
        if (UserActions* actions = facade())
            actions->pageSetupAction(newStyle_, addSpace_);
    // The dialog closes even when nothing was applied, as with OK off or no facade.
    setVisible(false);
}

} // namespace varnel
