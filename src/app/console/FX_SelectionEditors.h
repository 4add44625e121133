#pragma once

#include "controls/FX_AbsAction.h"
#include "controls/FX_FrameworkCommands.h"
#include "controls/FX_TextControls.h"
#include "controls/FxOwnedWidget.h"

#include "ui/AbsAppComposite.h"

#include <QStackedLayout>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

namespace varnel {

class FX_AbsEditorToolbar;

// The point the absolute-point editor's Apply moves to: two finite numbers, one of them not the
// current coordinate; none otherwise. A number that is not finite ("NaN", "Infinity", "1e400")
// never reaches the document's coordinates.
std::optional<std::pair<double, double>> absolutePointOf(
    const QString& x, const QString& y, double currentX, double currentY);
// The name the name editor's Apply gives: a valid name (the empty one included) other than the
// current one; none otherwise. A selection without a name counts as having another name.
std::optional<QString> newNameOf(const QString& typed, const std::optional<QString>& current);

// A field of an editor. A typed key re-judges the editor's Apply, Enter refreshes the editor (and
// then the whole window, as every writable field does), Escape starts the editor afresh. Apply is
// also judged on every change of the text, however it came (a paste or a drop sends no key).
class FX_AbsEditorToolbarText : public FX_WritableTextField {
public:
    void keyTyped(const CoreKeyEvent&) override;
    void enterPressed() override;
    void escPressed() override;
    QString shortName() const override { return QStringLiteral("FX_AbsEditorToolbarText"); }

protected:
    FX_AbsEditorToolbarText(FX_AbsEditorToolbar& editor, const QString& name, int32_t code);

private:
    FX_AbsEditorToolbar& editor_;
};

#define VARNEL_EDITOR_TEXT(Class)                                                                      \
    class Class final : public FX_AbsEditorToolbarText {                                               \
    public:                                                                                            \
        Class(FX_AbsEditorToolbar& editor, const QString& name, int32_t code)                          \
            : FX_AbsEditorToolbarText(editor, name, code)                                              \
        {                                                                                              \
        }                                                                                              \
        QString shortName() const override { return QStringLiteral(#Class); }                         \
    };

VARNEL_EDITOR_TEXT(FX_PointEditorXText)
VARNEL_EDITOR_TEXT(FX_PointEditorYText)
VARNEL_EDITOR_TEXT(FX_RelativeMoveEditorXText)
VARNEL_EDITOR_TEXT(FX_RelativeMoveEditorYText)
VARNEL_EDITOR_TEXT(FX_NameEditorNameText)

#undef VARNEL_EDITOR_TEXT

// An editor of a slot: a pane with its labels, fields and Apply button at fixed places. The fields
// and the button are its children; its slot shows the pane.
class FX_AbsEditorToolbar : public AbsAppComposite {
public:
    ~FX_AbsEditorToolbar() override;

    QWidget* pane() const { return pane_.get(); }
    AbsAppMainWindow* owner() const { return owner_; }
    const std::shared_ptr<FX_AbsButtonAction>& applyButton() const { return apply_; }

    // Starts the editor afresh from the selection.
    virtual void init() {}
    // After a typed key.
    virtual void upadeApplyButton() { judgeApply(); }
    // Apply's own rule, nothing else.
    void judgeApply();

    AbsAppMainWindow* win() const override { return owner_; }
    QString shortName() const override { return QStringLiteral("FX_AbsEditorToolbar"); }

protected:
    FX_AbsEditorToolbar(AbsAppMainWindow* owner, const QString& name);

    // The bold 12-point label at (x, 4).
    void addLabel(const QString& text, int x, int width);
    void addField(const std::shared_ptr<FX_AbsEditorToolbarText>& field, int x);
    void addApply(std::shared_ptr<FX_AbsButtonAction> apply);

private:
    AbsAppMainWindow* owner_;
    FxOwnedWidget<QWidget> pane_;
    std::shared_ptr<FX_AbsButtonAction> apply_;
};

// Moves the selected point to the typed coordinates.
class FX_ApplyAbsolutePointMoveButton final : public FX_AbsButtonAction {
public:
    FX_ApplyAbsolutePointMoveButton(AbsAppMainWindow* owner, const std::shared_ptr<FX_WritableTextField>& xField,
        const std::shared_ptr<FX_WritableTextField>& yField);
    void myActionPerformed(const FxActionEvent&) override;
    void updateUI() override;
    QString shortName() const override { return QStringLiteral("FX_ApplyAbsolutePointMoveButton"); }
    static constexpr int32_t commandId = 354;

private:
    std::optional<std::pair<double, double>> point() const;
    std::weak_ptr<FX_WritableTextField> xField_;
    std::weak_ptr<FX_WritableTextField> yField_;
};

// Renames the selection (the book) to the typed name.
class FX_ApplyNameEdit final : public FX_AbsButtonAction {
public:
    FX_ApplyNameEdit(AbsAppMainWindow* owner, const std::shared_ptr<FX_WritableTextField>& nameField);
    void myActionPerformed(const FxActionEvent&) override;
    void updateUI() override;
    QString shortName() const override { return QStringLiteral("FX_ApplyNameEdit"); }
    static constexpr int32_t commandId = 353;

private:
    std::optional<QString> name() const;
    std::weak_ptr<FX_WritableTextField> nameField_;
};

// The typed coordinates of the selected point; every refresh shows the point's own again.
class FX_AbsolutePointEditor final : public FX_AbsEditorToolbar {
public:
    explicit FX_AbsolutePointEditor(AbsAppMainWindow* owner);
    void init() override;
    void updateUI() override;
    FX_WritableTextField& xField() const { return *x_; }
    FX_WritableTextField& yField() const { return *y_; }
    QString shortName() const override { return QStringLiteral("FX_AbsolutePointEditor"); }

private:
    void showPoint();
    std::shared_ptr<FX_PointEditorXText> x_;
    std::shared_ptr<FX_PointEditorYText> y_;
};

// A move by typed offsets; the offsets stay across refreshes, so Apply again moves again.
class FX_RelativePartMoveEditor final : public FX_AbsEditorToolbar {
public:
    explicit FX_RelativePartMoveEditor(AbsAppMainWindow* owner);
    void init() override;
    void updateUI() override { judgeApply(); }
    FX_WritableTextField& xField() const { return *x_; }
    FX_WritableTextField& yField() const { return *y_; }
    QString shortName() const override { return QStringLiteral("FX_RelativePartMoveEditor"); }

private:
    std::shared_ptr<FX_RelativeMoveEditorXText> x_;
    std::shared_ptr<FX_RelativeMoveEditorYText> y_;
};

// The selection's name; a refresh shows it again unless the field has the keyboard focus.
class FX_NameEditor final : public FX_AbsEditorToolbar {
public:
    explicit FX_NameEditor(AbsAppMainWindow* owner);
    void init() override;
    void updateUI() override;
    void upadeApplyButton() override;
    FX_WritableTextField& nameField() const { return *name_; }
    QString shortName() const override { return QStringLiteral("FX_NameEditor"); }

private:
    void showName();
    std::shared_ptr<FX_NameEditorNameText> name_;
};

// The place of the expression editor: one label, outside the slot's visible strip.
class FX_ExpEditor final : public FX_AbsEditorToolbar {
public:
    explicit FX_ExpEditor(AbsAppMainWindow* owner);
    QString shortName() const override { return QStringLiteral("FX_ExpEditor"); }
};

class FX_BlankEditor final : public FX_AbsEditorToolbar {
public:
    explicit FX_BlankEditor(AbsAppMainWindow* owner);
    QString shortName() const override { return QStringLiteral("FX_BlankEditor"); }
};

// One editor slot of the console: a strip of 590 × 30 (what lies outside is clipped) that shows
// its current editor, or the blank one. Its refresh is the current editor's.
class FX_AppEditorPackPanel final : public AbsAppElement {
public:
    static constexpr int width = 590;
    static constexpr int height = 30;

    explicit FX_AppEditorPackPanel(AbsAppMainWindow* owner);
    ~FX_AppEditorPackPanel() override;

    QWidget* stackedPane() const { return stack_.get(); }
    FX_AbsEditorToolbar* currentEditor() const { return current_; }
    FX_AbsolutePointEditor& absolutePointEditor() const;
    FX_RelativePartMoveEditor& relativeMoveEditor() const;
    FX_ExpEditor& expEditor() const;
    FX_NameEditor& nameEditor() const;
    FX_BlankEditor& blankEditor() const { return *blank_; }

    void loadAbsolutePointEditor() { load(absolutePointEditor(), true); }
    void loadRelativeMoveEditor() { load(relativeMoveEditor(), true); }
    void loadNameEditor() { load(nameEditor(), true); }
    void loadExpEditor() { load(expEditor(), false); }
    void unloadEditor();

    void updateUI() override;
    QString shortName() const override { return QStringLiteral("FX_AppEditorPackPanel"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    void load(FX_AbsEditorToolbar& editor, bool init);
    // An editor is made when first loaded or looked at, then kept: the slot shows the blank one
    // at start, and a session needs few of the others.
    template <class Editor>
    Editor& made(std::shared_ptr<Editor>& editor) const;

    AbsAppMainWindow* owner_;
    FX_AbsEditorToolbar* current_ = nullptr;
    mutable std::shared_ptr<FX_AbsolutePointEditor> absolute_;
    mutable std::shared_ptr<FX_RelativePartMoveEditor> relative_;
    mutable std::shared_ptr<FX_ExpEditor> exp_;
    mutable std::shared_ptr<FX_NameEditor> name_;
    std::shared_ptr<FX_BlankEditor> blank_;
    FxOwnedWidget<QWidget> stack_;
    QStackedLayout* layout_ = nullptr;
};

} // namespace varnel
