#pragma once

#include "controls/FX_AbsAction.h"

#include "ui/CoreInputEvent.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

class QBoxLayout;

namespace varnel {

// A fixed label of a tool bar. Its size is fixed at prefWidth × prefHeight when it is added (0 × 0
// until then: the builder sets both first); in a vertical bar it is widened to its text.
class FX_AppLabel : public FX_AbsAction {
public:
    // The icon is not shown.
    FX_AppLabel(AbsAppMainWindow* owner, const QString& name, std::shared_ptr<FX_ImageView> icon,
        const QString& text);
    ~FX_AppLabel() override;

    QLabel* label() const { return static_cast<QLabel*>(fxControl()); }
    int32_t prefWidth() const { return prefWidth_; }
    void prefWidth(int32_t w) { prefWidth_ = w; }
    int32_t prefHeight() const { return prefHeight_; }
    void prefHeight(int32_t h) { prefHeight_ = h; }

    // Appends the label to a tool bar's box, at its size.
    void addLabel(QBoxLayout& box);
    // The label prefWidth × prefHeight; the number changes nothing.
    void setDimensionAllWidth(int);
    // Once added: in a short column the label gives way down to h pixels high, its text still at
    // its bottom; with room it keeps its size.
    void leastHeight(int h);
    // Bold, upright, n pixels in the interface face, at the bottom centre.
    void setFontSize(int n);
    // Changes nothing.
    void setHeight(int) {}

    QString shortName() const override { return QStringLiteral("FX_AppLabel"); }

private:
    int32_t prefWidth_ = 0;
    int32_t prefHeight_ = 0;
};

// A line edit that tells its owner about each key after taking it, and keeps Enter and Escape
// from going on to its window.
class FxLineEdit final : public QLineEdit {
public:
    std::function<void(const QKeyEvent&)> afterKey;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A one-line text field, empty at first; read-only (display only, no focus) or writable.
class FX_AppTextField : public FX_AbsAction {
public:
    FX_AppTextField(AbsAppMainWindow* owner, const QString& name, int32_t code,
        std::optional<QString> tooltipText, bool readOnly);
    ~FX_AppTextField() override;

    bool readOnly() const { return readOnly_; }
    QLineEdit* textField() const { return textField_.get(); }
    QString text() const { return textField_->text(); }
    void setText(const QString& text) { textField_->setText(text); }

    // Appends the field to a tool bar's box at 40 × 28 (in a short bar narrower, down to three
    // digits' width), editable exactly when not read-only.
    void addWriteableTextToToolbar(QBoxLayout& box);

    QWidget* fxControl() const override { return textField_.get(); }
    QWidget* fxNode() const override { return textField_.get(); }
    QString shortName() const override { return QStringLiteral("FX_AppTextField"); }

protected:
    FxLineEdit* lineEdit() const { return textField_.get(); }

private:
    bool readOnly_;
    FxOwned<FxLineEdit> textField_;
};

class FX_ReadOnlyTextField : public FX_AppTextField {
public:
    FX_ReadOnlyTextField(
        AbsAppMainWindow* owner, const QString& name, int32_t code, std::optional<QString> tooltipText)
        : FX_AppTextField(owner, name, code, std::move(tooltipText), true)
    {
    }
    QString shortName() const override { return QStringLiteral("FX_ReadOnlyTextField"); }
};

// A field the user types into. Every typed key (one that gives a character, Backspace, Delete,
// Enter and Escape) calls keyTyped with the text already changed; Enter then calls enterPressed
// and the owner window's updateWin, Escape escPressed; last, one "Key" record. No guard is taken.
class FX_WritableTextField : public FX_AppTextField {
public:
    FX_WritableTextField(
        AbsAppMainWindow* owner, const QString& name, int32_t code, std::optional<QString> tooltipText);

    virtual void keyTyped(const CoreKeyEvent&) {}
    virtual void enterPressed() {}
    virtual void escPressed() {}

    QString shortName() const override { return QStringLiteral("FX_WritableTextField"); }

private:
    void keyHandled(const QKeyEvent& event);
};

// The read-only log area of the console, which places it itself.
class FX_AppTextArea : public FX_AbsAction {
public:
    FX_AppTextArea(AbsAppMainWindow* owner, int32_t code);
    ~FX_AppTextArea() override;

    QPlainTextEdit* textArea() const { return textArea_.get(); }

    QWidget* fxNode() const override { return nullptr; }
    QString shortName() const override { return QStringLiteral("FX_AppTextArea"); }

private:
    FxOwned<QPlainTextEdit> textArea_;
};

} // namespace varnel
