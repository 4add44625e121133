#pragma once

#include "controls/FxOwned.h"

#include "ui/AbsAppComposite.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

namespace varnel {

class AbsAppMainWindow;

// A main window that shows a Qt window answers it through this: the window its dialogs belong to.
class FX_WindowHostI {
public:
    virtual ~FX_WindowHostI() = default;
    virtual QWidget* mainWindowWidget() const = 0;
};

// The Qt window of a main window element; none when it has none.
QWidget* fxWindowOf(const AbsAppMainWindow* window);

// The window of a dialog. Escape does what the dialog says (nothing unless it says), never
// closes it by itself; Enter presses nothing.
class FxDialogWindow final : public QWidget {
public:
    explicit FxDialogWindow(QWidget* owner);
    std::function<void()> escape;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The base of every secondary window: a composite element with its own decorated, resizable
// Qt window that belongs to the main window's (shown above it), not modal unless set so. It is a
// QWidget with the dialog flag, not a QDialog: a QDialog would press an auto-default button on
// Enter in a field and close on Escape.
//
// Ownership: the dialog owns its window (FxOwned). Its parent link is the main window element;
// the window is built once and shown and hidden, never rebuilt.
class FX_AbsAppDialog : public AbsAppComposite {
public:
    ~FX_AbsAppDialog() override;

    QWidget* stage() const { return window_.get(); }
    // Modal for the whole application (true) or not; before the window is first shown.
    void setModal(bool modal);
    // Shows the window, first moved wholly inside a screen's available area where it fits
    // (placeOnScreens); or hides it.
    virtual void setVisible(bool visible);
    // The composite refresh, then the window shown.
    void show();

    AbsAppMainWindow* win() const override { return owner_; }
    QString shortName() const override { return QStringLiteral("FX_AbsAppDialog"); }

protected:
    FX_AbsAppDialog(AbsAppMainWindow* owner, int x, int y, int width, int height, const QString& title);

    FxDialogWindow* window() const { return window_.get(); }
    // The context of the connections of the window's widgets: they end with the dialog even
    // while its window waits for deletion.
    QObject* events() { return &events_; }

private:
    AbsAppMainWindow* owner_;
    FxOwned<FxDialogWindow> window_;
    QObject events_;
};

// What the colour dialog reports a pick to: the colour combo that made it.
class FX_ColorComboI {
public:
    virtual ~FX_ColorComboI() = default;
    virtual void colorDialogColorSelected(const QColor& color) = 0;
};

// The colour picker of the console's colour combos, application-modal: a grid of 8 × 6 swatches
// (a row of greys, then eight hues at five saturation and value pairs). A click on a swatch is
// the pick: the dialog hides, then reports the colour once. Escape and the close box hide it and
// report nothing.
class FX_VnlColorDialog final : public FX_AbsAppDialog {
public:
    FX_VnlColorDialog(AbsAppMainWindow* owner, FX_ColorComboI* colorCombo);
    ~FX_VnlColorDialog() override;

    // The swatch colour marked as current, white at first; none when none is marked.
    const std::optional<QColor>& color() const { return color_; }
    // Marks the swatch of the colour (none for a colour without one); reports nothing.
    void setColor(const std::optional<QColor>& color);
    // The swatch of each colour, row by row.
    const QList<QPointer<QAbstractButton>>& swatches() const { return swatches_; }

    // The 48 colours, row by row.
    static const QList<QColor>& swatchColors();

    QString shortName() const override { return QStringLiteral("FX_VnlColorDialog"); }

private:
    void picked(const QColor& color);

    FX_ColorComboI* colorCombo_;
    std::optional<QColor> color_;
    QList<QPointer<QAbstractButton>> swatches_;
};

} // namespace varnel
