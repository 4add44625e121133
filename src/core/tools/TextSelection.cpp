/*
 * Holds a stretch of text between two ends, anchor and focus, and carries out typing, deletion,
 * clipboard and caret commands on it. While the ends meet it is a caret and tip() answers with
 * paragTip_, otherwise with spanTip_; permissions are added on top where text would change or the
 * caret move. Edits are built as composites and go through record, which hides the caret, runs the
 * operation and shows the caret again. busy_ keeps the blinking caret's paint out while the ends
 * may move. Splits and joins of tokens are passed to both ends, so that they follow the text.
 */
#include "tools/TextSelection.h"

#include "doc/Cell.h"
#include "doc/CorePackage.h"
#include "draw/AbsClipboard.h"
#include "draw/AbsGraphicContext.h"
#include "ops/BookOperations.h"
#include "ops/CompositeOperation.h"
#include "ops/OperationsManager.h"
#include "select/AccessLevel.h"
#include "style/TextStyle.h"
#include "text/AbsLine.h"
#include "text/ExpToken.h"
#include "text/ParagToken.h"
#include "text/TextCanvas.h"
#include "text/TextStream.h"
#include "text/TokenPacket.h"
#include "text/TokenSplitRecord.h"
#include "text/VisibleToken.h"
#include "tools/TextHandler.h"
#include "tools/TextTips.h"
#include "tools/UnicodeBlocks.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/AbsConsole.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace varnel {

namespace {

// The token's line is still in its canvas, and the token in a cell.
bool onAttachedLine(const VisibleToken* token)
{
    const AbsLine* line = token ? token->line() : nullptr;
    return line && line->parentLinkOkay() && token->cell();
}

} // namespace

// --- Cursor ---

void Cursor::tick()
{
    if (!on_)
        return;
    // The count is 0 on entry right after turnOn or turnOff, so that call paints without toggling.
    // If beats were 5, the fifth tick after turnOn would toggle and paint, and so would each fifth
    // one after it.
    bool paint = count_ == 0;
    if (count_ == beats) {
        count_ = 0;
        visible_ = !visible_;
        paint = true;
    }
    if (paint) {
        AbsAppMainWindow* window = owner_.win();
        if (window && window->bookOpen())
            window->repaintAndPaintCaret(std::static_pointer_cast<TextSelection>(owner_.sharedTip()));
    }
    ++count_;
}

void Cursor::turnOn()
{
    count_ = 0;
    visible_ = true;
    on_ = true;
    // Called last, because tick returns at once while on_ is false; this way the caret shows
    // without waiting for the next beat.
    tick();
}

void Cursor::turnOff()
{
    count_ = 0;
    visible_ = false;
    tick(); // paints the caret away while still on
    on_ = false;
}

// --- construction ---

TextSelection::TextSelection(Token)
    : spanTip_(std::make_shared<SpanTip>(*this))
    , paragTip_(std::make_shared<ParagTip>(*this))
{
}

TextSelection::~TextSelection() = default;

std::shared_ptr<TextSelection> TextSelection::make(AbsToken& token, double x, double y, EditRange range)
{
    TokenRef at;
    token.takeCursorAtFormat(at, x, y);
    if (!at.token())
        return nullptr;
    auto sel = std::make_shared<TextSelection>(Token{});
    sel->range_ = range;
    // Both ends get the same token and offset, so isMerged holds and the new selection is a caret.
    // The location is cached right away because takeFocus begins by restoring it.
    for (TokenRef* end : {&sel->anchor_, &sel->focus_}) {
        end->set(at.tokenShared(), at.offset());
        end->cacheLoc();
    }
    return sel;
}

std::shared_ptr<CoreComponent> TextSelection::newClone() const
{
    // The clone starts without ends and without this selection's edit range.
    return std::make_shared<TextSelection>(Token{});
}

const CellSecurity& TextSelection::cellSecurity(const Cell& cell)
{
    // A cell without settings of its own falls back to the default ones, so callers need no null
    // check.
    return cell.security() ? *cell.security() : *CellSecurity::defaultSecurity();
}

bool TextSelection::isDisplayableCharacter(char16_t c)
{
    // The one control character let through, because keyPressed turns it into a paragraph mark.
    // The rest below 0x20 and the range 0x7F to 0x9F are refused.
    if (c == u'\n')
        return true;
    if (c < 0x20)
        return false;
    if (c < 0x7F)
        return true;
    if (c < 0xA0)
        return false;
    // A lone half of a pair would be written as U+FFFD.
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    // Finds the first block that starts after c, so the block before it is the only one that can
    // hold c; this relies on a table sorted by first. With blocks 0x0100 to 0x017F and 0x0180 to
    // 0x024F, 0x0150 finds the second and steps back to the first.
    const auto* end = std::end(unicode::basicPlaneBlocks);
    const auto* block = std::upper_bound(std::begin(unicode::basicPlaneBlocks), end, c,
        [](char16_t v, const unicode::Block& b) { return v < b.first; });
    if (block == std::begin(unicode::basicPlaneBlocks))
        return false;
    --block;
    // A character in a gap between two blocks lies past the end of the block found and is refused.
    return c <= block->last && block->first != 0xFFF0; // Specials
}

// Keeps the earlier value because scopes nest: cutAction calls deleteKey, which calls
// deleteKeyOperation. Clearing the flag in the innermost one would let caret paints in before the
// cut is done.
TextSelection::BusyScope::BusyScope(TextSelection& sel)
    : sel_(sel)
    , was_(sel.busy_)
{
    sel.busy_ = true;
}

TextSelection::BusyScope::~BusyScope()
{
    sel_.busy_ = was_;
}

// Chosen afresh on each call. An edit that collapses the run changes which of the two answers, so
// a reference kept across an edit may be the wrong one.
TextTip& TextSelection::tip() const
{
    if (isMerged())
        return *paragTip_;
    return *spanTip_;
}

Cell* TextSelection::anchorCell() const
{
    return anchor_.token() ? anchor_.token()->cell() : nullptr;
}

// --- permissions ---

bool TextSelection::canEdit() const
{
    if (accessLevelOf(win())->overrideCells())
        return true;
    // The anchor's cell decides for the whole selection; cells further along the run are not
    // asked.
    const Cell* cell = anchorCell();
    return cell && cellSecurity(*cell).editText();
}

bool TextSelection::canCursor() const
{
    const Cell* cell = anchorCell();
    return cell && cellSecurity(*cell).moveCaret();
}

// --- command queries ---

bool TextSelection::canBackspace() const
{
    return tip().canBackspace() && canEdit();
}

bool TextSelection::canCopy() const
{
    // Copying leaves the text as it is, so no edit permission is asked, unlike for cutting.
    return tip().canCopy();
}

bool TextSelection::canCut() const
{
    return tip().canCut() && canEdit();
}

bool TextSelection::canDelete() const
{
    return tip().canDelete() && canEdit();
}

bool TextSelection::canPaste() const
{
    if (!canEdit())
        return false;
    const AbsClipboard* board = clipboard();
    return Tooltip::canPaste() || (board && board->canInputText());
}

bool TextSelection::canLeftKey() const
{
    return tip().canLeftKey() && canCursor();
}

bool TextSelection::canRightKey() const
{
    return tip().canRightKey() && canCursor();
}

bool TextSelection::canUpKey() const
{
    return tip().canUpKey() && canCursor();
}

bool TextSelection::canDownKey() const
{
    return tip().canDownKey() && canCursor();
}

// --- keys and commands ---

void TextSelection::record(const std::shared_ptr<Operation>& op, bool edit)
{
    OperationsManager* list = opMan();
    // Without a list or an operation nothing runs, and the caret and the expression editor stay
    // untouched.
    if (!list || !op)
        return;
    // Keeps the selection alive through exec, should the operation drop other references to it;
    // postExec and cursorOn still need it afterwards.
    const auto keep = sharedTip();
    // The composite runs only the mid steps of its commands: the caret and the expression
    // editor are kept in step here, around the whole edit.
    if (edit) {
        // Read before exec, while the ends still stand where the edit begins.
        recordToken(singleToken());
        cursorOff();
    }
    list->exec(op);
    if (edit) {
        postExec();
        cursorOn();
    }
}

void TextSelection::keyPressed(char16_t c, const CoreKeyEvent&)
{
    waitForCURSOR();
    const BusyScope busy(*this);
    VisibleToken* at = anchor_.token();
    if (!at || !isDisplayableCharacter(c) || !canType())
        return;
    // The style is read before anything runs: the deletion of a run may take the anchor's token.
    std::shared_ptr<VisibleToken> token;
    if (c == u'\n') {
        // A new paragraph starts in the style of the one it splits.
        token = CarriageReturn::make(at->paragStyle());
    } else {
        // An anchor on a paragraph mark has no character style to pass on, so the null fragment
        // style is used; otherwise the typed character takes the style of the anchor's token.
        std::shared_ptr<TextStyle> style = at->isParag() ? FragmentStyle::nullFragmentStyle() : at->textStyle();
        token = TextStream(QString(QChar(c)), std::move(style)).nextToken();
    }
    auto typing = std::make_shared<CompositeOperation>(sharedTip());
    // Over a run the deletion goes into the same composite ahead of the insertion, so typing over
    // text is one step in the list.
    if (!isMerged())
        typing->add(spanTip_->deleteTextOperation());
    // paragTip_ is named directly: the deletion has not run yet, so tip() would still answer with
    // spanTip_, while the insertion is meant for the caret that is left.
    typing->add(paragTip_->insertCharOperation(std::move(token)));
    record(typing);
}

void TextSelection::enter(const CoreKeyEvent& event)
{
    keyPressed(u'\n', event);
}

void TextSelection::backspace(const CoreKeyEvent&)
{
    waitForCURSOR();
    const BusyScope busy(*this);
    if (!canBackspace())
        return;
    // A caret removes one character, a run goes as a whole. Both operations come from spanTip_,
    // even though paragTip_ is the active tip at a caret.
    record(isMerged() ? spanTip_->backspaceCharOperation() : spanTip_->deleteTextOperation());
}

void TextSelection::deleteKey()
{
    waitForCURSOR();
    const BusyScope busy(*this);
    if (!canDelete())
        return;
    record(deleteKeyOperation());
}

// Builds the deletion without running it, so that deleteKey can record it alone and
// pasteTextOperation can put it ahead of its insertion.
std::shared_ptr<CompositeOperation> TextSelection::deleteKeyOperation()
{
    waitForCURSOR();
    const BusyScope busy(*this);
    return isMerged() ? spanTip_->deleteCharOperation() : spanTip_->deleteTextOperation();
}

// The four arrow keys differ only in the query that allows them and the operation they run; both
// are passed in, so the busy scope and the check are written once.
template <class Arrow>
void TextSelection::arrowKey(bool (TextSelection::*can)() const)
{
    waitForCURSOR();
    const BusyScope busy(*this);
    // The caret command switches the caret off and on itself.
    if ((this->*can)())
        record(std::make_shared<Arrow>(sharedTip()), false);
}

void TextSelection::leftKey(const CoreKeyEvent&)
{
    arrowKey<ArrowLeftOperation>(&TextSelection::canLeftKey);
}

void TextSelection::rightKey(const CoreKeyEvent&)
{
    arrowKey<ArrowRightOperation>(&TextSelection::canRightKey);
}

void TextSelection::upKey(const CoreKeyEvent&)
{
    arrowKey<ArrowUpOperation>(&TextSelection::canUpKey);
}

void TextSelection::downKey(const CoreKeyEvent&)
{
    arrowKey<ArrowDownOperation>(&TextSelection::canDownKey);
}

// Busy spans every clipboard call: a read from another program may run the event loop, and a
// caret paint run there would meet ends about to move.

void TextSelection::copyAction()
{
    if (!canCopy())
        return; // a caret copies nothing: the clipboard stays as it was
    const BusyScope busy(*this);
    const auto run = buildPacket();
    if (AbsClipboard* board = clipboard())
        board->putTexttData(*run);
}

void TextSelection::cutAction()
{
    if (!canCut())
        return; // a caret cuts nothing
    const BusyScope busy(*this);
    // Cleared first, so what packet() holds after the deletion comes from this cut. Otherwise an
    // older packet could reach the clipboard when deleteKey refuses.
    packet(nullptr);
    deleteKey();
    // What the deletion took out; nothing when it was refused.
    const auto removed = packet();
    AbsClipboard* board = clipboard();
    if (board && removed && !removed->tokens().isEmpty())
        board->putTexttData(*removed);
}

void TextSelection::pasteAction()
{
    if (!canPaste())
        return;
    waitForCURSOR();
    const BusyScope busy(*this);
    const AbsClipboard* board = clipboard();
    // Text on the clipboard takes precedence; the general paste is used only when there is none.
    if (board && board->canInputText())
        pasteTextOperation();
    else
        Tooltip::pasteAction();
}

void TextSelection::pasteTextOperation()
{
    waitForCURSOR();
    const BusyScope busy(*this);
    const AbsClipboard* board = clipboard();
    auto text = board ? board->getTextPacket() : nullptr;
    // Returns before the composite is built, so a clipboard that yields no text does not cost the
    // user the selected run.
    if (!text)
        return;
    auto paste = std::make_shared<CompositeOperation>(sharedTip());
    if (!isMerged())
        paste->add(deleteKeyOperation());
    paste->add(paragTip_->insertTextOperation(std::move(text)));
    record(paste);
}

std::shared_ptr<TokenPacket> TextSelection::buildPacket()
{
    auto run = TokenPacket::brandNew();
    // Stored before the early returns, so packet() refers to this run even when it stays empty.
    packet(run);
    VisibleToken* first = firstRef()->token();
    int from = firstRef()->offset();
    VisibleToken* last = lastRef()->token();
    const int to = lastRef()->offset();
    // A run that ends on the chain's first token has no characters in front of that end, so the
    // empty packet is returned.
    if (!first || !last || last->isFirst())
        return run;
    // The chain's first token holds no character: the run starts at the token after it.
    if (first->isFirst()) {
        first = first->nextVisToken();
        // The offset belonged to the token just left, so it starts again at 0.
        from = 0;
        if (!first)
            return run;
    }
    // Head and tail are cut from copies: a paragraph mark hands itself out as its own part.
    const auto piece = [](const VisibleToken& t, int a, int b) -> std::shared_ptr<VisibleToken> {
        const auto copy = cloneAs(t);
        auto part = copy ? copy->subToken(a, b) : nullptr;
        return part && part->length() > 0 ? part : nullptr;
    };
    // Inside one token only the part between the offsets is taken: 2 to 5 in "example" gives
    // "amp".
    if (first == last) {
        if (auto part = piece(*first, from, to))
            run->add(std::move(part));
        return run;
    }
    // Head from its offset to its end, whole tokens between, tail up to its offset: "hello" from
    // 3, "big" and "world" to 2 give "lo", "big" and "wo". An end on a token's edge would give an
    // empty part, which piece turns into null and which is then left out.
    if (auto head = piece(*first, from, first->length()))
        run->add(std::move(head));
    for (VisibleToken* t = first->nextVisToken(); t && t != last; t = t->nextVisToken())
        run->add(ownerOf(t));
    if (auto tail = piece(*last, 0, to))
        run->add(std::move(tail));
    return run;
}

void TextSelection::nameEnterPressed(const QString& name)
{
    auto* token = dynamic_cast<ExpToken*>(anchor_.token());
    if (!token)
        return;
    // Only a real change of name is recorded; Enter on the same name just brings the caret back.
    if (token->name() != name) {
        auto shared = heldAs<ExpToken>(token);
        if (OperationsManager* list = opMan(); list && shared)
            list->exec(std::make_shared<NameOperation>(sharedTip(), std::move(shared), name));
    }
    cursorOn();
}

// --- the caret ---

void TextSelection::repaintAndPaintCaret()
{
    if (busy_)
        return; // dropped: the next toggle posts another
    // While this is set the assertion in waitForCURSOR fails, so an edit started from inside the
    // paint is caught in builds with assertions.
    caretPainting_ = true;
    // Both ends must still lie on lines in their canvas, since a blink can come after an edit has
    // taken their tokens out.
    if (onAttachedLine(anchor_.token()) && onAttachedLine(focus_.token())) {
        repaint();
        Tool* t = tool();
        if (AbsAppBookPanel* panel = t ? t->bookPanel() : nullptr)
            panel->paintCanvas_FX();
    }
    caretPainting_ = false;
}

void TextSelection::waitForCURSOR() const
{
    // The caret paint and the edits both run on the UI thread and never inside one another.
    assert(!caretPainting_);
}

void TextSelection::cursorOn()
{
    tip().cursorOn(cursor_);
}

// --- focus and painting ---

void TextSelection::takeFocus()
{
    // The mirror of loseFocus, which caches the locations after the tip has given up focus. Here
    // they are restored first, so the tip finds the ends in place.
    anchor_.restoreLoc();
    focus_.restoreLoc();
    tip().takeFocus();
}

void TextSelection::loseFocus()
{
    tip().loseFocus();
    anchor_.cacheLoc();
    focus_.cacheLoc();
}

void TextSelection::prePaint(AbsGraphicContext& gc, const RectDouble& damaged)
{
    // Set even while the caret is hidden, as the reference serves more than the caret's own
    // prePaint. postPaint has to follow, or the context would keep pointing at this selection.
    gc.twoRef(this);
    if (cursor_.isVisible())
        tip().prePaint(gc, damaged);
}

void TextSelection::postPaint(AbsGraphicContext& gc)
{
    gc.twoRef(nullptr);
    gc.caretToken(nullptr);
}

void TextSelection::repaint()
{
    tip().repaint();
}

void TextSelection::shift33()
{
    takeParagraphMoved();
    // Both tips forget their pending edit, not just the active one, since the selection may have
    // changed between caret and run since it was noted.
    paragTip_->forgetPendingEdit();
    spanTip_->forgetPendingEdit();
    Cell* cell = anchorCell();
    if (!cell)
        return;
    // The walk starts at the top cell's canvas, not the anchor's, so canvases ahead of the anchor
    // are shifted as well.
    for (TextCanvas* c = cell->topCell()->textCanvas(); c; c = c->nextCanvas())
        c->shift55(nullptr, this);
}

// --- pointer ---

TextHandler* TextSelection::textHandler() const
{
    // Null when there is no handler or it is of another kind; double and triple clicks then do
    // nothing.
    return dynamic_cast<TextHandler*>(mouseHandler());
}

void TextSelection::mouseClickedDouble(double x, double y, const CoreMouseEvent& event)
{
    if (TextHandler* handler = textHandler())
        handler->mouseClickedDouble(x, y, event);
}

void TextSelection::mouseClickedTriple(double x, double y, const CoreMouseEvent& event)
{
    if (TextHandler* handler = textHandler())
        handler->mouseClickedTriple(x, y, event);
}

// --- the rest of the table ---

std::shared_ptr<Tooltip> TextSelection::parentPrimaryTip() const
{
    Tool* t = tool();
    return t ? t->defaultTip() : nullptr;
}

std::shared_ptr<AbsActionAgent> TextSelection::styleAgent(int32_t level)
{
    return tip().styleAgent(level);
}

CorePackage* TextSelection::pack() const
{
    const Cell* cell = anchorCell();
    return cell ? cell->pack() : nullptr;
}

// --- the ends ---

void TextSelection::tokenSplit(const VisibleToken& token, int index, const std::shared_ptr<VisibleToken>& left,
                               const std::shared_ptr<VisibleToken>& right)
{
    // Each end is handled by itself, because both may lie in the split token and on different
    // sides of the cut.
    endOnSplit(anchor_, token, index, left, right);
    endOnSplit(focus_, token, index, left, right);
}

void TextSelection::tokenSubsumed(const std::shared_ptr<VisibleToken>& joined, const VisibleToken& left,
                                  const VisibleToken& right)
{
    endOnJoin(anchor_, joined, left, right);
    endOnJoin(focus_, joined, left, right);
}

std::shared_ptr<RealTokenSplitRecord> TextSelection::findTokenSplitRecord(const VisibleToken& token, int index) const
{
    return recordCutAt(splitRecords_, token, index);
}

std::shared_ptr<RealTokenSplitRecord> TextSelection::findTokenSplitRecord(const Tile& left, const Tile& right) const
{
    return recordJoining(splitRecords_, left, right);
}

void TextSelection::addSplitRecord(std::shared_ptr<RealTokenSplitRecord> record)
{
    splitRecords_.push_back(std::move(record));
}

bool TextSelection::isMerged() const
{
    const TokenRef* first = firstRef();
    const TokenRef* last = lastRef();
    VisibleToken* a = first->token();
    VisibleToken* b = last->token();
    // Two ends without tokens count as merged; one end with a token and one without do not.
    if (!a || !b)
        return a == b;
    if (a == b)
        return first->offset() == last->offset();
    // One place between neighbouring tokens can be written in two ways. From offset 3 in "foo" to
    // offset 0 in a following "bar" nothing lies between, so it is a caret; from offset 2 in "foo"
    // it is a run of one character.
    return a->nextVisToken() == b && a->refOnRightEdge(*first) && b->refOnLeftEdge(*last);
}

void TextSelection::leftCursor()
{
    // The end on the side of the movement leads: the first end goes left, and in rightCursor the
    // last one goes right, whichever of them is the anchor.
    firstEnd().leftCursor();
    mergeFirst();
}

void TextSelection::rightCursor()
{
    lastEnd().rightCursor();
    mergeLast();
}

VisibleToken* TextSelection::singleToken() const
{
    return tip().singleToken();
}

void TextSelection::loadExpEditor(VisibleToken& token)
{
    auto* expression = dynamic_cast<ExpToken*>(&token);
    // Any other kind of token leaves the console alone, while resetExpEditor unloads the editors
    // whatever token it is given.
    if (AbsConsole* console = consoleOf(win()); console && expression)
        console->loadExpEditor(*expression);
}

void TextSelection::resetExpEditor(VisibleToken&)
{
    if (AbsConsole* console = consoleOf(win()))
        console->unloadEditors();
}

void TextSelection::printChildren(TabbedStream& stream) const
{
    stream.level += 1;
    anchor_.print(stream);
    focus_.print(stream);
    // The stream belongs to the caller, so the level raised above has to be put back.
    stream.level -= 1;
}

void TextSelection::postSerialize()
{
    Selection::postSerialize();
    VisibleToken* last = lastToken();
    // Visits the tokens from the first up to but not including the last; with both ends in one
    // token none is visited.
    for (VisibleToken* t = firstToken(); t && t != last; t = t->nextVisToken())
        t->postSerialize();
}

} // namespace varnel
