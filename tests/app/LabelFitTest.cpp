#include "app/AppRig.h"

#include "console/FX_ValueCombos.h"
#include "console/VarnelConsoleFX2.h"
#include "controls/FX_AppToolBar.h"
#include "controls/FX_TextControls.h"

#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// The labels of one part of the window, by text.
struct LabelArea {
    const char* name;
    std::vector<QLabel*> (*labels)(FX_VarnelFX&);
    QStringList texts; // every one of them must be there
};

std::vector<QLabel*> barLabels(const FX_AppToolBar* bar)
{
    std::vector<QLabel*> out;
    for (FX_AbsAction* a : bar->actions())
        if (auto* l = dynamic_cast<FX_AppLabel*>(a))
            out.push_back(l->label());
    return out;
}

// What the console shows with text: its headings and row labels and the shown editor's labels.
std::vector<QLabel*> consoleLabels(FX_VarnelFX& w)
{
    QWidget& stage = *w.varnelConsole()->stage();
    std::vector<QLabel*> out;
    for (QLabel* l : stage.findChildren<QLabel*>())
        if (!l->text().isEmpty() && l->isVisibleTo(&stage))
            out.push_back(l);
    return out;
}

// Every label shows its whole text in its own box, and no control of its pane or bar sits over it.
TEST(LabelFit, EveryLabelOfTheBarsAndTheConsoleShowsItsWholeText)
{
    // Qt's own default here, which the start-up replaces.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
    Program program;
    FX_VarnelFX& w = program.window();
    program.settle();
    w.layoutCentreNow();
    // The controls' face, not Qt's wider default: the layout's fixed sizes were made for it.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Arimo"));

    const LabelArea areas[] = {
        { "left bar", [](FX_VarnelFX& v) { return barLabels(v.leftBar()); }, { "Basic", "Path", "Chain", "Aid" } },
        { "bottom bar", [](FX_VarnelFX& v) { return barLabels(v.bottomBar()); }, { "Columns", "Pages From", "To", "Of" } },
        { "console", consoleLabels,
            { "Text Property Cascade Levels", "Book", "Part", "Paragraph", "Span", "Part Property Cascade Levels",
                "Page Property Cascade Levels", "Page", "Geometry Tools", "Aspect Ratio", "Alignment", "Stacking",
                "Dimensions", "Cinching", "Z Axis", "Editors", "System Logs" } },
    };
    for (const LabelArea& area : areas) {
        SCOPED_TRACE(area.name);
        QStringList seen;
        for (QLabel* label : area.labels(w)) {
            const QString text = label->text();
            seen.append(text);
            const QFontMetrics metrics(label->font());
            EXPECT_EQ(QFontInfo(label->font()).family(), QStringLiteral("Arimo")) << qPrintable(text);
            EXPECT_LE(metrics.horizontalAdvance(text), label->contentsRect().width()) << qPrintable(text);
            EXPECT_LE(metrics.height(), label->contentsRect().height()) << qPrintable(text);
            for (QWidget* other : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other != label && other->isVisible()) {
                    EXPECT_FALSE(other->geometry().intersects(label->geometry()))
                        << qPrintable(text) << " under " << qPrintable(other->metaObject()->className()) << " "
                        << qPrintable(other->objectName());
                }
            }
        }
        for (const QString& text : area.texts)
            EXPECT_TRUE(seen.contains(text)) << qPrintable(text);
    }
    keepGrab(program.stage(), QStringLiteral("varnel-labels-window.png"));
    w.varnelConsole()->stage()->grab().save(QDir::temp().filePath(QStringLiteral("varnel-labels-console.png")));
}

// The main window is made before the start-up sets the controls' face, and every control is put
// into it after: each must show that face all the same. No widget of either window sits under
// Qt's style-sheet style, which would be consulted on every size query and paint.
TEST(LabelFit, EveryControlOfBothWindowsIsInTheControlsFaceWithoutAStyleSheet)
{
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
    Program program;
    FX_VarnelFX& w = program.window();
    w.ua().newPackageAction();
    program.settle();
    for (QWidget* stage : { static_cast<QWidget*>(&program.stage()), w.varnelConsole()->stage() }) {
        const QList<QWidget*> widgets = stage->findChildren<QWidget*>();
        ASSERT_GT(widgets.size(), 20);
        for (QWidget* widget : widgets) {
            const QString what = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ')
                + widget->objectName();
            EXPECT_EQ(QFontInfo(widget->font()).family(), QStringLiteral("Arimo")) << qPrintable(what);
            EXPECT_FALSE(widget->testAttribute(Qt::WA_StyleSheet)) << qPrintable(what);
        }
    }
    // The backgrounds the panels paint themselves: the root panel's beside the bars, the book
    // panel's in the corner between its two scroll bars.
    const QImage shot = keepGrab(program.stage(), QStringLiteral("varnel-panel-backgrounds.png"));
    FX_AppBookPanel* panel = program.bookPanel();
    ASSERT_NE(panel, nullptr);
    const QPoint corner(panel->yBar()->x() + panel->yBar()->width() / 2, panel->xBar()->y() + panel->xBar()->height() / 2);
    EXPECT_EQ(shot.pixel(panel->fxNode()->mapTo(&program.stage(), corner)), qRgb(0xcc, 0xcc, 0xcc));
    const QWidget* bar = w.bottomBar()->box();
    EXPECT_EQ(shot.pixel(bar->mapTo(&program.stage(), QPoint(bar->width() - 3, bar->height() / 2))), qRgb(0xcc, 0xcc, 0xdd));

    // The book level's font-name button draws its name from 4 px inside its left edge.
    auto* fontName = dynamic_cast<FX_FontNameAction*>(w.varnelConsole()->controlArray(0)[0].get());
    ASSERT_NE(fontName, nullptr);
    ASSERT_FALSE(fontName->button()->text().trimmed().isEmpty());
    const QImage button = fontName->button()->grab().toImage();
    int firstDark = -1;
    for (int x = 0; x < button.width() && firstDark < 0; ++x)
        for (int y = 3; y < button.height() - 3; ++y)
            if (qGray(button.pixel(x, y)) < 100) {
                firstDark = x;
                break;
            }
    EXPECT_GE(firstDark, 4);
    EXPECT_LE(firstDark, 10);
}

} // namespace
} // namespace varnel::testing
