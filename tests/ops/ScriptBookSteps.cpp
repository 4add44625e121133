// The book, page, book-style, check-box and path commands of the random scripts, with the
// package panel, the book panels and the path tool as recording fakes.

#include "ops/ScriptSupport.h"
#include "ops/TextOpsFixtures.h"

#include "doc/Cell.h"
#include "doc/CheckBox.h"
#include "doc/Group.h"
#include "draw/AbsClipboard.h"
#include "ops/BookStyleOperations.h"
#include "ops/CheckBoxOperations.h"
#include "ops/StyleOperations.h"
#include "style/GraphStyle.h"
#include "style/PageSizeStyle.h"
#include "style/StyleExec.h"

namespace varnel::testing {
namespace {

// A tip on a tool that shows the active book panel (the tool of the book commands' view).
std::shared_ptr<FakeTip> bookTip(Script& s)
{
    return std::make_shared<FakeTip>(&s.package().bookTool());
}

std::shared_ptr<CoreBook> bookOfActivePanel(Script& s)
{
    AbsAppBookPanel* active = s.package().packagePanel().activeBookPanel();
    CoreBook* book = active ? active->book() : nullptr;
    return book ? std::static_pointer_cast<CoreBook>(book->weak_from_this().lock()) : nullptr;
}

// Another tab made active, as a click on it would (not a recorded step).
bool activateATab(Script& s)
{
    RecordingPackagePanel& packagePanel = s.package().packagePanel();
    const auto& panels = packagePanel.bookPanels();
    if (panels.size() < 2)
        return false;
    packagePanel.AbsAppPackagePanel::activateBookPanel(*panels[s.pick(static_cast<int>(panels.size()))]);
    return true;
}

bool newBook(Script& s)
{
    auto book = CoreBook::brandNew();
    book->name(QStringLiteral("Book %1").arg(s.pick(1000)));
    book->addNewPage();
    RecordingPackagePanel& packagePanel = s.package().packagePanel();
    s.run(std::make_shared<NewBookOperation>(
        bookTip(s), &packagePanel, std::make_shared<RecordingPanel>(s.view().journal, book->name(), book)));
    return true;
}

bool deleteBook(Script& s)
{
    RecordingPackagePanel& packagePanel = s.package().packagePanel();
    if (packagePanel.bookPanels().size() < 2 || !packagePanel.activeBookPanel())
        return false;
    s.run(std::make_shared<DeleteBookOperation>(bookTip(s), &packagePanel));
    return true;
}

bool renameBook(Script& s)
{
    const auto book = s.someBook();
    if (!book)
        return false;
    s.run(std::make_shared<NameOperation>(bookTip(s), book, QStringLiteral("Name %1").arg(s.pick(5))));
    return true;
}

bool newPage(Script& s)
{
    const auto book = bookOfActivePanel(s);
    if (!book)
        return false;
    s.run(std::make_shared<NewPageOperation>(bookTip(s), book, s.pick(book->pageCount() + 2)));
    return true;
}

bool deletePage(Script& s)
{
    const auto book = bookOfActivePanel(s);
    if (!book || book->pageCount() < 2)
        return false;
    auto tool = bookTip(s)->tool();
    s.run(std::make_shared<DeletePageOperation>(
        std::make_shared<FakePageSelection>(tool, book->pageFrameAt(s.pick(book->pageCount())))));
    return true;
}

// A page from another book: a cell inside a group, laid out for nothing yet.
bool pastePage(Script& s)
{
    const auto book = bookOfActivePanel(s);
    if (!book)
        return false;
    auto page = CorePage::brandNew();
    auto group = Group::brandNew();
    auto cell = Cell::brandNew(20, 20, 80 + s.pick(100), 300);
    cell->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, 1.0));
    group->add(cell);
    page->add(group);
    fillCell(*cell, QStringLiteral("a pasted page\nwith its own words"));
    s.run(std::make_shared<PastePageOperation>(bookTip(s), book, page, s.pick(book->pageCount() + 1)));
    return true;
}

bool bookStyle(Script& s)
{
    const auto book = s.someBook();
    if (!book)
        return false;
    if (s.pick(2) == 0)
        s.run(std::make_shared<BookStyleColumnsOperation>(bookTip(s), book, 1 + s.pick(4)));
    else
        s.run(std::make_shared<PageScrollDirectionOperation>(bookTip(s), book));
    return true;
}

bool pageSize(Script& s)
{
    const auto book = s.someBook();
    if (!book)
        return false;
    const auto size = s.pick(3) == 0
        ? AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Letter"), std::nullopt, AbsPageSizeStyle::landscape, 0, 0)
        : AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Custom"), std::nullopt, AbsPageSizeStyle::notApplicable,
                                             400.0 + 36 * s.pick(8), 500.0 + 72 * s.pick(8));
    s.run(std::make_shared<PageSizeStyleOperation>(bookTip(s), book, size, s.pick(2) == 0));
    return true;
}

// --- font sizes and copies of books and pages ---

bool bookFontSize(Script& s)
{
    const auto book = s.someBook();
    if (!book)
        return false;
    s.run(std::make_shared<BookTextStyleOperationComposite>(
        StyleTargets{book}, 6.0 + s.pick(25), std::make_shared<FontSizeStyleExec>(), s.view().tip, true, false));
    return true;
}

// Copy Page and Paste: a read of the copy of any page (its chains, when they end on it, with
// it) goes into the active book.
bool copyAndPastePage(Script& s)
{
    const auto pages = s.pages();
    const auto book = bookOfActivePanel(s);
    if (pages.empty() || !book)
        return false;
    const auto& page = pages[static_cast<size_t>(s.pick(static_cast<int>(pages.size())))];
    auto copy = AbsClipboard::readPage(*AbsClipboard::snapshotPage(*page, rehome), rehome);
    if (!copy)
        return false;
    s.run(std::make_shared<PastePageOperation>(bookTip(s), book, std::move(copy), s.pick(book->pageCount() + 1)));
    return true;
}

// Cut Book, then Paste Book: the active book goes and a read of its copy comes back as a new
// book in a panel of its own.
bool cutAndPasteBook(Script& s)
{
    RecordingPackagePanel& packagePanel = s.package().packagePanel();
    const auto book = bookOfActivePanel(s);
    if (packagePanel.bookPanels().size() < 2 || !book)
        return false;
    const auto snapshot = AbsClipboard::snapshotBook(*book, rehome);
    s.run(std::make_shared<DeleteBookOperation>(bookTip(s), &packagePanel));
    auto pasted = AbsClipboard::readBook(*snapshot, rehome);
    if (!pasted)
        return true;
    const QString name = pasted->name();
    s.run(std::make_shared<NewBookOperation>(
        bookTip(s), &packagePanel, std::make_shared<RecordingPanel>(s.view().journal, name, std::move(pasted))));
    return true;
}

const ScriptSteps chainedBookSteps("chained books", {
    {"book font size", bookFontSize},
    {"copy and paste a page", copyAndPastePage},
    {"cut and paste a book", cutAndPasteBook},
}, true);

void boxesIn(DocComposite& root, std::vector<std::shared_ptr<CheckBox>>& into)
{
    for (const auto& child : root.children()->iterator()) {
        if (auto box = std::dynamic_pointer_cast<CheckBox>(child))
            into.push_back(std::move(box));
        else if (auto* comp = dynamic_cast<CompPart*>(child.get()))
            boxesIn(*comp, into);
    }
}

// A click on a check box, alone or in a radio group.
bool clickBox(Script& s)
{
    std::vector<std::shared_ptr<CheckBox>> boxes;
    for (const auto& page : s.pages())
        boxesIn(*page, boxes);
    if (boxes.empty())
        return false;
    const auto box = boxes[static_cast<size_t>(s.pick(static_cast<int>(boxes.size())))];
    if (dynamic_cast<RadioGroup*>(box->parent()))
        s.run(std::make_shared<RadioGroupOperation>(s.view().tip, box));
    else
        s.run(std::make_shared<CheckBoxOperation>(s.view().tip, box));
    return true;
}

// --- drawing a path ---

// A few clicks, each its own step on the undo list.
bool pathClick(Script& s)
{
    for (int n = 1 + s.pick(4); n > 0; --n)
        s.package().pathTool().click(10.0 + s.pick(400), 10.0 + s.pick(500));
    return true;
}

bool pathBuffer(Script& s)
{
    PathTool& tool = s.package().pathTool();
    const std::shared_ptr<Buffer> buffers[] = {tool.line, tool.quad, tool.cubic};
    const auto& chosen = buffers[s.pick(3)];
    if (chosen == tool.current)
        return false;
    tool.switchTo(chosen);
    return true;
}

// The path finished open or closed onto a page, once it has a drawn segment.
bool pathFinish(Script& s)
{
    PathTool& tool = s.package().pathTool();
    const auto pages = s.pages();
    if (tool.currentSubPath()->count() < 2 || pages.empty())
        return false;
    tool.page = pages[static_cast<size_t>(s.pick(static_cast<int>(pages.size())))];
    tool.finish(s.pick(2) == 0);
    return true;
}

const ScriptSteps pathSteps("path", {
    {"click with the path tool", pathClick},
    {"switch the path buffer", pathBuffer},
    {"finish the path", pathFinish},
});

const ScriptSteps bookSteps("book", {
    {"activate a tab", activateATab},
    {"New Book", newBook},
    {"Delete Book", deleteBook},
    {"rename a book", renameBook},
    {"Add Page", newPage},
    {"Delete Page", deletePage},
    {"paste a page", pastePage},
    {"book style", bookStyle},
    {"page size", pageSize},
    {"click a check box", clickBox},
});

} // namespace
} // namespace varnel::testing
