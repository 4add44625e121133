#include "window/FX_VarnelFX.h"

#include "console/FX_ValueCombos.h"
#include "console/VarnelConsoleFX2.h"
#include "commands/BookCommands.h"
#include "commands/EditCommands.h"
#include "commands/ExitCommands.h"
#include "commands/FileCommands.h"
#include "commands/NavigationCommands.h"
#include "commands/PageCommands.h"
#include "commands/ToolCommands.h"
#include "commands/ViewCommands.h"
#include "dialogs/FX_AboutVarneldocDialog.h"
#include "dialogs/FX_FontDialogGrid.h"
#include "files/FX_FileChooserDialog.h"
#include "window/GeometryFile.h"

#include "FX_WindowTitle.h"
#include "controls/FX_AppRootPanel.h"
#include "controls/FX_AppToolBar.h"
#include "controls/FX_FrameworkCommands.h"
#include "controls/FX_TextControls.h"
#include "controls/FxFilledWidget.h"
#include "controls/StoredGeometry.h"

#include "file/FileManager.h"
#include "FxGuard.h"
#include "select/ActionAgents.h"
#include "ui/UserActions.h"

#include "base/VarnelSettings.h"

#include <QEvent>
#include <QGridLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace varnel {

namespace {

// The one-pixel outline of each of the grid's cells, drawn over the root panel's fill. Filled as
// four thin rectangles each: a pen's outline is stroked, much slower against the paint's clip.
void drawGridLines(QPainter& painter, const QGridLayout& grid)
{
    const QColor line(0x99, 0x99, 0xaa);
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int col = 0; col < grid.columnCount(); ++col) {
            const QRect cell = grid.cellRect(r, col);
            if (cell.isEmpty())
                continue;
            painter.fillRect(QRect(cell.left(), cell.top(), cell.width(), 1), line);
            painter.fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), line);
            painter.fillRect(QRect(cell.left(), cell.top(), 1, cell.height()), line);
            painter.fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), line);
        }
}

using Commands = std::vector<std::shared_ptr<FX_AbsButtonAction>>;

// A command whose button goes into a bar, n × n pixels.
void addSquare(FX_AppToolBar& bar, const std::shared_ptr<FX_AbsButtonAction>& command, int n = 32)
{
    command->setSquare(n);
    bar.addButton(command);
}

std::shared_ptr<FX_AppLabel> newLabel(FX_AppMainWindow* owner, const QString& text, int w, int h)
{
    auto label = std::make_shared<FX_AppLabel>(owner, text, nullptr, text);
    label->prefWidth(w);
    label->prefHeight(h);
    return label;
}

} // namespace

std::shared_ptr<FX_VarnelFX> FX_VarnelFX::NewVarnelFX()
{
    VarnelSettings settings;
    settings.read();
    return std::make_shared<FX_VarnelFX>(
        settings.mainWindowX, settings.mainWindowY, settings.mainWindowWidth, settings.mainWindowHeight);
}

FX_VarnelFX::FX_VarnelFX(double x, double y, double width, double height)
{
    const StoredPlacement place = placeStoredWindow(x, y, width, height,
        QRect(defaultX, defaultY, defaultWidth, defaultHeight), StoredSize::outer,
        stage()->minimumSizeHint().expandedTo(QSize(0, 0)), availableScreenAreas());
    stage()->resize(place.size);
    initKeyboardHanlers();
    stage()->move(place.position);
}

FX_VarnelFX::~FX_VarnelFX() = default;

void FX_VarnelFX::buildUI()
{
    if (menuBar_)
        return;
    QGridLayout& grid = *rootGridLayout();
    // 1. Three columns and four rows; only column 1 and row 2 grow. The lines are drawn.
    for (int col = 0; col < 3; ++col)
        grid.setColumnStretch(col, col == 1 ? 1 : 0);
    for (int row = 0; row < 4; ++row)
        grid.setRowStretch(row, row == 2 ? 1 : 0);
    rootGrid()->setOverlay([&grid](QPainter& painter) { drawGridLines(painter, grid); });
    // 2. The book area at column 1, row 2, and (4.) the root panel, the first child.
    buildBookArea();
    // 3. The menu bar on row 0 across the three columns: in the window, never a desktop's
    // global menu.
    menuBar_ = new QMenuBar(rootGrid());
    menuBar_->setNativeMenuBar(false);
    grid.addWidget(menuBar_, 0, 0, 1, 3);
    // 5. The top bar; 6. the menus with it.
    topBar_ = newBar(QStringLiteral("Top Panel"), Qt::Horizontal, 1, 1, true);
    buildMenus();
    // 7.-10. The bottom, right, left and corner bars.
    buildBottomBar();
    buildRightBar();
    buildLeftBar();
    buildCornerBar();
    // 11. The console: a child between the left tool bar and the font dialog.
    if (!console_) {
        console_ = VarnelConsoleFX2::make(this, hideTools_);
        add(console_);
    }
    // 12. The font dialog, built once, hidden, a child the refresh passes by.
    fontDialog_ = std::make_shared<FX_FontDialogGrid>(this, 200, 200, FX_FontDialogGrid::width, FX_FontDialogGrid::height);
    add(fontDialog_);

    fileManager_ = std::make_unique<FileManager>(*this, ua(), [this](FileManager& files, const WindowGeometry& at) {
        return std::make_unique<FX_FileChooserDialog>(this, files, int(at.x), int(at.y), int(at.w), int(at.h));
    });
    fileManager_->suppressSettingsSave(suppressSettingsSave_);
    geometryFile_ = GeometryFile::fromEnvironment(*this);
    // Never smaller than what keeps every tool and paging button reachable; a smaller stored size
    // grows to it, and the window goes wholly onto a screen again where it fits.
    stage()->setMinimumSize(leastSize());
    placeOnTheScreens(*stage());
}

QSize FX_VarnelFX::leastSize() const
{
    if (!menuBar_)
        return {};
    const auto across = [](const FX_AppToolBar& bar) { return bar.box()->sizeHint().width(); };
    const auto high = [](const FX_AppToolBar& bar) { return bar.box()->sizeHint().height(); };
    // The middle column: the top bar whole, and at least the bottom bar's paging row.
    int middle = topBar_->layout()->minimumSize().width();
    int row = 0;
    for (const auto& command : row_)
        row += command->button()->sizeHint().width() + bottomBar_->layout()->spacing();
    const QMargins m = bottomBar_->layout()->contentsMargins();
    middle = std::max(middle, row + m.left() + m.right());
    const QGridLayout& grid = *rootGridLayout();
    const int width = across(*leftBar_) + middle + across(*rightBar_) + 2 * std::max(0, grid.horizontalSpacing());
    // The book row: the left bar with its headings at their least.
    const int height = menuBar_->sizeHint().height() + high(*topBar_) + leftBar_->layout()->minimumSize().height()
        + high(*bottomBar_) + 3 * std::max(0, grid.verticalSpacing());
    const QMargins frame = rootGrid()->contentsMargins();
    return QSize(width + frame.left() + frame.right(), height + frame.top() + frame.bottom());
}

std::shared_ptr<FX_AppToolBar> FX_VarnelFX::newBar(
    const QString& name, Qt::Orientation orientation, int row, int column, bool child)
{
    auto bar = std::make_shared<FX_AppToolBar>(name, orientation);
    if (child)
        add(bar);
    // A bar never holds the window open wider or taller than the user makes it: what does not
    // fit is cut off at the bar's end, as a tool bar's overflow.
    if (orientation == Qt::Horizontal)
        bar->box()->setMinimumWidth(1);
    else
        bar->box()->setMinimumHeight(1);
    bar->box()->setParent(rootGrid());
    rootGridLayout()->addWidget(bar->box(), row, column);
    return bar;
}

void FX_VarnelFX::buildMenus()
{
    FX_AppToolBar& top = *topBar_;
    const auto newMenu = [this](const QString& title) { return menuBar_->addMenu(title); };
    const auto inMenu = [](QMenu* menu, const std::shared_ptr<FX_AbsButtonAction>& command) {
        menu->addAction(command->menuItem());
    };
    // Made, its menu item listed, its button kept but never placed; refreshed in this order.
    const auto menuOnly = [&](QMenu* menu, const std::shared_ptr<FX_AbsButtonAction>& command) {
        inMenu(menu, command);
        menuOnly_.push_back(command);
    };

    // In the menu and, square, in the top bar.
    const auto inBoth = [&](QMenu* menu, const Commands& commands) {
        for (const auto& c : commands) {
            addSquare(top, c);
            inMenu(menu, c);
        }
    };

    QMenu* file = newMenu(QStringLiteral("File"));
    inBoth(file, { std::make_shared<FX_NewAction>(this), std::make_shared<FX_OpenAction>(this) });
    close_ = std::make_shared<FX_CloseAction>(this);
    menuOnly(file, close_);
    inBoth(file, { std::make_shared<FX_SaveAction>(this), std::make_shared<FX_SaveAsAction>(this) });
    menuOnly(file, std::make_shared<FX_AddPagesFromBookAction>(this));
    exit_ = std::make_shared<FX_ExitAction>(this);
    menuOnly(file, exit_);
    top.addToolbarSeparatorHorz(24);

    inBoth(newMenu(QStringLiteral("Export")),
        { std::make_shared<FX_ExportBookAsEPUB3>(this), std::make_shared<FX_ExportBookAsKF8>(this) });
    top.addToolbarSeparatorHorz(24);
    inBoth(newMenu(QStringLiteral("Edit")),
        { std::make_shared<FX_CutAction>(this), std::make_shared<FX_CopyAction>(this),
            std::make_shared<FX_PasteAction>(this), std::make_shared<FX_DeleteAction>(this) });
    top.addToolbarSeparatorHorz(24);
    inBoth(newMenu(QStringLiteral("Operation")),
        { std::make_shared<FX_MacroUndoAction>(this), std::make_shared<FX_UndoAction>(this),
            std::make_shared<FX_RedoAction>(this), std::make_shared<FX_MacroRedoAction>(this) });
    top.addToolbarSeparatorHorz(24);

    QMenu* book = newMenu(QStringLiteral("Book"));
    for (const auto& c : Commands { std::make_shared<FX_AddBookAction>(this), std::make_shared<FX_DeleteBookAction>(this),
             std::make_shared<FX_CutBookAction>(this), std::make_shared<FX_CopyBookAction>(this),
             std::make_shared<FX_PasteBookAction>(this) })
        menuOnly(book, c);

    QMenu* page = newMenu(QStringLiteral("Page"));
    inBoth(page, { std::make_shared<FX_AddPageAction>(this) });
    menuOnly(page, std::make_shared<FX_PageSetupAction>(this, this));

    // The Window menu: a child element, so every refresh lists the open packages anew.
    windowMenu_ = std::make_shared<FX_WindowMenu>();
    add(windowMenu_);
    menuBar_->addMenu(windowMenu_->menu());

    QMenu* help = newMenu(QStringLiteral("Help"));
    menuOnly(help, std::make_shared<FX_AboutVarnelAction>(this));
    // The spare width after the buttons, as a tool bar packs its controls at its start.
    top.layout()->addStretch(1);
}

void FX_VarnelFX::buildBottomBar()
{
    bottomBar_ = newBar(QStringLiteral("Bottom Panel"), Qt::Horizontal, 3, 1, true);
    FX_AppToolBar& bar = *bottomBar_;
    addSquare(bar, std::make_shared<FX_ZoomOutAction>(this));
    zoomCombo_ = std::make_shared<FX_ZoomComboAction>(this);
    bar.add(zoomCombo_);
    zoomCombo_->comboBox()->setObjectName(QStringLiteral("zoomCombo"));
    bar.layout()->addWidget(zoomCombo_->comboBox());
    addSquare(bar, std::make_shared<FX_ZoomInAction>(this));
    addSquare(bar, std::make_shared<FX_FitSelectionAction>(this));
    addSquare(bar, std::make_shared<FX_FitBookAction>(this));
    bar.addToolbarSeparatorHorz(24);
    addSquare(bar, std::make_shared<FX_PageViewAction>(this));
    addSquare(bar, std::make_shared<FX_TwoPageViewAction>(this));
    addSquare(bar, std::make_shared<FX_EightPageViewAction>(this));
    addSquare(bar, std::make_shared<FX_EighteenPageViewAction>(this));
    addSquare(bar, std::make_shared<FX_BookViewAction>(this));
    fourPageView_ = std::make_shared<FX_FourPageViewAction>(this);
    bar.addLabel(newLabel(this, QStringLiteral("Columns"), 50, 20));
    columns_ = std::make_shared<FX_NumOfRowsSpinner>(this);
    bar.addSpinnerToToolbar(columns_);
    bar.addToolbarSeparatorHorz(24);
    bar.addLabel(newLabel(this, QStringLiteral("Pages From"), 70, 20));
    pageFrom_ = std::make_shared<FX_PageFromText>(this);
    bar.addWriteableTextToToolbar(pageFrom_);
    bar.addLabel(newLabel(this, QStringLiteral("To"), 20, 20));
    pageTo_ = std::make_shared<FX_PageToText>(this);
    bar.addWriteableTextToToolbar(pageTo_);
    bar.addLabel(newLabel(this, QStringLiteral("Of"), 20, 20));
    totalPages_ = std::make_shared<FX_TotalPagesText>(this);
    bar.addWriteableTextToToolbar(totalPages_);
    bar.addToolbarSeparatorHorz(24);
    bar.addToolbarGrowableSeparator();
    // The row of paging buttons keeps the toolkit's size for an icon button.
    row_ = makePageNavigationSet(this, 0);
    for (const auto& command : row_)
        bar.addButton(command);
    // Every control of the bar sits in the middle of its height.
    for (int i = 0; i < bar.layout()->count(); ++i)
        if (QWidget* w = bar.layout()->itemAt(i)->widget())
            bar.layout()->setAlignment(w, Qt::AlignVCenter);
}

void FX_VarnelFX::buildRightBar()
{
    rightBar_ = newBar(QStringLiteral("Right Panel"), Qt::Vertical, 2, 2, true);
    // The gap first: the buttons sit at the bar's bottom.
    rightBar_->addToolbarGrowableSeparator();
    column_ = makePageNavigationSet(this, 1);
    for (const auto& command : column_)
        addSquare(*rightBar_, command);
}

void FX_VarnelFX::buildLeftBar()
{
    leftBar_ = newBar(QStringLiteral("Left Panel"), Qt::Vertical, 2, 0, true);
    FX_AppToolBar& bar = *leftBar_;
    const auto heading = [&](const QString& text) {
        auto label = newLabel(this, text, 32, 30);
        label->setFontSize(12);
        bar.addLabel(label);
        // In a low window the headings give way first, down to their text's height.
        label->leastHeight(label->label()->fontMetrics().height() + 1);
    };
    heading(QStringLiteral("Basic"));
    addSquare(bar, std::make_shared<FX_SelectionToolAction>(this));
    addSquare(bar, std::make_shared<FX_TextToolAction>(this));
    addSquare(bar, std::make_shared<FX_RectToolAction>(this));
    addSquare(bar, std::make_shared<FX_EllipseToolAction>(this));
    addSquare(bar, std::make_shared<FX_LineToolAction>(this));
    heading(QStringLiteral("Path"));
    addSquare(bar, std::make_shared<FX_PathLineAction>(this));
    addSquare(bar, std::make_shared<FX_PathBezierAction>(this));
    addSquare(bar, std::make_shared<FX_PathBezierQuadAction>(this));
    bar.addToolbarSeparatorHorz(12);
    addSquare(bar, std::make_shared<FX_PathCloseAction>(this));
    addSquare(bar, std::make_shared<FX_PathOpenAction>(this));
    heading(QStringLiteral("Chain"));
    addSquare(bar, std::make_shared<FX_ChainAction>(this));
    addSquare(bar, std::make_shared<FX_UnchainAction>(this));
    heading(QStringLiteral("Aid"));
    addSquare(bar, std::make_shared<FX_ParagMarkerAction>(this));
    addSquare(bar, std::make_shared<FX_OutlineAction>(this));
    addSquare(bar, std::make_shared<FX_PaintChainAction>(this));
    addSquare(bar, std::make_shared<FX_PartGuideAction>(this));
    // The tools still being built stay out while the start-up hides them.
    if (!hideTools_)
        addSquare(bar, std::make_shared<FX_EyeHelperToolAction>(this));
    bar.layout()->addStretch(1);
}

void FX_VarnelFX::buildCornerBar()
{
    cornerBar_ = newBar(QStringLiteral("Bottom Right Corner Panel"), Qt::Vertical, 3, 2, false);
    scrollDirection_ = std::make_shared<FX_PageScrollDirectionAction>(this);
    addSquare(*cornerBar_, scrollDirection_);
}

QMenu* FX_VarnelFX::menu(const QString& title) const
{
    if (!menuBar_)
        return nullptr;
    for (QAction* a : menuBar_->actions())
        if (a->menu() && a->text() == title)
            return a->menu();
    return nullptr;
}

void FX_VarnelFX::closeRequested()
{
    if (exit_)
        exit_->myActionPerformed({});
    else
        exitApp();
}

void FX_VarnelFX::setWindowTitle()
{
    stage()->setWindowTitle(fxWindowTitleText(ua().windowTitle()));
}

void FX_VarnelFX::updateUI()
{
    if (refreshWaits())
        return;
    // 1. The window's guard (the stage's too: one guard).
    const std::lock_guard guard(uiGuard());
    // 2. The title.
    setWindowTitle();
    // The book tabs' texts.
    if (FX_AppRootPanel* root = appRootPanel())
        root->updateUI();
    // 3. The bars, each control in the order added.
    for (const auto& bar : { topBar_, leftBar_, rightBar_, bottomBar_, cornerBar_ })
        if (bar)
            bar->updateUI();
    // 4. The commands that sit only in a menu.
    for (const auto& command : menuOnly_)
        command->updateUI();
    // 5. The console, whose controls of one level read the selection's elements found once.
    if (console_) {
        const StyleReadScope reads;
        console_->updateUI();
    }
    // 6. The Window menu, rebuilt.
    if (windowMenu_)
        windowMenu_->updateUI();
    // 7. The controls' places, for a script that drives the program from outside.
    if (geometryFile_)
        geometryFile_->schedule();
}

void FX_VarnelFX::suppressSettingsSave(bool on)
{
    suppressSettingsSave_ = on;
    if (fileManager_)
        fileManager_->suppressSettingsSave(on);
}

AbsConsole* FX_VarnelFX::console() const
{
    return console_.get();
}

FileManagerI* FX_VarnelFX::fileManager() const
{
    return fileManager_.get();
}

void FX_VarnelFX::updateVarnelSettings(VarnelSettings& settings) const
{
    if (console_)
        console_->updateVarnelSettings(settings);
    FX_AppMainWindow::updateVarnelSettings(settings);
    if (fileManager_)
        fileManager_->updateVarnelSettings(settings);
}

QWidget* FX_VarnelFX::zoomComboPlace() const
{
    return zoomCombo_ ? zoomCombo_->comboBox() : nullptr;
}

FontDialogI* FX_VarnelFX::fontDialog() const
{
    return fontDialog_.get();
}

std::shared_ptr<FX_AbsAppDialog> FX_VarnelFX::newAboutDialog()
{
    return std::make_shared<FX_AboutVarneldocDialog>(this);
}

} // namespace varnel
