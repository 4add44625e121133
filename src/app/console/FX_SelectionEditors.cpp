/*
 * Builds the editors that change a selection by typed values, and the slot that shows one of them
 * at a time. A text change in a field runs judgeApply, on which the point and name buttons test
 * their fields with absolutePointOf or newNameOf and enable themselves. A press runs the same test
 * again and hands the result to UserActions. In the other direction the slot passes a refresh to
 * its current editor, and the point and name editors then copy the selection's values back into
 * their fields.
 */
#include "console/FX_SelectionEditors.h"

#include "console/FX_GeometryActions.h"

#include "controls/FxPlacement.h"

#include "FxGuard.h"

#include "base/Util.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/UserActions.h"

#include <QFont>
#include <QLabel>

#include <cmath>

namespace varnel {

// With the point at (10, 20), "10" and "25" give (10, 25), since one changed coordinate is enough.
// "10" and "20" give none, and so does a text that does not read as a number in either field.
std::optional<std::pair<double, double>> absolutePointOf(
    const QString& x, const QString& y, double currentX, double currentY)
{
    const auto px = Util::StringToDoubleExcept(x);
    const auto py = Util::StringToDoubleExcept(y);
    if (!px || !py || !std::isfinite(*px) || !std::isfinite(*py))
        return std::nullopt;
    // A stored NaN differs from every number typed.
    if (*px == currentX && *py == currentY)
        return std::nullopt;
    return std::pair { *px, *py };
}

// With the current name "A", typing "A" gives none and typing "B" gives "B". An absent current
// name equals no text, so for a selection without a name even an empty text counts as a change.
std::optional<QString> newNameOf(const QString& typed, const std::optional<QString>& current)
{
    if (!Util::isValidName(typed) || (current && *current == typed))
        return std::nullopt;
    return typed;
}

// --- fields ---

FX_AbsEditorToolbarText::FX_AbsEditorToolbarText(FX_AbsEditorToolbar& editor, const QString& name, int32_t code)
    : FX_WritableTextField(editor.owner(), name, code, std::nullopt)
    , editor_(editor)
{
    // Qt drops the connection when events(), its context object, is destroyed. setText emits
    // textChanged too, so a field filled by a refresh also has its Apply judged.
    QObject::connect(textField(), &QLineEdit::textChanged, events(),
        [this] { fxGuarded("editor text", [&] { editor_.judgeApply(); }); });
}

void FX_AbsEditorToolbarText::keyTyped(const CoreKeyEvent&)
{
    editor_.upadeApplyButton();
}

void FX_AbsEditorToolbarText::enterPressed()
{
    editor_.updateUI();
}

void FX_AbsEditorToolbarText::escPressed()
{
    editor_.init();
}

// --- the editor base ---

FX_AbsEditorToolbar::FX_AbsEditorToolbar(AbsAppMainWindow* owner, const QString& name)
    : owner_(owner)
    , pane_(new QWidget)
{
    this->name(name);
    pane_->resize(FX_AppEditorPackPanel::width, FX_AppEditorPackPanel::height);
}

FX_AbsEditorToolbar::~FX_AbsEditorToolbar() = default;

// The blank editor never gets an Apply button, and the others have none until their constructor
// reaches addApply, hence the null test.
void FX_AbsEditorToolbar::judgeApply()
{
    if (apply_)
        apply_->updateUI();
}

void FX_AbsEditorToolbar::addLabel(const QString& text, int x, int width)
{
    FxPlacement::addLablelFX(*this, *pane_.get(), text, x, 4, width, 12);
}

void FX_AbsEditorToolbar::addField(const std::shared_ptr<FX_AbsEditorToolbarText>& field, int x)
{
    FxPlacement::addTextFieldFX(*this, *pane_.get(), field, x, 0, 150);
}

void FX_AbsEditorToolbar::addApply(std::shared_ptr<FX_AbsButtonAction> apply)
{
    // Stored before the next call, because the move there leaves the parameter empty.
    apply_ = apply;
    FxPlacement::addButtonFX(*this, *pane_.get(), std::move(apply), 500, 0, 90);
}

// --- Apply buttons ---

namespace {

// A field that is gone reads as an empty text, so a caller for which the empty text means
// something must test expired() first.
QString textOf(const std::weak_ptr<FX_WritableTextField>& field)
{
    const auto f = field.lock();
    return f ? f->text() : QString();
}

} // namespace

FX_ApplyAbsolutePointMoveButton::FX_ApplyAbsolutePointMoveButton(AbsAppMainWindow* owner,
    const std::shared_ptr<FX_WritableTextField>& xField, const std::shared_ptr<FX_WritableTextField>& yField)
    : FX_AbsButtonAction(owner, QStringLiteral("Apply"), nullptr, commandId, QStringLiteral("Apply"))
    , xField_(xField)
    , yField_(yField)
{
    button()->setText(QStringLiteral("Apply"));
}

// The current coordinates are read from UserActions at every call, so the answer follows the
// selection and not the state at construction. No facade or a field that is gone gives none.
std::optional<std::pair<double, double>> FX_ApplyAbsolutePointMoveButton::point() const
{
    const UserActions* ua = userActionsOf(owner());
    if (!ua || xField_.expired() || yField_.expired())
        return std::nullopt;
    return absolutePointOf(textOf(xField_), textOf(yField_), ua->xPointValue(), ua->yPointValue());
}

// Shares point() with the press, so the button is enabled just when the fields held a point to
// move to at the last judgement.
void FX_ApplyAbsolutePointMoveButton::updateUI()
{
    setEnabled(point().has_value());
}

void FX_ApplyAbsolutePointMoveButton::myActionPerformed(const FxActionEvent&)
{
    // The rule again: the entry point may run while the fields say otherwise.
    const auto to = point();
    if (UserActions* ua = userActionsOf(owner()); ua && to)
        ua->pointAbsoluteEditorApplyPressed(to->first, to->second, owner()->preserveAspect());
}

FX_ApplyNameEdit::FX_ApplyNameEdit(AbsAppMainWindow* owner, const std::shared_ptr<FX_WritableTextField>& nameField)
    : FX_AbsButtonAction(owner, QStringLiteral("Apply"), nullptr, commandId, QStringLiteral("Apply"))
    , nameField_(nameField)
{
    button()->setText(QStringLiteral("Apply"));
}

std::optional<QString> FX_ApplyNameEdit::name() const
{
    const UserActions* ua = userActionsOf(owner());
    // The expired test cannot be left to textOf: its empty text is a valid name, and a field that
    // is gone would then pass as a request to clear the name.
    if (!ua || nameField_.expired())
        return std::nullopt;
    return newNameOf(textOf(nameField_), ua->nameOfSelection());
}

void FX_ApplyNameEdit::updateUI()
{
    setEnabled(name().has_value());
}

void FX_ApplyNameEdit::myActionPerformed(const FxActionEvent&)
{
    // Checked again: a paste or a drop may have changed the text since the last judgement.
    const auto to = name();
    if (UserActions* ua = userActionsOf(owner()); ua && to)
        ua->nameEnterPressed(*to);
}

// --- the editors ---

namespace {

QString pointText(double value)
{
    return Util::doubleToStringNoZeros(value);
}

} // namespace

FX_AbsolutePointEditor::FX_AbsolutePointEditor(AbsAppMainWindow* owner)
    : FX_AbsEditorToolbar(owner, QStringLiteral("Absolute Editor"))
    , x_(std::make_shared<FX_PointEditorXText>(*this, QStringLiteral("X Text"), 340))
    , y_(std::make_shared<FX_PointEditorYText>(*this, QStringLiteral("Y Text"), 341))
{
    // The places run on without overlap: the X label covers 145 to 160, its field 160 to 310, the
    // Y label 325 to 340, its field 340 to 490, and Apply 500 to 590, the full width of the pane.
    addLabel(QStringLiteral("Absolute Point Editor"), 5, 140);
    addLabel(QStringLiteral("X"), 145, 15);
    addField(x_, 160);
    addLabel(QStringLiteral("Y"), 325, 15);
    addField(y_, 340);
    addApply(std::make_shared<FX_ApplyAbsolutePointMoveButton>(owner, x_, y_));
}

// Each setText that changes a field judges Apply at once, so after the first one the button is
// judged on the new X with the old Y. The judgeApply that ends updateUI settles it on the final
// pair.
void FX_AbsolutePointEditor::showPoint()
{
    const UserActions* ua = userActionsOf(owner());
    x_->setText(pointText(ua ? ua->xPointValue() : Tooltip::noPointValue));
    y_->setText(pointText(ua ? ua->yPointValue() : Tooltip::noPointValue));
}

void FX_AbsolutePointEditor::init()
{
    showPoint();
    updateUI();
}

void FX_AbsolutePointEditor::updateUI()
{
    showPoint();
    judgeApply();
}

FX_RelativePartMoveEditor::FX_RelativePartMoveEditor(AbsAppMainWindow* owner)
    : FX_AbsEditorToolbar(owner, QStringLiteral("Relative Editor"))
    , x_(std::make_shared<FX_RelativeMoveEditorXText>(*this, QStringLiteral("Relative Move X"), 340))
    , y_(std::make_shared<FX_RelativeMoveEditorYText>(*this, QStringLiteral("Y Text"), 341))
{
    addLabel(QStringLiteral("Relative Point Editor"), 5, 140);
    addLabel(QStringLiteral("X"), 145, 15);
    addField(x_, 160);
    addLabel(QStringLiteral("Y"), 325, 15);
    addField(y_, 340);
    addApply(std::make_shared<FX_ApplyRelativePartMoveButton>(owner, x_, y_));
}

// Only a fresh start resets the offsets; updateUI of this editor leaves the fields alone and just
// judges Apply.
void FX_RelativePartMoveEditor::init()
{
    x_->setText(QStringLiteral("0.0"));
    y_->setText(QStringLiteral("0.0"));
    updateUI();
}

FX_NameEditor::FX_NameEditor(AbsAppMainWindow* owner)
    : FX_AbsEditorToolbar(owner, QStringLiteral("Name Editor"))
    , name_(std::make_shared<FX_NameEditorNameText>(*this, QStringLiteral("Name Text"), 342))
{
    addLabel(QStringLiteral("Name Editor"), 5, 140);
    addLabel(QStringLiteral("Name"), 145, 40);
    FxPlacement::addTextFieldFX(*this, *pane(), name_, 185, 0, 150);
    addApply(std::make_shared<FX_ApplyNameEdit>(owner, name_));
}

void FX_NameEditor::showName()
{
    const UserActions* ua = userActionsOf(owner());
    name_->setText(ua ? ua->nameOfSelection().value_or(QString()) : QString());
}

// Calls showName itself, because updateUI skips it while the field has the focus. Escape typed in
// the field therefore still brings the selection's name back.
void FX_NameEditor::init()
{
    showName();
    updateUI();
}

void FX_NameEditor::updateUI()
{
    // What is being typed stays.
    if (!name_->textField()->hasFocus())
        showName();
    judgeApply();
}

// Judges first, on the text as typed. If the field has no focus, showName then puts the
// selection's name back, and a text changed by that is judged again through textChanged.
void FX_NameEditor::upadeApplyButton()
{
    judgeApply();
    if (!name_->textField()->hasFocus())
        showName();
}

FX_ExpEditor::FX_ExpEditor(AbsAppMainWindow* owner)
    : FX_AbsEditorToolbar(owner, QStringLiteral("Exp Editor"))
{
    auto* label = new QLabel(QStringLiteral("Exp Editor"), pane());
    label->move(5, 100);
}

FX_BlankEditor::FX_BlankEditor(AbsAppMainWindow* owner)
    : FX_AbsEditorToolbar(owner, QString())
{
}

// --- the slot ---

FX_AppEditorPackPanel::FX_AppEditorPackPanel(AbsAppMainWindow* owner)
    : owner_(owner)
    , blank_(std::make_shared<FX_BlankEditor>(owner))
    , stack_(new QWidget)
{
    name(QStringLiteral("AppEditorPackPanel"));
    code(20);
    stack_->setFixedSize(width, height);
    layout_ = new QStackedLayout(stack_.get());
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->addWidget(blank_->pane());
    // Needs layout_ with the blank pane already in it, so it comes last.
    unloadEditor();
}

FX_AppEditorPackPanel::~FX_AppEditorPackPanel() = default;

// Takes the member by reference and fills it on the first call; later calls return the same editor
// with its fields as they were. The members are mutable so that the const accessors can do this.
// Asking for an editor does not show it: only load makes it current.
template <class Editor>
Editor& FX_AppEditorPackPanel::made(std::shared_ptr<Editor>& editor) const
{
    if (!editor) {
        editor = std::make_shared<Editor>(owner_);
        // Added behind the shown editor: the stack hides every pane but its current one.
        layout_->addWidget(editor->pane());
    }
    return *editor;
}

FX_AbsolutePointEditor& FX_AppEditorPackPanel::absolutePointEditor() const
{
    return made(absolute_);
}

FX_RelativePartMoveEditor& FX_AppEditorPackPanel::relativeMoveEditor() const
{
    return made(relative_);
}

FX_ExpEditor& FX_AppEditorPackPanel::expEditor() const
{
    return made(exp_);
}

FX_NameEditor& FX_AppEditorPackPanel::nameEditor() const
{
    return made(name_);
}

// init runs before the pane becomes current, so the editor appears with its fields already filled.
// current_ is a plain pointer into editors that the shared_ptr members keep for the life of the
// slot.
void FX_AppEditorPackPanel::load(FX_AbsEditorToolbar& editor, bool init)
{
    unloadEditor();
    current_ = &editor;
    if (init)
        editor.init();
    layout_->setCurrentWidget(editor.pane());
}

void FX_AppEditorPackPanel::unloadEditor()
{
    current_ = nullptr;
    layout_->setCurrentWidget(blank_->pane());
}

// current_ is null while the blank pane is shown, and a refresh then does nothing.
void FX_AppEditorPackPanel::updateUI()
{
    if (current_)
        current_->updateUI();
}

} // namespace varnel
