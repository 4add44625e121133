#pragma once

#include <QWidget>

class QMouseEvent;

namespace varnel {

class AbsAppBookPanel;

// A second pointer surface for a book panel: presses, drags and releases become core records
// handed to the facade of the panel's window as the canvas hands them, with no clicks and no
// suppression of multiple clicks (each press of one counts as a press). Nothing creates one yet.
class FX_VnlPane final : public QWidget {
public:
    explicit FX_VnlPane(AbsAppBookPanel* bookPanel, QWidget* parent = nullptr);

    AbsAppBookPanel* bookPanel() const { return bookPanel_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pressed(const QMouseEvent& event);

    AbsAppBookPanel* bookPanel_;
};

} // namespace varnel
