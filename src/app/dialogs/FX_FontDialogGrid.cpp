/*
 * Lets the user replace the font at one style level by choosing a name from four lists. The
 * controls are built on first use; refresh() then fills the lists from the active package's font
 * manager and the field from the selection. A click hands the row's name to the dialog, and
 * okAction() sends the chosen name to the facade with the current level. Lists, field and buttons
 * all reach level and facade through their reference to the dialog, so the level must be set
 * before a refresh.
 */
#include "dialogs/FX_FontDialogGrid.h"

#include "doc/CorePackage.h"
#include "draw/AbsFontManager.h"
#include "expr/Value.h"
#include "style/StyleValuesSet.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/UserActions.h"

#include <QAbstractButton>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

namespace varnel {

namespace {

QString inherit()
{
    return QStringLiteral("INHERIT");
}

QFont textFont(int pointSize, bool bold)
{
    QFont font;
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace

// --- buttons ---

FX_AbsFontDialogAction::FX_AbsFontDialogAction(FX_FontDialogGrid& dialog, const QString& text, int32_t code)
    : FX_AbsButtonAction(dialog.win(), text, nullptr, code, text)
    , dialog_(dialog)
{
    button()->setText(text);
    button()->setMinimumWidth(100);
    button()->setFont(textFont(16, true));
}

FX_FontDialogOkayAction::FX_FontDialogOkayAction(FX_FontDialogGrid& dialog)
    : FX_AbsFontDialogAction(dialog, QStringLiteral("OK"), 505)
{
}

void FX_FontDialogOkayAction::myActionPerformed(const FxActionEvent&)
{
    dialog_.okAction();
}

FX_FontDialogCancelAction::FX_FontDialogCancelAction(FX_FontDialogGrid& dialog)
    : FX_AbsFontDialogAction(dialog, QStringLiteral("Cancel"), 506)
{
}

void FX_FontDialogCancelAction::myActionPerformed(const FxActionEvent&)
{
    // A click in a list only hands the name to the dialog, and okAction() is what applies it, so
    // there is nothing to undo here.
    dialog_.setVisible(false);
}

// --- lists ---

FX_AbsFontDialogList::FX_AbsFontDialogList(FX_FontDialogGrid& dialog, int32_t code, FontNames fontNames)
    : FX_AbsListBox(dialog.win(), code)
    , dialog_(dialog)
    , fontNames_(fontNames)
{
}

QStringList FX_AbsFontDialogList::observableFontNameStringListFrom(const QStringList& names) const
{
    QStringList rows;
    // The book level has nothing above it to inherit from. At level 3 two names give three rows,
    // "INHERIT" first; at level 1 they give two.
    if (dialog_.level() != 1)
        rows.append(inherit());
    rows.append(names);
    return rows;
}

void FX_AbsFontDialogList::updateUI()
{
    // The font manager is looked up at each refresh, so the lists follow a change of the active
    // package. If any link of the chain is null, the names are empty and just the "INHERIT" row
    // can remain.
    const AbsAppMainWindow* window = dialog_.win();
    const CorePackage* pack = window ? window->activePack() : nullptr;
    const AbsFontManager* fonts = pack ? pack->fontManager() : nullptr;
    QListWidget* list = listView();
    list->clear();
    list->addItems(observableFontNameStringListFrom(fonts ? (fonts->*fontNames_)() : QStringList()));
    list->clearSelection();
}

QStringList FX_AbsFontDialogList::rows() const
{
    QStringList out;
    for (int i = 0; i < listView()->count(); ++i)
        out.append(listView()->item(i)->text());
    return out;
}

void FX_AbsFontDialogList::myActionPerformed(const FxActionEvent& event)
{
    const QList<QListWidgetItem*> selected = listView()->selectedItems();
    const std::optional<QString> item =
        selected.isEmpty() ? std::nullopt : std::optional<QString>(selected.first()->text());
    // Recorded even when no row is selected, so an earlier selection does not linger; such a click
    // then goes no further.
    selectedText(item);
    clickCount(event.clickCount);
    if (!item)
        return;
    // A double click arrives as two events: count 1 chooses the row, count 2 confirms it. Higher
    // counts do nothing.
    if (event.clickCount == 1)
        dialog_.chosenFontName(*item);
    else if (event.clickCount == 2)
        dialog_.okAction(); // the first click of the two chose the row
}

FX_FontList_Embedded::FX_FontList_Embedded(FX_FontDialogGrid& dialog)
    : FX_AbsFontDialogList(dialog, 503, &AbsFontManager::getEmbeddedFontNames)
{
}

FX_FontList_UserSupplied::FX_FontList_UserSupplied(FX_FontDialogGrid& dialog)
    : FX_AbsFontDialogList(dialog, 504, &AbsFontManager::getUserSuppliedFontNames)
{
}

FX_FontList_VarnelPackaged::FX_FontList_VarnelPackaged(FX_FontDialogGrid& dialog)
    : FX_AbsFontDialogList(dialog, 501, &AbsFontManager::getVarnelPackagedFontNames)
{
}

FX_FontList_NativeOS::FX_FontList_NativeOS(FX_FontDialogGrid& dialog)
    : FX_AbsFontDialogList(dialog, 502, &AbsFontManager::getNativeOSFontNames)
{
}

// --- the current-font field ---

FX_FontDialog_CurrentFontTextField::FX_FontDialog_CurrentFontTextField(FX_FontDialogGrid& dialog)
    : FX_ReadOnlyTextField(dialog.win(), QStringLiteral("Current Font"), 507, std::nullopt)
    , dialog_(dialog)
{
    textField()->setMinimumWidth(300);
    textField()->setFont(textFont(16, false));
}

QString FX_FontDialog_CurrentFontTextField::valueToUI(const std::shared_ptr<DataType>& value)
{
    // A missing or undefined value means that the level sets no font of its own. A defined value
    // without a string shows as empty text.
    if (!value || value->isUndefined())
        return inherit();
    return value->string().value_or(QString());
}

void FX_FontDialog_CurrentFontTextField::updateUI()
{
    const UserActions* actions = dialog_.facade();
    const StyleValuesSet set = actions ? actions->fontNameSet(dialog_.level()) : StyleValuesSet();
    // Mixed is tested first, since singleValue() is meaningful just for a set of one. A single
    // undefined value still counts as one and shows "INHERIT"; the six blanks are for the
    // remaining sets.
    if (set.isMixed())
        setText(QStringLiteral("MIX"));
    else if (set.size() == 1)
        setText(valueToUI(set.singleValue()));
    else
        setText(QStringLiteral("      "));
}

// --- the dialog ---

FX_FontDialogGrid::FX_FontDialogGrid(AbsAppMainWindow* owner, int x, int y, int, int)
    : FX_AbsAppDialog(owner, x, y, width, height, QStringLiteral("Varneldoc Font Console"))
{
}

FX_FontDialogGrid::~FX_FontDialogGrid() = default;

const FX_FontDialogGrid& FX_FontDialogGrid::built() const
{
    // embedded_ doubles as the sign that build() has run. Building must happen once, because a
    // window takes only one layout and a second run would add every child again.
    if (!embedded_)
        const_cast<FX_FontDialogGrid*>(this)->build();
    return *this;
}

void FX_FontDialogGrid::build()
{
    // All controls are made before the layout starts, since the code below places them in screen
    // order and not in this order.
    embedded_ = std::make_shared<FX_FontList_Embedded>(*this);
    userSupplied_ = std::make_shared<FX_FontList_UserSupplied>(*this);
    packaged_ = std::make_shared<FX_FontList_VarnelPackaged>(*this);
    native_ = std::make_shared<FX_FontList_NativeOS>(*this);
    okay_ = std::make_shared<FX_FontDialogOkayAction>(*this);
    cancel_ = std::make_shared<FX_FontDialogCancelAction>(*this);
    currentFont_ = std::make_shared<FX_FontDialog_CurrentFontTextField>(*this);

    auto* grid = new QGridLayout(window());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Columns 0, 2 and 4 are fixed gaps of 20 pixels; 1 and 3 hold the content and share the
    // remaining width equally.
    for (int column : { 0, 2, 4 }) {
        grid->setColumnMinimumWidth(column, 20);
        grid->setColumnStretch(column, 0);
    }
    for (int column : { 1, 3 })
        grid->setColumnStretch(column, 1);
    const int rowHeights[] = { 40, 40, 60, 40, 0, 40, 0, 0, 60 }; // 0: a growing row
    // A row with a height gets no stretch and keeps to it; the rows marked 0, which are 4, 6 and
    // 7, share the extra height. Rows 4 and 6 hold the lists, and row 7 stays empty above the
    // buttons.
    for (int row = 0; row < 9; ++row) {
        grid->setRowMinimumHeight(row, rowHeights[row]);
        grid->setRowStretch(row, rowHeights[row] == 0 ? 1 : 0);
    }
    // Use it only for rows with a height: in a growing row the maximum would be 0 and the widget
    // would vanish.
    const auto fixedHeight = [&](QWidget* w, int row) { w->setMaximumHeight(rowHeights[row]); };
    const auto label = [&](const QString& text, int column, int row, int size) {
        auto* made = new QLabel(text);
        made->setTextFormat(Qt::PlainText);
        made->setFont(textFont(size, true));
        fixedHeight(made, row);
        grid->addWidget(made, row, column);
    };
    const auto list = [&](const std::shared_ptr<FX_AbsFontDialogList>& l, int column, int row) {
        grid->addWidget(l->listView(), row, column);
        add(l);
    };

    label(QStringLiteral("Current Font Used In Document:"), 1, 0, 22);
    fixedHeight(currentFont_->textField(), 1);
    grid->addWidget(currentFont_->textField(), 1, 1);
    add(currentFont_);
    label(QStringLiteral("Replace with:"), 1, 2, 22);
    label(QStringLiteral("Embedded Fonts"), 1, 3, 16);
    label(QStringLiteral("User Supplied Fonts"), 3, 3, 16);
    list(embedded_, 1, 4);
    list(userSupplied_, 3, 4);
    label(QStringLiteral("Varneldoc Packaged Fonts"), 1, 5, 16);
    label(QStringLiteral("Native OS Fonts"), 3, 5, 16);
    list(packaged_, 1, 6);
    list(native_, 3, 6);
    // Both buttons are cast to their common base because the elements of a braced list in a range
    // loop must have one type.
    for (const auto& [action, column] : { std::pair { std::static_pointer_cast<FX_AbsFontDialogAction>(okay_), 1 },
             std::pair { std::static_pointer_cast<FX_AbsFontDialogAction>(cancel_), 3 } }) {
        fixedHeight(action->button(), 8);
        grid->addWidget(action->button(), 8, column, Qt::AlignHCenter);
        add(action);
    }
}

UserActions* FX_FontDialogGrid::facade() const
{
    return userActionsOf(win());
}

void FX_FontDialogGrid::refresh()
{
    // The controls are null until the first build, so this has to come before the updates.
    built();
    embedded_->updateUI();
    userSupplied_->updateUI();
    packaged_->updateUI();
    native_->updateUI();
    currentFont_->updateUI();
}

void FX_FontDialogGrid::okAction()
{
    // Nothing chosen yet, or "INHERIT" kept for the book level, which has no level above it: the
    // window stays open for a choice.
    if (!chosen_ || (*chosen_ == inherit() && level_ == 1))
        return;
    // "X" is the text style's marker for a name taken from the level above.
    const QString name = *chosen_ == inherit() ? QStringLiteral("X") : *chosen_;
    // With no package open the facade applies nothing.
    if (UserActions* actions = facade())
        actions->fontNameAction(name, level_);
    // The window closes after a valid choice even when there was no facade to apply it.
    setVisible(false);
}

} // namespace varnel
