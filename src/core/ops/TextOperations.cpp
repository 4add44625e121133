#include "ops/TextOperations.h"

#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "doc/Cell.h"
#include "doc/CorePackage.h"
#include "ops/CompositeOperation.h"
#include "ops/LeafOperations.h"
#include "ops/TextTipI.h"
#include "ops/ToolInterfaces.h"
#include "style/TextStyle.h"
#include "text/AbsLine.h"
#include "text/SeparatorToken.h"
#include "text/TextCanvas.h"
#include "text/TextSelectionI.h"
#include "text/TokenPacket.h"
#include "text/TokenRef.h"
#include "text/TokenSplitRecord.h"

#include <stdexcept>

namespace varnel {

namespace {

TextSelectionI* textSelectionOf(const std::shared_ptr<TooltipI>& tip)
{
    auto* sel = dynamic_cast<TextSelectionI*>(tip.get());
    if (!sel)
        throw std::invalid_argument("a text command needs a text selection as its tip");
    return sel;
}

// Both ends name tokens the text holds: a token cut, joined or taken out by a command that is
// not this one's leaves no line to work on.
bool endsInText(TextSelectionI& sel)
{
    for (const TokenRef* end : {&sel.anchorEnd(), &sel.focusEnd()}) {
        const AbsLine* line = end->token() ? end->token()->line() : nullptr;
        if (!line || !line->canvas())
            return false;
    }
    return true;
}

// Where an edit works: the two separators that bracket it, placed after the piece before the
// first end and before the piece after the last end, and the first cell of the chain.
struct Bracket {
    std::shared_ptr<SeparatorToken> first;
    std::shared_ptr<SeparatorToken> second;
    Cell* topCell = nullptr;
};

Bracket bracket(TextSelectionI& sel)
{
    Bracket br;
    if (Cell* cell = sel.anchorEnd().token() ? sel.anchorEnd().token()->cell() : nullptr)
        br.topCell = cell->topCell();
    TokenRef& first = sel.firstEnd();
    TokenRef& last = sel.lastEnd();
    const auto r1 = first.split(&sel);
    const auto r2 = last.split(&sel);
    br.first = r1->separatorToken();
    br.second = r2->separatorToken();
    auto* left = static_cast<AbsToken*>(r1->leftPiece().get());
    left->line()->addAfter(*left, br.first);
    auto* right = static_cast<AbsToken*>(r2->rightPiece().get());
    br.second->insertYourselfBefore(*right, *right->line());
    return br;
}

// Takes both separators out again and lets the chain's dependants see the change.
void unbracket(const Bracket& br)
{
    br.first->deleteSelf();
    br.second->deleteSelf();
    if (br.topCell)
        br.topCell->propagateUp();
}

// The selection as a step target; it shares the tip's ownership.
class SelectionStepTarget final : public TextStepTargetI {
public:
    explicit SelectionStepTarget(std::shared_ptr<TooltipI> tip)
        : tip_(std::move(tip))
        , sel_(*textSelectionOf(tip_))
    {
    }
    void repaint() override { sel_.repaint(); }
    void shift33() override { sel_.shift33(); }

private:
    std::shared_ptr<TooltipI> tip_;
    TextSelectionI& sel_;
};

} // namespace

std::shared_ptr<TextStepTargetI> selectionStepTarget(std::shared_ptr<TooltipI> selectionTip)
{
    return std::make_shared<SelectionStepTarget>(std::move(selectionTip));
}

// --- TextOperation ---

TextOperation::TextOperation(std::shared_ptr<TooltipI> tip)
    : AbsTipOperation(std::move(tip))
    , selection_(textSelectionOf(this->tip()))
{
}

void TextOperation::exec()
{
    preExec();
    midExec();
    postExec();
}

void TextOperation::redo()
{
    exec();
}

void TextOperation::undo()
{
    preUndo();
    midUndo();
    postUndo();
}

void TextOperation::preExec()
{
    selection_->recordToken(selection_->singleToken());
    selection_->cursorOff();
}

void TextOperation::postExec()
{
    selection_->postExec();
    selection_->cursorOn();
}

void TextOperation::preUndo()
{
    selection_->postExec();
    selection_->cursorOff();
}

void TextOperation::postUndo()
{
    selection_->recordToken(selection_->singleToken());
    selection_->cursorOn();
}

// --- TextEditOperation ---

TextEditOperation::TextEditOperation(std::shared_ptr<TooltipI> tip)
    : TextOperation(std::move(tip))
    , packet_(TokenPacket::brandNew())
{
}

bool TextEditOperation::mayRun(bool forward)
{
    if (applied_ == forward)
        return false; // the run before was refused: there is nothing to take back or to bring again
    if (!endsInText(selection())) {
        AbsLogger::logUserAndFile(codes::E058);
        return false;
    }
    applied_ = forward;
    return true;
}

void TextEditOperation::deleteRun()
{
    TextSelectionI& sel = selection();
    const Bracket br = bracket(sel);
    // Both ends where the run began: the end of what precedes the first separator.
    if (VisibleToken* before = br.first->prevVisToken())
        sel.enterRightChar(*before);
    CorePackage* pack = br.topCell ? br.topCell->pack() : nullptr;
    for (VisibleToken* t = br.first->nextVisToken(); t && t != br.second.get(); t = br.first->nextVisToken()) {
        // The line may hold the token's last owner, and an emptied line goes too.
        const auto keep = ownerOf(t);
        if (pack)
            keep->removeYourExp(*pack);
        keep->deleteSelf();
        if (keep->isParag())
            sel.noteParagraphMoved();
        packet_->add(keep);
    }
    sel.packet(packet_);
    unbracket(br);
}

void TextEditOperation::insertRun()
{
    TextSelectionI& sel = selection();
    const Bracket br = bracket(sel);
    if (VisibleToken* first = packet_->first())
        sel.enterLeftAndRight(*first, *packet_->last());
    for (const auto& t : packet_->tokens()) {
        t->insertYourselfBefore(*br.second, *br.second->line());
        t->setMetrics();
        if (t->isParag())
            sel.noteParagraphMoved();
    }
    unbracket(br);
    // The tokens now belong to the text; the packet the selection may hold keeps its list.
    packet_ = TokenPacket::brandNew();
}

void TextEditOperation::printChildren(TabbedStream& stream) const
{
    stream.level += 3;
    selection().anchorEnd().print(stream);
    selection().focusEnd().print(stream);
    packet_->print(stream);
    stream.level -= 3;
}

// --- the commands ---

InsertCharOperation::InsertCharOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<VisibleToken> token)
    : TextEditOperation(std::move(tip))
{
    packet()->add(std::move(token));
}

void InsertCharOperation::midExec()
{
    if (!mayRun(true))
        return;
    insertRun();
    selection().mergeLast();
    selection().charToCursor();
}

void InsertCharOperation::midUndo()
{
    if (!mayRun(false))
        return;
    selection().firstEnd().leftChar();
    deleteRun();
}

InsertTextOperation::InsertTextOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<TokenPacket> text)
    : TextEditOperation(std::move(tip))
{
    if (text)
        packet(std::move(text));
}

void InsertTextOperation::midExec()
{
    if (mayRun(true))
        insertRun();
}

void InsertTextOperation::midUndo()
{
    if (mayRun(false))
        deleteRun();
}

DeleteCharOperation::DeleteCharOperation(std::shared_ptr<TooltipI> tip)
    : TextEditOperation(std::move(tip))
{
}

void DeleteCharOperation::midExec()
{
    if (!mayRun(true))
        return;
    selection().lastEnd().rightChar();
    deleteRun();
}

void DeleteCharOperation::midUndo()
{
    if (!mayRun(false))
        return;
    insertRun();
    selection().mergeFirst();
    selection().charToCursor();
}

BackspaceCharOperation::BackspaceCharOperation(std::shared_ptr<TooltipI> tip)
    : TextEditOperation(std::move(tip))
{
}

void BackspaceCharOperation::midExec()
{
    if (!mayRun(true))
        return;
    selection().firstEnd().leftChar();
    deleteRun();
}

void BackspaceCharOperation::midUndo()
{
    if (!mayRun(false))
        return;
    insertRun();
    selection().mergeLast();
    selection().charToCursor();
}

void BackspaceCharOperation::print(TabbedStream& stream) const
{
    stream.write("BackspaceCharOperation");
    packet()->print(stream);
}

DeleteTextOperation::DeleteTextOperation(std::shared_ptr<TooltipI> tip)
    : TextEditOperation(std::move(tip))
{
}

void DeleteTextOperation::midExec()
{
    if (!mayRun(true))
        return;
    if (ToolI* tool = tip()->tool())
        tool->replaceWith(tip());
    deleteRun();
}

void DeleteTextOperation::midUndo()
{
    if (!mayRun(false))
        return;
    if (ToolI* tool = tip()->tool())
        tool->replaceWith(tip());
    insertRun();
}

SpanStyleOperation::SpanStyleOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<AbsDeriveExec> styleExec,
                                       ExecValue styleValue)
    : TextEditOperation(std::move(tip))
    , styleExec_(std::move(styleExec))
    , styleValue_(std::move(styleValue))
{
}

void SpanStyleOperation::midExec()
{
    if (!mayRun(true))
        return;
    deleteRun();
    oldPacket_ = packet();
    // The first run derives the re-styled copy; a redo brings back the very tokens the undo took
    // out (as the joins left them), which the commands recorded after this one name.
    if (!newPacket_ || newPacket_->tokens().isEmpty())
        newPacket_ = restyledCopy(*oldPacket_);
    packet(newPacket_);
    insertRun();
    newPacket_ = packet(); // emptied: the run is in the text
}

void SpanStyleOperation::midUndo()
{
    if (!mayRun(false))
        return;
    deleteRun();
    newPacket_ = packet();
    packet(oldPacket_);
    insertRun();
    oldPacket_ = packet();
}

std::shared_ptr<TokenPacket> SpanStyleOperation::restyledCopy(const TokenPacket& run) const
{
    // Paragraph marks keep their style and stay themselves, for the paragraph style commands
    // recorded after this one hold them.
    auto copy = TokenPacket::brandNew();
    for (const auto& t : run.tokens()) {
        if (t->isParag()) {
            copy->add(t);
            continue;
        }
        auto token = cloneAs(*t);
        if (!token)
            continue;
        const auto derived = styleExec_ ? styleExec_->exec(token->textStyle().get(), styleValue_) : nullptr;
        if (auto style = std::dynamic_pointer_cast<TextStyle>(derived))
            token->textStyle33(std::move(style));
        copy->add(std::move(token));
    }
    return copy;
}

// --- the join ---

JoinTokenOperation::JoinTokenOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<TextTipI> textTip)
    : AbsTipOperation(std::move(tip))
    , textTip_(std::move(textTip))
    , selection_(textSelectionOf(this->tip()))
{
}

void JoinTokenOperation::midExec()
{
    if (textTip_ && endsInText(*selection_))
        textTip_->merg(*selection_);
}

VisibleToken* TextTipI::merg(TextSelectionI& selection)
{
    VisibleToken* first = joinFirstToken();
    VisibleToken* t = safeLastToken();
    if (!first || !t || first == t)
        return nullptr;
    // The walk runs backwards: the first join it makes is the latest in the text, and that
    // token stays the latest while it goes on joining its predecessors.
    VisibleToken* latest = nullptr;
    while (t && t != first) {
        const auto keep = ownerOf(t);
        VisibleToken* prev = t->prevVisToken();
        const auto joined = t->merg(&selection);
        if (!joined) {
            t = prev;
            continue;
        }
        if (!latest || t == latest)
            latest = joined.get();
        if (prev == first)
            break; // the first token is part of the joined one
        t = joined.get();
    }
    return latest;
}

// --- the five-step composite ---

std::shared_ptr<CompositeOperation> textEditComposite(const std::shared_ptr<TooltipI>& selectionTip,
                                                      const std::shared_ptr<TextTipI>& subState,
                                                      std::shared_ptr<Operation> command)
{
    const auto repaintTarget = selectionStepTarget(selectionTip);
    auto c = std::make_shared<CompositeOperation>(selectionTip);
    c->forwardUndo(true);
    c->add(std::make_shared<RepaintOperation>(selectionTip, repaintTarget));
    c->add(std::move(command));
    c->add(std::make_shared<JoinTokenOperation>(selectionTip, subState));
    c->add(std::make_shared<ShiftOperation>(selectionTip, std::static_pointer_cast<TextStepTargetI>(subState)));
    c->add(std::make_shared<RepaintOperation>(selectionTip, repaintTarget));
    return c;
}

} // namespace varnel
