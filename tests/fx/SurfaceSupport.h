#pragma once

#include "FX_GraphicContext.h"
#include "FX_VnlCanvas.h"

#include "geom/RectDouble.h"
#include "geom/Transform.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/CoreInputEvent.h"
#include "ui/InputRecorder.h"
#include "ui/UserActionsI.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QResizeEvent>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace varnel::testing {

// Sends one mouse event with the given time stamp (milliseconds), as Qt delivers them: the
// second press of a double click comes as a double-click event.
inline void send(QWidget& target, QEvent::Type type, QPointF at, quint64 timestamp,
    Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const bool move = type == QEvent::MouseMove;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, target.mapToGlobal(at), move ? Qt::NoButton : button, held, modifiers);
    event.setTimestamp(timestamp);
    QCoreApplication::sendEvent(&target, &event);
}

// Resizes the canvas and delivers the resize event at once, as a shown widget gets it.
inline void resizeNow(FX_VnlCanvas& canvas, int width, int height)
{
    const QSize old = canvas.size();
    canvas.resize(width, height);
    QResizeEvent event(canvas.size(), old);
    QCoreApplication::sendEvent(&canvas, &event);
}

// The facade's pointer calls, the key, scroll and book-tab calls, as "name x y" lines, with the
// pointer records.
class RecordingUserActions final : public UserActionsI {
public:
    QStringList calls;
    std::vector<CoreMouseEvent> records;

    void mousePressedUA(double x, double y, const CoreMouseEvent& e) override { add("pressed", x, y, e); }
    void mouseDraggedUA(double x, double y, const CoreMouseEvent& e) override { add("dragged", x, y, e); }
    void mouseReleasedUA(double x, double y, const CoreMouseEvent& e) override { add("released", x, y, e); }
    void mouseClickedSingleUA(double x, double y, const CoreMouseEvent& e) override { add("single", x, y, e); }
    void mouseClickedDoubleUA(double x, double y, const CoreMouseEvent& e) override { add("double", x, y, e); }
    void mouseClickedTripleUA(double x, double y, const CoreMouseEvent& e) override { add("triple", x, y, e); }
    void keyPressedUA(const CoreKeyEvent& e) override { calls.append(QStringLiteral("key %1").arg(e.keyCode)); }
    void scroll(int32_t value, int32_t code) override { calls.append(QStringLiteral("scroll %1 %2").arg(value).arg(code)); }
    void scrollContinue(int32_t value, int32_t code) override
    {
        calls.append(QStringLiteral("scrollContinue %1 %2").arg(value).arg(code));
    }
    void activateBookAction(AbsAppPackagePanel*, AbsAppBookPanel*) override { calls.append(QStringLiteral("book")); }

private:
    void add(const char* name, double x, double y, const CoreMouseEvent& e)
    {
        calls.append(QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(x).arg(y));
        records.push_back(e);
    }
};

class StandInWindow final : public AbsAppMainWindow {
public:
    bool bookOpen() const override { return true; }
    void updateUI() override {}
    UserActionsI* userActions() override { return &actions; }

    RecordingUserActions actions;
};

// The user-event recorder: the kinds of the records written, while installed.
class RecordingRecorder final : public MouseDataRecorder {
public:
    RecordingRecorder() { MouseDataRecorder::install(this); }
    ~RecordingRecorder() override { MouseDataRecorder::install(nullptr); }
    void printMouseData(const CoreMouseEvent& e) override { kinds.push_back(e.id); }

    std::vector<int32_t> kinds;
};

// What a book panel does with its canvas: pending damage merged into one rectangle, painted
// once by paintCanvas_FX through a fresh context over the backing image: a clip on the damage,
// light grey, then the adapter's own painting, then the copy to the screen.
class StandInFxPanel final : public AbsAppBookPanel {
public:
    using AbsAppBookPanel::repaint;
    // The adapter's paint step, given the context and the damaged rectangle.
    std::function<void(AbsGraphicContext&, const RectDouble&)> adapter;
    StandInWindow* window = nullptr;
    FX_VnlCanvas* canvas = nullptr;
    std::shared_ptr<Transform> tran = std::make_shared<Transform>(1.0, 1.0, 1.0, 1.0, 0.1, 1.0, 1.0);
    QStringList repainted;
    int paints = 0;

    void repaint(const RectDouble& rect) override
    {
        if (rect.w() == 0 || rect.h() == 0)
            return;
        repainted.append(rect.rectString());
        pending_ = pending_ ? RectDouble::make(std::min(pending_->x(), rect.x()), std::min(pending_->y(), rect.y()),
                                  std::max(pending_->x2(), rect.x2()), std::max(pending_->y2(), rect.y2()))
                            : RectDouble::make(rect.x(), rect.y(), rect.x2(), rect.y2());
    }
    void paintCanvas_FX() override
    {
        if (!pending_ || !canvas)
            return;
        ++paints;
        {
            FX_GraphicContext gc(*tran, 1, canvas->backingImage());
            gc.pushClip(QStringLiteral("FX_AppBookPanel"), pending_);
            gc.fillRectDisp(*pending_, VnlColor(210, 210, 210, 255));
            if (adapter)
                adapter(gc, *pending_);
            gc.popClip();
        }
        pending_.reset();
        canvas->update();
    }
    AbsAppMainWindow* win() const override { return window; }
    const DesignAids& designAids() const override { return aids_; }
    const Transform* tranDisp() const override { return tran.get(); }

    QString shortName() const override { return QStringLiteral("StandInFxPanel"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    std::shared_ptr<RectDouble> pending_;
    DesignAids aids_;
};

// A book panel whose surface is a real canvas: every paint goes into the canvas's backing image.
class CanvasBookPanel final : public AbsAppBookPanel {
public:
    FX_VnlCanvas* canvas = nullptr;

    double bookCanvas_w() const override { return canvas ? canvas->width() : 0.0; }
    double bookCanvas_h() const override { return canvas ? canvas->height() : 0.0; }
    QString shortName() const override { return QStringLiteral("CanvasBookPanel"); }

protected:
    std::shared_ptr<AbsGraphicContext> newGraphicContext(const Transform* tran) override
    {
        return std::make_shared<FX_GraphicContext>(tran ? *tran : Transform::viewTran(), 1, canvas->backingImage());
    }
};

} // namespace varnel::testing
