#pragma once

#include "app/AppRig.h"

#include "common/RealCells.h"
#include "file/ArchiveReading.h"

#include "FX_VnlCanvas.h"

#include "doc/Cell.h"
#include "ops/OperationsManager.h"
#include "text/TextCanvas.h"
#include "tools/TextSelection.h"
#include "tools/Tool.h"
#include "view/BookAdapter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

namespace varnel::testing {

// The sample text's two-cell chain over two pages, with an empty cell below the upper one, saved
// with the real platform and opened in the real window, shown two pages side by side. The
// pointer goes to the canvas as Qt events carrying their own timestamps (each gesture far from
// the last, the presses of a multiple click close together), keys as QTest key events.
struct TypingWindow {
    // The program starts first: its fonts measure the text.
    // furnish adds to the package before it is saved.
    explicit TypingWindow(const QString& text = sampleText(), const std::function<void(CorePackage&)>& furnish = {})
        : path(dir.filePath(QStringLiteral("chain.vnl")))
    {
        const auto made = twoCellChainPackage(text, std::make_shared<VnlFxFactory>());
        if (furnish)
            furnish(*made);
        PackageBuilder builder(made, FileDesc::newDesc(path), true);
        written = builder.saveToFileZip(FileDesc::newDesc(path));
        if (!written || !program.window().ua().openFileAction(path))
            return;
        program.window().ua().twoPageModeAction();
        program.stage().activateWindow();
        opened = QTest::qWaitForWindowActive(&program.stage());
        canvas()->setFocus();
        // The test steps the caret's beats itself.
        program.window().stopTicker();
        Program::settle();
    }

    FX_VnlCanvas* canvas() const { return program.bookPanel()->canvas(); }
    UserActions& ua() const { return program.window().ua(); }
    Tool& tool() const { return *dynamic_cast<Tool*>(program.window().activeAdapter()->tool()); }
    TextSelection* sel() const { return dynamic_cast<TextSelection*>(tool().current()); }
    OperationsManager& opMan() const { return *program.pack()->opMan(); }
    CoreBook& book() const { return *program.bookPanel()->book(); }
    Cell& cellAt(int page, int index) const
    {
        return *std::dynamic_pointer_cast<Cell>(book().pages()[page]->children()->get(index));
    }
    Cell& upper() const { return cellAt(0, 0); }
    Cell& empty() const { return cellAt(0, 1); }
    Cell& lower() const { return cellAt(1, 0); }
    FirstToken& first() const { return *upper().textCanvas()->firstToken(); }
    QString text() const { return markedText(CellChain(upper())); }
    std::pair<int, int> ends() const
    {
        return {charIndex(first(), *sel()->firstRef()), charIndex(first(), *sel()->lastRef())};
    }

    // The canvas point of the caret position n characters into the chain's text.
    QPoint at(int n) const { return at(first(), n); }
    static QPoint at(VisibleToken& from, int n)
    {
        const auto [x, y] = displayPointAt(from, n);
        return QPoint(qRound(x), qRound(y));
    }
    QPoint inEmpty() const { return at(*empty().textCanvas()->firstToken(), 0); }
    // The cell's rectangle on the canvas.
    static QRect boxOf(Cell& cell)
    {
        const auto r = cell.rectMidderDisp();
        return QRect(QPoint(qRound(r->x()), qRound(r->y())), QPoint(qRound(r->x2()), qRound(r->y2())));
    }

    // --- the pointer ---
    void send(QEvent::Type type, QPoint p, Qt::MouseButtons buttons, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent e(type, p, canvas()->mapToGlobal(p), button, buttons, Qt::NoModifier);
        e.setTimestamp(clock_);
        QApplication::sendEvent(canvas(), &e);
    }
    // A press far in time from the one before.
    void press(QPoint p)
    {
        clock_ += 5000;
        send(QEvent::MouseButtonPress, p, Qt::LeftButton);
    }
    void moveTo(QPoint p)
    {
        clock_ += 20;
        send(QEvent::MouseMove, p, Qt::LeftButton, Qt::NoButton);
    }
    void release(QPoint p)
    {
        clock_ += 20;
        send(QEvent::MouseButtonRelease, p, Qt::NoButton);
    }
    void click(QPoint p)
    {
        press(p);
        release(p);
        Program::settle();
    }
    void drag(QPoint from, QPoint to)
    {
        press(from);
        for (int step = 1; step <= 4; ++step)
            moveTo(from + (to - from) * step / 4);
        release(to);
        Program::settle();
    }
    // As a windowing system gives a widget a double click: press, release, then the second
    // press as Qt's double-click event, and its release; a third press close after makes it triple.
    void doubleClick(QPoint p)
    {
        press(p);
        release(p);
        clock_ += 20;
        send(QEvent::MouseButtonDblClick, p, Qt::LeftButton);
        release(p);
        Program::settle();
    }
    void tripleClick(QPoint p)
    {
        doubleClick(p);
        clock_ += 20;
        send(QEvent::MouseButtonPress, p, Qt::LeftButton);
        release(p);
        Program::settle();
    }

    // --- keys ---
    void key(Qt::Key k, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::sendKeyEvent(QTest::Click, canvas(), k, text, mods);
        Program::settle();
    }
    // ASCII as QTest types it; any other character as a key of the user's layout carrying it (the
    // key of a Latin-1 letter is its capital's code, as Qt names it).
    void type(const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClicks(canvas(), QString(c));
            else
                QTest::sendKeyEvent(QTest::Click, canvas(), Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
        }
        Program::settle();
    }
    void copy() { key(Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier); }
    void cut() { key(Qt::Key_X, QStringLiteral("\x18"), Qt::ControlModifier); }
    void paste() { key(Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier); }

    // --- the caret's beats and the pictures ---
    void beats(int n)
    {
        for (int i = 0; i < n; ++i) {
            program.window().tick();
            Program::settle();
        }
    }
    QImage shot(const QString& name) const
    {
        Program::settle();
        const QImage image = canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        image.save(QDir::temp().filePath(name));
        return image;
    }
    // The content.xml of a save of the package as it is now, to a file of its own by a builder of
    // its own (the package's own builder would take the file as the package's).
    QByteArray content()
    {
        const QString to = dir.filePath(QStringLiteral("save-%1.vnl").arg(++saves_));
        PackageBuilder copier(program.pack()->builder()->package(), program.pack()->builder()->fileDesc(), false);
        if (!copier.saveToFileZip(FileDesc::newDesc(to)))
            return {};
        return entryBytes(to, QStringLiteral("content.xml")).value_or(QByteArray());
    }

    QTemporaryDir dir;
    QString path;
    Program program;
    bool written = false;
    bool opened = false;

private:
    quint64 clock_ = 1'000'000;
    int saves_ = 0;
};

// The pixels of the colour in the rectangle.
inline int pixelsOf(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace varnel::testing
