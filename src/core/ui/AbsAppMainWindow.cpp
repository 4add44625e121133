/*
 * Carries the main window's shared logic: refreshes that can be held back and merged, and the
 * caret beat. The ticker posts its beats to tickContext_, whose thread then runs tickFromTicker,
 * which checks the window and calls tick for the active adapter's current tip. Caret paints asked
 * for by a selection take the same queue. Both kinds of task use the window, so they must not
 * outlast it, and the context it owns ensures that.
 */
#include "ui/AbsAppMainWindow.h"

#include "ui/AbsAppPackagePanel.h"
#include "ui/EventRecorder.h"
#include "tools/TextSelection.h"
#include "view/AdapterTool.h"
#include "view/BookAdapter.h"
#include "view/Ticker.h"

#include <QObject>

#include <cstdio>
#include <exception>

namespace varnel {

AbsAppMainWindow::AbsAppMainWindow()
    : tickContext_(std::make_unique<QObject>())
{
}

AbsAppMainWindow::~AbsAppMainWindow()
{
    // The ticker must post nothing more once the members, the context among them, start to go.
    stopTicker();
}

CorePackage* AbsAppMainWindow::activePack() const
{
    const AbsAppRootPanel* root = rootPanel();
    const AbsAppPackagePanel* panel = root ? root->activePackagePanel() : nullptr;
    return panel ? panel->pack() : nullptr;
}

AbsAppMainWindow::RefreshHold::RefreshHold(AbsAppMainWindow& window)
    : window_(window)
    , exceptions_(std::uncaught_exceptions())
{
    ++window_.refreshHolds_;
}

AbsAppMainWindow::RefreshHold::~RefreshHold()
{
    // With two nested holds, the inner one brings the count to 1 and returns; the outer one
    // reaches 0 and refreshes.
    if (--window_.refreshHolds_ > 0 || !window_.refreshAsked_)
        return;
    // Cleared before the refresh, so that a request is answered once and a later hold starts with
    // none noted.
    window_.refreshAsked_ = false;
    // Not while an exception leaves the hold: whoever catches it refreshes as it sees fit.
    if (std::uncaught_exceptions() == exceptions_)
        window_.updateUI();
}

bool AbsAppMainWindow::refreshWaits()
{
    if (refreshHolds_ == 0)
        return false;
    refreshAsked_ = true;
    return true;
}

void AbsAppMainWindow::updateWin(int32_t eventId, int64_t time, int32_t commandId, const QString& text, int32_t level)
{
    updateUI();
    EventRecorder::printActionData(eventId, time, commandId, text, level);
}

void AbsAppMainWindow::tick()
{
    if (!bookOpen())
        return;
    const BookAdapter* adapter = activeAdapter();
    if (AdapterTipI* tip = adapter ? adapter->currentTip() : nullptr)
        tip->tick();
}

void AbsAppMainWindow::tickFromTicker()
{
    if (showing() && activeAdapter())
        tick();
}

void AbsAppMainWindow::repaintAndPaintCaret(std::weak_ptr<TextSelection> selection)
{
    QMetaObject::invokeMethod(
        tickContext_.get(),
        [this, selection = std::move(selection)] {
            // An exception must not escape into Qt's event loop, so a failed caret paint is only
            // logged.
            try {
                if (!bookOpen())
                    return;
                if (const auto sel = selection.lock())
                    sel->repaintAndPaintCaret();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "caret paint: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "caret paint: unknown exception\n");
            }
        },
        Qt::QueuedConnection);
}

std::unique_ptr<Ticker> AbsAppMainWindow::newTicker()
{
    QObject* context = tickContext_.get();
    return std::make_unique<Ticker>([this] { tickFromTicker(); },
        [context](std::function<void()> task) {
            // Runs on the ticker's side and only queues the task; the beat itself runs in the
            // context's thread.
            QMetaObject::invokeMethod(context, std::move(task), Qt::QueuedConnection);
        });
}

void AbsAppMainWindow::realizeJOM()
{
    // A second call keeps the existing ticker and only resets the switches.
    if (!ticker_) {
        ticker_ = newTicker();
        if (ticker_)
            ticker_->start();
    }
    aids_.outline = false;
    aids_.partGuidline = false;
    preserveAspect_ = false;
}

void AbsAppMainWindow::stopTicker()
{
    if (ticker_)
        ticker_->stop();
}

QList<QPair<QString, double>> AbsAppMainWindow::fieldsForRecordedTests() const
{
    QList<QPair<QString, double>> fields;
    for (const char* name :
        { "CW", "CH", "tab_W", "tab_H", "bookPanel_W", "bookPanel_H", "xBar_W", "xBar_H", "yBar_W", "yBar_H" })
        fields.append({ QLatin1String(name), 0.0 });
    return fields;
}

} // namespace varnel
