#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>

namespace varnel {

// For timing a start-up from outside: with VARNEL_QUIT_AFTER_FIRST_FRAME set, the program prints
// "first frame" on its standard output once its first frame has been painted (after the paint
// pass that holds the first paint event of any widget), then ends its event loop (without closing the windows first, as quit would).
class FirstFrameQuit final : public QObject {
public:
    static bool requested() { return qEnvironmentVariableIsSet("VARNEL_QUIT_AFTER_FIRST_FRAME"); }

    FirstFrameQuit() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            seen_ = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs("first frame\n", stdout);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace varnel
