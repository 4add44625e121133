/*
 * Runs the top-level window: it owns the Qt stage, the user-action facade and the root of the
 * panel tree, and turns Qt events into facade calls. Resizes and close requests arrive through
 * callbacks on the stage, key presses through a filter on the application. The constructor makes
 * only the stage and its outer grid, so buildBookArea must run before there is a root panel or a
 * place for a centre pane. Until then the queries that depend on them answer null, false or a zero
 * size. Leaving saves the settings and ends the event loop, and the destructor later takes the
 * parts down in a fixed order.
 */
#include "controls/FX_AppMainWindow.h"

#include "FX_CoreEvent_From_FXEvent.h"
#include "FX_WindowTitle.h"
#include "FxGuard.h"
#include "VnlFxFactory.h"
#include "controls/FX_AppBookPanel.h"
#include "controls/FX_AppPackagePanel.h"
#include "controls/FX_AppRootPanel.h"
#include "controls/FxFilledWidget.h"

#include "base/FileDesc.h"
#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "base/VarnelSettings.h"
#include "tools/BookToolStates.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace varnel {

namespace {

// The stage: a close request stays a request (the window decides), every change of its width or
// height is told on, and once shown it asks for the keyboard focus.
class FxStage final : public QMainWindow {
public:
    // Both callbacks may be empty. They are tested before each call, and the window clears them
    // before it lets the stage go.
    std::function<void()> closeRequested;
    std::function<void(bool widthChanged, bool heightChanged)> resized;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMainWindow::showEvent(event);
        fxGuarded("FxStage::showEvent", [&] { activateWindow(); });
    }
    void closeEvent(QCloseEvent* event) override
    {
        // Ignoring the event first keeps Qt from closing the stage, whatever the callback does.
        event->ignore();
        fxGuarded("FxStage::closeEvent", [&] {
            if (closeRequested)
                closeRequested();
        });
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QMainWindow::resizeEvent(event);
        fxGuarded("FxStage::resizeEvent", [&] {
            // Each side is compared on its own: going from 800 × 600 to 800 × 650 reports a height
            // change only.
            const bool w = event->oldSize().width() != event->size().width();
            const bool h = event->oldSize().height() != event->size().height();
            if (resized && (w || h))
                resized(w, h);
        });
    }
};

} // namespace

// Takes every key press aimed at a widget of the stage before the widget sees it.
class FxKeyFilter final : public QObject {
public:
    explicit FxKeyFilter(FX_AppMainWindow& window)
        : window_(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        // An application-wide filter sees the events of every object, so anything else is passed
        // on early. The widget test makes the cast below valid. It also skips Qt's native window
        // object, which gets the key before the widget does, so one press is not dispatched twice.
        if ((!press && event->type() != QEvent::ShortcutOverride) || !watched->isWidgetType())
            return false;
        // Dialogs are windows of their own, so their keys pass through, and Escape still reaches
        // FxDialogWindow.
        if (static_cast<QWidget*>(watched)->window() != window_.stage())
            return false;
        // Accepting the override asks for the key as a press: no shortcut or mnemonic takes it,
        // and the press that follows is the one dispatch.
        if (!press) {
            event->accept();
            return true;
        }
        fxGuarded("FX_AppMainWindow::keyPressed", [&] {
            if (UserActionsI* actions = window_.userActions())
                actions->keyPressedUA(FX_CoreEvent_From_FXEvent::fxKeyEventToCoreInputEvent(static_cast<QKeyEvent&>(*event)));
        });
        // The press is consumed even when there is no facade to take it.
        return true;
    }

private:
    FX_AppMainWindow& window_;
};

// The facade receives a reference to a window whose body has not run yet: stage_ is still null at
// that point.
FX_AppMainWindow::FX_AppMainWindow()
    : toolFactory_(std::make_shared<ToolFactory>(std::make_shared<BookToolStates>()))
    , ua_(std::make_unique<UserActions>(*this))
{
    name(QStringLiteral("VarneldFX Main Window"));
    boundary(std::make_shared<FxBoundary>());

    // Kept in a local of the derived type until the callbacks are set, because stage_ only knows
    // it as a QMainWindow.
    auto stage = std::make_unique<FxStage>();
    stage->closeRequested = [this] { closeRequested(); };
    stage->resized = [this](bool w, bool h) {
        // These are two separate tests, so a resize in both directions makes two calls, width
        // first.
        if (w)
            ua_->windowResizedWidth();
        if (h)
            ua_->windowResizedHeight();
    };
    stage_ = std::move(stage);

    rootGrid_ = new FxFilledWidget(QColor(0xcc, 0xcc, 0xdd));
    rootGrid_->setObjectName(QStringLiteral("varnelRootGrid"));
    rootGridLayout_ = new QGridLayout(rootGrid_);
    rootGridLayout_->setContentsMargins(0, 0, 0, 0);
    rootGridLayout_->setSpacing(0);
    // Column 1 and row 2 are the growing cell, where buildBookArea puts the book area. The two
    // places must stay in step.
    rootGridLayout_->setColumnStretch(1, 1);
    rootGridLayout_->setRowStretch(2, 1);
    stage_->setCentralWidget(rootGrid_);
}

FX_AppMainWindow::~FX_AppMainWindow()
{
    // The order matters. The ticker and the key filter go first, so neither calls into parts being
    // taken down. The panels close while the facade still exists. The stage callbacks, which use
    // the facade and this window, are cleared before the stage is destroyed.
    stopTicker();
    keyFilter_.reset();
    closeEverything();
    ua_.reset();
    if (auto* stage = dynamic_cast<FxStage*>(stage_.get())) {
        stage->closeRequested = nullptr;
        stage->resized = nullptr;
    }
    stage_.reset();
    // The widgets the elements let go of are deleted now, not on a loop pass that never comes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void FX_AppMainWindow::closeEverything()
{
    // Without a root panel there is nothing to close, which also makes a second call harmless.
    if (!rootPanel_)
        return;
    // Each pass takes whichever panel is first now, so no index has to be adjusted as the list
    // shrinks.
    while (AbsAppPackagePanel* panel = rootPanel_->packagePanelAt(0))
        rootPanel_->remove(*panel);
    remove(*rootPanel_);
    rootPanel_.reset();
}

void FX_AppMainWindow::buildBookArea()
{
    // A second call changes nothing.
    if (bookArea_)
        return;
    // The area and its layout come before the root panel, because setCenterPane does nothing while
    // bookArea_ is null.
    bookArea_ = new QWidget(rootGrid_);
    bookArea_->setObjectName(QStringLiteral("varnelBookArea"));
    bookAreaLayout_ = new QVBoxLayout(bookArea_);
    bookAreaLayout_->setContentsMargins(0, 0, 0, 0);
    bookAreaLayout_->setSpacing(0);
    rootGridLayout_->addWidget(bookArea_, 2, 1);
    rootPanel_ = std::make_shared<FX_AppRootPanel>(*this);
    add(rootPanel_);
}

// --- the window as the core asks it ---

bool FX_AppMainWindow::bookOpen() const
{
    return rootPanel_ && rootPanel_->count() > 0;
}

void FX_AppMainWindow::updateUI()
{
    // One lock spans the title and the tree refresh, so another holder of the guard never sees one
    // done without the other.
    const std::lock_guard guard(uiGuard());
    stage_->setWindowTitle(fxWindowTitleText(ua_->windowTitle()));
    AbsAppComposite::updateUI();
}

bool FX_AppMainWindow::showing() const
{
    return stage_ && stage_->isVisible();
}

BookAdapter* FX_AppMainWindow::activeAdapter() const
{
    return rootPanel_ ? rootPanel_->activeAdapter() : nullptr;
}

AbsAppRootPanel* FX_AppMainWindow::rootPanel() const
{
    return rootPanel_.get();
}

std::shared_ptr<AbsPlatformFactory> FX_AppMainWindow::newPlatformFactory() const
{
    return std::make_shared<VnlFxFactory>();
}

void FX_AppMainWindow::layoutCentreNow()
{
    // Top down: each layout sizes its children from its widget's current size.
    if (QLayout* top = stage_->layout())
        top->activate();
    // Activating applies the sizes at once. Otherwise Qt would do it on a later pass of the event
    // loop, and code reading sizes right after a change would get the old ones.
    rootGridLayout_->activate();
    if (bookAreaLayout_)
        bookAreaLayout_->activate();
}

WindowGeometry FX_AppMainWindow::windowGeometry() const
{
    // This includes the window frame, unlike the client size that updateVarnelSettings starts
    // from.
    const QRect r = stage_->frameGeometry();
    return { double(r.x()), double(r.y()), double(r.width()), double(r.height()) };
}

WindowGeometry FX_AppMainWindow::rootGeometry() const
{
    const QSize s = centreSize();
    return { 0.0, 0.0, double(s.width()), double(s.height()) };
}

QList<QPair<QString, double>> FX_AppMainWindow::fieldsForRecordedTests() const
{
    auto* panel = dynamic_cast<FX_AppBookPanel*>(rootPanel_ ? rootPanel_->activeBookPanel() : nullptr);
    auto* pack = dynamic_cast<FX_AppPackagePanel*>(rootPanel_ ? rootPanel_->activePackagePanel() : nullptr);
    if (!panel || !pack)
        return AbsAppMainWindow::fieldsForRecordedTests();
    // With two or more books the tab figures come from the tab pane. With a single one they repeat
    // the book panel's own size, read straight from the panel so that fractions are kept.
    const bool tabs = pack->bookPanels().size() >= 2;
    const auto sizeOf = [](const QWidget* w) { return w ? w->size() : QSize(0, 0); };
    const QSize tab = tabs ? sizeOf(pack->tabPane()) : QSize(int(panel->w()), int(panel->h()));
    const QSize x = sizeOf(panel->xBar());
    const QSize y = sizeOf(panel->yBar());
    return {
        { QStringLiteral("CW"), panel->bookCanvas_w() }, { QStringLiteral("CH"), panel->bookCanvas_h() },
        { QStringLiteral("tab_W"), tabs ? double(tab.width()) : panel->w() },
        { QStringLiteral("tab_H"), tabs ? double(tab.height()) : panel->h() },
        { QStringLiteral("bookPanel_W"), panel->w() }, { QStringLiteral("bookPanel_H"), panel->h() },
        { QStringLiteral("xBar_W"), double(x.width()) }, { QStringLiteral("xBar_H"), double(x.height()) },
        { QStringLiteral("yBar_W"), double(y.width()) }, { QStringLiteral("yBar_H"), double(y.height()) },
    };
}

void FX_AppMainWindow::exitApp()
{
    // The settings are taken while the stage is still up, before it is hidden. exit() only asks
    // the event loop to end and then returns, so the window lives on until its destructor, which
    // calls stopTicker again.
    updateVarnelSettings();
    stage_->hide();
    stopTicker();
    QCoreApplication::exit(0);
}

// --- widgets ---

QWidget* FX_AppMainWindow::mainWindowWidget() const
{
    return stage_.get();
}

QSize FX_AppMainWindow::centreSize() const
{
    // A widget not yet shown can report a default size that no layout gave it, so zero is answered
    // instead.
    return bookArea_ && bookArea_->isVisible() ? bookArea_->size() : QSize(0, 0);
}

void FX_AppMainWindow::setCenterPane(QWidget* pane)
{
    if (!bookArea_)
        return;
    // Setting the same pane again only runs the layout. centre_ is a QPointer, so a pane deleted
    // meanwhile reads as null and is not touched.
    if (centre_ != pane) {
        if (QWidget* old = centre_) {
            bookAreaLayout_->removeWidget(old);
            // A widget without a parent counts as a window of its own, so it is hidden before it
            // is let go. From then on no Qt parent deletes it.
            old->hide();
            old->setParent(nullptr);
        }
        centre_ = pane;
        if (pane) {
            pane->setParent(bookArea_);
            bookAreaLayout_->addWidget(pane);
            // Its place before it shows, so its pages are laid out once, at their size.
            pane->setGeometry(bookArea_->contentsRect());
            pane->show();
        }
    }
    layoutCentreNow();
}

// --- start-up and exit steps ---

void FX_AppMainWindow::initKeyboardHanlers()
{
    // One filter is enough, so later calls return here. The application object must already exist
    // when this runs.
    if (keyFilter_)
        return;
    keyFilter_ = std::make_unique<FxKeyFilter>(*this);
    QCoreApplication::instance()->installEventFilter(keyFilter_.get());
}

void FX_AppMainWindow::loadRecentFileIfAuto()
{
    try {
        VarnelSettings settings;
        settings.read();
        // The first entry is the one opened. A relative path is resolved against the current
        // directory.
        if (settings.autoOpen && !settings.recentFiles.isEmpty())
            ua_->openFileAction(FileDesc::newDesc(QFileInfo(settings.recentFiles.first()).absoluteFilePath()));
    } catch (...) {
        // The failure is logged and goes no further, so the caller carries on without the file.
        AbsLogger::logUserAndFile(codes::E089);
    }
}

void FX_AppMainWindow::updateVarnelSettings()
{
    VarnelSettings settings;
    // Reading first keeps the stored values that this window does not set; otherwise the write
    // would replace them with defaults.
    settings.read();
    // The overload is virtual, so a subclass can add its own values before the write.
    updateVarnelSettings(settings);
    settings.writer().writeToFile();
}

void FX_AppMainWindow::updateVarnelSettings(VarnelSettings& settings) const
{
    // pos() counts the frame while width() and height() do not, so the allowance is added to the
    // size only: a client 800 wide is stored as 800 plus frameAllowanceW.
    const QPoint at = stage_->pos();
    settings.mainWindowX = at.x();
    settings.mainWindowY = at.y();
    settings.mainWindowWidth = double(stage_->width()) + frameAllowanceW;
    settings.mainWindowHeight = double(stage_->height()) + frameAllowanceH;
}

} // namespace varnel
