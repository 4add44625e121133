/*
 * Runs the changes made through the root panel: opening, closing and switching packages, flipping
 * display switches, and importing pages from another file. An open takes a builder from
 * buildPackage, turns it into a package panel and fits the views, while close and switch pass the
 * focus from one panel to another. The import reads its file in the first run and puts one paste
 * step per page into a composite; undo and redo then work on that same composite.
 */
#include "ops/PackageOperations.h"

#include "base/FileDesc.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "draw/AbsClipboard.h"
#include "file/PackageBuilder.h"
#include "ops/BookOperations.h"
#include "ops/CompositeOperation.h"
#include "ops/ViewAccess.h"
#include "tools/Tool.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/AbsAppPackagePanel.h"
#include "view/BookAdapter.h"

#include <utility>

namespace varnel {

namespace {

// A builder that has read the file once (holding its package, or none after a coded failure).
std::shared_ptr<PackageBuilder> readFile(const std::shared_ptr<FileDesc>& fileDesc, AbsAppMainWindow* window)
{
    // The builder is returned even when nothing was read, so callers must test its package and not
    // the builder alone. Without a file description no read is attempted.
    auto builder = std::make_shared<PackageBuilder>(nullptr, fileDesc, false);
    if (fileDesc)
        builder->buildPackageFromVNL(window ? window->newPlatformFactory() : nullptr);
    return builder;
}

} // namespace

// --- base ---

AbsAppBookPanel* AbsRootPanelperation::bookPanel() const
{
    return rootPanel_ ? rootPanel_->activeBookPanel() : nullptr;
}

AbsAppMainWindow* AbsRootPanelperation::win() const
{
    return rootPanel_ ? rootPanel_->win() : nullptr;
}

// --- open and new ---

void AbsAddPackageOperation::midExec()
{
    AbsAppRootPanel* root = rootPanel();
    // The builder is stored before the checks, so builder() still gives access to it after a
    // failed read.
    builder_ = buildPackage();
    if (!root || !builder_ || !builder_->package())
        return;
    packagePanel_ = root->newPackagePanel(builder_);
    if (!packagePanel_ || packagePanel_->bookPanels().isEmpty())
        return;
    // The panel joins the root panel before it is activated, and its first book is activated
    // before the lookups below, since bookPanel() follows the active panels.
    root->add(packagePanel_);
    root->activatePackage(*packagePanel_);
    AbsAppBookPanel& first = *packagePanel_->bookPanels().front();
    packagePanel_->activateBookPanel(first);
    BookAdapter* shown = first.activeAdapter();
    packagePanel_->selectBookPanelTab(first);
    AbsAppMainWindow* window = win();
    packagePanel_->hookToMainWinGridPane(window);
    packagePanel_->takeFocus22();
    // The new centre is laid out on the toolkit's next pass; the fits need the canvas's size now.
    if (window)
        window->layoutCentreNow();
    // Every book panel is fitted, not just the visible one, so the other books are already fitted
    // when their tabs are chosen.
    for (const auto& panel : packagePanel_->bookPanels())
        panel->zoomFitBookAll();
    if (shown)
        ViewAccess::reloadAndRefit(*shown);
}

void AbsAddPackageOperation::repaintFX_POST()
{
    if (AbsAppBookPanel* panel = bookPanel())
        panel->repaint();
}

AddVnlPackageOperation::AddVnlPackageOperation(
    AbsAppRootPanel* rootPanel, std::optional<QString> file, std::shared_ptr<FileDesc> fileDesc)
    : AbsAddPackageOperation(rootPanel)
    , file_(std::move(file))
    , fileDesc_(std::move(fileDesc))
{
}

std::shared_ptr<PackageBuilder> AddVnlPackageOperation::buildPackage()
{
    return readFile(fileDesc_, win());
}

// The caller supplies the finished builder, so no file is read here; midExec still stops if that
// builder holds no package.
NewPackageOperation::NewPackageOperation(AbsAppRootPanel* rootPanel, std::shared_ptr<PackageBuilder> presetBuilder)
    : AbsAddPackageOperation(rootPanel)
    , presetBuilder_(std::move(presetBuilder))
{
}

// --- close and switch ---

ClosePackageOperation::ClosePackageOperation(AbsAppRootPanel* rootPanel)
    : AbsRootPanelperation(rootPanel)
    , closingPanel_(heldOrLinked(rootPanel ? rootPanel->activePackagePanel() : nullptr))
{
}

// The panel to close was chosen at construction, so a change of the active package before the run
// does not redirect it.
void ClosePackageOperation::midExec()
{
    AbsAppRootPanel* root = rootPanel();
    if (!root || !closingPanel_)
        return;
    closingPanel_->loseFocus22();
    // The removal must come before the lookup of place 0, or the closing panel itself could be
    // found as the next one.
    root->remove(*closingPanel_);
    nextPanel_ = root->packagePanelAt(0);
    // After the last package closes, nextPanel_ stays null: nothing is activated and drawFX paints
    // nothing, but the window is still refreshed by updateUiFX.
    if (!nextPanel_)
        return;
    root->activatePackage(*nextPanel_);
    nextPanel_->takeFocus22();
    nextPanel_->hookToMainWinGridPane(win());
}

void ClosePackageOperation::drawFX()
{
    if (nextPanel_)
        AbsRootPanelperation::drawFX();
}

// The panel to leave is recorded at construction, not when the command runs, so the command should
// be run before the active package changes again.
SwitchPackageOperation::SwitchPackageOperation(AbsAppRootPanel* rootPanel, AbsAppPackagePanel* target)
    : AbsRootPanelperation(rootPanel)
    , target_(target)
    , previous_(rootPanel ? rootPanel->activePackagePanel() : nullptr)
{
}

void SwitchPackageOperation::midExec()
{
    AbsAppRootPanel* root = rootPanel();
    if (!root || !previous_ || !target_)
        return;
    // The old panel gives up the focus before the activation, and the new one takes it only once
    // it is the active package.
    previous_->loseFocus22();
    root->activatePackage(*target_);
    target_->takeFocus22();
    target_->hookToMainWinGridPane(win());
    AbsAppBookPanel* panel = target_->activeBookPanel();
    if (BookAdapter* adapter = panel ? panel->activeAdapter() : nullptr)
        ViewAccess::reloadAndRefit(*adapter, false);
}

// --- design aids ---

void AbsDesignActionOperation::midExec()
{
    AbsAppMainWindow* window = win();
    if (!window)
        return;
    // The reference points into the window's own settings, so the assignment changes the switch
    // itself; running the command a second time turns it back.
    bool& on = flag(*window);
    on = !on;
    AbsAppBookPanel* panel = bookPanel();
    if (window->bookOpen() && panel)
        panel->repaint();
}

void AbsDesignActionOperation::repaintFX_POST()
{
    if (AbsAppBookPanel* panel = bookPanel())
        panel->repaint();
}

// Each use defines the flag override of one toggle class, returning a reference to the named field
// so that midExec can both read and write it.
#define VARNEL_DESIGN_FLAG(Name, field)                                                        \
    bool& Name::flag(AbsAppMainWindow& window) const { return window.designAids().field; }

VARNEL_DESIGN_FLAG(ToggleOutlineOperation, outline)
VARNEL_DESIGN_FLAG(ToggleParagMarkerOperation, paragMarker)
VARNEL_DESIGN_FLAG(TogglePartGuideOperation, partGuidline)
VARNEL_DESIGN_FLAG(TogglePaintChainOperation, chainLinks)

#undef VARNEL_DESIGN_FLAG

// --- page import ---

AddPagesFromBookOperation::AddPagesFromBookOperation(
    std::shared_ptr<TooltipI> tip, std::shared_ptr<FileDesc> fileDesc, AbsAppRootPanel* rootPanel)
    : AbsRootPanelperation(rootPanel)
    , tip_(tip)
    , fileDesc_(std::move(fileDesc))
    , pasteComposite_(std::make_shared<CompositeOperation>(std::move(tip)))
{
    // The target book is fixed here and held, so later runs act on it even if another book is
    // active by then. Without an active book it stays null and midExec adds no pages.
    if (CoreBook* book = rootPanel ? rootPanel->activeBook() : nullptr)
        targetBook_ = heldAs<CoreBook>(book);
}

AddPagesFromBookOperation::~AddPagesFromBookOperation() = default;

void AddPagesFromBookOperation::midExec()
{
    // Only this first run reads the file. The builder is kept as a member, and the source
    // reference below relies on it staying in place.
    sourceBuilder_ = readFile(fileDesc_, win());
    const std::shared_ptr<CorePackage>& source = sourceBuilder_->package();
    if (!source)
        return;
    if (targetBook_) {
        // The insert position starts after the last page and runs on across all source books: with
        // 5 pages in the target and source books of 2 and 3, the new pages get 5 to 9.
        int32_t n = static_cast<int32_t>(targetBook_->pages().size());
        for (const auto& book : source->books()) {
            // Fresh identifiers for the pages and parts, the chain links re-pointed at them; the
            // pictures keep their pixels as they are.
            AbsClipboard::serialize(*book);
            for (const auto& page : book->pages()) {
                // Each page belongs to one book: it leaves the read book before it joins the target.
                book->removePage(page.get());
                // The step is only collected here; no page is inserted until runPastes starts the
                // composite after the loops, so the count taken above stays valid.
                pasteComposite_->add(std::make_shared<PastePageOperation>(tip_, targetBook_, page, n++));
            }
        }
        // The pointer to member still dispatches virtually, so the composite's own override runs;
        // this lets one helper serve the first run, undo and redo.
        runPastes(&Operation::midExec);
    }
    refitActiveView();
}

void AddPagesFromBookOperation::midUndo()
{
    runPastes(&Operation::midUndo);
    refitActiveView();
}

void AddPagesFromBookOperation::midRedo()
{
    // The composite already holds its page steps, so nothing is read, renumbered or added again;
    // adding them twice would insert each page twice.
    runPastes(&Operation::midRedo);
    refitActiveView();
}

// Each page step would lay out and re-fit the view again, over all pages of the book: the view
// of the steps' panel is held while they run and laid out once afterwards.
void AddPagesFromBookOperation::runPastes(void (Operation::*run)())
{
    // The steps' panel is found through the tip, while the active one comes from the root panel,
    // and the two can differ when an undo runs with another book in front.
    Tool* tool = ViewAccess::toolOf(tip_.get());
    AbsAppBookPanel* stepsPanel = tool ? tool->bookPanel() : nullptr;
    {
        // The inner block ends the hold before the layout below, and its destructor does so even
        // if a step throws.
        AbsAppBookPanel::ViewLayoutHold hold(stepsPanel);
        ((*pasteComposite_).*run)();
    }
    BookAdapter* active = rootPanel() ? rootPanel()->activeAdapter() : nullptr;
    // The active view is left out because each caller goes on to refitActiveView, and would
    // otherwise lay it out twice.
    if (BookAdapter* steps = stepsPanel ? stepsPanel->activeAdapter() : nullptr; steps && steps != active)
        ViewAccess::reloadAndRefit(*steps, false);
}

void AddPagesFromBookOperation::repaintFX_POST()
{
    if (AbsAppBookPanel* panel = bookPanel())
        panel->repaint();
}

void AddPagesFromBookOperation::refitActiveView() const
{
    // The adapter is looked up at each call, so the view fitted is the one active now, not the one
    // active when the command was built.
    if (BookAdapter* adapter = rootPanel() ? rootPanel()->activeAdapter() : nullptr)
        ViewAccess::reloadAndRefit(*adapter);
}

} // namespace varnel
