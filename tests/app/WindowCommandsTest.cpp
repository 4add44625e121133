#include "app/AppRig.h"
#include "app/PageControlsRig.h"
#include "common/EventCapture.h"
#include "common/QtPrinters.h"

#include "commands/BookCommands.h"
#include "commands/ExitCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/PageCommands.h"
#include "commands/ViewCommands.h"
#include "controls/FX_AppToolBar.h"
#include "controls/FX_TextControls.h"
#include "dialogs/FX_PageSetupDialog.h"

#include "FX_Transfer.h"
#include "base/VnlFileSystem.h"
#include "doc/CorePage.h"
#include "ops/OperationsManager.h"
#include "select/PageSelection.h"
#include "style/PageSizeStyle.h"
#include "tools/Tool.h"
#include "geom/Transform.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <variant>

namespace varnel::testing {
namespace {

// --- finding the window's controls ---

// A bar's controls as ids (commands) and texts (labels), in order.
QStringList barContents(const FX_AppToolBar* bar)
{
    QStringList out;
    if (!bar)
        return out;
    for (FX_AbsAction* a : bar->actions()) {
        if (auto* label = dynamic_cast<FX_AppLabel*>(a))
            out.append(label->label()->text());
        else
            out.append(QString::number(a->code()));
    }
    return out;
}

// Every command of the window that carries the id, bars first, then the menu-only ones.
std::vector<FX_AbsButtonAction*> commandsOf(const FX_VarnelFX& window, int32_t id)
{
    std::vector<FX_AbsButtonAction*> out;
    for (const FX_AppToolBar* bar :
        { window.topBar(), window.bottomBar(), window.rightBar(), window.leftBar(), window.cornerBar() })
        for (FX_AbsAction* a : bar->actions())
            if (auto* b = dynamic_cast<FX_AbsButtonAction*>(a); b && b->code() == id)
                out.push_back(b);
    for (const auto& c : window.menuOnlyCommands())
        if (c->code() == id)
            out.push_back(c.get());
    return out;
}

FX_AbsButtonAction* command(const FX_VarnelFX& window, int32_t id)
{
    const auto all = commandsOf(window, id);
    return all.empty() ? nullptr : all.front();
}

// On: the button and the menu item (where there is one) both enabled; they never differ.
bool on(const FX_VarnelFX& window, int32_t id)
{
    FX_AbsButtonAction* c = command(window, id);
    EXPECT_NE(c, nullptr) << id;
    if (!c)
        return false;
    if (c->menuItem()) {
        EXPECT_EQ(c->menuItem()->isEnabled(), c->button()->isEnabled()) << id;
    }
    return c->button()->isEnabled();
}

// A click on the placed button, or the pick of the menu item of a command that sits only in a
// menu; both run the entry point.
void run(const FX_VarnelFX& window, int32_t id)
{
    FX_AbsButtonAction* c = command(window, id);
    ASSERT_NE(c, nullptr) << id;
    if (c->button()->parentWidget())
        QTest::mouseClick(c->button(), Qt::LeftButton);
    else
        c->menuItem()->trigger();
}

QStringList menuTitles(const FX_VarnelFX& window)
{
    QStringList out;
    for (QAction* a : window.menuBar()->actions())
        out.append(a->text());
    return out;
}

QStringList itemsOf(const FX_VarnelFX& window, const QString& title)
{
    QStringList out;
    if (QMenu* m = window.menu(title))
        for (QAction* a : m->actions())
            out.append(a->text());
    return out;
}

QString shownTitle(const Program& program)
{
    return program.stage().windowHandle() ? program.stage().windowHandle()->title() : program.stage().windowTitle();
}

// --- layout ---

TEST(WindowLayout, MenusBarsAndTextsStandInTheirOrder)
{
    Program program;
    const FX_VarnelFX& w = program.window();
    EXPECT_EQ(menuTitles(w),
        (QStringList{ "File", "Export", "Edit", "Operation", "Book", "Page", "Window", "Help" }));
    EXPECT_FALSE(w.menuBar()->isNativeMenuBar());
    int row = -1, col = -1, rowSpan = 0, colSpan = 0;
    w.rootGridLayout()->getItemPosition(w.rootGridLayout()->indexOf(w.menuBar()), &row, &col, &rowSpan, &colSpan);
    EXPECT_EQ((std::vector{ row, col, colSpan }), (std::vector{ 0, 0, 3 }));

    const std::map<QString, QStringList> items{
        { "File", { "New", "Open", "Close", "Save", "Save As ..", "Add pages from ..", "Exit" } },
        { "Export", { "Export As EPUB3", "Export As KF8" } },
        { "Edit", { "Cut", "Copy", "Paste", "Delete" } },
        { "Operation", { "Macro Undo", "Undo", "Redo", "Macro Redo" } },
        { "Book", { "Add Book", "Delete Book", "Cut Book", "Copy Book", "Paste Book" } },
        { "Page", { "Add Page", "Page Setup ..." } },
        { "Window", {} },
        { "Help", { "About Varneldoc Rezidevuv" } },
    };
    for (const auto& [title, expected] : items)
        EXPECT_EQ(itemsOf(w, title), expected) << title.toStdString();
    // No mnemonic and no shortcut: the window's key dispatch is the only one.
    for (QAction* m : w.menuBar()->actions()) {
        EXPECT_FALSE(m->text().contains(QLatin1Char('&')));
        for (QAction* a : m->menu()->actions()) {
            EXPECT_FALSE(a->text().contains(QLatin1Char('&'))) << a->text().toStdString();
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
        }
    }

    EXPECT_EQ(barContents(w.topBar()).join(','), "11,12,14,15,30,29,35,36,37,38,43,31,32,44,150");
    EXPECT_EQ(barContents(w.bottomBar()).join(','), "172,178,171,173,177,181,182,189,192,183,Columns,155,Pages From,440,To,441,Of,442,186,184,240,241,185,187");
    EXPECT_EQ(barContents(w.leftBar()).join(','),
        "Basic,71,72,72,76,80,Path,84,85,86,81,82,Chain,98,99,Aid,249,179,244,245");
    EXPECT_EQ(barContents(w.rightBar()).join(','), "186,184,240,241,185,187");
    EXPECT_EQ(barContents(w.cornerBar()).join(','), "170");
    QStringList menuOnly;
    for (const auto& c : w.menuOnlyCommands())
        menuOnly.append(QString::number(c->code()));
    EXPECT_EQ(menuOnly.join(','), "16,205,18,200,201,202,203,204,280,300");
    // The children in order; the corner bar is none of them.
    QStringList children;
    for (const auto& c : w.children())
        children.append(c->name());
    EXPECT_EQ(children.join(','), "FX_AppRootPanel,Top Panel,Window,Bottom Panel,Right Panel,Left Panel,"
                                  "Varneldoc Console,Varneldoc Font Console");

    // Texts that differ from the names, and the shared id.
    EXPECT_EQ(command(w, 35)->button()->toolTip(), "Text");
    EXPECT_EQ(command(w, 205)->name(), "Add pages from ...");
    EXPECT_EQ(command(w, 200)->button()->toolTip(), "ADDBOOK_ACTION");
    EXPECT_EQ(command(w, 249)->button()->toolTip(), "Mark begining of pargraph");
    EXPECT_EQ(command(w, 280)->name(), "Setup ...");
    const auto tools72 = commandsOf(w, 72);
    ASSERT_EQ(tools72.size(), 2u);
    EXPECT_EQ(tools72[0]->name(), "Text Tool");
    EXPECT_EQ(tools72[1]->name(), "Rect Tool");
    // The four-page view is made but shown nowhere; the Eye Helper is not made.
    ASSERT_NE(w.fourPageView(), nullptr);
    EXPECT_EQ(w.fourPageView()->button()->parentWidget(), nullptr);
    EXPECT_EQ(w.fourPageView()->menuItem(), nullptr);
    EXPECT_TRUE(commandsOf(w, 79).empty());
    // Menu-only commands keep a button that is never placed.
    for (const auto& c : w.menuOnlyCommands())
        EXPECT_EQ(c->button()->parentWidget(), nullptr) << c->code();
}

TEST(WindowLayout, SizesAndOnlyTheMiddleColumnAndTheBookRowGrow)
{
    Program program;
    FX_VarnelFX& w = program.window();
    for (const FX_AppToolBar* bar : { w.topBar(), w.leftBar() })
        for (FX_AbsAction* a : bar->actions())
            if (auto* b = dynamic_cast<FX_AbsButtonAction*>(a)) {
                EXPECT_EQ(b->button()->size(), QSize(32, 32)) << b->code();
            }
    // The bottom bar's paging row keeps the toolkit's size for an icon button.
    for (const FX_AppToolBar* bar : { w.bottomBar(), w.rightBar(), w.cornerBar() })
        for (FX_AbsAction* a : bar->actions())
            if (auto* b = dynamic_cast<FX_AbsButtonAction*>(a); b && (bar != w.bottomBar() || b->level() != 0 ||
                                                                 !dynamic_cast<FX_AbsPageAction*>(b))) {
                EXPECT_EQ(b->button()->size(), QSize(32, 32)) << b->code();
            }
    EXPECT_EQ(w.columnsSpinner()->spinner()->size(), QSize(120, 28));
    std::map<QString, QSize> labels;
    std::map<QString, int> preferredWidths;
    for (const FX_AppToolBar* bar : { w.bottomBar(), w.leftBar() })
        for (FX_AbsAction* a : bar->actions())
            if (auto* l = dynamic_cast<FX_AppLabel*>(a)) {
                labels[l->label()->text()] = l->label()->size();
                preferredWidths[l->label()->text()] = l->label()->sizeHint().width();
            }
    EXPECT_EQ(labels["Columns"], QSize(50, 20));
    EXPECT_EQ(labels["Pages From"], QSize(70, 20));
    EXPECT_EQ(labels["To"], QSize(20, 20));
    EXPECT_EQ(labels["Of"], QSize(20, 20));
    // A heading is 32 × 30, or as wide as it prefers where that is wider: nothing sits beside it.
    for (const char* heading : { "Basic", "Path", "Chain", "Aid" })
        EXPECT_EQ(labels[heading], QSize(std::max(32, preferredWidths[heading]), 30)) << heading;

    const auto sizes = [&] {
        w.layoutCentreNow();
        return std::vector<QSize>{ w.topBar()->box()->size(), w.bottomBar()->box()->size(),
            w.leftBar()->box()->size(), w.rightBar()->box()->size(), w.bookArea()->size() };
    };
    const auto before = sizes();
    program.stage().resize(program.stage().size() + QSize(200, 0));
    const auto wider = sizes();
    program.stage().resize(program.stage().size() + QSize(0, 150));
    const auto taller = sizes();
    // With room enough the zoom combo and the page fields are their full size.
    EXPECT_EQ(w.zoomComboPlace()->size(), QSize(120, 32));
    for (FX_AbsAction* field : { static_cast<FX_AbsAction*>(w.pageFromField()), static_cast<FX_AbsAction*>(w.pageToField()),
             static_cast<FX_AbsAction*>(w.totalPagesField()) })
        EXPECT_EQ(field->fxNode()->size(), QSize(40, 28)) << field->code();
    // Widening: top, bottom and book area +200 wide, the side bars as they were.
    EXPECT_EQ(wider[0], before[0] + QSize(200, 0));
    EXPECT_EQ(wider[1], before[1] + QSize(200, 0));
    EXPECT_EQ(wider[2], before[2]);
    EXPECT_EQ(wider[3], before[3]);
    EXPECT_EQ(wider[4], before[4] + QSize(200, 0));
    // Heightening: only the book row.
    EXPECT_EQ(taller[0], wider[0]);
    EXPECT_EQ(taller[1], wider[1]);
    EXPECT_EQ(taller[2], wider[2] + QSize(0, 150));
    EXPECT_EQ(taller[3], wider[3] + QSize(0, 150));
    EXPECT_EQ(taller[4], wider[4] + QSize(0, 150));
    keepGrab(program.stage(), QStringLiteral("varnel-window-layout.png"));
}

// --- enable rules through the real controls ---

// After each step: Save; Undo and Macro Undo; Redo and Macro Redo; Delete, Delete Book and Cut
// Book; Paste and Paste Book.
struct RuleRow {
    const char* after;
    int32_t step; // the command run, 0 for none
    bool save, undo, redo, del, paste;
};

TEST(EnableRules, FollowTheDocumentStepByStep)
{
    Program program;
    if (QClipboard* board = FX_Transfer::clipboard())
        board->clear();
    const FX_VarnelFX& w = program.window();

    // No package: only New, Open, About and the four design aids.
    const std::vector<int32_t> alwaysOn{ 11, 12, 300, 249, 179, 244, 245 };
    for (const FX_AppToolBar* bar : { w.topBar(), w.bottomBar(), w.leftBar() })
        for (FX_AbsAction* a : bar->actions())
            if (auto* b = dynamic_cast<FX_AbsButtonAction*>(a)) {
                EXPECT_EQ(b->button()->isEnabled(), std::count(alwaysOn.begin(), alwaysOn.end(), b->code()) > 0)
                    << b->code();
            }
    for (const auto& c : w.menuOnlyCommands())
        EXPECT_EQ(c->menuItem()->isEnabled(), c->code() == 300 || c->code() == 18) << c->code();
    // Both paging sets hidden, the fields off, the spinner on.
    for (int orientation : { 0, 1 })
        for (const auto& c : w.pageNavigation(orientation))
            EXPECT_TRUE(c->button()->isHidden()) << c->code();
    EXPECT_FALSE(w.pageFromField()->textField()->isEnabled());
    EXPECT_TRUE(w.columnsSpinner()->spinner()->isEnabled());

    const RuleRow rows[] = {
        { "New", 11, false, false, false, false, false },
        { "Add Page", 150, true, true, false, false, false },
        { "Undo", 31, false, false, true, false, false },
        { "Redo", 32, true, true, false, false, false },
        { "Add Book", 200, true, true, false, true, false },
        { "Copy Book", 203, true, true, false, true, true },
    };
    for (const RuleRow& r : rows) {
        run(w, r.step);
        SCOPED_TRACE(r.after);
        EXPECT_EQ(on(w, 14), r.save);
        for (int32_t id : { 31, 43 })
            EXPECT_EQ(on(w, id), r.undo) << id;
        for (int32_t id : { 32, 44 })
            EXPECT_EQ(on(w, id), r.redo) << id;
        for (int32_t id : { 38, 201, 202 })
            EXPECT_EQ(on(w, id), r.del) << id;
        for (int32_t id : { 37, 204 })
            EXPECT_EQ(on(w, id), r.paste) << id;
        // Always on from New: the file, book and page commands, the views and the tools.
        for (int32_t id : { 16, 15, 205, 30, 29, 200, 203, 150, 280, 172, 171, 177, 181, 182, 189, 192, 183, 71, 72, 76,
                 80, 84, 85, 86 })
            EXPECT_TRUE(on(w, id)) << id;
        EXPECT_FALSE(on(w, 35));
        EXPECT_FALSE(on(w, 36));
    }
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

TEST(EnableRules, APageSelectedInAOneBookPackageMayBeCutButItsBookNotDeleted)
{
    SavedPackage file({ { "One", 2 } });
    ASSERT_TRUE(file.saved);
    Program program;
    const FX_VarnelFX& w = program.window();
    run(w, 11);
    ASSERT_NE(program.window().ua().openFileAction(file.path), nullptr);
    program.window().updateUI();
    program.stage().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&program.stage()));
    FX_VnlCanvas* canvas = program.bookPanel()->canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->rect().center());
    program.settle();
    auto* tool = dynamic_cast<Tool*>(program.window().activeAdapter()->tool());
    ASSERT_NE(dynamic_cast<PageSelection*>(tool ? tool->current() : nullptr), nullptr);
    EXPECT_TRUE(on(w, 38));
    EXPECT_TRUE(on(w, 35));
    EXPECT_TRUE(on(w, 36));
    // The last book of a package is never deleted, by Delete Book or Cut Book.
    EXPECT_FALSE(on(w, 201));
    EXPECT_FALSE(on(w, 202));
}

// --- the bottom bar's view and zoom commands, each through its button ---

struct ViewRow {
    const char* command;
    int32_t id;
    bool selectPage; // a click on the first page's frame first, so that the page is selected
    int32_t viewType; // of the view left: 1 one page, 2 two, 4 eight, 5 the book, 6 eighteen
    double zoomBy; // the zoom left against the zoom before; 0 for none to compare
    bool fits; // the whole view lies in the canvas, both bars off
};

TEST(ViewCommands, EachButtonLeavesItsView)
{
    SavedPackage file({ { "Twenty", 20 } });
    ASSERT_TRUE(file.saved);
    Program program(autoOpening(file.path));
    const FX_VarnelFX& w = program.window();
    FX_AppBookPanel* panel = program.bookPanel();
    ASSERT_NE(panel, nullptr);
    program.stage().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&program.stage()));
    const ViewRow rows[] = {
        { "Page View", 181, false, 1, 0, false },
        { "Zoom In", 171, false, 1, 1.25, false },
        { "Zoom In again", 171, false, 1, 1.25, false },
        { "Zoom Out", 172, false, 1, 1 / 1.25, false },
        { "Fit Selection", 173, true, 1, 0, true },
        { "Two Page View", 182, false, 2, 0, false },
        { "Eight Page View", 189, false, 4, 0, false },
        { "Eighteen Page View", 192, false, 6, 0, false },
        { "Book View", 183, false, 5, 0, false },
        { "Zoom In on the book", 171, false, 5, 1.25, false },
        { "Zoom In on the book again", 171, false, 5, 1.25, false },
        { "Fit Book", 177, false, 5, 0, true },
    };
    int shot = 0;
    for (const ViewRow& r : rows) {
        SCOPED_TRACE(r.command);
        FX_VnlCanvas* canvas = panel->canvas();
        if (r.selectPage) {
            // On the left edge of the frame.
            CorePage& first = *panel->book()->pages().first();
            const auto size = first.rect();
            ASSERT_NE(size, nullptr);
            QTest::mouseClick(canvas, Qt::LeftButton, {}, canvasPointOf(first, 0, size->h() / 2));
            program.settle();
            auto* tool = dynamic_cast<Tool*>(w.activeAdapter()->tool());
            ASSERT_NE(dynamic_cast<PageSelection*>(tool ? tool->current() : nullptr), nullptr);
        }
        const double zoomBefore = w.activeAdapter()->transform().zoom;
        ASSERT_TRUE(on(w, r.id));
        FX_AbsButtonAction* c = command(w, r.id);
        ASSERT_NE(c->button()->parentWidget(), nullptr) << "placed in a bar";
        QTest::mouseClick(c->button(), Qt::LeftButton);
        program.settle();
        keepGrab(program.stage(), QStringLiteral("varnel-view-command-%1.png").arg(++shot));
        BookAdapter* adapter = w.activeAdapter();
        ASSERT_NE(adapter, nullptr);
        ASSERT_NE(adapter->view(), nullptr);
        EXPECT_EQ(adapter->view()->viewType(), r.viewType);
        if (r.zoomBy > 0) {
            EXPECT_NEAR(adapter->transform().zoom, zoomBefore * r.zoomBy, 1e-12);
        }
        if (r.fits) {
            EXPECT_NE(adapter->transform().zoom, zoomBefore) << "the fit changed the zoom";
            EXPECT_FALSE(panel->xBar()->isEnabled());
            EXPECT_FALSE(panel->yBar()->isEnabled());
            CorePage& first = *panel->book()->pages().first();
            const auto size = first.rect();
            ASSERT_NE(size, nullptr);
            const QRect shown(canvasPointOf(first, 0, 0), canvasPointOf(first, size->w(), size->h()) - QPoint(1, 1));
            EXPECT_TRUE(canvas->rect().contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width()
                                                        << " x " << shown.height();
        }
    }
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

TEST(EnableRules, CutBookCopiesThenDeletesTheBookInOneUndoStep)
{
    SavedPackage file({ { "One", 1 }, { "Two", 2 } });
    ASSERT_TRUE(file.saved);
    Program program(autoOpening(file.path));
    const FX_VarnelFX& w = program.window();
    if (QClipboard* board = FX_Transfer::clipboard())
        board->clear();
    ASSERT_EQ(program.pack()->bookPanels().size(), 2u);
    OperationsManager* list = program.pack()->opMan();
    const auto steps = list->operations().size();
    ASSERT_TRUE(on(w, 202));
    run(w, 202);
    EXPECT_EQ(program.pack()->bookPanels().size(), 1u);
    EXPECT_EQ(list->operations().size(), steps + 1);
    EXPECT_TRUE(on(w, 204)); // the book is on the clipboard
    run(w, 31);
    EXPECT_EQ(program.pack()->bookPanels().size(), 2u);
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

// --- refresh ---

// Counts the paint events of the stage's widgets.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& stage)
        : stage_(stage)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList painted;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == &stage_)
            painted.append(QString::fromLatin1(o->metaObject()->className()) + ' ' + o->objectName());
        return false;
    }

private:
    QWidget& stage_;
};

TEST(WindowRefresh, AnUnchangedRefreshPaintsNothing)
{
    Program program;
    FX_VarnelFX& w = program.window();
    for (const auto& setUp : std::vector<std::function<void()>>{ [] {}, [&] {
             run(w, 11);
             run(w, 150);
         } }) {
        setUp();
        w.updateUI();
        QTest::qWait(20);
        PaintCounter counter(program.stage());
        w.updateUI();
        w.updateUI();
        QTest::qWait(20);
        EXPECT_TRUE(counter.painted.isEmpty()) << counter.painted.join(", ").toStdString();
    }
}

TEST(WindowRefresh, TitleFollowsTheActivePackage)
{
    SavedPackage file({ { "One", 1 } });
    ASSERT_TRUE(file.saved);
    Program program;
    FX_VarnelFX& w = program.window();
    EXPECT_EQ(shownTitle(program), "Varneldoc Rezidevuv");
    run(w, 11);
    EXPECT_EQ(shownTitle(program), "Varneldoc Rezidevuv - NEW");
    ASSERT_NE(w.ua().openFileAction(file.path), nullptr);
    w.updateUI();
    EXPECT_EQ(shownTitle(program), "Varneldoc Rezidevuv - " + file.path);
    // Back to the new package through the Window menu, then to the file again.
    // The entries are rebuilt by every refresh: looked up anew each time.
    const auto entry = [&](bool ofFile) -> QAction* {
        for (QAction* a : w.menu("Window")->actions())
            if ((a->text() == file.path) == ofFile)
                return a;
        return nullptr;
    };
    ASSERT_EQ(w.menu("Window")->actions().size(), 2);
    ASSERT_NE(entry(false), nullptr);
    entry(false)->trigger();
    EXPECT_EQ(shownTitle(program), "Varneldoc Rezidevuv - NEW");
    entry(true)->trigger();
    EXPECT_EQ(shownTitle(program), "Varneldoc Rezidevuv - " + file.path);

    // updateWin with the recorder off: the refresh and no record.
    EventCapture capture(false);
    program.stage().setWindowTitle(QStringLiteral("stale"));
    w.updateWin(99999, 99999, 280, QString(), 0);
    EXPECT_EQ(shownTitle(program), "Varneldoc Rezidevuv - " + file.path);
    EXPECT_TRUE(capture.text().empty());
}

// --- commands that do more than one call ---

TEST(WindowCommands, PageSetupShowsACopyOfTheBooksPageSize)
{
    Program program;
    FX_VarnelFX& w = program.window();
    run(w, 11);
    auto* setup = dynamic_cast<FX_PageSetupAction*>(command(w, 280));
    ASSERT_NE(setup, nullptr);
    auto* dialog = dynamic_cast<FX_PageSetupDialog*>(setup->pageSetupDialog().get());
    ASSERT_NE(dialog, nullptr);
    EventCapture capture;
    run(w, 280);
    const auto& own = program.bookPanel()->book()->pageSizeStyle();
    ASSERT_NE(dialog->startingStyle(), nullptr);
    EXPECT_NE(dialog->startingStyle(), own);
    EXPECT_TRUE(dialog->startingStyle()->equals(*own));
    EXPECT_TRUE(dialog->stage()->isVisible());
    // The entry point's record and updateWin's.
    EXPECT_EQ(capture.records("Action").size(), 2);
    dialog->setVisible(false);
}

TEST(WindowCommands, SaveWritesAFiledPackageAndSendsANewOneToSaveAs)
{
    SavedPackage file({ { "One", 1 } });
    ASSERT_TRUE(file.saved);
    Program program(autoOpening(file.path));
    FX_VarnelFX& w = program.window();
    EXPECT_FALSE(on(w, 14));
    run(w, 150);
    ASSERT_TRUE(on(w, 14));
    run(w, 14);
    EXPECT_FALSE(on(w, 14));
    EXPECT_FALSE(program.pack()->builder()->neverSaved());
    // The file read again, as a second package.
    ASSERT_NE(w.ua().openFileAction(file.path), nullptr);
    EXPECT_EQ(program.root().count(), 2);
    EXPECT_EQ(program.bookPanel()->book()->pages().size(), 2);
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

// The menu item and the button of a command run the same entry point: one record each, the same
// change.
TEST(WindowCommands, TheMenuItemAndTheButtonRunTheSameCommand)
{
    Program program;
    FX_VarnelFX& w = program.window();
    EventCapture capture;
    FX_AbsButtonAction* newPackage = command(w, 11);
    QTest::mouseClick(newPackage->button(), Qt::LeftButton);
    newPackage->menuItem()->trigger();
    EXPECT_EQ(program.root().count(), 2);
    FX_AbsButtonAction* addPage = command(w, 150);
    QTest::mouseClick(addPage->button(), Qt::LeftButton);
    addPage->menuItem()->trigger();
    EXPECT_EQ(program.bookPanel()->book()->pages().size(), 3);
    const QStringList records = capture.records("Action");
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[0], records[1]);
    EXPECT_EQ(records[2], records[3]);
    EXPECT_TRUE(records[0].contains(",11,")) << records[0].toStdString();
}

// The close box runs Exit's body straight: no record, and with nothing to save the loop ends.
TEST(WindowCommands, TheCloseBoxEndsTheProgramThroughExitsBodyWithoutARecord)
{
    Program program;
    EventCapture capture;
    EXPECT_EQ(execUntilExit([&] { program.stage().close(); }), 0);
    EXPECT_TRUE(capture.records("Action").isEmpty());
    EXPECT_FALSE(program.stage().isVisible());
}

// --- end to end ---

// Whether the stage's grab shows more than one colour inside the widget's rectangle.
bool paintedIn(const QImage& grab, const QWidget& stage, const QWidget& widget)
{
    const QRect r(widget.mapTo(&stage, QPoint(0, 0)), widget.size());
    const QRgb first = grab.pixel(r.topLeft());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (grab.pixel(x, y) != first)
                return true;
    return false;
}

// Answers the next warning box with the button, once it shows.
void answerNextBox(QMessageBox::StandardButton answer, QString* asked)
{
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, [poll, answer, asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        *asked = box->text();
        poll->deleteLater();
        poll->stop();
        box->button(answer)->click();
    });
    poll->start(0);
}

TEST(WindowEndToEnd, PageOnThenCloseWithYesThenExitWithNo)
{
    SavedPackage file({ { "One", 3 } });
    ASSERT_TRUE(restyle(file, { Look { 1, "horz", BookStyle::viewOnePage } }));
    Program program(autoOpening(file.path));
    FX_VarnelFX& w = program.window();
    ASSERT_NE(program.bookPanel(), nullptr);

    // 1. Add Page, then the bottom row's Page Right.
    run(w, 150);
    QTest::mouseClick(w.pageNavigation(0)[4]->button(), Qt::LeftButton);
    EXPECT_EQ(w.pageFromField()->text(), "2");
    EXPECT_EQ(w.pageToField()->text(), "2");
    EXPECT_EQ(w.totalPagesField()->text(), "4");
    program.settle();
    const QImage grab = keepGrab(program.stage(), QStringLiteral("varnel-window-page-right.png"));
    for (const auto& c : w.pageNavigation(0))
        EXPECT_TRUE(paintedIn(grab, program.stage(), *c->button())) << c->code();
    // The column's buttons keep their places, hidden: the bar shows nothing there.
    for (const auto& c : w.pageNavigation(1)) {
        EXPECT_TRUE(c->button()->isHidden());
        EXPECT_FALSE(paintedIn(grab, program.stage(), *c->button())) << c->code();
    }

    // 2. File > Close, answered Yes in the real box: saved in place, then closed.
    QString asked;
    answerNextBox(QMessageBox::Yes, &asked);
    w.closeAction()->menuItem()->trigger();
    EXPECT_EQ(asked, "Save Current Package?");
    EXPECT_FALSE(w.bookOpen());
    const auto saved = reopened(file.path);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->books().first()->pages().size(), 4);

    // 3. New, Add Page, File > Exit answered No: the loop ends with 0, only the settings written.
    run(w, 11);
    run(w, 150);
    QTest::qWait(20); // file times below a millisecond apart would look unchanged
    const QDir home(program.home.path());
    QMap<QString, qint64> before;
    for (QDirIterator it(home.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo f(it.next());
        before.insert(f.filePath(), f.lastModified().toMSecsSinceEpoch());
    }
    answerNextBox(QMessageBox::No, &asked);
    EXPECT_EQ(execUntilExit([&] { w.exitAction()->menuItem()->trigger(); }), 0);
    EXPECT_TRUE(asked.startsWith("Save Package: "));
    QStringList written;
    for (QDirIterator it(home.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo f(it.next());
        if (before.value(f.filePath(), -1) != f.lastModified().toMSecsSinceEpoch() && f.fileName() != VnlFileSystem::logFileName())
            written.append(f.fileName());
    }
    EXPECT_EQ(written, QStringList{ VnlFileSystem::settingsFileName() });
    EXPECT_EQ(program.home.readSettings()->mainWindowWidth,
        double(program.stage().width() + FX_AppMainWindow::frameAllowanceW));
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

} // namespace
} // namespace varnel::testing
