#include "console/ConsoleLoggerFX.h"

#include "FxGuard.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace varnel {

QString ConsoleLoggerFX::rowOf(const QString& line)
{
    QString row = line;
    row.remove(QLatin1Char('\r'));
    return row;
}

void ConsoleLoggerFX::logln(const QString& text)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    {
        const std::lock_guard lock(mutex_);
        if (pending_.size() >= maxRows)
            pending_.removeFirst();
        pending_.append(text);
        if (posted_)
            return;
        posted_ = true;
    }
    // The application object lives on the UI thread: the task runs there, once for everything
    // pending by then.
    QMetaObject::invokeMethod(
        app,
        [weak = weak_from_this()] {
            fxGuarded("console log", [&] {
                if (const auto logger = weak.lock())
                    logger->flush();
            });
        },
        Qt::QueuedConnection);
}

void ConsoleLoggerFX::setView(QPlainTextEdit* view)
{
    view_ = view;
    if (view)
        view->setMaximumBlockCount(maxRows);
}

void ConsoleLoggerFX::flush()
{
    QStringList lines;
    {
        const std::lock_guard lock(mutex_);
        lines.swap(pending_);
        posted_ = false;
    }
    if (!view_ || lines.isEmpty())
        return;
    for (QString& line : lines)
        line = rowOf(line);
    view_->appendPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace varnel
