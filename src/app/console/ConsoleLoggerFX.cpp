#include "console/ConsoleLoggerFX.h"

#include "FxGuard.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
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
    if (!view)
        return;
    view->setMaximumBlockCount(maxRows);
    // A row stays one line: a wrapped view lays out every row appended to count its lines.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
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
    // Two edits of the document for the whole burst: the oldest rows cut at once where the burst
    // would pass the cap (the document's own trim lays out every row it cuts), then the rows
    // appended. Apart, each change touches only its end of the document.
    QScrollBar* bar = view_->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    QTextDocument* document = view_->document();
    QTextCursor cursor(document);
    const int rows = document->isEmpty() ? 0 : document->blockCount();
    const int excess = rows + int(lines.size()) - maxRows;
    if (excess > 0) {
        const QTextBlock firstKept = document->findBlockByNumber(excess);
        cursor.setPosition(0);
        if (firstKept.isValid())
            cursor.setPosition(firstKept.position(), QTextCursor::KeepAnchor);
        else
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    bool first = document->isEmpty();
    for (const QString& line : lines) {
        if (!first)
            cursor.insertBlock();
        first = false;
        cursor.insertText(rowOf(line));
    }
    cursor.endEditBlock();
    if (atEnd)
        bar->setValue(bar->maximum());
}

} // namespace varnel
