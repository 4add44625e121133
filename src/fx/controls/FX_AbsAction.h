#pragma once

#include "controls/FX_Icons.h"
#include "controls/FxBoundaries.h"
#include "controls/FxOwned.h"
#include "controls/FxPlacement.h"

#include "ui/AbsAppElement.h"

#include <QAbstractButton>
#include <QAction>
#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

namespace varnel {

class AbsAppMainWindow;

// What a control hands its entry point: the click count of a list's click, 0 otherwise.
struct FxActionEvent {
    int32_t clickCount = 0;
};

// A control of a window as an element of the interface tree: it builds its Qt control, sends the
// control's user events to one entry point, and answers the window's refresh with its own enable
// rule (updateUI). The code is the command id, which the user-event recorder names the action
// by.
//
// Ownership: the action owns its controls (FxOwned); a tool bar or pane that shows one is its Qt
// parent. The owner window is the window whose guard the entry point takes and which is
// refreshed after every action; it outlives its actions, which link it plainly.
class FX_AbsAction : public FxControlElement, public FxNodeOwner {
public:
    ~FX_AbsAction() override;

    // --- the entry point and its steps, in the order they run ---
    // Under the window's guard: prePrintActionData, the body, logEvent, then the refresh of
    // updateRoot. A body that throws is reported on standard error and skips the rest.
    virtual void actionPerformed(const FxActionEvent& event);
    virtual void prePrintActionData() {}
    // The command body; nothing here.
    virtual void myActionPerformed(const FxActionEvent&) {}
    virtual void logEvent(int32_t, int64_t, int32_t, const QString&, int32_t, int32_t) {}
    virtual AbsAppMainWindow* updateRoot() const { return owner_; }

    // The control the placement functions put on a pane: the wrapped control of the wrappers
    // that keep it here (list, label), the button, the field or the combo box of the others.
    QWidget* fxControl() const override { return control_.get(); }
    // The widget a layout places; none where the action shows none. The boundary reads it.
    QWidget* fxNode() const override { return control_.get(); }
    virtual void setEnabled(bool) {}
    // Whether a package is open in the owner window.
    bool bookOpen() const;

    AbsAppMainWindow* owner() const { return owner_; }
    const std::optional<QString>& tooltipText() const { return tooltipText_; }
    const std::shared_ptr<FX_ImageView>& icon() const { return icon_; }
    int32_t level() const { return level_; }
    void level(int32_t l) { level_ = l; }

    QString shortName() const override { return QStringLiteral("FX_AbsAction"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

protected:
    FX_AbsAction(AbsAppMainWindow* owner, const QString& name, std::shared_ptr<FX_ImageView> icon,
        int32_t code, std::optional<QString> tooltipText);

    // Keeps the control of a wrapper that holds it here.
    void control(QWidget* widget) { control_.reset(widget); }
    // The context of every connection and event filter of the action's controls: they end with
    // the action even while its widgets wait for deletion.
    QObject* events() { return &events_; }

private:
    AbsAppMainWindow* owner_;
    std::optional<QString> tooltipText_;
    std::shared_ptr<FX_ImageView> icon_;
    int32_t level_ = 0;
    FxOwned<QWidget> control_;
    QObject events_;
};

// A command with a push button (or no button: a Window-menu entry) and, where a subclass makes
// one, a menu item. Both run the entry point, once per click or pick.
class FX_AbsButtonAction : public FX_AbsAction {
public:
    // The button a subclass shows; `pushLeftText` is a push button whose text starts 4 px from
    // its left edge.
    enum class Kind { push, pushLeftText, check, radio, none };

    QAbstractButton* button() const { return button_.get(); }
    QAction* menuItem() const { return menuItem_.get(); }

    // One "Action" record: 99999, 99999, the command id, "", the level.
    void prePrintActionData() override;
    QWidget* fxNode() const override { return button_.get(); }
    QWidget* fxControl() const override { return button_.get(); }
    // The button, and the menu item when there is one, disabled exactly when false.
    void setEnabled(bool enabled) override;
    // The button n × n pixels.
    void setSquare(int n);

    QString shortName() const override { return QStringLiteral("FX_AbsButtonAction"); }

protected:
    FX_AbsButtonAction(AbsAppMainWindow* owner, const QString& name, std::shared_ptr<FX_ImageView> icon,
        int32_t code, std::optional<QString> tooltipText, Kind kind = Kind::push);

    // The menu item, text only (no shortcut: keys are the window's), running the entry point.
    QAction* makeMenuItem(const QString& text, bool checkable = false);

private:
    FxOwned<QAbstractButton> button_;
    FxOwned<QAction> menuItem_;
};

} // namespace varnel
