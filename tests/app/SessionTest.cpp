/*
 * Drives the real application through one long user session, from a new package to two exports,
 * and ends it through File > Exit. The stages run in a fixed order and build on each other: the
 * box drawn early is typed into, restyled, chained, saved and reopened later. Three snapshots
 * carry state between stages: the new package's content, the saved file's bytes and the saved
 * content. The gesture helpers send events to the widgets and then let the program settle, so a
 * check sees finished work. The test body copies the results out of the session and compares them
 * with the disk once the program has ended.
 */
#include "app/AppRig.h"
#include "app/ExportChecks.h"

#include "common/QtPrinters.h"
#include "common/RealCells.h"
#include "common/TextFixtures.h"
#include "file/ArchiveReading.h"
#include "file/FileBytes.h"

#include "console/FX_ValueCombos.h"
#include "console/VarnelConsoleFX2.h"
#include "controls/FX_AppToolBar.h"
#include "files/FX_FileChooserDialog.h"

#include "doc/Cell.h"
#include "doc/CorePage.h"
#include "doc/Path.h"
#include "file/FileManager.h"
#include "geom/PathBoundary.h"
#include "text/TextCanvas.h"
#include "ui/UserActions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace varnel::testing {
namespace {

// Where the pictures of the stages go, for a person to look at.
QString sessionShots()
{
    return QStringLiteral(VARNEL_APP_TEST_OUTPUT "/session-png");
}

// Every text box of a page, in its order.
std::vector<std::shared_ptr<Cell>> cellsOf(CorePage& page)
{
    std::vector<std::shared_ptr<Cell>> out;
    for (int i = 0; i < page.children()->count(); ++i)
        if (auto cell = std::dynamic_pointer_cast<Cell>(page.children()->get(i)))
            out.push_back(cell);
    return out;
}

// A user's whole session, from a new package to a validated export and the exit, driven only
// through the window's widgets with key and pointer events. The core is read to find where to
// click and to check what the steps did, never to make a step happen.
class Session {
public:
    // Emptying the picture folder keeps pictures of an earlier run from passing for this one's.
    // The scratch folder has to exist before the save stage, which enters it by double-clicking
    // its row in the chooser. The home is held by reference and must outlive the session.
    Session(VarnelFX& fx, const FreshHome& home)
        : fx_(fx)
        , home_(home)
    {
        QDir(sessionShots()).removeRecursively();
        QDir().mkpath(sessionShots());
        QDir().mkpath(scratch());
    }

    QString scratch() const { return home_.path() + QStringLiteral("/scratch"); }
    // The save stage types just "session" in the chooser, so this path also relies on the program
    // adding the ".vnl".
    QString savedPath() const { return scratch() + QStringLiteral("/session.vnl"); }
    // Empty until saveAs has read the file back, which is how the test body notices a session that
    // ended earlier.
    QByteArray savedFile() const { return saved_; }
    bool epubcheckSkipped() const { return epubcheckSkipped_; }

    // Runs the stages in turn, each followed by its picture; the first fatal failure ends the
    // session with 98 instead of the exit's 0.
    void play()
    {
        // The order is part of the test. The pictures taken inside a stage carry its number by
        // hand, as "04a" does for the fourth and "13" for the exit after these twelve, so a stage
        // put in between shifts the numbers they have to match.
        const std::pair<const char*, void (Session::*)()> stages[] = {
            { "new-package", &Session::newPackage },
            { "text-box", &Session::drawTextBox },
            { "typed", &Session::typeTwoParagraphs },
            { "word-size", &Session::sizeAWord },
            { "shapes", &Session::drawShapes },
            { "chained", &Session::chainASecondBox },
            { "page-added", &Session::addAPage },
            { "undone-redone", &Session::undoAllAndRedoAll },
            { "saved-as", &Session::saveAs },
            { "reopened", &Session::closeAndOpen },
            { "one-more", &Session::typeOneMore },
            { "exported", &Session::exportBoth },
        };
        int n = 0;
        for (const auto& [name, stage] : stages) {
            // Names the stage in the message of a failure raised anywhere below it, including in
            // the shared helpers.
            SCOPED_TRACE(name);
            (this->*stage)();
            Program::settle();
            // The fourth stage gives "04-word-size.png": two digits keep the pictures sorted. The
            // picture comes before the failure check, so a failed stage is pictured too.
            shot(QStringLiteral("%1-%2.png").arg(++n, 2, 10, QLatin1Char('0')).arg(QLatin1String(name)));
            // A failed ASSERT returns just from the function it stands in, so a stage goes on
            // after a helper such as menu() has failed. This check stops the session before the
            // next stage; failed EXPECTs do not end it.
            if (::testing::Test::HasFatalFailure()) {
                QCoreApplication::exit(98);
                return;
            }
        }
        exitAnsweringNo();
    }

private:
    // --- what the window shows ---

    FX_VarnelFX& window() const { return *fx_.mainWindow(); }
    UserActions& ua() const { return window().ua(); }
    FX_AppBookPanel* bookPanel() const
    {
        // Null when no book panel is active, which the stages use to tell an open package from a
        // closed one. canvas() and page() dereference it and so need an open book.
        return dynamic_cast<FX_AppBookPanel*>(window().appRootPanel()->activeBookPanel());
    }
    FX_VnlCanvas* canvas() const { return bookPanel()->canvas(); }
    // Looked up anew at each use, because closing and opening the package leaves no active panel
    // in between. The index counts from 0.
    CorePage& page(int index) const { return *bookPanel()->book()->pages()[index]; }
    // Where a point of a page (its own coordinates) is shown on the canvas, to the pixel.
    QPoint at(int index, double x, double y) const { return canvasPointOf(page(index), x, y); }
    // The canvas point n characters into the cell's text.
    static QPoint inText(Cell& cell, int n)
    {
        // Offsets count from the first character of the box: in "Morning light", 7 is the end of
        // "Morning" and 8 the start of "light". Rounding picks the nearest pixel, where a plain
        // cast would cut towards zero.
        const auto [x, y] = displayPointAt(*cell.textCanvas()->firstToken(), n);
        return QPoint(int(std::lround(x)), int(std::lround(y)));
    }
    // The swatch the rectangle is filled with, as the canvas shows it.
    static constexpr int swatch = 10;
    // Read from the dialog's own list, so the expected colour follows the swatch that drawShapes
    // clicks by the same index.
    static QRgb filled() { return FX_VnlColorDialog::swatchColors().at(swatch).rgb(); }
    // A point inside the rectangle, where the view shows it now.
    QPoint rectFill() const { return at(0, 435, 126); }
    // A QRect made from two corners includes both: edges at 10 and 20 give a width of 11. Callers
    // step inwards from it to keep clear of the frame.
    static QRect onCanvas(Cell& cell)
    {
        const auto r = cell.rectMidderDisp();
        return QRect(QPoint(int(std::lround(r->x())), int(std::lround(r->y()))),
            QPoint(int(std::lround(r->x2())), int(std::lround(r->y2()))));
    }
    QImage canvasShot() const
    {
        // Pending paints have to finish before the grab. In RGB32 each pixel is opaque, so it
        // compares directly with a qRgb value.
        Program::settle();
        return canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The screen as the user sees it: the main window, the console and any dialog or popup shown
    // over them, each at its place.
    void shot(const QString& name) const
    {
        // The main window and the console come first so that dialogs and popups are painted over
        // them. The search keeps these two from being added again from the top-level list.
        std::vector<QWidget*> windows{ window().stage(), window().varnelConsole()->stage() };
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && std::find(windows.begin(), windows.end(), w) == windows.end())
                windows.push_back(w);
        // The union of the visible windows' places is the picture's area; a hidden window must not
        // stretch it.
        QRect screen;
        for (QWidget* w : windows)
            if (w->isVisible())
                screen |= w->geometry();
        QImage image(screen.size(), QImage::Format_RGB32);
        image.fill(qRgb(64, 64, 64));
        QPainter painter(&image);
        // Places are taken relative to the union's corner: with its left edge at 100, a dialog at
        // 340 is painted at 240. Grey stays wherever no window lies.
        for (QWidget* w : windows)
            if (w->isVisible())
                painter.drawPixmap(w->geometry().topLeft() - screen.topLeft(), w->grab());
        painter.end();
        image.save(sessionShots() + QLatin1Char('/') + name);
    }
    // The content.xml of a save of the package as it is now, through a builder of its own (the
    // package's own would take the file as the package's).
    QByteArray content()
    {
        // No active package, a failed save or a missing entry gives an empty array. Two empty
        // results would compare equal, so the stages assert that a snapshot is not empty before
        // they rely on it.
        const auto* pack = dynamic_cast<FX_AppPackagePanel*>(window().appRootPanel()->activePackagePanel());
        if (!pack)
            return {};
        // The counter gives each copy its own name, check-1.vnl, check-2.vnl and so on. They lie
        // in the home folder, outside the scratch folder that the session saves to and searches
        // for exports.
        const QString to = home_.path() + QStringLiteral("/check-%1.vnl").arg(++checks_);
        PackageBuilder copier(pack->builder()->package(), pack->builder()->fileDesc(), pack->builder()->neverSaved());
        if (!copier.saveToFileZip(FileDesc::newDesc(to)))
            return {};
        return entryBytes(to, QStringLiteral("content.xml")).value_or(QByteArray());
    }
    // --- the user's hands ---

    void send(QEvent::Type type, QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // In Qt a move has no button that caused it, while the buttons argument holds those still
        // down after the event. That is why a release passes NoButton there.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, p, canvas()->mapToGlobal(p), button, buttons, mods);
        // Event times come from a made-up clock, 20 ms apart, so the spacing of clicks does not
        // depend on how fast the machine runs. sendEvent returns once the canvas has handled the
        // event.
        e.setTimestamp(clock_ += 20);
        QApplication::sendEvent(canvas(), &e);
    }
    void click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        clock_ += 5000; // far from the click before: never a double click
        send(QEvent::MouseButtonPress, p, Qt::LeftButton, mods);
        send(QEvent::MouseButtonRelease, p, Qt::NoButton, mods);
        Program::settle();
    }
    void doubleClick(QPoint p)
    {
        // Qt reports a double click as press, release, double click, release. With the clock at
        // 1000000 the press falls at 1005020 and the double click at 1005060, close to its own
        // first click and far from any before.
        click(p);
        send(QEvent::MouseButtonDblClick, p, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, p, Qt::NoButton);
        Program::settle();
    }
    void drag(QPoint from, QPoint to)
    {
        // The same gap as in click(), so that the press does not pair with an earlier click.
        clock_ += 5000;
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        // Moves go to the quarter points and the last one lands on the target: from 100 to 300
        // they are 150, 200, 250 and 300. Multiplying before dividing keeps rounding from adding
        // up.
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        Program::settle();
    }
    void type(const QString& text)
    {
        // The keys go straight to the canvas, so a click must have put the caret into a text box
        // before.
        QTest::keyClicks(canvas(), text);
        Program::settle();
    }
    void enter()
    {
        QTest::sendKeyEvent(QTest::Click, canvas(), Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
        Program::settle();
    }
    // A button of a bar, by its command's name, clicked.
    void press(const FX_AppToolBar& bar, const char* name)
    {
        FX_AbsButtonAction* command = nullptr;
        // The bar mixes kinds of actions; the cast passes over those that are not buttons. If two
        // had the same name, the later one would be taken.
        for (FX_AbsAction* a : bar.actions())
            if (auto* b = dynamic_cast<FX_AbsButtonAction*>(a); b && b->name() == QLatin1String(name))
                command = b;
        ASSERT_NE(command, nullptr) << name;
        // A disabled button ignores the click without a sign, and the failure would then surface
        // far from its cause.
        ASSERT_TRUE(command->button()->isEnabled()) << name;
        QTest::mouseClick(command->button(), Qt::LeftButton);
        Program::settle();
    }
    void tool(const char* name) { press(*window().leftBar(), name); }
    // The menu bar's menu opened with a click and its item clicked.
    void menu(const char* title, const char* item)
    {
        QMenu* m = window().menu(QLatin1String(title));
        ASSERT_NE(m, nullptr) << title;
        auto* bar = qobject_cast<QMenuBar*>(m->parentWidget());
        ASSERT_NE(bar, nullptr);
        // The menu's own action tells where its title sits in the bar, in the bar's coordinates.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(m->menuAction()).center());
        ASSERT_TRUE(m->isVisible()) << title;
        QAction* chosen = nullptr;
        // The whole text has to match, down to the two dots in "Save As ..".
        for (QAction* a : m->actions())
            if (a->text() == QLatin1String(item))
                chosen = a;
        ASSERT_NE(chosen, nullptr) << item;
        ASSERT_TRUE(chosen->isEnabled()) << item;
        const QPoint centre = m->actionGeometry(chosen).center();
        QTest::mouseMove(m, centre);
        // This call does not return while the item's command runs a modal box, which is why
        // exitAnsweringNo starts its timer before it comes here.
        QTest::mouseClick(m, Qt::LeftButton, {}, centre);
        Program::settle();
        EXPECT_FALSE(m->isVisible()) << item;
    }
    FX_FileChooserDialog& chooser() const
    {
        // A cast to a reference throws if the dialog is of another type, so callers need no null
        // check.
        return dynamic_cast<FX_FileChooserDialog&>(window().files()->dialog());
    }
    // A row of one of the chooser's lists double-clicked, as the window system delivers it.
    void doubleClickRow(QListWidget& list, const QString& text)
    {
        const auto found = list.findItems(text, Qt::MatchExactly);
        // Both a missing row and a doubled one stop here, before first() is used.
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        sendDoubleClick(*list.viewport(), list.visualItemRect(found.first()).center(), clock_);
        Program::settle();
    }

    // A console combo's list opened with a click and the entry clicked, after the pause a person
    // takes (the list ignores a release that comes within a double click's time of its opening).
    void pick(FX_AbsComboBoxAction& control, const QString& entry, const QString& shotName)
    {
        QComboBox* combo = control.comboBox();
        ASSERT_TRUE(combo->isEnabled());
        // findText gives -1 for a missing entry. The exact match keeps "36" from finding a longer
        // entry that contains it.
        const int row = combo->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(row, 0) << entry.toStdString();
        QTest::mouseClick(combo, Qt::LeftButton);
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->isVisible()) << "the click opens the list";
        // qWait keeps the event loop running, so the open list stays alive meanwhile. With an
        // interval of 400 ms the wait is 450.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QPoint centre = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseMove(list->viewport(), centre);
        // The picture has to come before the click that closes the list.
        shot(shotName);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        Program::settle();
        EXPECT_FALSE(list->isVisible()) << entry.toStdString();
    }

    // --- the stages ---

    void newPackage()
    {
        menu("File", "New");
        ASSERT_NE(bookPanel(), nullptr);
        // The baseline for undoing everything, so it must be taken before the first edit.
        fresh_ = content();
        ASSERT_FALSE(fresh_.isEmpty());
    }

    void drawTextBox()
    {
        tool("Text Tool");
        ASSERT_TRUE(ua().isTextTool());
        // The box is 228 wide and just 50 high. The chain stage counts on the text not fitting
        // into it, so a taller box would leave nothing to flow on.
        drag(at(0, 72, 72), at(0, 300, 122));
        ASSERT_EQ(cellsOf(page(0)).size(), 1u);
    }

    void typeTwoParagraphs()
    {
        tool("Selection Tool");
        // The vector is a temporary, but the page still owns the cell, so the reference stays
        // good.
        Cell& box = *cellsOf(page(0))[0];
        click(at(0, 100, 90));
        type(QStringLiteral("Morning light fills the harbour"));
        enter();
        type(QStringLiteral("Boats wait for the turning tide"));
        // The pilcrow in the expected text stands for the paragraph break that Enter made.
        const QString typed = markedText(CellChain(box));
        ASSERT_EQ(typed, QStringLiteral("Morning light fills the harbour¶Boats wait for the turning tide")) << typed.toStdString();
        // The word "light" is dark on the box's white.
        const QImage image = canvasShot();
        // "light" takes the offsets 8 to 12, so 13 is its end. The strip reaches five pixels above
        // and below those points.
        const QPoint from = inText(box, 8), to = inText(box, 13);
        EXPECT_GT(inkIn(image, QRect(from - QPoint(0, 5), to + QPoint(0, 5))), 10);
        EXPECT_EQ(image.pixel(onCanvas(box).topLeft() + QPoint(3, 2)), qRgb(255, 255, 255));
    }

    void sizeAWord()
    {
        Cell& box = *cellsOf(page(0))[0];
        // Offset 10 lies before the "g", well inside the word, so the double click takes the whole
        // of it.
        doubleClick(inText(box, 10)); // "light"
        VarnelConsoleFX2& console = *window().varnelConsole();
        // Controls are found by position in their array. The cast and the level check stop the
        // test if the array is rearranged.
        auto* size = dynamic_cast<FX_AbsConsoleComboBoxAction*>(console.controlArray(1)[3].get());
        ASSERT_NE(size, nullptr);
        ASSERT_EQ(size->level(), 4) << "the span level";
        pick(*size, QStringLiteral("36"), QStringLiteral("04a-size-list.png"));
        // One value in the set means the selection has a uniform size; singleValue() is
        // dereferenced only after that is known. Level 1 below is the book, level 4 the span.
        const StyleValuesSet now = ua().fontSizeSet(4);
        ASSERT_EQ(now.size(), 1u);
        EXPECT_EQ(size->valueToUI(*now.singleValue()), QStringLiteral("36"));
        // The book's size stays: only the word took it.
        const StyleValuesSet book = ua().fontSizeSet(1);
        ASSERT_EQ(book.size(), 1u);
        EXPECT_NE(size->valueToUI(*book.singleValue()), QStringLiteral("36"));
    }

    void drawShapes()
    {
        tool("Rect Tool");
        // The centre of this rectangle, (435, 126), is the point rectFill() reads, so the two have
        // to change together.
        drag(at(0, 350, 72), at(0, 520, 180));
        // Selected by its edge and filled through the console's part-level fill colour.
        tool("Selection Tool");
        // The left edge, halfway between its corners.
        click(at(0, 350, 126));
        auto* fill = dynamic_cast<FX_AbsColorComboAction*>(window().varnelConsole()->controlArray(10)[1].get());
        ASSERT_NE(fill, nullptr);
        ASSERT_EQ(fill->level(), 2) << "the part level";
        // Choosing "Color" opens the colour dialog rather than setting a colour, so the fill takes
        // a second click on a swatch.
        pick(*fill, QStringLiteral("Color"), QStringLiteral("05a-fill-list.png"));
        ASSERT_NE(fill->colorDialog(), nullptr);
        ASSERT_TRUE(fill->colorDialog()->stage()->isVisible());
        shot(QStringLiteral("05b-fill-colours.png"));
        QTest::mouseClick(fill->colorDialog()->swatches().at(swatch), Qt::LeftButton);
        Program::settle();
        tool("Ellipse Tool");
        drag(at(0, 350, 220), at(0, 520, 320));
        tool("Path Line Tool");
        // Three corners of a triangle. The long gap in click() keeps two of them from counting as
        // a double click; the close tool then joins the last to the first.
        for (const auto& [x, y] : { std::pair{ 360.0, 380.0 }, { 520.0, 380.0 }, { 440.0, 480.0 } })
            click(at(0, x, y));
        tool("Path Close Tool");
        QStringList kinds;
        for (int i = 0; i < page(0).children()->count(); ++i)
            kinds << page(0).children()->get(i)->shortName();
        // The children stand in the order they were drawn, which the index 3 below depends on.
        ASSERT_EQ(kinds, QStringList({ "Cell", "Rect", "Ellipse", "Path" }));
        const auto path = std::dynamic_pointer_cast<Path>(page(0).children()->get(3));
        EXPECT_TRUE(path->pathBoundary()->subPath(0)->isClosed());
        EXPECT_EQ(canvasShot().pixel(rectFill()), filled()) << "the rectangle's fill";
    }

    void chainASecondBox()
    {
        tool("Text Tool");
        drag(at(0, 72, 400), at(0, 300, 500));
        tool("Selection Tool");
        // The local copy of the pointers keeps both cells alive while the references below are in
        // use.
        auto cells = cellsOf(page(0));
        ASSERT_EQ(cells.size(), 2u);
        Cell& upper = *cells[0];
        Cell& lower = *cells[1];
        ASSERT_TRUE(lower.textCanvas()->string().trimmed().isEmpty());
        const QString all = markedText(CellChain(upper));
        // The upper box's frame, then the lower's added with Ctrl; the Chain button links them.
        click(at(0, 70, 100));
        // x = 70 is two units left of the boxes' edge at 72, so the clicks take the frames and do
        // not put a caret into the text.
        click(at(0, 70, 450), Qt::ControlModifier);
        tool("Chain Tool");
        ASSERT_EQ(upper.nextCell(), &lower);
        EXPECT_FALSE(upper.textCanvas()->string().trimmed().isEmpty()) << "the first line stays";
        EXPECT_FALSE(lower.textCanvas()->string().trimmed().isEmpty()) << "the rest flows on";
        // Two pixels are cut from each side so that the frame is not counted as ink.
        EXPECT_GT(inkIn(canvasShot(), onCanvas(lower).adjusted(2, 2, -2, -2)), 20) << "and shows there";
        EXPECT_EQ(markedText(CellChain(upper)), all) << "the same text, over two boxes";
    }

    void addAPage()
    {
        const int pages = int(bookPanel()->book()->pages().size());
        // This is the last edit before the undo stage, so redoing everything ends by making this
        // page again.
        menu("Page", "Add Page");
        EXPECT_EQ(bookPanel()->book()->pages().size(), pages + 1);
    }

    void undoAllAndRedoAll()
    {
        // Taken while all the edits stand; the redo has to bring back exactly these bytes.
        const QByteArray done = content();
        ASSERT_FALSE(done.isEmpty());
        press(*window().topBar(), "Macro Undo");
        // One press takes back every edit since the package was new. The comparison is byte for
        // byte, so anything an undo leaves behind in content.xml shows.
        EXPECT_EQ(content(), fresh_) << "all undone: the new package";
        EXPECT_EQ(canvasShot().pixel(rectFill()), qRgb(255, 255, 255));
        shot(QStringLiteral("08a-undone.png"));
        press(*window().topBar(), "Macro Redo");
        EXPECT_EQ(content(), done) << "all redone";
        // The new page came back into view: the whole book shown again.
        press(*window().bottomBar(), "Fit View");
        EXPECT_EQ(canvasShot().pixel(rectFill()), filled());
    }

    void saveAs()
    {
        menu("File", "Save As ..");
        FX_FileChooserDialog& files = chooser();
        ASSERT_TRUE(files.isVisible());
        // Up to the home folder, into the scratch folder.
        for (int up = 0; up < 8 && files.folderField().text() != home_.path(); ++up)
            QTest::mouseClick(files.upFolder().button(), Qt::LeftButton);
        ASSERT_EQ(files.folderField().text(), home_.path());
        doubleClickRow(*files.fileList().listView(), QStringLiteral("scratch"));
        ASSERT_EQ(files.folderField().text(), scratch());
        QTest::keyClicks(files.selectedFileField().textField(), QStringLiteral("session"));
        shot(QStringLiteral("09a-save-as.png"));
        ASSERT_TRUE(files.okay().button()->isEnabled());
        QTest::mouseClick(files.okay().button(), Qt::LeftButton);
        Program::settle();
        EXPECT_FALSE(files.isVisible());
        ASSERT_TRUE(QFileInfo(savedPath()).isFile());
        EXPECT_EQ(run(QStringLiteral("unzip -tq ") + quoted(savedPath())).status, 0);
        EXPECT_FALSE(ua().needSave());
        // The whole file is kept to prove later that nothing rewrote it. Its content.xml is kept
        // apart because content() makes a new archive, and ZIP entries carry times that can
        // differ.
        saved_ = fileBytes(savedPath());
        savedContent_ = entryBytes(savedPath(), QStringLiteral("content.xml")).value_or(QByteArray());
        ASSERT_FALSE(savedContent_.isEmpty());
    }

    void closeAndOpen()
    {
        // The save left nothing unsaved, so closing goes through without a question to answer.
        menu("File", "Close");
        ASSERT_EQ(bookPanel(), nullptr);
        menu("File", "Open");
        FX_FileChooserDialog& files = chooser();
        ASSERT_TRUE(files.isVisible());
        ASSERT_EQ(files.folderField().text(), scratch()) << "the chooser starts where the last file went";
        doubleClickRow(*files.fileList().listView(), QStringLiteral("session.vnl"));
        ASSERT_NE(bookPanel(), nullptr);
        EXPECT_EQ(content(), savedContent_) << "opened as saved";
        EXPECT_EQ(window().stage()->windowTitle(), QStringLiteral("Varneldoc Rezidevuv - ") + savedPath());
        // Reopening builds the pages again from the file, so cells are fetched anew here and not
        // kept from an earlier stage.
        ASSERT_EQ(cellsOf(page(0)).size(), 2u);
        EXPECT_EQ(canvasShot().pixel(rectFill()), filled());
    }

    void typeOneMore()
    {
        Cell& box = *cellsOf(page(0))[0];
        click(inText(box, 7)); // after "Morning"
        type(QStringLiteral("s"));
        EXPECT_TRUE(markedText(CellChain(box)).startsWith(QStringLiteral("Mornings light"))) << markedText(CellChain(box)).toStdString();
        // The unsaved "s" is what makes Exit ask its question at the end.
        EXPECT_TRUE(ua().needSave());
    }

    void exportBoth()
    {
        // Both exports run with that change unsaved, so the last check of this stage can tell an
        // export from a save.
        menu("Export", "Export As EPUB3");
        menu("Export", "Export As KF8");
        const QStringList written = appEpubsIn(scratch());
        ASSERT_EQ(written.size(), 2) << written.join(' ').toStdString();
        for (const QString& name : written) {
            SCOPED_TRACE(name.toStdString());
            const QString epub = scratch() + QLatin1Char('/') + name;
            EXPECT_EQ(run(QStringLiteral("unzip -tq ") + quoted(epub)).status, 0);
            // Without epubcheck the archive test has still run for each file; the flag turns the
            // whole test into a skipped one at its end.
            if (!appHasEpubcheck()) {
                epubcheckSkipped_ = true;
                continue;
            }
            const AppEpubCheck check = appEpubcheck(epub);
            EXPECT_EQ(check.status, 0) << check.output.toStdString();
            // The findings are checked beside the status because epubcheck can report warnings and
            // still exit with 0.
            EXPECT_EQ(check.findings, QStringList()) << check.output.toStdString();
        }
        EXPECT_EQ(fileBytes(savedPath()), saved_) << "an export leaves the package's file";
    }

    // File > Exit asks about the changed package; No ends the program without saving.
    void exitAnsweringNo()
    {
        // The box shows inside the menu's click: answered once it is there.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            // Until the question is shown there may be no modal widget or another kind of one; the
            // next tick, 10 ms later, looks again.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Stopped before the click so that no further tick handles the same box. Whether the
            // timer still runs also tells the code below if a question came.
            answer.stop();
            asked_ = box->text();
            shot(QStringLiteral("13-exit-question.png"));
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        // Must run before the menu's click, which waits inside the question.
        answer.start();
        menu("File", "Exit");
        EXPECT_FALSE(answer.isActive()) << "Exit asks about the change";
        EXPECT_TRUE(asked_.startsWith(QStringLiteral("Save Package: "))) << asked_.toStdString();
        // With no question answered the program might go on running, so it is ended here with the
        // failure code.
        if (answer.isActive())
            QCoreApplication::exit(98);
    }

    VarnelFX& fx_;
    const FreshHome& home_;
    // The made-up event time in milliseconds, moved on by the pointer helpers.
    quint64 clock_ = 1'000'000;
    int checks_ = 0;
    // The content.xml right after File > New.
    QByteArray fresh_;
    QByteArray saved_;
    // The content.xml inside the saved file, compared with the package after reopening.
    QByteArray savedContent_;
    // The text of the exit question; it stays empty if none was shown.
    QString asked_;
    bool epubcheckSkipped_ = false;
};

TEST(Session, AUsersWholeSessionFromANewPackageToValidatedExportsAndAnExitThatKeepsTheSavedFile)
{
    FreshHome home;
    RecordCodes codes;
    // These three outlive the session, which is gone when the callback returns.
    QString path;
    QByteArray saved;
    bool skipped = false;
    // A session stuck on a step nobody answers ends instead of hanging the run.
    QTimer stuck;
    stuck.setSingleShot(true);
    // The exit code tells the endings apart: 0 for File > Exit, 98 for a failed stage or an exit
    // without a question, 97 for this timeout of five minutes.
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(97); });
    stuck.start(300000);
    const int code = runVarnelFX([&](VarnelFX& fx) {
        Session session(fx, home);
        session.play();
        path = session.savedPath();
        saved = session.savedFile();
        skipped = session.epubcheckSkipped();
    });
    EXPECT_EQ(code, 0) << "the program ends through Exit";
    // Stops here if the session never reached its save, since there would be nothing to compare.
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(fileBytes(path), saved) << "No left the saved file as it was";
    EXPECT_EQ(codes.codes(), QStringList({ "W117", "W117" })) << "no settings file beside it: built-in";
    // Left to the end because a skip returns from the test, and the checks above hold without
    // epubcheck too.
    if (skipped)
        GTEST_SKIP() << "epubcheck is not installed";
}

} // namespace
} // namespace varnel::testing
