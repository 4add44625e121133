#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QPainter;

namespace varnel {

// A plain panel painted in one colour (opaque, unless the colour is not), with an optional
// drawing over it. A style sheet would give the same background, but puts every widget inside
// under Qt's style-sheet style, which matches rules on each size query, polish and paint of each.
class FxFilledWidget final : public QWidget {
public:
    explicit FxFilledWidget(QColor color, QWidget* parent = nullptr);

    // Drawn after the fill on every paint.
    void setOverlay(std::function<void(QPainter&)> overlay) { overlay_ = std::move(overlay); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    std::function<void(QPainter&)> overlay_;
};

} // namespace varnel
