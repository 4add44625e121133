#pragma once

#include "controls/FX_AbsAction.h"

#include "FX_VnlCanvas.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>

#include <functional>

class QBoxLayout;

class QAbstractItemView;

namespace varnel {

// A drop-down list of text entries with an icon label beside it. Only a pointer pick in the open
// list runs the entry point, also a pick of the entry already chosen; a key pick and the wheel
// run nothing (the wheel does not even change the value).
class FX_AbsComboBoxAction : public FX_AbsAction {
public:
    ~FX_AbsComboBoxAction() override;

    QComboBox* comboBox() const { return comboBox_.get(); }
    QLabel* iconLabel() const { return iconLabel_.get(); }

    void addItem(const QString& text);
    // The rows in order, added at once: one insertion of the list's model, not one per row.
    void addItems(const QStringList& texts);
    int getItemCount() const;
    void removeAllItems();
    // Chooses the entry; a text that is no entry ("MIX") is shown as the value all the same,
    // and none clears the value.
    virtual void setSelectedItem(const std::optional<QString>& item);
    // The value shown as text; none while nothing is shown.
    std::optional<QString> getSelectedItem() const;
    QString getSelectedItemString() const { return getSelectedItem().value_or(QString()); }
    // The combo box and its icon label, disabled exactly when false.
    void setEnabled(bool enabled) override;
    // Width × height where a bar has room; in a short bar narrower, down to the width that shows
    // its longest entry.
    void givingWidth(int width, int height);
    // Nothing here: the colour combos repaint their icon.
    virtual void updateVisuals() {}

    QWidget* fxControl() const override { return comboBox_.get(); }
    QWidget* fxNode() const override { return comboBox_.get(); }
    QString shortName() const override { return QStringLiteral("FX_AbsComboBoxAction"); }

protected:
    // The flag changes nothing: the combo box is never editable.
    FX_AbsComboBoxAction(AbsAppMainWindow* owner, const QString& name, std::shared_ptr<FX_ImageView> icon,
        int32_t code, std::optional<QString> tooltipText, bool flag, int32_t level);

private:
    // Watches the open list for the pointer's release; run when the list first opens.
    void watchList(QAbstractItemView& view);

    FxOwned<QComboBox> comboBox_;
    FxOwned<QLabel> iconLabel_;
    // Set by a pointer release in the open list; the pick it makes is the only one that runs.
    bool pointerPick_ = false;
};

// A list widget whose preferred width may be set: the width a layout gives it when there is
// room, without holding its window wider than that.
class FxListView final : public QListWidget {
public:
    void preferredWidth(int width) { preferredWidth_ = width; updateGeometry(); }
    QSize sizeHint() const override;

private:
    int preferredWidth_ = -1; // the list widget's own
};

// A list view. Each press is counted (1, 2, 3 for a double or triple click) and each release runs
// the entry point with that count; a click on empty space keeps the selection.
class FX_AbsListBox : public FX_AbsAction {
public:
    ~FX_AbsListBox() override;

    FxListView* listView() const { return static_cast<FxListView*>(fxControl()); }
    int32_t clickCount() const { return clickCount_; }
    const std::optional<QString>& selectedText() const { return selectedText_; }

    // One "List" record: 5555, 5555, the command id, the selected text, the level, the count.
    void logEvent(int32_t, int64_t, int32_t, const QString&, int32_t, int32_t) override;
    QString shortName() const override { return QStringLiteral("FX_AbsListBox"); }

protected:
    FX_AbsListBox(AbsAppMainWindow* owner, int32_t code);

    // Written by the command bodies.
    void clickCount(int32_t count) { clickCount_ = count; }
    void selectedText(std::optional<QString> text) { selectedText_ = std::move(text); }

private:
    ClickCounter clicks_;
    int32_t clickCount_ = 0;
    std::optional<QString> selectedText_;
};

// A spin box whose value only its arrows change: typing is off, and the wheel, which would step
// it even without the focus, does nothing.
class FxSpinBox final : public QSpinBox {
public:
    FxSpinBox();

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// An integer spinner from 1 to 1024, step 1, starting at 1. Each change the user makes calls
// changed with the value before and after, outside the entry point: no guard, record or refresh.
class FX_AbsSpinner : public FX_AbsAction {
public:
    ~FX_AbsSpinner() override;

    QSpinBox* spinner() const { return spinner_.get(); }
    int32_t value() const { return static_cast<int32_t>(last_); }
    // Sets the value without calling changed (the refresh shows the document's value).
    void setValueQuietly(int32_t value);
    // Puts the spinner into a tool bar's box at 120 × 28.
    void addSpinnerToToolbar(QBoxLayout& box);

    virtual void changed(int32_t oldValue, int32_t newValue) = 0;

    QWidget* fxNode() const override { return spinner_.get(); }
    QString shortName() const override { return QStringLiteral("FX_AbsSpinner"); }

protected:
    FX_AbsSpinner(AbsAppMainWindow* owner, int32_t code);

private:
    FxOwned<FxSpinBox> spinner_;
    int last_ = 1;
};

} // namespace varnel
