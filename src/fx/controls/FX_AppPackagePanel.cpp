#include "controls/FX_AppPackagePanel.h"

#include "FX_Tab.h"
#include "FxGuard.h"
#include "controls/FX_AppBookPanel.h"
#include "controls/FX_AppMainWindow.h"

#include "base/FileDesc.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "file/PackageBuilder.h"
#include "tools/Tool.h"
#include "ui/EventRecorder.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <algorithm>

namespace varnel {

QString tabTextFor(const QString& bookName)
{
    QString text;
    text.reserve(bookName.size());
    for (const QChar c : bookName) {
        if (c == QLatin1Char('&'))
            text += QStringLiteral("&&");
        else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            text += QLatin1Char(' ');
        else
            text += c;
    }
    return text;
}

namespace {

// Tabs no wider than the pane allows; the text elides into what is left.
class FxTabBar final : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override { return capped(QTabBar::tabSizeHint(index)); }
    QSize minimumTabSizeHint(int index) const override { return capped(QTabBar::minimumTabSizeHint(index)); }

private:
    static QSize capped(QSize s) { return QSize(std::min(s.width(), FxTabPane::maxTabWidth), s.height()); }
};

// The grid of a book panel of the interface layer; none for another kind.
QWidget* gridOf(const AbsAppBookPanel* panel)
{
    const auto* owner = dynamic_cast<const FxNodeOwner*>(panel);
    return owner ? owner->fxNode() : nullptr;
}

} // namespace

FxTabPane::FxTabPane(QWidget* parent)
    : QTabWidget(parent)
{
    setTabBar(new FxTabBar(this));
    setDocumentMode(true);
    setTabBarAutoHide(true);
    setElideMode(Qt::ElideRight);
    setUsesScrollButtons(true);
    setFocusPolicy(Qt::NoFocus);
    tabBar()->setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("packageTabPane"));
}

void FxTabPane::paintEvent(QPaintEvent* event)
{
    // A pale background behind the tabs, painted here rather than by a style sheet, which would
    // put the book panels inside under the style-sheet style.
    QPainter(this).fillRect(event->rect(), QColor(0xf0, 0xff, 0xff));
    QTabWidget::paintEvent(event);
}

void FxTabPane::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // Where the tab widget's own layout puts its page stack, worked out as it does.
        QStyleOptionTabWidgetFrame option;
        initStyleOption(&option);
        const QRect contents = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
        if (auto* stack = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly); stack && contents.isValid())
            stack->setGeometry(contents);
    }
    QTabWidget::setVisible(visible);
}

// --- the package panel ---

FX_AppPackagePanel::FX_AppPackagePanel(std::shared_ptr<AdapterToolFactory> tools)
    : tools_(std::move(tools))
    , tabPane_(new FxTabPane)
{
    name(QStringLiteral("FX_PackagePanel"));
    boundary(std::make_shared<FxAppRootPanelBoundary>());
}

FX_AppPackagePanel::~FX_AppPackagePanel()
{
    // The undo list first: its commands may hold book panels and their states.
    dropOpMan();
}

std::shared_ptr<FX_AppPackagePanel> FX_AppPackagePanel::newPackagePanel(
    std::shared_ptr<PackageBuilder> builder, FX_AppMainWindow& window)
{
    auto panel = std::make_shared<FX_AppPackagePanel>(window.toolFactory());
    // The tab listener holds the panel weakly: a selection change after the panel went does nothing.
    std::weak_ptr<CoreComponent> weak = panel->weak_from_this();
    QObject::connect(panel->tabPane(), &QTabWidget::currentChanged, panel->tabPane(), [weak](int index) {
        fxGuarded("FX_AppPackagePanel::stateChanged", [&] {
            if (const auto self = weak.lock())
                static_cast<FX_AppPackagePanel&>(*self).stateChanged(index);
        });
    });
    panel->builder(std::move(builder));
    if (const CorePackage* pack = panel->pack()) {
        int i = 0;
        for (const auto& book : pack->books())
            panel->insertBookPanel(FX_AppBookPanel::newBookPanelFor(window, book), i++);
    }
    return panel;
}

FX_AppBookPanel* FX_AppPackagePanel::bookPanelAtTab(int index) const
{
    const QWidget* page = index >= 0 ? tabPane_->widget(index) : nullptr;
    if (!page)
        return nullptr;
    for (const auto& p : bookPanels())
        if (gridOf(p.get()) == page)
            return dynamic_cast<FX_AppBookPanel*>(p.get());
    return nullptr;
}

void FX_AppPackagePanel::insertBookPanel(std::shared_ptr<AbsAppBookPanel> panel, int index)
{
    AbsAppBookPanel* inserted = panel.get();
    AbsAppPackagePanel::insertBookPanel(std::move(panel), index);
    QWidget* grid = gridOf(inserted);
    const int at = indexOfBookPanel(inserted);
    if (!grid || at < 0 || !tabPane_)
        return;
    if (const int shown = tabPane_->indexOf(grid); shown >= 0)
        tabPane_->removeTab(shown);
    const CoreBook* book = inserted->book();
    tabPane_->insertTab(at, grid, tabTextFor(book ? book->name() : QString()));
}

void FX_AppPackagePanel::removeBookPanel(AbsAppBookPanel& panel)
{
    // The list may hold the panel's last owner.
    const auto keep = heldOrLinked(&panel);
    QWidget* grid = indexOfBookPanel(&panel) >= 0 ? gridOf(&panel) : nullptr;
    AbsAppPackagePanel::removeBookPanel(panel);
    if (!grid || !tabPane_)
        return;
    if (const int at = tabPane_->indexOf(grid); at >= 0)
        tabPane_->removeTab(at);
    grid->hide();
    grid->setParent(nullptr);
}

void FX_AppPackagePanel::activateBookPanel(AbsAppBookPanel& panel)
{
    AbsAppPackagePanel::activateBookPanel(panel);
    if (activeBookPanel() == &panel)
        selectBookPanelTab(panel);
}

void FX_AppPackagePanel::selectBookPanelTab(AbsAppBookPanel& panel)
{
    QWidget* grid = gridOf(&panel);
    if (grid && tabPane_ && tabPane_->indexOf(grid) >= 0)
        tabPane_->setCurrentWidget(grid);
}

void FX_AppPackagePanel::hookToMainWinGridPane(AbsAppMainWindow* window)
{
    if (auto* fx = dynamic_cast<FX_AppMainWindow*>(window))
        fx->setCenterPane(tabPane_.get());
}

void FX_AppPackagePanel::forcePaintTab()
{
    if (!tabPane_)
        return;
    std::weak_ptr<CoreComponent> weak = weak_from_this();
    QMetaObject::invokeMethod(
        tabPane_.get(),
        [weak] {
            fxGuarded("FX_AppPackagePanel::forcePaintTab", [&] {
                if (const auto self = weak.lock())
                    static_cast<FX_AppPackagePanel&>(*self).AbsAppPackagePanel::forcePaintTab();
            });
        },
        Qt::QueuedConnection);
}

std::shared_ptr<AbsAppBookPanel> FX_AppPackagePanel::makeBookPanel()
{
    return std::make_shared<FX_AppBookPanel>(tools_, win());
}

int FX_AppPackagePanel::getTabIndex(const FX_Tab& tab) const
{
    QWidget* grid = gridOf(tab.bookPanel());
    const int at = grid && tabPane_ ? tabPane_->indexOf(grid) : -1;
    return at >= 0 ? at : -99;
}

void FX_AppPackagePanel::showTabText(const FX_AppBookPanel& panel)
{
    const int at = getTabIndex(panel.tab());
    if (at < 0)
        return;
    // Every refresh comes here: an unchanged text leaves the tab bar's layout alone.
    const QString text = tabTextFor(panel.tab().text().value_or(QString()));
    if (tabPane_->tabText(at) != text)
        tabPane_->setTabText(at, text);
}

void FX_AppPackagePanel::stateChanged(int index)
{
    FX_AppBookPanel* chosen = bookPanelAtTab(index);
    if (!chosen)
        return;
    // A selection made by a command that already activated the book (or by the tab pane itself
    // while a panel is inserted or removed) ends here.
    if (!activeBookPanel() || activeBookPanel() == chosen)
        return;
    auto* window = dynamic_cast<FX_AppMainWindow*>(win());
    if (!window)
        return;
    window->ua().activateBookAction(this, chosen);
    window->updateUI();
    EventRecorder::printTabData(getTabIndex(chosen->tab()));
}

QString FX_AppPackagePanel::shortName() const
{
    const FileDesc* file = builder() ? builder()->fileDesc().get() : nullptr;
    return QStringLiteral("FX_PackPanel : ") + (file ? file->baseName() : QString());
}

} // namespace varnel
