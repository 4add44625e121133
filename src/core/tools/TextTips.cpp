/*
 * Works out which tokens, lines, paragraphs, cells and pages the text selection concerns, and
 * builds its text edits. TextTip holds what both tips share, ParagTip reads the caret from the
 * anchor, and SpanTip walks the run between the two ends in text order. When a join precedes the
 * reflow, merg chooses the start and leaves it in pending_; shift33 uses that up, reflows the
 * lines and may move the canvas's frontier on. Style commands come in through styleAgent, which
 * turns a level into targets listed by the tip's own books, parts, pages or parags.
 */
#include "tools/TextTips.h"

#include "doc/Cell.h"
#include "doc/CoreBook.h"
#include "doc/CorePage.h"
#include "draw/AbsGraphicContext.h"
#include "ops/CompositeOperation.h"
#include "ops/TextOperations.h"
#include "text/AbsLine.h"
#include "text/BottomLine.h"
#include "text/EditReflow.h"
#include "text/PadTokens.h"
#include "text/ParagToken.h"
#include "text/TextCanvas.h"
#include "text/TokenPacket.h"
#include "text/VisibleLine.h"
#include "text/VisibleToken.h"
#include "tools/TextSelection.h"

namespace varnel {

namespace {

// The last visible token of the text token is in.
VisibleToken* lastTextToken(const VisibleToken& token)
{
    // None for a token on no line or on a line without a canvas. Going back from the bottom pad of
    // the last canvas finds the end of the whole chain, not of this token's cell.
    const AbsLine* line = token.line();
    const TextCanvas* canvas = line ? line->canvas() : nullptr;
    const TextCanvas* last = canvas ? canvas->lastCanvas() : nullptr;
    return last ? last->bottomLine()->bottomPad()->prevVisToken() : nullptr;
}

// Skips null and duplicates and keeps the order in which elements were first met, so callers can
// pass a lookup's result unchecked.
template <class T>
void addOnce(QList<T*>& list, T* element)
{
    if (element && !list.contains(element))
        list.append(element);
}

} // namespace

// --- TextTip ---

TextTip::TextTip(TextSelection& owner)
    : owner_(&owner)
{
}

Tool* TextTip::tool() const
{
    return owner_->tool();
}

// The anchor's cell, whichever end comes first in the text; a run may reach into other cells.
Cell* TextTip::cell() const
{
    return owner_->anchorCell();
}

VisibleToken* TextTip::firstToken() const
{
    return owner_->firstToken();
}

VisibleToken* TextTip::lastToken() const
{
    return owner_->lastToken();
}

// The next paragraph's mark after the last end, or the chain's last visible token when the last
// end is in the final paragraph. The repaint ends at it, and moveFrontier uses it as its limit.
VisibleToken* TextTip::safeLastToken() const
{
    VisibleToken* last = lastToken();
    if (!last)
        return nullptr;
    if (ParagToken* next = last->nextParagHolder())
        return next;
    return lastTextToken(*last);
}

VisibleToken* TextTip::chainFirstToken() const
{
    const VisibleToken* first = firstToken();
    const AbsLine* line = first ? first->line() : nullptr;
    const TextCanvas* canvas = line ? line->canvas() : nullptr;
    return canvas ? canvas->firstCanvas()->firstToken() : nullptr;
}

// Up to three visible tokens before the first end, fewer near the start of the text. With tokens
// numbered from 1 and the first end on token 6 this gives 3; on token 2 it gives 1.
VisibleToken* TextTip::spanRuleStart() const
{
    VisibleToken* t = firstToken();
    for (int i = 0; t && i < 3; ++i) {
        VisibleToken* before = t->prevVisToken();
        if (!before)
            break;
        t = before;
    }
    return t;
}

// True sends the join and the reflow back to the chain's first token. That is needed when there is
// no frontier yet, or when the near start does not lie before it: the text leading up to the edit
// cannot then be relied on as laid out.
bool TextTip::startsAtChainStart() const
{
    if (!mayStartAtChainStart())
        return false;
    if (owner_->editRange() == TextSelection::EditRange::wholeText)
        return true;
    // Near the edit only where the text up to the span rule's start is laid out and joined here.
    const VisibleToken* start = spanRuleStart();
    const AbsLine* line = start ? start->line() : nullptr;
    const TextCanvas* canvas = line ? line->canvas() : nullptr;
    const VisibleLine* frontier = canvas ? canvas->frontier() : nullptr;
    return !frontier || !AbsLine::proceeds(*line, *frontier);
}

// Answers from the choice merg stored, not from a fresh look at the frontier, so it means
// something only between merg and the shift33 that clears pending_.
VisibleToken* TextTip::joinFirstToken() const
{
    return pending_.fromChainStart ? chainFirstToken() : spanRuleStart();
}

VisibleToken* TextTip::merg(TextSelectionI& selection)
{
    // Stored before the base join runs, so that joinFirstToken gives this choice during it and
    // shift33 starts from the same place afterwards, even if the join has changed the tokens or
    // lines that the choice was read from.
    pending_.set = true;
    pending_.fromChainStart = startsAtChainStart();
    VisibleToken* latest = TextTipI::merg(selection);
    // Held weakly: if the joined token is gone by the time of the reflow, the lock in shift33
    // gives null and dirtyEnd passes over it.
    pending_.latestJoined = ownerOf(latest);
    return latest;
}

// The furthest token the reflow has to reach. It begins just after the last end and is pushed
// later by a rejoined word, and by the end of the paragraph when a paragraph mark moved.
VisibleToken* TextTip::dirtyEnd(VisibleToken* latestJoined, bool paragraphMoved) const
{
    VisibleToken* last = lastToken();
    if (!last)
        return nullptr;
    // The token after the last end: an undone deletion leaves the caret before what came back.
    VisibleToken* end = last->nextVisToken() ? last->nextVisToken() : last;
    // Moves the end forward and never back; a null token or one no longer on a line is ignored.
    const auto later = [&end](VisibleToken* t) {
        if (t && t->line() && end->proceeds(*t))
            end = t;
    };
    // A word the join put together again may break elsewhere now.
    later(latestJoined);
    // A paragraph mark moved: the style of a paragraph governs every one of its lines.
    if (paragraphMoved) {
        // With a following paragraph, the token before its mark closes this one; without, the
        // paragraph runs to the end of the chain.
        ParagToken* mark = last->nextParagHolder();
        later(mark ? mark->prevVisToken() : lastTextToken(*last));
    }
    return end;
}

// Reflows from the chosen start through the dirty end. It also works without a merg before it, as
// for a style change: the start is then decided here.
void TextTip::shift33()
{
    TextSelection& sel = *owner_;
    const bool paragraphMoved = sel.takeParagraphMoved();
    const bool fromChainStart = pending_.set ? pending_.fromChainStart : startsAtChainStart();
    const auto latest = pending_.latestJoined.lock();
    // Cleared ahead of the early return below, so a choice made for one edit cannot leak into the
    // next.
    pending_ = {};
    // Looked up only now, after any join: pending_ keeps which rule to use, not a token, because
    // the join may have replaced the tokens around the edit.
    VisibleToken* start = fromChainStart ? chainFirstToken() : spanRuleStart();
    VisibleToken* end = dirtyEnd(latest.get(), paragraphMoved);
    AbsLine* startLine = start ? start->line() : nullptr;
    AbsLine* from = start && startLine ? firstLineSafe(*start) : nullptr;
    if (!from || !end)
        return;
    // These keep both tokens alive through the reflow, which takes the end by reference; the start
    // is read again after it.
    const auto keepStart = ownerOf(start);
    const auto keepEnd = ownerOf(end);
    // Whether everything before the start is laid out and joined here, read before the reflow
    // moves the lines: then this edit moves the frontier on.
    const VisibleLine* frontier = startLine->canvas() ? startLine->canvas()->frontier() : nullptr;
    // If text before the start is still not laid out, moving the frontier past it would make later
    // edits start near themselves on the strength of lines that were never prepared.
    const bool covered = start->isFirst() || (frontier && AbsLine::proceeds(*startLine, *frontier));
    const EditReflowStop stop = reflowAfterTextEdit(*from, *end, &sel);
    if (covered)
        moveFrontier(*start, stop.lastLine);
}

void TextTip::moveFrontier(const VisibleToken& start, VisibleLine* laidThrough) const
{
    // A start that lost its line in the reflow no longer marks a place in the text, so the
    // frontier is left alone.
    if (!laidThrough || !laidThrough->canvas() || !start.line())
        return;
    // The join covered the text up to the mark of the next paragraph: the lines wholly before
    // the mark's line, or all of them in the last paragraph.
    VisibleLine* reached = laidThrough;
    if (VisibleToken* mark = safeLastToken(); mark && mark->isParag()) {
        VisibleLine* before = mark->line() ? mark->line()->prevVisLine() : nullptr;
        // The mark is on the first visible line, so no line lies wholly before it.
        if (!before)
            return;
        if (AbsLine::proceeds(*before, *reached))
            reached = before;
    }
    // Taken from the line finally reached, which may be on an earlier canvas than the one where
    // the reflow stopped.
    TextCanvas* canvas = reached->canvas();
    const VisibleLine* frontier = canvas ? canvas->frontier() : nullptr;
    if (canvas && (!frontier || AbsLine::proceeds(*frontier, *reached)))
        canvas->frontier(reached);
}

void TextTip::repaint()
{
    VisibleToken* first = safeFirstToken();
    VisibleToken* last = safeLastToken();
    AbsLine* line = first ? first->line() : nullptr;
    if (!line || !last)
        return;
    // Begins one visible line above the first token's, where there is one.
    if (AbsLine* before = line->prevVisLine())
        line = before;
    const AbsLine* end = last->line();
    // Ends after the last token's line, or sooner at an obscured line, from which on nothing is
    // marked.
    for (AbsLine* l = line; l && !l->isObsecured(); l = l->nextLine()) {
        l->repaint();
        if (l == end)
            break;
    }
}

// Levels 1, 2, 3 and 5 take their targets from the lists of the tip that was asked. Level 4 gives
// none here; SpanTip answers it before falling back to this.
std::shared_ptr<AbsActionAgent> TextTip::styleAgent(int32_t level)
{
    switch (level) {
    case 1: return std::make_shared<StyleBookActionAgent>(heldTargets(books()));
    case 2: return std::make_shared<StylePartActionAgent>(heldTargets(parts()));
    case 3: return std::make_shared<StyleParagActionAgent>(heldTargets(parags()));
    case 5: return std::make_shared<StylePageActionAgent>(heldTargets(pages()));
    default: return nullptr;
    }
}

// --- ParagTip ---

VisibleToken* ParagTip::singleToken() const
{
    return owner().anchor().token();
}

// At offset 0 the character to remove belongs to the token before. When that is the chain's first
// token, or there is none, only a paragraph token can still be backspaced. Offset 3 in the second
// token allows it; offset 0 there does so only if that token is a paragraph token.
bool ParagTip::canBackspace() const
{
    const TokenRef& caret = owner().anchor();
    const VisibleToken* token = caret.token();
    if (!token || token->isFirst())
        return false;
    if (caret.offset() != 0)
        return true;
    const VisibleToken* before = token->prevVisToken();
    if (before && !before->isFirst())
        return true;
    return token->isParag();
}

// Refused only without a token or at the end of the last visible token; at the end of an earlier
// one there is still the next token to delete from.
bool ParagTip::canDelete() const
{
    const TokenRef& caret = owner().anchor();
    const VisibleToken* token = caret.token();
    if (!token)
        return false;
    return caret.offset() != token->length() || token->nextVisToken() != nullptr;
}

bool ParagTip::canLeftKey() const
{
    return owner().anchor().token() && owner().anchor().canLeftKey();
}

bool ParagTip::canRightKey() const
{
    return owner().anchor().token() && owner().anchor().canRightKey();
}

bool ParagTip::canUpKey() const
{
    return owner().anchor().token() && owner().anchor().canUpKey();
}

bool ParagTip::canDownKey() const
{
    return owner().anchor().token() && owner().anchor().canDownKey();
}

// Marks the caret's line alone, unlike the base version, which goes on to the next paragraph mark.
void ParagTip::repaint()
{
    const VisibleToken* caret = owner().anchor().token();
    if (AbsLine* line = caret ? caret->line() : nullptr)
        line->repaint();
}

void ParagTip::takeFocus()
{
    owner().cursorOn();
    if (VisibleToken* caret = owner().anchor().token(); caret && caret->isExp())
        owner().loadExpEditor(*caret);
}

// Undoes takeFocus: the blink stops, and an expression token gives up the editor that was loaded
// for it.
void ParagTip::loseFocus()
{
    owner().cursor().turnOff();
    if (VisibleToken* caret = owner().anchor().token(); caret && caret->isExp())
        owner().resetExpEditor(*caret);
}

void ParagTip::cursorOn(Cursor& cursor)
{
    cursor.turnOn();
}

void ParagTip::prePaint(AbsGraphicContext& gc, const RectDouble&)
{
    gc.caretToken(owner().anchor().token());
}

QList<CoreBook*> ParagTip::books() const
{
    QList<CoreBook*> list;
    if (const VisibleToken* caret = owner().anchor().token())
        addOnce(list, caret->book());
    return list;
}

namespace {

// The paragraph token governing the caret's paragraph; it may stand in an earlier cell.
ParagToken* caretHolder(const TextSelection& sel)
{
    const VisibleToken* caret = sel.anchor().token();
    return caret ? caret->paragHolder() : nullptr;
}

} // namespace

QList<Part*> ParagTip::parts() const
{
    QList<Part*> list;
    // Part is named because the list holds Part pointers and cell() gives a Cell pointer; the
    // template could not deduce one type from both.
    if (const ParagToken* holder = caretHolder(owner()))
        addOnce<Part>(list, holder->cell());
    return list;
}

QList<CorePage*> ParagTip::pages() const
{
    QList<CorePage*> list;
    if (const ParagToken* holder = caretHolder(owner()))
        addOnce(list, holder->page());
    return list;
}

QList<ParagToken*> ParagTip::parags() const
{
    QList<ParagToken*> list;
    addOnce(list, caretHolder(owner()));
    return list;
}

// Wraps the insertion with the selection and this tip, the tip being passed as the TextTipI of the
// edit. The caller gets the composite back.
std::shared_ptr<CompositeOperation> ParagTip::insertCharOperation(std::shared_ptr<VisibleToken> token)
{
    const std::shared_ptr<TooltipI> sel = owner().sharedTip();
    return textEditComposite(sel, std::dynamic_pointer_cast<TextTipI>(sharedTip()),
        std::make_shared<InsertCharOperation>(sel, std::move(token)));
}

std::shared_ptr<CompositeOperation> ParagTip::insertTextOperation(std::shared_ptr<TokenPacket> packet)
{
    const std::shared_ptr<TooltipI> sel = owner().sharedTip();
    return textEditComposite(sel, std::dynamic_pointer_cast<TextTipI>(sharedTip()),
        std::make_shared<InsertTextOperation>(sel, std::move(packet)));
}

// --- SpanTip ---

bool SpanTip::canBackspace() const
{
    return !owner().isMerged();
}

bool SpanTip::canCopy() const
{
    return !owner().isMerged();
}

bool SpanTip::canCut() const
{
    return !owner().isMerged();
}

bool SpanTip::canDelete() const
{
    return !owner().isMerged();
}

// Visits the tokens that have something selected, in text order. With "ab" followed by "cd", a run
// from offset 2 of "ab" to offset 1 of "cd" visits only "cd"; one from offset 0 of "ab" to offset
// 0 of "cd" visits only "ab".
template <class Visit>
void SpanTip::walkSpan(Visit&& visit) const
{
    const TokenRef* first = owner().firstRef();
    const TokenRef* last = owner().lastRef();
    VisibleToken* from = first->token();
    VisibleToken* to = last->token();
    if (!from || !to)
        return;
    // A run from the end of a token starts at the next; one ending at character 0 leaves its
    // last token out.
    if (from->isFirst() || (from != to && first->offset() >= from->length()))
        from = from->nextVisToken();
    for (VisibleToken* t = from; t; t = t->nextVisToken()) {
        if (t == to) {
            if (last->offset() > 0)
                visit(t);
            break;
        }
        visit(t);
    }
}

std::vector<const DocElement*> SpanTip::spanTokens() const
{
    std::vector<const DocElement*> tokens;
    walkSpan([&](const VisibleToken* t) { tokens.push_back(t); });
    return tokens;
}

std::vector<StyleReadGroup> SpanTip::spanGroups() const
{
    if (const ScopeWalk* walk = scopeWalk())
        return walk->groups;
    // Grouped on the walk itself: the range's tokens are visited once, while they are at hand.
    StyleReadGrouping grouping;
    walkSpan([&](const VisibleToken* t) { grouping.add(t); });
    return grouping.take();
}

// One walk of the run, kept for the current read scope and shared by the groups and the paragraph
// list. Scope 0 means none is open and gives null, so callers walk afresh. The run must not change
// within a scope, since the scope number is all that is compared, and the pointer's content is
// overwritten by the first read in another scope.
const SpanTip::ScopeWalk* SpanTip::scopeWalk() const
{
    const uint64_t scope = StyleReadScope::current();
    if (scope == 0)
        return nullptr;
    if (scopeWalk_.scope == scope)
        return &scopeWalk_;
    // The paragraphs from the first token's holder through the last token's are that holder and
    // the paragraph tokens the run meets, so the one walk that groups the run finds them too.
    VisibleToken* first = firstToken();
    VisibleToken* last = lastToken();
    ParagToken* start = first ? first->paragHolder() : nullptr;
    ParagToken* stop = last ? last->paragHolder() : nullptr;
    QList<ParagToken*> found;
    // Nothing to look for when the run stays within one paragraph, or when the first token has no
    // holder, which leaves the list empty just as parags() would.
    bool reached = !start || start == stop;
    if (start)
        found.append(start);
    StyleReadGrouping grouping;
    walkSpan([&](VisibleToken* t) {
        grouping.add(t);
        // The run may begin on the holder itself, which is already in the list. From the middle of
        // paragraph 1 into paragraph 3, the list starts with 1, and the walk adds 2 and then 3,
        // where it stops looking.
        if (!reached && t->isParag() && t != start) {
            found.append(static_cast<ParagToken*>(t));
            reached = t == stop;
        }
    });
    // A run ending at character 0 of a paragraph token leaves that token out of its tokens only.
    if (!reached && stop == last && stop != start) {
        found.append(stop);
        reached = true;
    }
    // If the walk never met the last holder, the list collected may be incomplete, so parags()
    // builds it by stepping from holder to holder.
    scopeWalk_ = { scope, grouping.take(), reached ? std::move(found) : parags() };
    return &scopeWalk_;
}

// Level 4 gets the tip itself, not a list, and so reads the run through it. Level 3 reuses the
// scope's walk where one is open; otherwise the base asks parags().
std::shared_ptr<AbsActionAgent> SpanTip::styleAgent(int32_t level)
{
    if (level == 4)
        return std::make_shared<StyleSpanActionAgent>(std::dynamic_pointer_cast<SpanTipI>(sharedTip()));
    if (const ScopeWalk* walk = level == 3 ? scopeWalk() : nullptr)
        return std::make_shared<StyleParagActionAgent>(heldTargets(walk->parags));
    return TextTip::styleAgent(level);
}

QList<CoreBook*> SpanTip::books() const
{
    QList<CoreBook*> list;
    if (const VisibleToken* first = firstToken())
        addOnce(list, first->book());
    return list;
}

QList<Part*> SpanTip::parts() const
{
    // The cells from the first token's through the last token's: every cell between holds only
    // text of the run, and holds some unless it is empty.
    QList<Part*> list;
    Cell* from = firstToken() ? firstToken()->cell() : nullptr;
    Cell* to = lastToken() ? lastToken()->cell() : nullptr;
    for (Cell* c = from; c; c = c->nextCell()) {
        const TextCanvas* canvas = c->textCanvas();
        const AbsLine* top = canvas ? canvas->topLine()->nextLine() : nullptr;
        // The end cells count even when empty. For a run over cells A, B, C and D with no visible
        // line in C, the list is A, B, D.
        if (c == from || c == to || (top && top->isVisibleLine()))
            addOnce<Part>(list, c);
        if (c == to)
            break;
    }
    return list;
}

// Cells of one run often share a page, which is then listed once.
QList<CorePage*> SpanTip::pages() const
{
    QList<CorePage*> list;
    for (Part* p : parts())
        addOnce(list, p->page());
    return list;
}

// Includes the paragraph the run starts in, even from its middle, and the one it ends in. Without
// a holder for the last token it goes on to the chain's last paragraph.
QList<ParagToken*> SpanTip::parags() const
{
    QList<ParagToken*> list;
    VisibleToken* first = firstToken();
    VisibleToken* last = lastToken();
    ParagToken* stop = last ? last->paragHolder() : nullptr;
    for (ParagToken* p = first ? first->paragHolder() : nullptr; p; p = p->nextParagHolder()) {
        list.append(p);
        if (p == stop)
            break;
    }
    return list;
}

// The shared wrapping of the three deletions below, pairing the command with the selection and
// this tip as ParagTip does for its insertions.
std::shared_ptr<CompositeOperation> SpanTip::edit(std::shared_ptr<Operation> command)
{
    return textEditComposite(owner().sharedTip(), std::dynamic_pointer_cast<TextTipI>(sharedTip()), std::move(command));
}

std::shared_ptr<CompositeOperation> SpanTip::backspaceCharOperation()
{
    return edit(std::make_shared<BackspaceCharOperation>(owner().sharedTip()));
}

std::shared_ptr<CompositeOperation> SpanTip::deleteCharOperation()
{
    return edit(std::make_shared<DeleteCharOperation>(owner().sharedTip()));
}

std::shared_ptr<CompositeOperation> SpanTip::deleteTextOperation()
{
    return edit(std::make_shared<DeleteTextOperation>(owner().sharedTip()));
}

} // namespace varnel
