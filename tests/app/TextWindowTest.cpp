#include "app/TypingWindow.h"

#include "draw/AbsClipboard.h"
#include "expr/Security.h"
#include "view/Ticker.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

constexpr QRgb caretPixel = qRgb(255, 170, 170);
constexpr QRgb selectedPixel = qRgb(192, 240, 240);

// The band a caret at the point paints in.
QRect caretBand(QPoint p)
{
    return QRect(p.x() - 3, p.y() - 10, 7, 21);
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// The Save command: the active package panel made the one to save, then the file manager's Save.
void saveByTheCommand(TypingWindow& w)
{
    w.program.window().fileManager()->packagePanelToSave(w.program.pack());
    w.ua().saveFileAction();
}

TEST(TextWindow, AClickPlacesABlinkingCaretAndEachKeyIsOneStepThatSurvivesASave)
{
    TypingWindow w;
    ASSERT_TRUE(w.written && w.opened);
    const QByteArray before = w.content();
    const QPoint p = w.inEmpty();
    EXPECT_EQ(pixelsOf(w.shot(QStringLiteral("varnel-typing-before.png")), caretBand(p), caretPixel), 0);

    w.click(p);
    ASSERT_NE(w.sel(), nullptr);
    EXPECT_TRUE(w.sel()->anchor().token()->isFirst());
    EXPECT_EQ(w.sel()->anchorCell(), &w.empty());
    EXPECT_GT(pixelsOf(w.shot(QStringLiteral("varnel-typing-caret.png")), caretBand(p), caretPixel), 5);

    // The blink, beat by beat: shown until the 20th beat, hidden for 20, shown again.
    QString phases;
    for (int beat = 1; beat <= 60; ++beat) {
        w.beats(1);
        phases += pixelsOf(w.canvas()->grab(caretBand(p)).toImage().convertToFormat(QImage::Format_RGB32),
                      QRect(0, 0, 7, 21), caretPixel) > 0 ? QLatin1Char('+') : QLatin1Char('-');
    }
    EXPECT_EQ(phases, QString(19, QLatin1Char('+')) + QString(20, QLatin1Char('-')) + QString(20, QLatin1Char('+'))
                  + QLatin1Char('-'));

    const qsizetype clicked = w.opMan().operations().size();
    w.type(QStringLiteral("Hello"));
    w.key(Qt::Key_Return, QStringLiteral("\r"));
    w.type(QStringLiteral("world"));
    w.key(Qt::Key_Backspace);
    w.key(Qt::Key_Left);
    w.key(Qt::Key_Left);
    w.key(Qt::Key_Delete);
    w.type(QStringLiteral("é"));
    const auto emptyText = [&] { return markedText(CellChain(w.empty())); };
    EXPECT_EQ(emptyText(), QStringLiteral("Hello¶woél"));
    EXPECT_EQ(w.opMan().operations().size(), clicked + 5 + 1 + 5 + 1 + 2 + 1 + 1);
    EXPECT_TRUE(w.ua().needSave());
    EXPECT_EQ(charIndex(*w.empty().textCanvas()->firstToken(), w.sel()->anchor()), 9);
    const QImage typed = w.shot(QStringLiteral("varnel-typing-typed.png"));
    // The caret is shown again after each key, after the "é".
    EXPECT_GT(pixelsOf(typed, caretBand(TypingWindow::at(*w.empty().textCanvas()->firstToken(), 9)), caretPixel), 5);
    const QByteArray after = w.content();

    w.ua().undoAllAction();
    EXPECT_EQ(emptyText(), QString());
    EXPECT_EQ(w.content(), before);
    w.ua().redoAllAction();
    EXPECT_EQ(emptyText(), QStringLiteral("Hello¶woél"));
    EXPECT_EQ(w.content(), after);

    // Saved by the window's command and opened again.
    saveByTheCommand(w);
    EXPECT_FALSE(w.ua().needSave());
    ASSERT_NE(w.ua().openFileAction(w.path), nullptr);
    EXPECT_EQ(emptyText(), QStringLiteral("Hello¶woél"));
    EXPECT_EQ(w.content(), after);
    EXPECT_TRUE(w.program.codes.codes().isEmpty()) << w.program.codes.codes().join(' ').toStdString();
}

// The window's own ticker, its thread posting beats to the UI thread, blinks the caret.
TEST(TextWindow, TheWindowsTickerBlinksTheCaret)
{
    TypingWindow w;
    ASSERT_TRUE(w.written && w.opened);
    const QPoint p = w.at(6);
    w.click(p);
    ASSERT_NE(w.sel(), nullptr);
    const auto shown = [&] {
        return pixelsOf(w.canvas()->grab(caretBand(p)).toImage().convertToFormat(QImage::Format_RGB32),
                   QRect(0, 0, 7, 21), caretPixel) > 0;
    };
    const auto waitFor = [&](bool on) {
        for (int i = 0; i < 250 && shown() != on; ++i)
            QTest::qWait(20);
        return shown() == on;
    };
    ASSERT_TRUE(shown());
    w.program.window().ticker()->start();
    EXPECT_TRUE(waitFor(false));
    EXPECT_TRUE(waitFor(true));
    w.program.window().stopTicker();
}

TEST(TextWindow, ADragSelectsARunAcrossTheChainThatCutAndPasteMove)
{
    TypingWindow w;
    ASSERT_TRUE(w.written && w.opened);
    const QString whole = w.text();
    TokenRef intoLower;
    refAt(intoLower, w.first(), 110);
    ASSERT_EQ(intoLower.token()->cell(), &w.lower()) << "the sample runs on into the lower cell";

    const qsizetype steps = w.opMan().operations().size();
    w.drag(w.at(40), w.at(110));
    ASSERT_NE(w.sel(), nullptr);
    EXPECT_EQ(w.ends(), std::make_pair(40, 110));
    EXPECT_EQ(w.opMan().operations().size(), steps + 1);
    const QImage dragged = w.shot(QStringLiteral("varnel-typing-dragged.png"));
    const auto box = &TypingWindow::boxOf;
    EXPECT_GT(pixelsOf(dragged, box(w.upper()), selectedPixel), 50);
    EXPECT_GT(pixelsOf(dragged, box(w.lower()), selectedPixel), 50);

    w.cut();
    const QString cutOut = whole.mid(40, 70);
    // Paragraphs end as lines do on this platform.
    EXPECT_EQ(clipboardText(), QString(cutOut).replace(QStringLiteral("¶"), QStringLiteral("\n")));
    EXPECT_EQ(w.text(), whole.left(40) + whole.mid(110));
    EXPECT_EQ(w.ends(), std::make_pair(40, 40));
    EXPECT_EQ(pixelsOf(w.shot(QStringLiteral("varnel-typing-cut.png")), box(w.lower()), selectedPixel), 0);

    w.click(w.at(4));
    w.paste();
    EXPECT_EQ(w.text(), whole.left(4) + cutOut + whole.mid(4, 36) + whole.mid(110));
    EXPECT_EQ(w.ends(), std::make_pair(4, 4 + static_cast<int>(cutOut.size())));
    EXPECT_GT(pixelsOf(w.shot(QStringLiteral("varnel-typing-pasted.png")), box(w.upper()), selectedPixel), 50);
    // The drag, the cut, the click (leaving one selection, entering the next) and the paste,
    // undone back to the text as it was.
    EXPECT_EQ(w.opMan().operations().size(), steps + 5);
    for (int i = 0; i < 5; ++i)
        w.ua().undoAction();
    EXPECT_EQ(w.text(), whole);
}

TEST(TextWindow, ADoubleClickSelectsAWordToTypeOverAndATripleClickALine)
{
    TypingWindow w;
    ASSERT_TRUE(w.written && w.opened);
    qsizetype steps = w.opMan().operations().size();
    w.doubleClick(w.at(6)); // inside "quick"
    ASSERT_NE(w.sel(), nullptr);
    EXPECT_EQ(w.ends(), std::make_pair(4, 9));
    // The first press's switch only.
    EXPECT_EQ(w.opMan().operations().size(), steps + 1);
    EXPECT_GT(pixelsOf(w.shot(QStringLiteral("varnel-typing-word.png")), QRect(w.at(4), w.at(9)).adjusted(0, -4, 0, 4),
                  selectedPixel), 10);

    w.type(QStringLiteral("s"));
    EXPECT_TRUE(w.text().startsWith(QStringLiteral("The s brown")));
    EXPECT_EQ(w.opMan().operations().size(), steps + 2);

    // The second line of the upper cell, whole.
    const QPoint onSecondLine = w.at(40);
    w.tripleClick(onSecondLine);
    ASSERT_NE(w.sel(), nullptr);
    auto* line = static_cast<VisibleLine*>(w.sel()->anchor().token()->line());
    EXPECT_EQ(w.ends().first, charIndex(w.first(), TokenRef(ownerOf(line->leftPad()->nextVisToken()), 0)));
    EXPECT_EQ(w.sel()->focus().token(), line->rightPad()->prevVisToken());
    // Its first press leaves the word's selection and its release enters the line's.
    EXPECT_EQ(w.opMan().operations().size(), steps + 4);
    w.shot(QStringLiteral("varnel-typing-line.png"));

    // The arrows collapse the run and move the caret by lines and characters, a step each.
    steps = w.opMan().operations().size();
    w.key(Qt::Key_Right);
    const int collapsed = w.ends().first;
    EXPECT_EQ(w.ends().second, collapsed);
    w.key(Qt::Key_Up);
    const int above = w.ends().first;
    EXPECT_LT(above, collapsed);
    w.key(Qt::Key_Down);
    const int below = w.ends().first;
    EXPECT_GT(below, above);
    w.key(Qt::Key_Left);
    EXPECT_EQ(w.ends(), std::make_pair(below - 1, below - 1));
    EXPECT_EQ(w.opMan().operations().size(), steps + 4);
}

// A caret copies and cuts nothing, a locked cell below full access takes no cut or paste, and a
// click that finds nothing to select leaves selection and undo list as they were.
TEST(TextWindow, WhatASelectionCannotDoLeavesClipboardTextAndUndoListAlone)
{
    TypingWindow w;
    ASSERT_TRUE(w.written && w.opened);
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    const auto nothingChanges = [&](const char* where) {
        SCOPED_TRACE(where);
        const QString text = w.text();
        const qsizetype steps = w.opMan().operations().size();
        const bool modified = w.ua().needSave();
        w.copy();
        w.cut();
        EXPECT_EQ(clipboardText(), QStringLiteral("kept"));
        EXPECT_EQ(w.text(), text);
        EXPECT_EQ(w.opMan().operations().size(), steps);
        EXPECT_EQ(w.ua().needSave(), modified);
    };
    w.click(w.at(10));
    w.key(Qt::Key_Return, QStringLiteral("\r"));
    nothingChanges("after Enter");
    w.click(w.at(1));
    w.key(Qt::Key_Backspace);
    ASSERT_TRUE(w.text().startsWith(QStringLiteral("he quick")));
    nothingChanges("after Backspace of the first character");
    saveByTheCommand(w);
    ASSERT_FALSE(w.ua().needSave());
    w.click(w.at(static_cast<int>(w.text().size())));
    nothingChanges("at the end of a saved text");

    // A double click at the text's end: no token after the caret.
    const int end = static_cast<int>(w.text().size());
    qsizetype steps = w.opMan().operations().size();
    w.doubleClick(w.at(end));
    ASSERT_NE(w.sel(), nullptr);
    EXPECT_EQ(w.ends(), std::make_pair(end, end));
    EXPECT_EQ(w.opMan().operations().size(), steps + 2); // the switches of its first press and release
    // A triple click in the empty cell: its line holds the first token alone.
    steps = w.opMan().operations().size();
    w.tripleClick(w.inEmpty());
    ASSERT_NE(w.sel(), nullptr);
    EXPECT_TRUE(w.sel()->isMerged());
    EXPECT_TRUE(w.sel()->anchor().token()->isFirst());
    EXPECT_EQ(w.opMan().operations().size(), steps + 2);

    // Form filling in a cell that grants selecting only.
    w.program.window().appSecurity(AppSecurity::filler());
    w.upper().security(CellSecurity::securityForCode(QStringLiteral("CS4")));
    w.drag(w.at(4), w.at(9));
    ASSERT_NE(w.sel(), nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    const QString text = w.text();
    steps = w.opMan().operations().size();
    w.cut();
    w.paste();
    w.type(QStringLiteral("x"));
    EXPECT_EQ(w.text(), text);
    EXPECT_EQ(w.opMan().operations().size(), steps);
    EXPECT_EQ(clipboardText(), QStringLiteral("pasted"));
    w.copy();
    EXPECT_EQ(clipboardText(), text.mid(4, 5));
    EXPECT_TRUE(w.program.codes.codes().isEmpty()) << w.program.codes.codes().join(' ').toStdString();
}

TEST(TextWindow, AnotherProgramsTextPastesWithoutWhatASaveWouldRewrite)
{
    TypingWindow w;
    ASSERT_TRUE(w.written && w.opened);
    w.click(w.at(4));
    ASSERT_NE(w.sel(), nullptr);
    const QString text = w.text();
    QGuiApplication::clipboard()->setText(QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0xFFFE)
        + QStringLiteral("c") + QChar(0xD800) + QStringLiteral("d\r\ne\tf") + QChar(0xD83D) + QChar(0xDE00));
    w.paste();
    // The tab as the blank the file keeps: a save writes every control as a blank.
    const QString pasted = QStringLiteral("abcd¶e f") + QChar(0xD83D) + QChar(0xDE00);
    EXPECT_EQ(w.text(), text.left(4) + pasted + text.mid(4));
    EXPECT_EQ(w.ends(), std::make_pair(4, 4 + static_cast<int>(pasted.size())));
    // What the screen shows is what the file keeps.
    saveByTheCommand(w);
    ASSERT_NE(w.ua().openFileAction(w.path), nullptr);
    EXPECT_EQ(w.text(), text.left(4) + pasted + text.mid(4));

    w.click(w.at(2));
    const qsizetype clicked = w.opMan().operations().size();
    QGuiApplication::clipboard()->setText(QStringLiteral("\x01\x02") + QChar(0xFFFF) + QChar(0xDC00));
    w.paste();
    EXPECT_TRUE(w.program.codes.codes().isEmpty());
    QGuiApplication::clipboard()->setText(QString(AbsClipboard::maxPastedText + 1, QLatin1Char('a')));
    w.paste();
    EXPECT_EQ(w.opMan().operations().size(), clicked);
    EXPECT_EQ(w.program.codes.codes(), QStringList{ QStringLiteral("E122") });
}

} // namespace
} // namespace varnel::testing
