/*
 * Changes the text or graph style of tokens, cells, parts, pages and books as undoable steps. Leaf
 * commands exchange one element's style reference: the text leaf holds both the old and the new
 * style, the graph leaves hold one and swap it with the slot. The composites walk their targets,
 * let the function object derive a new style from the current one, and queue the leaf with its
 * repaint, reflow or layout steps. Deriving happens while the composite is built, except for a
 * text span, whose command derives on its first run. A composite should therefore be built against
 * the document state it will first run on.
 */
#include "ops/StyleOperations.h"

#include "doc/Cell.h"
#include "doc/DocElement.h"
#include "doc/Part.h"
#include "doc/StyleInterfaces.h"
#include "ops/LeafOperations.h"
#include "ops/TextOperations.h"
#include "ops/TextTipI.h"
#include "style/GraphStyle.h"
#include "style/TextStyle.h"
#include "text/Tile.h"
#include "text/VisibleToken.h"

namespace varnel {

namespace {

// Null stands for no change: it comes back when the element has no text style, when the function
// object yields nothing, and when its result is another kind of style. The builders below add no
// style step for it.
std::shared_ptr<TextStyle> deriveText(const AbsDeriveExec& exec, const TextStyle* style, const ExecValue& value)
{
    return style ? std::dynamic_pointer_cast<TextStyle>(exec.exec(style, value)) : nullptr;
}

std::shared_ptr<GraphStyle> deriveGraph(const AbsDeriveExec& exec, const GraphStyle* style, const ExecValue& value)
{
    return style ? std::dynamic_pointer_cast<GraphStyle>(exec.exec(style, value)) : nullptr;
}

// Null both for an element without this slot and for one whose slot is empty, so deriveGraph
// treats the two alike. The pointer is borrowed, so use it before the slot is replaced.
const GraphStyle* partGraphStyleOf(const DocElement& e)
{
    const auto* g = dynamic_cast<const GraphStyleI*>(&e);
    return g ? g->graphStyle().get() : nullptr;
}

const GraphStyle* pageGraphStyleOf(const DocElement& e)
{
    const auto* g = dynamic_cast<const GraphPageStyleI*>(&e);
    return g ? g->graphPageStyle().get() : nullptr;
}

bool isTextCell(const DocElement& e)
{
    const auto* part = dynamic_cast<const Part*>(&e);
    return part && part->isCell();
}

// What a part's reflow step reflows: a cell's whole chain from its first cell, since the text a
// chained cell gives back may fit into the cells above it again; any other part itself.
std::shared_ptr<DocElement> reflowTargetOf(const std::shared_ptr<DocElement>& part)
{
    // With the third cell of a chain as the part, the step gets the first cell. topCell() gives a
    // raw pointer, which ownerOf turns into the shared one the step needs.
    if (auto* cell = dynamic_cast<Cell*>(part.get()))
        return ownerOf(cell->topCell());
    return part;
}

} // namespace

// --- TextStyleOperation33 ---

TextStyleOperation33::TextStyleOperation33(std::shared_ptr<TooltipI> tip, std::shared_ptr<DocElement> target,
                                           std::shared_ptr<TextStyle> newStyle)
    : StyleOperation(std::move(tip))
    , oldStyle_(target ? textStyleOf(*target) : nullptr)
    , newStyle_(std::move(newStyle))
    , target_(std::move(target))
{
}

// Sets a fixed style instead of swapping, so a second run in the same direction changes nothing,
// unlike the graph leaves below.
void TextStyleOperation33::midExec()
{
    if (target_)
        textStyle33Of(*target_, newStyle_);
}

void TextStyleOperation33::midUndo()
{
    if (target_)
        textStyle33Of(*target_, oldStyle_);
}

void TextStyleOperation33::toString(TabbedStream& stream) const
{
    stream.write("TextStyleOperation");
}

// Tests for a token first and a style holder second. textStyle33Of must keep the same order, or
// undo could write back to a different place than the old style was read from.
std::shared_ptr<TextStyle> TextStyleOperation33::textStyleOf(const DocElement& element)
{
    if (const auto* token = dynamic_cast<const VisibleToken*>(&element))
        return token->textStyle();
    if (const auto* holder = dynamic_cast<const TextStyleI*>(&element))
        return holder->textStyle();
    return nullptr;
}

// An element that is neither a token nor a style holder is left alone and the style is dropped,
// matching the null that textStyleOf gives for it.
void TextStyleOperation33::textStyle33Of(DocElement& element, std::shared_ptr<TextStyle> style)
{
    if (auto* token = dynamic_cast<VisibleToken*>(&element))
        token->textStyle33(std::move(style));
    else if (auto* holder = dynamic_cast<TextStyleI*>(&element))
        holder->textStyle33(std::move(style));
}

// --- the graph leaves ---

AbsGraphStyleSwapOperation::AbsGraphStyleSwapOperation(std::shared_ptr<TooltipI> tip,
                                                       std::shared_ptr<DocElement> target,
                                                       std::shared_ptr<GraphStyle> storedStyle)
    : StyleOperation(std::move(tip))
    , storedStyle_(std::move(storedStyle))
    , target_(std::move(target))
{
}

// If the element has style A and B is stored, exec leaves B on the element and A stored, and undo
// turns that round again. Two runs in the same direction would cancel out, so the calls must
// alternate.
void AbsGraphStyleSwapOperation::toggleState()
{
    if (target_)
        swapSlot(*target_, storedStyle_);
}

void GraphStyleOperation::swapSlot(DocElement& target, std::shared_ptr<GraphStyle>& style) const
{
    auto* holder = dynamic_cast<GraphStyleI*>(&target);
    if (!holder)
        return;
    // The copy keeps the replaced style alive while the setter overwrites the slot. The stored
    // reference is moved from in between and is filled again by the last assignment.
    auto current = holder->graphStyle();
    holder->graphStyle(std::move(style));
    style = std::move(current);
}

// The same exchange on the page slot. A book has both graph slots, so the choice of leaf decides
// whether its parts or its pages are restyled.
void GraphPageStyleOperation::swapSlot(DocElement& target, std::shared_ptr<GraphStyle>& style) const
{
    auto* holder = dynamic_cast<GraphPageStyleI*>(&target);
    if (!holder)
        return;
    auto current = holder->graphPageStyle();
    holder->graphPageStyle(std::move(style));
    style = std::move(current);
}

// --- the composites ---

AbsStyleOperationComposite::AbsStyleOperationComposite(std::shared_ptr<TooltipI> tip, StyleTargets targets)
    : CompositeOperationNew(std::move(tip))
    , targets_(std::move(targets))
{
    // Undo then runs the steps in the order of exec. In reverse order a reflow would run before
    // its style was taken back and would lay the text out with the wrong one.
    inner().forwardUndo(true);
}

AbsTextStyleOperationComposite::AbsTextStyleOperationComposite(std::shared_ptr<TooltipI> tip, StyleTargets targets)
    : AbsStyleOperationComposite(std::move(tip), std::move(targets))
{
}

std::shared_ptr<AbsTextStyleOperationComposite>
AbsTextStyleOperationComposite::paragTextStyleOperations(StyleTargets targets, const ExecValue& value,
                                                         std::shared_ptr<AbsDeriveExec> exec,
                                                         std::shared_ptr<TooltipI> tip)
{
    auto c = std::make_shared<AbsTextStyleOperationComposite>(tip, std::move(targets));
    // The targets were moved into the composite, so the loop reads them from there. A null mark, a
    // missing function object or a failed derivation skips the mark.
    for (const auto& mark : c->targets())
        if (auto derived = exec && mark ? deriveText(*exec, TextStyleOperation33::textStyleOf(*mark).get(), value) : nullptr)
            c->inner().add(std::make_shared<TextStyleOperation33>(tip, mark, std::move(derived)));
    // Stands outside the loop so that several marks share one reflow: three restyled marks make
    // four steps. It is added even when no mark got a step, and selectionStepTarget throws if the
    // tip is no text selection.
    c->inner().add(std::make_shared<ShiftOperation>(tip, selectionStepTarget(tip)));
    return c;
}

std::shared_ptr<AbsTextStyleOperationComposite>
AbsTextStyleOperationComposite::spanTextStyleOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec,
                                                        std::shared_ptr<TooltipI> tip, std::shared_ptr<TextTipI> spanTip)
{
    auto c = std::make_shared<AbsTextStyleOperationComposite>(tip, StyleTargets{});
    const auto repaintTarget = selectionStepTarget(tip);
    c->inner().add(std::make_shared<RepaintOperation>(tip, repaintTarget));
    // Takes the function object itself, not a derived style, because each token in the range may
    // start from a different style. Its first run derives them, and a redo puts the same tokens
    // back.
    c->inner().add(std::make_shared<SpanStyleOperation>(tip, std::move(exec), value));
    // Joining comes after the restyle, which cuts tokens at the selection ends, and before the
    // reflow, so that the lines are laid out from the joined tokens.
    c->inner().add(std::make_shared<JoinTokenOperation>(tip, spanTip));
    c->inner().add(std::make_shared<ShiftOperation>(tip, repaintTarget));
    c->inner().add(std::make_shared<RepaintOperation>(tip, repaintTarget));
    return c;
}

BookTextStyleOperationComposite::BookTextStyleOperationComposite(StyleTargets targets, const ExecValue& value,
                                                                 const std::shared_ptr<AbsDeriveExec>& exec,
                                                                 std::shared_ptr<TooltipI> tip, bool reflow,
                                                                 bool refreshLayout)
    : AbsTextStyleOperationComposite(tip, std::move(targets))
{
    // this-> is needed: the parameter of the same name has already been moved from and would hide
    // the member's list.
    for (const auto& book : this->targets()) {
        auto derived = exec && book ? deriveText(*exec, TextStyleOperation33::textStyleOf(*book).get(), value) : nullptr;
        if (!derived)
            continue;
        inner().add(std::make_shared<TextStyleOperation33>(tip, book, std::move(derived)));
        // Reflow wins when both flags are set, and with neither the style step stands alone.
        if (reflow)
            inner().add(std::make_shared<ShiftOperation>(tip, book));
        else if (refreshLayout)
            inner().add(std::make_shared<CacheOperation>(tip, book));
    }
}

PartTextStyleOperationComposite::PartTextStyleOperationComposite(StyleTargets targets, const ExecValue& value,
                                                                 const std::shared_ptr<AbsDeriveExec>& exec,
                                                                 std::shared_ptr<TooltipI> tip, bool reflow,
                                                                 bool refreshLayout)
    : AbsTextStyleOperationComposite(tip, std::move(targets))
{
    for (const auto& part : this->targets()) {
        // Other parts get no step but stay in targets(), so repaintCompound still repaints them.
        if (!part || !isTextCell(*part))
            continue;
        auto derived = exec ? deriveText(*exec, TextStyleOperation33::textStyleOf(*part).get(), value) : nullptr;
        if (!derived)
            continue;
        inner().add(std::make_shared<TextStyleOperation33>(tip, part, std::move(derived)));
        // Each cell brings its own reflow: two selected cells of one chain give two, both starting
        // at the chain's first cell.
        if (reflow)
            inner().add(std::make_shared<ShiftOperation>(tip, reflowTargetOf(part)));
        else if (refreshLayout)
            inner().add(std::make_shared<CacheOperation>(tip, part));
    }
}

// Called before and after the steps, which is why this composite queues no repaint steps of its
// own.
void PartTextStyleOperationComposite::repaintCompound()
{
    AbsAppBookPanel* panel = bookPanel();
    for (const auto& part : targets())
        if (part)
            part->repaint(panel);
}

GraphStylePartOperationComposite::GraphStylePartOperationComposite(std::shared_ptr<TooltipI> tip, StyleTargets targets)
    : AbsStyleOperationComposite(std::move(tip), std::move(targets))
{
}

namespace {

// Repaint, the part graph style of the target, a reflow when asked, repaint: the part and book
// levels alike.
std::shared_ptr<GraphStylePartOperationComposite> partStyleSteps(StyleTargets targets, const ExecValue& value,
                                                                 const std::shared_ptr<AbsDeriveExec>& exec,
                                                                 const std::shared_ptr<TooltipI>& tip, bool reflow)
{
    auto c = std::make_shared<GraphStylePartOperationComposite>(tip, std::move(targets));
    for (const auto& t : c->targets()) {
        auto derived = exec && t ? deriveGraph(*exec, partGraphStyleOf(*t), value) : nullptr;
        if (!derived)
            continue;
        // The steps read the same from both ends as far as painting goes, so undo, which also runs
        // forward, is enclosed by repaints too.
        c->inner().add(std::make_shared<RepaintOperation>(tip, t));
        c->inner().add(std::make_shared<GraphStyleOperation>(tip, t, std::move(derived)));
        if (reflow)
            c->inner().add(std::make_shared<ShiftOperation>(tip, reflowTargetOf(t)));
        c->inner().add(std::make_shared<RepaintOperation>(tip, t));
    }
    return c;
}

} // namespace

std::shared_ptr<GraphStylePartOperationComposite> GraphStylePartOperationComposite::partGraphStylePartOperations(
    StyleTargets targets, const ExecValue& value, const std::shared_ptr<AbsDeriveExec>& exec,
    std::shared_ptr<TooltipI> tip, bool reflow)
{
    return partStyleSteps(std::move(targets), value, exec, tip, reflow);
}

// Shares the part builder because a book offers its part graph style through the same interface. A
// book is no cell, so a reflow targets the book itself.
std::shared_ptr<GraphStylePartOperationComposite> GraphStylePartOperationComposite::bookGraphStylePartOperations(
    StyleTargets targets, const ExecValue& value, const std::shared_ptr<AbsDeriveExec>& exec,
    std::shared_ptr<TooltipI> tip, bool reflow)
{
    return partStyleSteps(std::move(targets), value, exec, tip, reflow);
}

GraphStylePageOperationComposite::GraphStylePageOperationComposite(std::shared_ptr<TooltipI> tip, StyleTargets targets)
    : AbsStyleOperationComposite(std::move(tip), std::move(targets))
{
}

std::shared_ptr<GraphStylePageOperationComposite> GraphStylePageOperationComposite::pageGraphStylePageOperations(
    StyleTargets targets, const ExecValue& value, const std::shared_ptr<AbsDeriveExec>& exec,
    std::shared_ptr<TooltipI> tip)
{
    auto c = std::make_shared<GraphStylePageOperationComposite>(tip, std::move(targets));
    for (const auto& page : c->targets()) {
        auto derived = exec && page ? deriveGraph(*exec, pageGraphStyleOf(*page), value) : nullptr;
        if (!derived)
            continue;
        // Page styles offer no reflow, so each page that yields a style gets just two steps, and
        // the repaint must follow the swap to show the new style.
        c->inner().add(std::make_shared<GraphPageStyleOperation>(tip, page, std::move(derived)));
        c->inner().add(std::make_shared<RepaintOperation>(tip, page));
    }
    return c;
}

std::shared_ptr<GraphStylePageOperationComposite> GraphStylePageOperationComposite::bookGraphStylePageOperations(
    StyleTargets targets, const ExecValue& value, const std::shared_ptr<AbsDeriveExec>& exec,
    std::shared_ptr<TooltipI> tip)
{
    auto c = std::make_shared<GraphStylePageOperationComposite>(tip, std::move(targets));
    for (const auto& book : c->targets()) {
        // Reads the book's page slot, the one GraphPageStyleOperation swaps. Using the part slot
        // here would derive the new page style from the wrong base.
        auto derived = exec && book ? deriveGraph(*exec, pageGraphStyleOf(*book), value) : nullptr;
        if (!derived)
            continue;
        c->inner().add(std::make_shared<RepaintOperation>(tip, book));
        c->inner().add(std::make_shared<GraphPageStyleOperation>(tip, book, std::move(derived)));
        c->inner().add(std::make_shared<RepaintOperation>(tip, book));
    }
    return c;
}

} // namespace varnel
