#include "controls/FX_TextControls.h"

#include "FX_CoreEvent_From_FXEvent.h"
#include "FxGuard.h"
#include "controls/FxInterfaceFont.h"

#include "ui/AbsAppMainWindow.h"
#include "ui/EventRecorder.h"

#include <QBoxLayout>
#include <QKeyEvent>

#include <algorithm>

namespace varnel {

// --- label ---

namespace {

// A label whose preferred size is the one it was given, once it may give way below it: its text's
// own would make it as low as its text.
class FxGivingLabel final : public QLabel {
public:
    using QLabel::QLabel;
    QSize preferred;
    QSize sizeHint() const override { return preferred.isValid() ? preferred : QLabel::sizeHint(); }
};

} // namespace

FX_AppLabel::FX_AppLabel(
    AbsAppMainWindow* owner, const QString& name, std::shared_ptr<FX_ImageView>, const QString& text)
    : FX_AbsAction(owner, name, nullptr, 0, std::nullopt)
{
    control(new FxGivingLabel(text));
    setDimensionAllWidth(120);
}

FX_AppLabel::~FX_AppLabel() = default;

void FX_AppLabel::addLabel(QBoxLayout& box)
{
    box.addWidget(label(), 0);
    setDimensionAllWidth(120);
    // In a column nothing sits beside a label, so a heading wider than its bar keeps its whole
    // text; in a row the width stays, or the controls after it would move.
    const bool column = box.direction() == QBoxLayout::TopToBottom || box.direction() == QBoxLayout::BottomToTop;
    if (column)
        label()->setFixedWidth(FxInterfaceFont::fittingWidth(*label(), label()->width()));
}

void FX_AppLabel::setDimensionAllWidth(int)
{
    label()->setFixedSize(std::max(0, prefWidth_), std::max(0, prefHeight_));
}

void FX_AppLabel::leastHeight(int h)
{
    auto* l = static_cast<FxGivingLabel*>(label());
    l->preferred = l->size();
    l->setMinimumHeight(std::clamp(h, 0, l->height()));
    l->updateGeometry();
}

void FX_AppLabel::setFontSize(int n)
{
    label()->setFont(FxInterfaceFont::bold(std::max(1, n)));
    label()->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
}

// --- text fields ---

void FxLineEdit::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    const int key = event->key();
    const bool stops = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
    // QLineEdit passes Enter and Escape on (to a default button, a dialog's close): they stop here.
    if (stops)
        event->accept();
    if (afterKey && (stops || key == Qt::Key_Backspace || key == Qt::Key_Delete || !event->text().isEmpty()))
        fxGuarded("text field", [&] { afterKey(*event); });
}

FX_AppTextField::FX_AppTextField(AbsAppMainWindow* owner, const QString& name, int32_t code,
    std::optional<QString> tooltipText, bool readOnly)
    : FX_AbsAction(owner, name, nullptr, code, std::move(tooltipText))
    , readOnly_(readOnly)
    , textField_(new FxLineEdit)
{
    textField_->setReadOnly(readOnly);
    textField_->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::ClickFocus);
}

FX_AppTextField::~FX_AppTextField() = default;

void FX_AppTextField::addWriteableTextToToolbar(QBoxLayout& box)
{
    textField_->setReadOnly(readOnly_);
    box.addWidget(textField_.get(), 0);
    // 40 × 28 where the bar has room; in a short bar down to three digits' width.
    textField_->setFixedHeight(28);
    textField_->setMaximumWidth(40);
    textField_->setMinimumWidth(std::min(40, textField_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 8));
    textField_->resize(40, 28);
}

FX_WritableTextField::FX_WritableTextField(
    AbsAppMainWindow* owner, const QString& name, int32_t code, std::optional<QString> tooltipText)
    : FX_AppTextField(owner, name, code, std::move(tooltipText), false)
{
    lineEdit()->afterKey = [this](const QKeyEvent& event) { keyHandled(event); };
}

void FX_WritableTextField::keyHandled(const QKeyEvent& event)
{
    const CoreKeyEvent record = FX_CoreEvent_From_FXEvent::fxKeyEventToCoreInputEvent(event);
    keyTyped(record);
    const int key = event.key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        enterPressed();
        if (AbsAppMainWindow* window = owner())
            window->updateWin(record.id, record.when, code(), text(), level());
    } else if (key == Qt::Key_Escape) {
        escPressed();
    }
    EventRecorder::printKeyData(record.id, record.when, QStringLiteral("XXXX"), record.modifiers,
        record.keyCode, record.keyChar, code());
}

// --- text area ---

FX_AppTextArea::FX_AppTextArea(AbsAppMainWindow* owner, int32_t code)
    : FX_AbsAction(owner, QStringLiteral("System Logs"), nullptr, code, QStringLiteral(" System Logs"))
    , textArea_(new QPlainTextEdit)
{
    textArea_->setReadOnly(true);
    textArea_->setFocusPolicy(Qt::NoFocus);
}

FX_AppTextArea::~FX_AppTextArea() = default;

} // namespace varnel
