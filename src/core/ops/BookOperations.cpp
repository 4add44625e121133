#include "ops/BookOperations.h"

#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "text/ExpToken.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppPackagePanel.h"
#include "ui/ViewAdapterI.h"

namespace varnel {

namespace {

// The view mode the book's style prefers.
int32_t preferredViewOf(const AbsAppBookPanel& panel)
{
    const CoreBook* book = panel.book();
    const BookStyle* style = book ? book->bookStyle().get() : nullptr;
    return style ? style->preferredView() : BookStyle::defaultBookStyle()->preferredView();
}

std::shared_ptr<CoreBook> sharedBookOf(CoreBook* book)
{
    return book ? std::static_pointer_cast<CoreBook>(book->weak_from_this().lock()) : nullptr;
}

} // namespace

ViewAdapterI* viewAdapterOf(const TooltipI* tip)
{
    ToolI* tool = tip ? tip->tool() : nullptr;
    AbsAppBookPanel* panel = tool ? tool->bookPanel() : nullptr;
    return panel ? panel->activeViewAdapter() : nullptr;
}

std::shared_ptr<AbsAppBookPanel> sharedPanel(AbsAppBookPanel* panel)
{
    if (!panel)
        return nullptr;
    if (auto owned = std::static_pointer_cast<AbsAppBookPanel>(panel->weak_from_this().lock()))
        return owned;
    return std::shared_ptr<AbsAppBookPanel>(std::shared_ptr<void>(), panel);
}

// --- BookOperation ---

BookOperation::BookOperation(std::shared_ptr<TooltipI> tip)
    : AbsTipOperation(std::move(tip))
    , panel_(sharedPanel(AbsTipOperation::bookPanel()))
{
}

void BookOperation::repaintFX_POST()
{
    ToolI* tool = tip() ? tip()->tool() : nullptr;
    AbsAppBookPanel* tipPanel = tool ? tool->bookPanel() : nullptr;
    if (ViewAdapterI* adapter = tipPanel ? tipPanel->activeViewAdapter() : nullptr)
        adapter->repaint(tipPanel);
}

void BookOperation::showPanel(AbsAppPackagePanel& packagePanel, AbsAppBookPanel& panel, AbsAppMainWindow* win)
{
    packagePanel.activateBookPanel(panel);
    packagePanel.hookToMainWinGridPane(win);
    packagePanel.selectBookPanelTab(panel);
}

void BookOperation::reloadView(ViewAdapterI* adapter, bool scrollBars)
{
    if (!adapter)
        return;
    adapter->loadPages();
    adapter->setView_XY_WH_Value();
    if (scrollBars)
        adapter->updateScrollBars();
}

// --- NewBookOperation ---

NewBookOperation::NewBookOperation(std::shared_ptr<TooltipI> tip, AbsAppPackagePanel* packagePanel,
                                   std::shared_ptr<AbsAppBookPanel> newBookPanel)
    : BookOperation(std::move(tip))
    , packagePanel_(packagePanel)
    , newBookPanel_(std::move(newBookPanel))
    , formerActivePanel_(sharedPanel(packagePanel ? packagePanel->activeBookPanel() : nullptr))
    , panelIndex_(packagePanel ? packagePanel->indexOfBookPanel(formerActivePanel_.get()) : -1)
{
}

AbsAppMainWindow* NewBookOperation::win() const
{
    return packagePanel_ ? packagePanel_->win() : BookOperation::win();
}

void NewBookOperation::midExec()
{
    if (!packagePanel_ || !newBookPanel_)
        return;
    if (CorePackage* pack = packagePanel_->pack())
        pack->add(sharedBookOf(newBookPanel_->book()));
    packagePanel_->insertBookPanel(newBookPanel_, panelIndex_);
    showPanel(*packagePanel_, *newBookPanel_, win());
    newBookPanel_->setView(preferredViewOf(*newBookPanel_));
    newBookPanel_->zoomFitBookAll();
    reloadView(newBookPanel_->activeViewAdapter(), true);
    packagePanel_->forcePaintTab();
}

void NewBookOperation::midUndo()
{
    if (!packagePanel_ || !newBookPanel_)
        return;
    if (CorePackage* pack = packagePanel_->pack())
        pack->remove(newBookPanel_->book());
    packagePanel_->removeBookPanel(*newBookPanel_);
    if (formerActivePanel_)
        packagePanel_->activateBookPanel(*formerActivePanel_);
}

// --- DeleteBookOperation ---

DeleteBookOperation::DeleteBookOperation(std::shared_ptr<TooltipI> tip, AbsAppPackagePanel* packagePanel)
    : BookOperation(std::move(tip))
    , packagePanel_(packagePanel)
    , panelIndex_(-1)
{
    if (!packagePanel_)
        return;
    panel(sharedPanel(packagePanel_->activeBookPanel()));
    panelIndex_ = packagePanel_->indexOfBookPanel(panel());
    if (panel())
        book_ = sharedBookOf(panel()->book());
}

AbsAppMainWindow* DeleteBookOperation::win() const
{
    return packagePanel_ ? packagePanel_->win() : BookOperation::win();
}

void DeleteBookOperation::show(AbsAppBookPanel& shown)
{
    showPanel(*packagePanel_, shown, win());
    if (!shown.activeViewAdapter())
        shown.setView(preferredViewOf(shown));
    reloadView(shown.activeViewAdapter(), true);
    shown.takeFocus22();
}

void DeleteBookOperation::midExec()
{
    if (!packagePanel_ || !panel())
        return;
    CorePackage* pack = packagePanel_->pack();
    if (pack && book_) {
        bookIndex_ = pack->children()->indexOf(book_.get());
        pack->remove(book_.get());
    }
    const auto keep = sharedPanel(panel());
    packagePanel_->removeBookPanel(*panel());
    if (packagePanel_->bookPanels().isEmpty())
        return;
    nextActivePanel_ = packagePanel_->bookPanels().front();
    show(*nextActivePanel_);
    drawPanel_ = nextActivePanel_;
    packagePanel_->forcePaintTab();
}

void DeleteBookOperation::midUndo()
{
    if (!packagePanel_ || !panel())
        return;
    CorePackage* pack = packagePanel_->pack();
    if (pack && book_) {
        const int count = pack->children()->count();
        pack->add(bookIndex_ >= 0 && bookIndex_ < count ? bookIndex_ : count, book_);
    }
    const auto restored = sharedPanel(panel());
    packagePanel_->insertBookPanel(restored, panelIndex_);
    show(*restored);
    drawPanel_ = restored;
}

void DeleteBookOperation::repaintFX_POST()
{
    if (drawPanel_)
        drawPanel_->repaint();
}

void DeleteBookOperation::drawFX()
{
    if (drawPanel_)
        drawPanel_->paintCanvas_FX();
}

// --- NameOperation ---

NameOperation::NameOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CoreBook> book, QString newName)
    : BookOperation(std::move(tip))
    , storedName_(std::move(newName))
    , book_(std::move(book))
{
}

NameOperation::NameOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<ExpToken> token, QString newName)
    : BookOperation(std::move(tip))
    , storedName_(std::move(newName))
    , token_(std::move(token))
{
}

void NameOperation::toggleState()
{
    if (book_) {
        const QString current = book_->name();
        book_->name(storedName_);
        storedName_ = current;
    } else if (token_) {
        const QString current = token_->name();
        token_->name(storedName_);
        storedName_ = current;
    }
}

// --- NewPageOperation ---

NewPageOperation::NewPageOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CoreBook> book, int32_t pageIndex)
    : BookOperation(std::move(tip))
    , book_(std::move(book))
    , pageIndex_(pageIndex)
{
}

void NewPageOperation::midExec()
{
    if (!book_)
        return;
    page_ = book_->pageCount() < pageIndex_ ? book_->addNewPage() : book_->addNewPageAt(pageIndex_);
    reloadView(tipAdapter(), true);
}

void NewPageOperation::midRedo()
{
    if (!book_)
        return;
    book_->addPage(pageIndex_, page_);
    reloadView(tipAdapter(), true);
}

void NewPageOperation::midUndo()
{
    if (!book_)
        return;
    book_->removePage(page_.get());
    reloadView(tipAdapter(), true);
}

// --- PastePageOperation ---

PastePageOperation::PastePageOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CoreBook> book,
                                       std::shared_ptr<CorePage> page, int32_t pageIndex)
    : BookOperation(std::move(tip))
    , page_(std::move(page))
    , book_(std::move(book))
    , pageIndex_(pageIndex)
{
}

void PastePageOperation::midExec()
{
    if (!book_ || !page_)
        return;
    book_->addPage(pageIndex_, page_);
    page_->shiftCells(nullptr);
    reloadView(tipAdapter(), false);
}

void PastePageOperation::midUndo()
{
    if (!book_)
        return;
    book_->removePage(page_.get());
    reloadView(tipAdapter(), false);
}

// --- DeletePageOperation ---

DeletePageOperation::DeletePageOperation(std::shared_ptr<PageSelectionI> selection)
    : PageOperation(selection)
    , selection_(selection)
    , page_(selection ? selection->selectedPage() : nullptr)
    , book_(page_ ? sharedBookOf(page_->book()) : nullptr)
{
}

void DeletePageOperation::repaintFX_PRE()
{
    AbsAppBookPanel* tipPanel = bookPanel();
    if (ViewAdapterI* adapter = tipPanel ? tipPanel->activeViewAdapter() : nullptr)
        adapter->repaint(tipPanel);
}

void DeletePageOperation::midExec()
{
    if (!book_ || !page_)
        return;
    pageIndex_ = book_->children()->indexOf(page_.get());
    book_->removePage(page_.get());
    ViewAdapterI* adapter = viewAdapterOf(tip().get());
    if (adapter) {
        adapter->setView_XY_WH_Value();
        adapter->updateScrollBars();
    }
    auto next = book_->pageFrameAt(pageIndex_);
    if (!next)
        next = book_->pageFrameAt(pageIndex_ - 1);
    selection_->selectPage(next);
    if (adapter)
        adapter->loadPages();
}

void DeletePageOperation::midUndo()
{
    if (!book_ || !page_)
        return;
    book_->addPage(pageIndex_ >= 0 ? pageIndex_ : book_->pageCount(), page_);
    if (ViewAdapterI* adapter = viewAdapterOf(tip().get())) {
        adapter->setView_XY_WH_Value();
        adapter->updateScrollBars();
        adapter->loadPages();
    }
    selection_->selectPage(page_);
}

} // namespace varnel
