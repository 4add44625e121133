#include "app/AppRig.h"

#include "console/VarnelConsoleFX2.h"
#include "file/ArchiveReading.h"

#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "doc/Cell.h"
#include "doc/CorePage.h"
#include "doc/TwoPoint.h"
#include "ops/OperationsManager.h"
#include "select/Marquee.h"
#include "select/PartSelection.h"
#include "select/PointSelection.h"
#include "tools/Tool.h"
#include "view/BookAdapter.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace varnel::testing {
namespace {

VarnelConsoleFX2& consoleOf(const Program& program)
{
    return *program.window().varnelConsole();
}

Tooltip* currentTip(const Program& program)
{
    BookAdapter* adapter = program.window().activeAdapter();
    auto* tool = adapter ? dynamic_cast<Tool*>(adapter->tool()) : nullptr;
    return tool ? tool->current() : nullptr;
}

QLabel* labelAt(const VarnelConsoleFX2& console, const QString& text, QPoint at)
{
    for (QLabel* label : console.contentPane()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->text() == text && label->pos() == at)
            return label;
    return nullptr;
}

// --- where it opens ---

struct PlaceCase {
    const char* what;
    double x, y;
    QPoint at; // (-1, -1): anywhere inside the screen's available area
};

class ConsolePlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ConsolePlace, TakesTheStoredPlaceOrItsDefaultAndStaysOnTheScreen)
{
    const auto& c = GetParam();
    Program program([&](VarnelSettings& s) {
        s.consoleX = c.x;
        s.consoleY = c.y;
    });
    QWidget& window = *consoleOf(program).stage();
    EXPECT_TRUE(window.isVisible()) << c.what;
    EXPECT_EQ(window.size(), QSize(1210, 539)) << c.what;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Varneldoc Console"));
    if (c.at != QPoint(-1, -1)) {
        EXPECT_EQ(window.pos(), c.at) << c.what;
        return;
    }
    const QRect area(0, 0, 2560, 1600);
    EXPECT_TRUE(area.contains(window.geometry())) << c.what;
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Settings, ConsolePlace, ::testing::Values(
    PlaceCase{ "no console stored", 0, 0, { 1450, 480 } },
    PlaceCase{ "a fraction and not a number", 812.7, nan, { 812, 480 } },
    PlaceCase{ "below 0 and infinite", -3, std::numeric_limits<double>::infinity(), { 1450, 480 } },
    PlaceCase{ "far off the screen", 1e300, 100, { -1, -1 } },
    PlaceCase{ "both far off", 1e300, 1e300, { -1, -1 } }));

TEST(Console, StoresWhereItWasWhenTheProgramEnds)
{
    auto home = std::make_shared<FreshHome>();
    {
        Program program(home, {});
        QWidget& window = *consoleOf(program).stage();
        window.move(300, 200);
        window.close(); // hidden, and nothing shows it again
        EXPECT_FALSE(window.isVisible());
        program.stage().close();
    }
    const auto stored = home->readSettings();
    EXPECT_EQ(stored->consoleX, 300);
    EXPECT_EQ(stored->consoleY, 200);
}

// --- layout ---

TEST(Console, PlacesEveryControlAtItsPlaceAndRefreshesThemInCreationOrder)
{
    Program program;
    VarnelConsoleFX2& console = consoleOf(program);

    struct Heading {
        const char* text;
        int x, y, width;
    };
    const Heading headings[] = { { "Text Property Cascade Levels", 10, 0, 582 }, { "Book", 10, 34, 65 },
        { "Part", 10, 64, 65 }, { "Paragraph", 10, 94, 65 }, { "Span", 10, 124, 65 },
        { "Part Property Cascade Levels", 10, 150, 582 }, { "Book", 10, 184, 65 }, { "Part", 10, 214, 65 },
        { "Page Property Cascade Levels", 10, 240, 582 }, { "Book", 10, 274, 65 }, { "Page", 10, 304, 65 },
        { "Geometry Tools", 10, 330, 582 }, { "Aspect Ratio", 10, 364, 65 }, { "Alignment", 10, 394, 65 },
        { "Stacking", 10, 424, 65 }, { "Dimensions", 10, 454, 65 }, { "Cinching", 317, 364, 65 },
        { "Z Axis", 317, 394, 65 }, { "Editors", 592, 150, 582 }, { "System Logs", 592, 240, 582 } };
    for (const Heading& h : headings) {
        const QLabel* label = labelAt(console, QString::fromLatin1(h.text), QPoint(h.x, h.y));
        ASSERT_NE(label, nullptr) << h.text << " at " << h.y;
        EXPECT_EQ(label->width(), h.width) << h.text;
        EXPECT_TRUE(label->font().bold()) << h.text;
        EXPECT_EQ(label->font().pointSize(), h.width == 582 ? 18 : 12) << h.text;
    }
    int texts = 0; // the others are the combos' icon labels
    for (const QLabel* label : console.contentPane()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        texts += !label->text().isEmpty();
    EXPECT_EQ(texts, 20);

    // Tables B to D: each column's controls, row by row, and the refresh order they make.
    std::vector<AbsAppElement*> order;
    struct Column {
        int x;
        std::vector<int> rows;
    };
    const Column columns[] = { { 75, { 30, 60, 90, 120 } }, { 350, { 30, 60, 90, 120 } }, { 471, { 30, 60, 90 } },
        { 592, { 30, 60, 90, 120 } }, { 713, { 30, 60, 90, 120 } }, { 834, { 30, 60, 90, 120 } },
        { 955, { 30, 60, 90 } }, { 1076, { 30, 60 } }, { 75, { 180, 210 } }, { 196, { 180, 210 } },
        { 317, { 180, 210 } }, { 438, { 180, 210 } }, { 75, { 270, 300 } }, { 196, { 270, 300 } } };
    const int levels[][2] = { { 1, 2 }, { 1, 2 }, { 1, 5 } };
    for (int c = 0; c < 14; ++c) {
        const auto& controls = console.controlArray(c);
        for (size_t r = 0; r < 6; ++r) {
            SCOPED_TRACE(::testing::Message() << "column " << c << " row " << r);
            if (r >= columns[c].rows.size()) {
                EXPECT_EQ(controls[r], nullptr);
                continue;
            }
            ASSERT_NE(controls[r], nullptr);
            order.push_back(controls[r].get());
            const int y = columns[c].rows[r];
            QWidget* control = controls[r]->fxControl();
            EXPECT_FALSE(control->isEnabled()); // no book open; the placeholders stay off anyway
            const int expectedLevel = c < 8 ? int(r) + 1 : levels[c < 12 ? 1 : 2][r];
            EXPECT_EQ(controls[r]->level(), expectedLevel);
            if (c == 0) {
                EXPECT_EQ(control->geometry(), QRect(75, y, 230, control->sizeHint().height()));
                continue;
            }
            EXPECT_EQ(control->geometry(), QRect(columns[c].x + 20, y, 86, control->sizeHint().height()));
            auto* combo = dynamic_cast<FX_AbsComboBoxAction*>(controls[r].get());
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->iconLabel()->pos(), QPoint(columns[c].x, y + 4));
            EXPECT_EQ(combo->iconLabel()->width(), 65);
            EXPECT_TRUE(combo->iconLabel()->testAttribute(Qt::WA_TransparentForMouseEvents));
            EXPECT_EQ(combo->getSelectedItem(), QStringLiteral("      "));
        }
    }

    // Table E, no Grouping section.
    const QPoint places[] = { { 95, 360 }, { 95, 390 }, { 130, 390 }, { 165, 390 }, { 200, 390 }, { 235, 390 },
        { 270, 390 }, { 95, 420 }, { 130, 420 }, { 165, 420 }, { 200, 420 }, { 95, 450 }, { 130, 450 },
        { 399, 360 }, { 434, 360 }, { 469, 360 }, { 504, 360 }, { 399, 390 }, { 434, 390 } };
    const int ids[] = { 148, 131, 132, 133, 134, 135, 136, 144, 147, 145, 146, 142, 143, 141, 149, 138, 137, 53, 54 };
    const auto& buttons = console.geometryButtons();
    ASSERT_EQ(buttons.size(), 19u);
    for (size_t b = 0; b < buttons.size(); ++b) {
        QWidget* button = buttons[b].action->fxControl();
        EXPECT_EQ(button->pos(), places[b]) << b;
        EXPECT_EQ(button->size(), button->sizeHint()) << b;
        EXPECT_EQ(buttons[b].action->code(), ids[b]) << b;
        EXPECT_EQ(button->isEnabled(), b == 0) << b; // only Preserve without a book
        order.push_back(buttons[b].action.get());
    }
    EXPECT_EQ(labelAt(console, QStringLiteral("Grouping"), QPoint(317, 424)), nullptr);

    for (int s = 0; s < 2; ++s) {
        QWidget* strip = console.editorSlot(s).stackedPane();
        EXPECT_EQ(strip->geometry(), QRect(592, s == 0 ? 180 : 210, 590, 30)) << s;
        order.push_back(&console.editorSlot(s));
    }
    EXPECT_EQ(console.logView().textArea()->geometry(), QRect(592, 280, 590, 200));

    std::vector<AbsAppElement*> children;
    for (const auto& child : console.children())
        children.push_back(child.get());
    EXPECT_EQ(children, order);

    // A new console: the relative move editor in slot 0, nothing in slot 1.
    EXPECT_EQ(console.editorSlot(0).currentEditor(), &console.editorSlot(0).relativeMoveEditor());
    EXPECT_EQ(console.editorSlot(1).currentEditor(), nullptr);
    EXPECT_EQ(console.editorSlot(0).relativeMoveEditor().xField().text(), QStringLiteral("0.0"));
    EXPECT_FALSE(console.editorSlot(0).relativeMoveEditor().applyButton()->fxControl()->isEnabled());
}

TEST(Console, PaintsItsHeadingsAndAnEmptyLogArea)
{
    Program program;
    VarnelConsoleFX2& console = consoleOf(program);
    program.settle();
    const QImage shot = console.stage()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shot.save(QDir::temp().filePath(QStringLiteral("varnel-console.png")));
    ASSERT_EQ(shot.size(), QSize(1210, 539));
    // Text is dark on the pane's light background; the log view's inside is its white base.
    const auto darkIn = [&](const QRect& area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(shot.pixel(x, y)) < 100;
        return dark;
    };
    for (const char* text : { "Text Property Cascade Levels", "Geometry Tools", "System Logs", "Editors" }) {
        const QLabel* label = nullptr;
        for (QLabel* l : console.contentPane()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->text() == QLatin1String(text))
                label = l;
        ASSERT_NE(label, nullptr) << text;
        const QRect drawn = label->geometry().intersected(QRect(label->pos(), label->fontMetrics().size(0, label->text())));
        EXPECT_GT(darkIn(drawn), 30) << text;
    }
    const QRect log = console.logView().textArea()->geometry().adjusted(10, 10, -10, -10);
    EXPECT_EQ(darkIn(log), 0);
    EXPECT_EQ(shot.pixel(log.center()), qRgb(255, 255, 255));
    EXPECT_NE(shot.pixel(QPoint(300, 500)), qRgb(255, 255, 255)); // the pane below the buttons
}

// --- the log ---

QStringList rowsOf(const VarnelConsoleFX2& console)
{
    QStringList rows;
    const QTextDocument* document = console.logView().textArea()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        rows.append(block.text());
    if (rows.size() == 1 && rows.first().isEmpty())
        rows.clear();
    return rows;
}

TEST(ConsoleLog, ShowsAnEntryAsOneRowAndTheLogFileKeepsItOnce)
{
    Program program;
    VarnelConsoleFX2& console = consoleOf(program);
    program.settle();
    const QStringList before = rowsOf(console);
    const LogEntry entry(codes::E089);
    AbsLogger::logUserAndFile(entry);
    EXPECT_EQ(rowsOf(console), before); // appended by the posted task
    program.settle();
    const QStringList after = rowsOf(console);
    ASSERT_EQ(after.size(), before.size() + 1);
    static const QRegularExpression row(QStringLiteral("^E089 :\\[Date\\]\\[\\d+\\] :Failed to open recent File$"));
    EXPECT_TRUE(row.match(after.last()).hasMatch()) << after.last().toStdString();

    QFile log(VnlFileSystem::logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray line = AbsLogger::entryLine(entry).toUtf8() + "\r\n";
    EXPECT_TRUE(line.contains('\r' + QByteArray(" :Failed"))); // the file keeps the stamp's CR
    EXPECT_EQ(log.readAll().count(line), 1);
    EXPECT_EQ(program.codes.codes(), QStringList{ "E089" });
}

TEST(ConsoleLog, TakesALineOfAnotherThreadOverToTheUiThread)
{
    Program program;
    VarnelConsoleFX2& console = consoleOf(program);
    program.settle();
    const qsizetype before = rowsOf(console).size();
    std::thread other([] { AbsLogger::logUserAndFile(codes::E033); });
    other.join();
    EXPECT_EQ(rowsOf(console).size(), before); // the other thread touched no widget
    program.settle();
    const QStringList rows = rowsOf(console);
    ASSERT_EQ(rows.size(), before + 1);
    EXPECT_TRUE(rows.last().startsWith(QStringLiteral("E033 :"))) << rows.last().toStdString();
}

TEST(ConsoleLog, KeepsTheNewestTenThousandRows)
{
    Program program;
    VarnelConsoleFX2& console = consoleOf(program);
    program.settle();
    // Two bursts: the pending lines are capped, then the view drops its oldest rows.
    for (int i = 0; i < 30000; ++i)
        console.logger()->logln(QStringLiteral("line %1\r").arg(i));
    program.settle();
    for (int i = 30000; i < 50000; ++i)
        console.logger()->logln(QStringLiteral("line %1\r").arg(i));
    program.settle();
    const QStringList rows = rowsOf(console);
    ASSERT_EQ(rows.size(), 10000);
    EXPECT_EQ(rows.first(), QStringLiteral("line 40000"));
    EXPECT_EQ(rows.last(), QStringLiteral("line 49999"));
}

TEST(ConsoleLog, GoesBackToTheFileLoggerWhenTheConsoleGoes)
{
    {
        Program program;
        EXPECT_EQ(&AbsLogger::userLogger(), consoleOf(program).logger().get());
    }
    EXPECT_EQ(&AbsLogger::userLogger(), &AbsLogger::fileLogger());
    AbsLogger::logUserAndFile(codes::E033); // nothing waits for a view
    QCoreApplication::processEvents();
}

} // namespace
} // namespace varnel::testing
