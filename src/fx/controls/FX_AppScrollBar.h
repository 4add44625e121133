#pragma once

#include "controls/FX_AbsAction.h"

#include "ui/AbsAppBookPanel.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <functional>

namespace varnel {

// The whole notches a wheel turns, towards the content's end (down or right) when positive: a
// notch is 120 eighths of a degree, and a smooth wheel's smaller deltas are gathered until they
// make one. Qt's deltas are positive towards the content's start.
class WheelNotches final {
public:
    int take(int delta);

private:
    int rest_ = 0;
};

// Which bar a wheel over the canvas turns and the delta it turns it by: a horizontal turn, or Shift
// with a vertical one, the horizontal bar; any other turn the vertical bar.
struct WheelTurn {
    Qt::Orientation bar;
    int delta;
};
WheelTurn wheelTurnOf(QPoint angleDelta, Qt::KeyboardModifiers modifiers);

// The step of a wheel notch and of an arrow: a tenth of the visible length, at least 20 pixels.
int scrollStepFor(int visible);

// A scroll bar that reports the end of each pointer gesture and each wheel turn. Qt's
// sliderReleased misses releases over the track and the arrows, so the release is taken here.
//
// It paints itself in flat colours on the style's own geometry (so hit tests and the thumb's
// place stay the style's): the style's shaded track and thumb, once taller than a few dozen
// rows, are filled by a pool of threads that the first frame would wait to start.
class FxScrollBar final : public QScrollBar {
public:
    explicit FxScrollBar(Qt::Orientation orientation)
        : QScrollBar(orientation)
    {
    }
    std::function<void()> gestureEnds;

    // A turn of the wheel over the bar or its canvas, a gesture of its own: each whole notch moves
    // the value one step; nothing while the bar is disabled.
    void turnWheel(int delta);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QStyleOptionSlider styleOption() const;

    QStyle::SubControl pressed_ = QStyle::SC_None; // the arrow or page held down, drawn sunken
    WheelNotches notches_;
};

// A book panel's scroll bar. Each gesture of the user (a thumb drag, a press held on the track or
// an arrow, one wheel turn) is one recorded pan: its first value change starts the pan through
// the facade (scroll), later ones move it on (scrollContinue). Values the view sets through
// setScrollX start nothing. It runs outside the entry point: no guard, no refresh.
class FX_AppScrollBar final : public FX_AbsAction, public AbsAppScrollBar {
public:
    // The icon is not used; 77 is the horizontal axis code, 88 the vertical one.
    FX_AppScrollBar(AbsAppMainWindow* owner, const QString& name, int32_t code,
        std::optional<QString> tooltipText, Qt::Orientation orientation);
    ~FX_AppScrollBar() override;

    QScrollBar* scrollBar() const { return scrollBar_.get(); }
    FxScrollBar* fxScrollBar() const { return scrollBar_.get(); }
    int32_t axisCode() const { return axisCode_; }
    bool newScroll() const { return newScroll_; }

    // With everything visible (total ≤ visible, or nothing visible) the bar is disabled with an
    // empty range, so the thumb fills the track; else its range runs from minimum to
    // total − visible, its page is the visible length (so the thumb covers visible / total of the
    // track and a click in the track moves a visible length), an arrow or a wheel notch moves
    // scrollStepFor (visible), and it shows value.
    void setScrollX(int32_t value, int32_t visible, int32_t minimum, int32_t total) override;
    void addXListeners() { listening_ = true; }
    void removeXListeners() { listening_ = false; }

    // A change of the value by the user.
    void changed(int value);

    QWidget* fxNode() const override { return scrollBar_.get(); }
    QString shortName() const override { return QStringLiteral("FX_AppScrollBar"); }
    QString tinyName() const override { return QStringLiteral("ScrollBar"); }

    static constexpr int32_t horizontalAxis = 77;
    static constexpr int32_t verticalAxis = 88;

private:
    FxOwned<FxScrollBar> scrollBar_;
    int32_t axisCode_;
    bool newScroll_ = true;
    bool listening_ = true;
};

} // namespace varnel
