#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdio>

namespace varnel {

// For timing a start-up from outside: with VARNEL_QUIT_AFTER_FIRST_FRAME set, the program prints
// "first frame" on its standard output once the first window to paint has its first frame
// painted and flushed, then ends its event loop (without closing the windows first, as quit
// would). That is after the paint pass holding the first paint event of any widget, or at the
// first paint event of a widget of another window, whichever comes first: the toolkit paints
// and flushes one window at a time, so a second window's paint belongs to that window's frame.
class FirstFrameQuit final : public QObject {
public:
    static bool requested() { return qEnvironmentVariableIsSet("VARNEL_QUIT_AFTER_FIRST_FRAME"); }

    FirstFrameQuit() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (reported_ || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!first_) {
            first_ = window;
            QMetaObject::invokeMethod(this, [this] { report(); }, Qt::QueuedConnection);
        } else if (window != first_) {
            report();
        }
        return false;
    }

private:
    void report()
    {
        if (reported_)
            return;
        reported_ = true;
        std::fputs("first frame\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    QPointer<QWidget> first_;
    bool reported_ = false;
};

} // namespace varnel
