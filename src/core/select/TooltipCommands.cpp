// The commands every state shares: each builds one command of the view, book, package or paste
// family for this state and hands it to the package's undo list.

#include "select/Tooltip.h"

#include "doc/CoreBook.h"
#include "doc/CoreImage.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "draw/AbsClipboard.h"
#include "expr/Value.h"
#include "geom/Transform.h"
#include "ops/ActivateBookOperation.h"
#include "ops/BookOperations.h"
#include "ops/BookStyleOperations.h"
#include "ops/PackageOperations.h"
#include "ops/PagingOperations.h"
#include "ops/PartOperations.h"
#include "ops/ViewAccess.h"
#include "ops/ZoomOperations.h"
#include "select/ActionAgents.h"
#include "select/Marquee.h"
#include "select/Search.h"
#include "style/BookStyle.h"
#include "style/StyleValuesSet.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/AbsAppPackagePanel.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

#include <cmath>

namespace varnel {

namespace {

// Walks from the state through its tool and book panel to the package panel. A missing link
// anywhere gives null, so callers test only the final pointer.
AbsAppPackagePanel* packPanelOf(const Tooltip& tip)
{
    const Tool* t = tip.tool();
    AbsAppBookPanel* panel = t ? t->bookPanel() : nullptr;
    return panel ? panel->packPanel() : nullptr;
}

// Adds the book to the state's package in a new book panel, as one step.
void recordNewBook(Tooltip& tip, std::shared_ptr<Tooltip> self, std::shared_ptr<CoreBook> book)
{
    AbsAppPackagePanel* pack = packPanelOf(tip);
    if (!self || !pack || !book)
        return;
    std::shared_ptr<AbsAppBookPanel> panel = pack->makeBookPanel();
    if (!panel)
        return;
    // The book goes into the panel first, because the operation below is given only the panel.
    AbsAppBookPanel::newBookPanelFor(*panel, std::move(book));
    tip.execOnList(std::make_shared<NewBookOperation>(std::move(self), pack, std::move(panel)));
}

// The pointer owns nothing and is good only while the book keeps this style, so callers read from
// it at once and do not store it.
const BookStyle* bookStyleOf(const CoreBook* book)
{
    return book ? book->bookStyle().get() : nullptr;
}

} // namespace

// --- view modes, paging and zoom ---

void Tooltip::pageMode(int32_t viewType)
{
    // The operation takes shared ownership of the state, so it does not depend on the caller's
    // handle. Without a shared handle the command does nothing.
    if (std::shared_ptr<Tooltip> self = sharedTip())
        execOnList(std::make_shared<PageModeOperation>(std::move(self), viewType));
}

// Expands to a whole method definition, which is why the uses below carry no semicolon. The
// commands differ only in the operation class they build.
#define VARNEL_PAGING_ACTION(action, Op)                                                       \
    void Tooltip::action()                                                                     \
    {                                                                                          \
        if (std::shared_ptr<Tooltip> self = sharedTip())                                       \
            execOnList(std::make_shared<Op>(std::move(self)));                                 \
    }

VARNEL_PAGING_ACTION(pageFirstAction, PageFirstOperation)
VARNEL_PAGING_ACTION(pageLastAction, PageLastOperation)
VARNEL_PAGING_ACTION(pageLeftAction, PageLeftOperation)
VARNEL_PAGING_ACTION(pageMinLeftAction, PageMinLeftOperation)
VARNEL_PAGING_ACTION(pageMinRightAction, PageMinRightOperation)
VARNEL_PAGING_ACTION(pageRightAction, PageRightOperation)

#undef VARNEL_PAGING_ACTION

#define VARNEL_VIEW_QUERY(Type, query, viewQuery)                                              \
    Type Tooltip::query() const                                                                \
    {                                                                                          \
        const AbsBookView* view = ViewAccess::viewOf(this);                                    \
        return view ? view->viewQuery() : Type{};                                              \
    }

VARNEL_VIEW_QUERY(bool, canPageFirst, canPageFirst)
VARNEL_VIEW_QUERY(bool, canPageLast, canPageLast)
VARNEL_VIEW_QUERY(bool, canPageLeft, canPageLeft)
VARNEL_VIEW_QUERY(bool, canPageLeftMin, canPageLeftMin)
VARNEL_VIEW_QUERY(bool, canPageRight, canPageRight)
VARNEL_VIEW_QUERY(bool, isBookMode, isBookMode)
VARNEL_VIEW_QUERY(bool, isOnePageMode, isOnePageMode)
VARNEL_VIEW_QUERY(bool, isPageMode, isPageMode)
VARNEL_VIEW_QUERY(bool, isTwoPageMode, isTwoMode)
VARNEL_VIEW_QUERY(bool, isFourPageMode, isFourMode)
VARNEL_VIEW_QUERY(int32_t, pageFrom, lowerPageNum)
VARNEL_VIEW_QUERY(int32_t, pageTo, upperPageNum)

#undef VARNEL_VIEW_QUERY

int32_t Tooltip::pageTotal() const
{
    const CoreBook* b = book();
    return b ? b->pageCount() : 0;
}

void Tooltip::zoomAction(double zoom)
{
    // The zoom is an absolute value, not a factor on the current one, and no range is checked
    // here. The zoom-in, zoom-out and fit commands all end in this step.
    if (std::shared_ptr<Tooltip> self = sharedTip())
        execOnList(ZoomOperation::zoom(std::move(self), zoom));
}

void Tooltip::zoomInAction()
{
    // Each step multiplies the current zoom by 1.25, so 1.0 becomes 1.25 and then 1.5625.
    if (const BookAdapter* adapter = ViewAccess::adapterOf(this))
        zoomAction(adapter->transform().zoom * 1.25);
}

void Tooltip::zoomOutAction()
{
    // Dividing by the same factor takes back one step in: 1.25 returns to 1.0, where multiplying
    // by 0.75 would give 0.9375.
    if (const BookAdapter* adapter = ViewAccess::adapterOf(this))
        zoomAction(adapter->transform().zoom / 1.25);
}

void Tooltip::fitBookAction()
{
    // The fitting zoom is worked out once, at the call, and applied as a plain number; the command
    // does not keep the fit afterwards.
    if (const BookAdapter* adapter = ViewAccess::adapterOf(this))
        zoomAction(adapter->zoomValueToFitBook());
}

std::shared_ptr<StyleValuesSet> Tooltip::zoomSet() const
{
    const AbsAppMainWindow* w = win();
    if (!w || !w->bookOpen())
        return nullptr;
    // Reads the adapter active in the window's root panel, while the zoom commands above take
    // theirs from ViewAccess.
    const AbsAppRootPanel* root = w->rootPanel();
    const BookAdapter* adapter = root ? root->activeAdapter() : nullptr;
    if (!adapter)
        return nullptr;
    return std::make_shared<StyleValuesSet>(Double::make(adapter->transform().zoom));
}

// --- books, pages and the package ---

void Tooltip::activateBookAction(AbsAppBookPanel* target)
{
    std::shared_ptr<Tooltip> self = sharedTip();
    AbsAppPackagePanel* pack = packPanelOf(*this);
    if (self && pack && target)
        execOnList(std::make_shared<ActivateBookOperation>(std::move(self), pack, target));
}

bool Tooltip::packageHoldsAnotherBook() const
{
    const AbsAppPackagePanel* pack = packPanelOf(*this);
    const CorePackage* core = pack ? pack->pack() : nullptr;
    // One book gives false and two give true. A missing panel or package also gives false, which
    // makes deleteBookAction refuse.
    return core && core->books().size() >= 2;
}

void Tooltip::deleteBookAction()
{
    std::shared_ptr<Tooltip> self = sharedTip();
    // A package keeps at least one book: without one the window would go blank and a save would
    // write a package that no reader takes.
    if (AbsAppPackagePanel* pack = packPanelOf(*this); self && pack && packageHoldsAnotherBook())
        execOnList(std::make_shared<DeleteBookOperation>(std::move(self), pack));
}

void Tooltip::addBookAction()
{
    auto book = CoreBook::brandNew();
    // The page is added directly to the book and not through the undo list, so adding the book
    // with its first page stays a single step.
    book->addNewPage();
    recordNewBook(*this, sharedTip(), std::move(book));
}

void Tooltip::pasteBookOperation()
{
    const AbsClipboard* c = clipboard();
    if (std::shared_ptr<CoreBook> book = c ? c->getBookInput() : nullptr)
        recordNewBook(*this, sharedTip(), std::move(book));
}

void Tooltip::addPageAction()
{
    std::shared_ptr<Tooltip> self = sharedTip();
    std::shared_ptr<CoreBook> b = heldAs<CoreBook>(book());
    // The operation gets the count plus one: 4 for a book of three pages, 1 for an empty book.
    if (self && b)
        execOnList(std::make_shared<NewPageOperation>(std::move(self), b, pageTotal() + 1));
}

void Tooltip::addPagesFromBookAction(std::shared_ptr<FileDesc> file)
{
    std::shared_ptr<Tooltip> self = sharedTip();
    const AbsAppMainWindow* w = win();
    AbsAppRootPanel* root = w ? w->rootPanel() : nullptr;
    if (self && root && file)
        execOnList(std::make_shared<AddPagesFromBookOperation>(std::move(self), std::move(file), root));
}

void Tooltip::copyBookAction()
{
    Tool* t = tool();
    if (t && t->defaultTip())
        t->defaultTip()->copyAction();
}

int32_t Tooltip::numOfRowsUI() const
{
    // The value is the style's column count, although the method speaks of rows; 0 also stands for
    // no book or no style.
    const BookStyle* style = bookStyleOf(book());
    return style ? style->numberOfColumns() : 0;
}

void Tooltip::numOfRowsAction(int32_t n)
{
    std::shared_ptr<Tooltip> self = sharedTip();
    std::shared_ptr<CoreBook> b = heldAs<CoreBook>(book());
    // An unchanged number is dropped so that the undo list gets no empty step. With no style the
    // current number reads as 0, so a request for 0 is dropped then too.
    if (!self || !b || numOfRowsUI() == n)
        return;
    execOnList(std::make_shared<BookStyleColumnsOperation>(std::move(self), b, n));
}

QString Tooltip::pageScrollDirection() const
{
    const BookStyle* style = bookStyleOf(book());
    return style ? style->pageScrollDirection() : QString();
}

void Tooltip::pageScrollDirectionAction()
{
    std::shared_ptr<Tooltip> self = sharedTip();
    if (std::shared_ptr<CoreBook> b = heldAs<CoreBook>(book()); self && b)
        execOnList(std::make_shared<PageScrollDirectionOperation>(std::move(self), b));
}

void Tooltip::pageSetupAction(std::shared_ptr<AbsPageSizeStyle> size, bool addToLeftTop)
{
    Tool* t = tool();
    // The operation is built for the tool's current state, which need not be this one, though it
    // still goes through this state's execOnList.
    std::shared_ptr<Tooltip> current = t && t->current() ? t->current()->sharedTip() : nullptr;
    std::shared_ptr<CoreBook> b = heldAs<CoreBook>(book());
    // A page of no finite size of at least one point never reaches the book.
    const auto usable = [](double v) { return std::isfinite(v) && v >= 1; };
    // Both sides must pass: 612 by 0.5 is refused, 1 by 1 is accepted. The finite test is needed
    // because infinity would pass the comparison with 1.
    if (current && b && size && usable(size->pWidth()) && usable(size->pHeight()))
        execOnList(std::make_shared<PageSizeStyleOperation>(std::move(current), b, std::move(size), addToLeftTop));
}

// --- paste ---

bool Tooltip::canInputBook() const
{
    const AbsClipboard* c = clipboard();
    return c && c->canInputBook();
}

bool Tooltip::canPaste() const
{
    const AbsClipboard* c = clipboard();
    // These are the four kinds pasteAction tries, so a new kind belongs in both. True means only
    // that the clipboard offers something: a part or image still needs a target page.
    return c && (c->canInputPart() || c->canInputPage() || c->canInputBook() || c->canInputImage());
}

void Tooltip::pasteAction()
{
    const AbsClipboard* c = clipboard();
    if (!c)
        return;
    // The first kind offered wins, so a clipboard with both a part and an image pastes only the
    // part. If that paste comes to nothing, the next kind is not tried.
    if (c->canInputPart())
        pastePartOperation();
    else if (c->canInputImage())
        pasteImageOperation();
    else if (c->canInputPage())
        pastePageOperation();
    else if (c->canInputBook())
        pasteBookOperation();
}

// Tries the centre page of the view, then the view's page at index 0, then the last page of the
// book. Without a book, or with no page to be found, the result is null.
std::shared_ptr<CorePage> Tooltip::pasteTargetPage() const
{
    AbsBookView* view = ViewAccess::viewOf(this);
    std::shared_ptr<CoreBook> b = heldAs<CoreBook>(book());
    if (!b)
        return nullptr;
    // A placeholder counts as no page, so the search moves on to the next choice instead of
    // pasting onto it.
    auto real = [](const std::shared_ptr<CorePage>& page) { return page && !page->placeholder() ? page : nullptr; };
    if (view) {
        if (auto centre = real(Search::findCenterPage(*view)))
            return centre;
        if (auto first = real(heldAs<CorePage>(view->pageAt(0))))
            return first;
    }
    const QList<std::shared_ptr<CorePage>> pages = b->pages();
    return pages.isEmpty() ? nullptr : pages.last();
}

// Wraps loose parts in a temporary marquee, so that they can be pasted as a selection. Parts that
// yield no selection are skipped, and null comes back if none is left.
std::shared_ptr<AbsPartSelection> Tooltip::carrierFor(const std::vector<std::shared_ptr<Part>>& parts, int primary)
{
    Tool* t = tool();
    if (!t || parts.empty())
        return nullptr;
    auto carrier = Marquee::make(t);
    for (const auto& part : parts)
        if (auto sel = PartSelection::selectionFor(part))
            carrier->addSelNoRepaintForTransfer(std::move(sel));
    if (!carrier->holdsPartSelection())
        return nullptr;
    // The index counts in the given parts, not in the carrier, so skipped parts do not shift it:
    // with parts A, B, C and primary 2, C is looked up even if A was skipped. An index out of
    // range, such as -1, sets no primary here.
    if (primary >= 0 && primary < static_cast<int>(parts.size()))
        if (auto sel = carrier->selectionFor(*parts[static_cast<std::size_t>(primary)]))
            carrier->primary(std::move(sel));
    return carrier;
}

void Tooltip::pastePartOperation()
{
    const AbsClipboard* c = clipboard();
    if (!c)
        return;
    std::optional<PartTransfer> input = c->getPartInput();
    if (!input || input->parts.empty())
        return;
    const auto page = pasteTargetPage();
    // The carrier is lent by reference and this handle to it ends with the statement, so the
    // overload must take its own share of anything it keeps.
    if (auto carrier = page ? carrierFor(input->parts, input->primary) : nullptr)
        pastePartOperation(page, *carrier);
}

void Tooltip::pasteImageOperation()
{
    const AbsClipboard* c = clipboard();
    const auto page = pasteTargetPage();
    if (!c || !page)
        return;
    // The page is found first because the clipboard call needs it. The image then travels as a
    // list of one part, with index 0 as primary.
    if (std::shared_ptr<CoreImage> image = c->getRawImageInput(*page))
        if (auto carrier = carrierFor({ image }, 0))
            pastePartOperation(page, *carrier);
}

void Tooltip::pastePageOperation()
{
    const AbsClipboard* c = clipboard();
    std::shared_ptr<Tooltip> self = sharedTip();
    std::shared_ptr<CoreBook> b = heldAs<CoreBook>(book());
    if (!c || !self || !b)
        return;
    // The operation gets the bare page count, 3 for a book of three pages, where addPageAction
    // passes 4. No target page is needed, so an empty book passes these checks too.
    if (std::shared_ptr<CorePage> page = c->getPageInput())
        execOnList(std::make_shared<PastePageOperation>(std::move(self), b, std::move(page), pageTotal()));
}

// --- style agents, setters and value queries ---

std::shared_ptr<AbsActionAgent> Tooltip::styleAgent(int32_t)
{
    StyleTargets targets;
    // The level has no effect here. With no books the agent still exists, with an empty target
    // list.
    for (CoreBook* b : books())
        if (auto held = heldAs<CoreBook>(b))
            targets.push_back(std::move(held));
    return std::make_shared<StyleBookActionAgent>(std::move(targets));
}

namespace {

// Gives each class a plain maker function, so that a table row can name its exec without creating
// one.
template <class Exec>
std::shared_ptr<AbsDeriveExec> newExec()
{
    return std::make_shared<Exec>();
}

} // namespace

// Each row gives the exec maker, the entry that picks the agent call in styleAction, and two flags
// read there as shift and cache.
Tooltip::StyleSetterRow Tooltip::styleSetterRow(StyleSetter setter)
{
    using E = StyleEntry;
    switch (setter) {
    case StyleSetter::alignTextHorz: return { newExec<AlignTextHorzExec>, E::text, false, true };
    case StyleSetter::alignTextVert: return { newExec<AlignTextVertExec>, E::text, false, true };
    case StyleSetter::charSpace: return { newExec<CharSpaceStyleExec>, E::text, true, false };
    case StyleSetter::fontColor: return { newExec<FontColorStyleExec>, E::text, false, false };
    case StyleSetter::fontName: return { newExec<FontNameStyleExec>, E::text, true, false };
    case StyleSetter::fontSize: return { newExec<FontSizeStyleExec>, E::text, true, false };
    case StyleSetter::lineSpace: return { newExec<LineSpaceStyleExec>, E::text, true, false };
    case StyleSetter::wordSpace: return { newExec<WordSpaceStyleExec>, E::text, true, false };
    case StyleSetter::fillColorPart: return { newExec<DeriveFillColorPartExec>, E::partGraphic, false, false };
    case StyleSetter::lineColor: return { newExec<DeriveLineColorExec>, E::partGraphic, false, false };
    case StyleSetter::lineThickness: return { newExec<DeriveLineThicknessExec>, E::partGraphic, true, false };
    case StyleSetter::opacityPart: return { newExec<DeriveOpacityPartExec>, E::partGraphic, false, false };
    // The page rows reuse the part execs; the entry alone sends the value to page graphics.
    case StyleSetter::fillColorPage: return { newExec<DeriveFillColorPartExec>, E::pageGraphic, false, false };
    case StyleSetter::opacityPage: return { newExec<DeriveOpacityPartExec>, E::pageGraphic, false, false };
    }
    // Reached only by a value without a case above. With no default label, compilers can warn when
    // a new setter lacks its row.
    return { newExec<FontSizeStyleExec>, E::text, false, false };
}

void Tooltip::styleAction(StyleSetter setter, const ExecValue& value, int32_t level)
{
    const std::shared_ptr<AbsActionAgent> agent = styleAgent(level);
    if (!agent)
        return;
    const StyleSetterRow row = styleSetterRow(setter);
    // Cache is passed on only for text, and shift for text and part graphics; page graphics get
    // neither flag.
    switch (row.entry) {
    case StyleEntry::text: agent->execTextStyleOperations(value, row.newExec(), *this, row.shift, row.cache); break;
    case StyleEntry::partGraphic: agent->execGraphStylePartOperations(value, row.newExec(), *this, row.shift); break;
    case StyleEntry::pageGraphic: agent->execGraphStylePageOperations(value, row.newExec(), *this); break;
    }
}

StyleValuesSet Tooltip::styleValues(int32_t level, const AbsStyleBasicExec& reader)
{
    // Reading takes its agent from StyleReadScope, not directly from styleAgent as styleAction
    // does. No agent gives an empty set.
    const std::shared_ptr<AbsActionAgent> agent = StyleReadScope::agent(*this, level);
    return agent ? agent->styleSet(reader) : StyleValuesSet();
}

} // namespace varnel
