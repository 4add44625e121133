/*
 * Answers questions about one book, changes it through commands, and picks the handler that
 * follows a mouse press. Queries and commands reach the book through book(), which prefers the one
 * given to make and otherwise asks the base class. mousePressed installs each candidate as the
 * mouse handler before asking it to take the press, so the one that accepts is already in place
 * for the drag, and paint draws whichever is installed.
 */
#include "select/BookSelection.h"

#include "doc/CheckBox.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "draw/AbsClipboard.h"
#include "expr/Security.h"
#include "ops/BookOperations.h"
#include "ops/OperationsManager.h"
#include "select/PressHandlers.h"
#include "select/Search.h"
#include "tools/Tool.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsConsole.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

namespace varnel {

std::shared_ptr<BookSelection> BookSelection::make(Tool* tool, std::shared_ptr<CoreBook> book)
{
    // The constructor is private, which rules out make_shared here.
    auto sel = std::shared_ptr<BookSelection>(new BookSelection());
    sel->setTool(tool);
    sel->book_ = std::move(book);
    return sel;
}

CoreBook* BookSelection::book() const
{
    return book_ ? book_.get() : Selection::book();
}

// A book outside a package cannot be deleted, nor can the last one: a package of 1 answers false,
// of 2 true.
bool BookSelection::canDelete() const
{
    const CoreBook* b = book();
    const CorePackage* pack = b ? b->pack() : nullptr;
    return pack && pack->books().size() >= 2;
}

// Each use defines one getter that forwards to the book's getter of the same name, so a name must
// exist in both classes. Without a book the set is empty.
#define VARNEL_BOOK_SET(name)                                                                              \
    StyleValuesSet BookSelection::name() const                                                             \
    {                                                                                                      \
        const CoreBook* b = book();                                                                        \
        return b ? b->name() : StyleValuesSet();                                                           \
    }
VARNEL_BOOK_SET(alignmentHorzSet)
VARNEL_BOOK_SET(alignmentVertSet)
VARNEL_BOOK_SET(charSpaceSet)
VARNEL_BOOK_SET(fontColorSet)
VARNEL_BOOK_SET(fontNameSet)
VARNEL_BOOK_SET(fontSizeSet)
VARNEL_BOOK_SET(lineSpaceSet)
VARNEL_BOOK_SET(wordSpaceSet)
#undef VARNEL_BOOK_SET

void BookSelection::copyAction()
{
    if (AbsClipboard* board = clipboard(); board && book())
        board->putBookData(*book());
}

void BookSelection::deleteKey()
{
    deleteBookAction();
}

void BookSelection::nameEnterPressed(const QString& name)
{
    CoreBook* b = book();
    if (!b || b->name() == name)
        return;
    // The operation needs shared ownership of the book, not the plain pointer. The early return
    // above keeps an unchanged name from being recorded as a step.
    auto shared = heldAs<CoreBook>(b);
    if (OperationsManager* manager = opMan(); manager && shared)
        manager->exec(std::make_shared<NameOperation>(sharedTip(), std::move(shared), name));
}

std::optional<QString> BookSelection::nameOfSelection() const
{
    if (const CoreBook* b = book())
        return b->name();
    return std::nullopt;
}

void BookSelection::takeFocus()
{
    // The console may not offer a name editor, hence the cast to the interface; without one, or
    // without a book, nothing is loaded.
    auto* editor = dynamic_cast<NameEditorConsoleI*>(consoleOf(win()));
    if (editor && book())
        editor->loadNameEditor(*book());
}

void BookSelection::loseFocus()
{
    if (AbsConsole* c = consoleOf(win()))
        c->unloadEditors();
}

bool BookSelection::tryCheckBox(double x, double y, const CoreMouseEvent&)
{
    return tryCheckBoxPress(*this, x, y);
}

void BookSelection::mousePressed(double x, double y, const CoreMouseEvent& event)
{
    // A step may switch the current state, which may be all that holds this one meanwhile.
    std::shared_ptr<Tooltip> self = sharedTip();
    if (tryCheckBox(x, y, event))
        return;
    Tool* t = tool();
    if (auto text = t ? t->newTextHandler() : nullptr) {
        // The text handler belongs to the tool's current state, whereas the page and band handlers
        // below belong to this one.
        text->owner(t->current());
        text->tool(t);
        mouseHandler(text);
        if (text->trySelection(x, y, event))
            return;
    }
    auto page = std::make_shared<PageHandler>();
    page->owner(this);
    page->tool(t);
    mouseHandler(page);
    if (page->trySelection(x, y, event))
        return;
    auto band = std::make_shared<MarqueeHandler>();
    band->owner(this);
    band->tool(t);
    mouseHandler(band);
    if (band->trySelection(x, y, event))
        return;
    // No handler took the press, so the refused band must not stay installed, or paint would go on
    // calling it.
    mouseHandler(nullptr);
}

void BookSelection::paint(AbsGraphicContext& gc, const RectDouble&)
{
    if (MouseHandler* handler = mouseHandler())
        handler->paintSelf(gc);
}

void BookSelection::repaint()
{
    if (CoreBook* b = book())
        b->repaint();
}

void BookSelection::preSerlialize()
{
    // Works on the held book only, not on book(): one found through the base class gets no call
    // from here.
    if (book_)
        book_->preSerlialize();
}

void BookSelection::postSerialize()
{
    Selection::postSerialize();
    if (book_)
        book_->postSerialize();
}

} // namespace varnel
