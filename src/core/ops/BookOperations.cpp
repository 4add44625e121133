/*
 * Adds, removes, pastes and renames books and pages so that each change can be reversed. A book
 * command changes the package first, then the tabs, then shows a panel and reloads its view. A
 * page command changes the book's page list and reloads the view of the tip's tool, if there is
 * one. Objects taken out stay held by the command, so undo and redo return the same ones. Commands
 * without their book, page or panel leave the document as it is.
 */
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

// The active view adapter of the panel marks its whole area.
void repaintWholeView(AbsAppBookPanel* panel)
{
    if (ViewAdapterI* adapter = panel ? panel->activeViewAdapter() : nullptr)
        adapter->repaint(panel);
}

// Where insertBookPanel puts a panel asked for at index: there, or at the end when the index
// is outside the tabs.
int tabIndexFor(const AbsAppPackagePanel& packagePanel, int32_t index)
{
    const int tabs = static_cast<int>(packagePanel.bookPanels().size());
    // With 3 tabs, index 3 is still accepted and means the end; -1 and 5 both become 3.
    return index < 0 || index > tabs ? tabs : index;
}

// The book into the package at the index its tab has (or takes), so the package's books stay in
// the tabs' order: what is seen is what is saved, exported and opened again.
void addBookAtTab(AbsAppPackagePanel& packagePanel, const std::shared_ptr<CoreBook>& book, int tabIndex)
{
    CorePackage* pack = packagePanel.pack();
    if (!pack || !book)
        return;
    const int count = pack->children()->count();
    // Books and tabs are counted separately, so a tab index beyond the package's books appends the
    // book instead of leaving a gap.
    pack->add(tabIndex >= 0 && tabIndex < count ? tabIndex : count, book);
}

} // namespace

int32_t preferredViewOf(const AbsAppBookPanel& panel)
{
    const CoreBook* book = panel.book();
    const BookStyle* style = book ? book->bookStyle().get() : nullptr;
    return style ? style->preferredView() : BookStyle::defaultBookStyle()->preferredView();
}

ViewAdapterI* viewAdapterOf(const TooltipI* tip)
{
    ToolI* tool = tip ? tip->tool() : nullptr;
    AbsAppBookPanel* panel = tool ? tool->bookPanel() : nullptr;
    return panel ? panel->activeViewAdapter() : nullptr;
}

// --- BookOperation ---

BookOperation::BookOperation(std::shared_ptr<TooltipI> tip)
    : AbsTipOperation(std::move(tip))
{
}

void BookOperation::repaintFX_POST()
{
    repaintWholeView(AbsTipOperation::bookPanel());
}

void BookOperation::showPanel(AbsAppPackagePanel& packagePanel, AbsAppBookPanel& panel, AbsAppMainWindow* win)
{
    packagePanel.activateBookPanel(panel);
    packagePanel.hookToMainWinGridPane(win);
    packagePanel.selectBookPanelTab(panel);
}

void BookOperation::reloadView(ViewAdapterI* adapter, bool scrollBars)
{
    // No adapter is an ordinary case, since viewAdapterOf gives null when a link is absent: the
    // document has changed and there is just no view to follow it.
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
    , formerActivePanel_(heldOrLinked(packagePanel ? packagePanel->activeBookPanel() : nullptr))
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
    // The book goes in before its panel, so tabIndexFor counts the tabs without the new one. With
    // panelIndex_ -1 and 3 tabs the book is asked for at 3, the place the panel then takes.
    addBookAtTab(*packagePanel_, heldAs<CoreBook>(newBookPanel_->book()), tabIndexFor(*packagePanel_, panelIndex_));
    packagePanel_->insertBookPanel(newBookPanel_, panelIndex_);
    showPanel(*packagePanel_, *newBookPanel_, win());
    // setView comes before activeViewAdapter() is asked for, because a panel may have no adapter
    // until its view is set, and reloadView skips a null one.
    newBookPanel_->setView(preferredViewOf(*newBookPanel_));
    newBookPanel_->zoomFitBookAll();
    reloadView(newBookPanel_->activeViewAdapter(), true);
    packagePanel_->forcePaintTab();
}

void NewBookOperation::midUndo()
{
    if (!packagePanel_ || !newBookPanel_)
        return;
    // The package lets go of the book here, while newBookPanel_ keeps the panel itself for a later
    // run.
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
    // Without a package panel, panel_ stays null, and midExec and midUndo return at once.
    if (!packagePanel_)
        return;
    panel_ = heldOrLinked(packagePanel_->activeBookPanel());
    panelIndex_ = packagePanel_->indexOfBookPanel(panel_.get());
    // Held here because midExec takes the book out of the package and midUndo has to add that same
    // book again.
    if (panel_)
        book_ = heldAs<CoreBook>(panel_->book());
}

AbsAppMainWindow* DeleteBookOperation::win() const
{
    return packagePanel_ ? packagePanel_->win() : BookOperation::win();
}

// Dereferences packagePanel_ without a test, so callers must have checked it, as midExec and
// midUndo do.
void DeleteBookOperation::show(AbsAppBookPanel& shown)
{
    showPanel(*packagePanel_, shown, win());
    // A panel that already has an adapter keeps the view mode it was in; the preferred view is
    // only for one that has none.
    if (!shown.activeViewAdapter())
        shown.setView(preferredViewOf(shown));
    reloadView(shown.activeViewAdapter(), true);
    shown.takeFocus22();
}

void DeleteBookOperation::midExec()
{
    if (!packagePanel_ || !panel_)
        return;
    if (CorePackage* pack = packagePanel_->pack(); pack && book_)
        pack->remove(book_.get());
    packagePanel_->removeBookPanel(*panel_);
    // With the last panel gone there is nothing to show. On a first run drawPanel_ is still null
    // here, so the painting hooks do nothing.
    if (packagePanel_->bookPanels().isEmpty())
        return;
    nextActivePanel_ = packagePanel_->bookPanels().front();
    show(*nextActivePanel_);
    drawPanel_ = nextActivePanel_;
    packagePanel_->forcePaintTab();
}

void DeleteBookOperation::midUndo()
{
    if (!packagePanel_ || !panel_)
        return;
    // If the panel was tab 1 of 3, two tabs remain now, 1 is still in range, and book and panel
    // both go back to 1.
    addBookAtTab(*packagePanel_, book_, tabIndexFor(*packagePanel_, panelIndex_));
    packagePanel_->insertBookPanel(panel_, panelIndex_);
    show(*panel_);
    drawPanel_ = panel_;
}

void DeleteBookOperation::repaintFX_POST()
{
    // The tip's own panel may be the one just taken out, so the repaint goes to the panel now
    // shown, not through the base.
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
    // Each constructor sets just one of the two targets, so one branch at most applies; with a
    // null target nothing is swapped.
    if (book_) {
        // The old name is copied before the setter runs, or it would be lost. With "A" on the book
        // and "B" stored, one run leaves "B" on the book and "A" stored.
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
    // With 3 pages, index 5 appends a page, while index 3 still goes through addNewPageAt. The
    // result is kept for undo and redo.
    page_ = book_->pageCount() < pageIndex_ ? book_->addNewPage() : book_->addNewPageAt(pageIndex_);
    reloadView(tipAdapter(), true);
}

void NewPageOperation::midRedo()
{
    if (!book_)
        return;
    // The first run's page goes back in, not a new one, so later steps that hold that page still
    // reach it.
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
    // Runs once the page belongs to the book whose text defaults it has to follow, and before
    // reloadView, so the view loads pages with their new line breaks.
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
    , book_(page_ ? heldAs<CoreBook>(page_->book()) : nullptr)
{
}

void DeletePageOperation::repaintFX_PRE()
{
    repaintWholeView(bookPanel());
}

void DeletePageOperation::midExec()
{
    // A null selection or an empty one leaves book_ null, so this return also guards the uses of
    // selection_ below.
    if (!book_ || !page_)
        return;
    // Must be read before removePage, after which the list no longer contains the page.
    pageIndex_ = book_->children()->indexOf(page_.get());
    book_->removePage(page_.get());
    ViewAdapterI* adapter = viewAdapterOf(tip().get());
    if (adapter) {
        adapter->setView_XY_WH_Value();
        adapter->updateScrollBars();
    }
    // The following page has moved into the freed index. Of 4 pages, removing index 1 selects the
    // former index 2; removing index 3 finds nothing there and falls back to index 2.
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
    // An index still at -1 means no place was noted, and the page goes to the end.
    book_->addPage(pageIndex_ >= 0 ? pageIndex_ : book_->pageCount(), page_);
    if (ViewAdapterI* adapter = viewAdapterOf(tip().get())) {
        adapter->setView_XY_WH_Value();
        adapter->updateScrollBars();
        adapter->loadPages();
    }
    // Selected only once the page is back in its book.
    selection_->selectPage(page_);
}

} // namespace varnel
