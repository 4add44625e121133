// The text editing and style commands of the random scripts.

#include "ops/ScriptSupport.h"
#include "ops/PartOpsFixtures.h"
#include "ops/TextOpsFixtures.h"

#include "draw/AbsClipboard.h"
#include "ops/PartOperations.h"
#include "ops/TextOperations.h"
#include "style/GraphStyle.h"
#include "style/ParagStyle.h"
#include "style/StyleExec.h"
#include "text/ParagToken.h"
#include "text/TokenPacket.h"

#include <gtest/gtest.h>

#include <optional>

namespace varnel::testing {
namespace {

int indexIn(Cell& top, const TokenRef& ref)
{
    return charIndex(*top.textCanvas()->firstToken(), ref);
}

void placeRef(TokenRef& ref, Cell& top, int n)
{
    refAt(ref, *top.textCanvas()->firstToken(), n);
}

// The caret moves of the editing tools, recorded around each text command so that the command
// always finds its selection on the tokens the text holds at that moment: the step before it
// places both ends by character on exec and redo, the step after it notes where the command
// left them and places them there again on undo.
class PlaceSelection final : public AbsArrowOperation {
public:
    PlaceSelection(std::shared_ptr<FakeTextTip> tip, Cell& top, int first, int last)
        : AbsArrowOperation(tip)
        , tip_(std::move(tip))
        , where_{&top, first, last}
        , before_(true)
    {
    }
    // The step after the command.
    explicit PlaceSelection(std::shared_ptr<FakeTextTip> tip)
        : AbsArrowOperation(tip)
        , tip_(std::move(tip))
        , before_(false)
    {
    }
    void midExec() override
    {
        if (before_) {
            place();
            return;
        }
        if (VisibleToken* t = tip_->sel.anchor.token(); t && t->cell()) {
            Cell* top = t->cell()->topCell();
            where_ = {top, indexIn(*top, tip_->sel.anchor), indexIn(*top, tip_->sel.other)};
        }
    }
    void midUndo() override
    {
        if (!before_)
            place();
    }
    // Redo places by character again, as exec did.
    void midRedo() override { midExec(); }
    QString shortName() const override { return QStringLiteral("PlaceSelection"); }

private:
    struct Where {
        Cell* top = nullptr;
        int anchor = 0;
        int other = 0;
    };
    void place()
    {
        if (!where_.top)
            return;
        placeRef(tip_->sel.anchor, *where_.top, where_.anchor);
        placeRef(tip_->sel.other, *where_.top, where_.other);
    }

    std::shared_ptr<FakeTextTip> tip_;
    Where where_;
    bool before_;
};

struct Place {
    Cell* top = nullptr;
    int length = 0;
};

// A chain of text drawn, with the number of characters it holds.
Place somewhere(Script& s)
{
    Cell* top = s.pickOf(s.topCells());
    if (!top)
        return {};
    int n = 0;
    for (const VisibleToken* t = top->textCanvas()->firstToken(); t; t = t->nextVisToken())
        n += t->isFirst() ? 0 : t->length();
    return {top, n};
}

// A text selection placed by a recorded step.
std::shared_ptr<FakeTextTip> selection(Script& s, Cell& top, int first, int last)
{
    auto tip = std::make_shared<FakeTextTip>(&s.view().tool);
    s.run(std::make_shared<PlaceSelection>(tip, top, first, last));
    return tip;
}

void runText(Script& s, const std::shared_ptr<FakeTextTip>& tip, std::shared_ptr<Operation> op)
{
    s.run(std::move(op));
    s.run(std::make_shared<PlaceSelection>(tip));
}

using MakeCommand = std::function<std::shared_ptr<Operation>(const std::shared_ptr<FakeTextTip>&)>;

// A command at a caret with at least `before` characters before it and `after` after it.
bool atCaret(Script& s, const MakeCommand& make, int before = 0, int after = 0)
{
    const Place place = somewhere(s);
    if (!place.top || place.length < before + after)
        return false;
    const int n = before + s.pick(place.length - before - after + 1);
    auto tip = selection(s, *place.top, n, n);
    runText(s, tip, textEditComposite(tip, std::make_shared<ChainTextTip>(*tip), make(tip)));
    return true;
}

// A selected range of at least one character; none in a text shorter than two.
std::shared_ptr<FakeTextTip> someRange(Script& s)
{
    const Place place = somewhere(s);
    if (!place.top || place.length < 2)
        return nullptr;
    const int a = s.pick(place.length);
    return selection(s, *place.top, a, a + 1 + s.pick(place.length - a));
}

std::shared_ptr<Operation> typed(const std::shared_ptr<FakeTextTip>& tip, const QString& c)
{
    auto token = tokensOf(c).front();
    if (token->isParag())
        token->textStyle33(ParagStyle::nullParagStyle());
    return std::make_shared<InsertCharOperation>(tip, token);
}

// The commands that type a drawn letter, Enter, and paste a fixed text.
MakeCommand letterTyped(Script& s)
{
    const QString letter(QChar(u'a' + s.pick(26)));
    return [letter](const auto& tip) { return typed(tip, letter); };
}

std::shared_ptr<Operation> enterTyped(const std::shared_ptr<FakeTextTip>& tip)
{
    return typed(tip, QStringLiteral("\n"));
}

std::shared_ptr<Operation> textPasted(const std::shared_ptr<FakeTextTip>& tip)
{
    auto packet = TokenPacket::brandNew();
    for (const auto& t : tokensOf(QStringLiteral("pasted words\nhere")))
        packet->add(t);
    return std::make_shared<InsertTextOperation>(tip, packet);
}

bool typeLetter(Script& s)
{
    return atCaret(s, letterTyped(s));
}

bool typeEnter(Script& s)
{
    return atCaret(s, enterTyped);
}

bool backspace(Script& s)
{
    return atCaret(s, [](const auto& tip) { return std::make_shared<BackspaceCharOperation>(tip); }, 1, 0);
}

bool deleteChar(Script& s)
{
    return atCaret(s, [](const auto& tip) { return std::make_shared<DeleteCharOperation>(tip); }, 0, 1);
}

bool deleteRange(Script& s)
{
    const auto tip = someRange(s);
    if (!tip)
        return false;
    runText(s, tip,
            textEditComposite(tip, std::make_shared<ChainTextTip>(*tip), std::make_shared<DeleteTextOperation>(tip)));
    return true;
}

bool pasteText(Script& s)
{
    return atCaret(s, textPasted);
}

// Cut: the range goes, and the clipboard's copy of its packet (a copy of the copy put) is pasted
// at a caret drawn afterwards, in any text.
bool cutAndPaste(Script& s)
{
    const auto tip = someRange(s);
    if (!tip)
        return false;
    const auto cut = std::make_shared<DeleteTextOperation>(tip);
    runText(s, tip, textEditComposite(tip, std::make_shared<ChainTextTip>(*tip), cut));
    const auto copy = cut->packet()->transferCopy()->transferCopy();
    if (copy->tokens().isEmpty())
        return true;
    atCaret(s, [&](const auto& at) { return std::make_shared<InsertTextOperation>(at, copy); });
    return true;
}

// Text from another program, with each of the line ends it may use.
bool pasteForeignText(Script& s)
{
    static const QString texts[] = {QStringLiteral("one\ntwo"), QStringLiteral("three\r\n\r\nfour five"),
                                    QStringLiteral("six\rseven\r"), QStringLiteral("eight")};
    const auto packet = AbsClipboard::constructPacketFromString(texts[s.pick(4)]);
    return atCaret(s, [&](const auto& tip) { return std::make_shared<InsertTextOperation>(tip, packet); });
}

// Copy: some parts of one page (a cell of a chain with or without its neighbours) go to the
// clipboard; a read of them is pasted onto a page drawn afterwards.
bool copyAndPasteParts(Script& s)
{
    const auto pages = s.pages();
    if (pages.empty())
        return false;
    PartTransfer chosen;
    for (const auto& child : pages[static_cast<size_t>(s.pick(static_cast<int>(pages.size())))]->children()->iterator())
        if (auto part = std::dynamic_pointer_cast<Part>(child); part && s.pick(2) == 0)
            chosen.parts.push_back(std::move(part));
    if (chosen.parts.empty())
        return false;
    chosen.primary = s.pick(static_cast<int>(chosen.parts.size()));
    const PartTransfer read = AbsClipboard::readParts(AbsClipboard::snapshotParts(chosen, rehome), rehome);
    auto marquee = std::make_shared<ListMarquee>(s.view().journal, &s.view().tool);
    for (const auto& part : read.parts)
        marquee->select(part, part->identifier());
    s.run(std::make_shared<PastePartOperation>(s.view().tip, pages[static_cast<size_t>(s.pick(static_cast<int>(pages.size())))],
                                               marquee));
    return true;
}

bool spanStyle(Script& s)
{
    const auto tip = someRange(s);
    if (!tip)
        return false;
    runText(s, tip,
            AbsTextStyleOperationComposite::spanTextStyleOperations(8.0 + s.pick(20),
                                                                    std::make_shared<FontSizeStyleExec>(), tip,
                                                                    std::make_shared<ChainTextTip>(*tip)));
    return true;
}

bool paragStyle(Script& s)
{
    const Place place = somewhere(s);
    if (!place.top)
        return false;
    StyleTargets marks;
    for (VisibleToken* t = place.top->textCanvas()->firstToken(); t; t = t->nextVisToken())
        if (t->isParag() && s.pick(2) == 0)
            marks.push_back(ownerOf(t));
    auto tip = selection(s, *place.top, 0, 0);
    s.run(AbsTextStyleOperationComposite::paragTextStyleOperations(
        marks, int32_t{ParagStyle::alignLeft + s.pick(4)}, std::make_shared<AlignTextHorzExec>(), tip));
    return true;
}

bool partText(Script& s)
{
    s.run(std::make_shared<PartTextStyleOperationComposite>(
        s.someParts(), 6.0 + s.pick(30), std::make_shared<FontSizeStyleExec>(), s.view().tip, true, false));
    return true;
}

bool bookText(Script& s)
{
    const auto book = s.someBook();
    if (!book)
        return false;
    if (s.pick(2) == 0)
        s.run(std::make_shared<BookTextStyleOperationComposite>(
            StyleTargets{book}, 6.0 + s.pick(30), std::make_shared<FontSizeStyleExec>(), s.view().tip, true, false));
    else
        s.run(std::make_shared<BookTextStyleOperationComposite>(
            StyleTargets{book}, OptColor(VnlColor(s.pick(256), 0, 0, 255)), std::make_shared<FontColorStyleExec>(),
            s.view().tip, false, false));
    return true;
}

bool partGraph(Script& s)
{
    s.run(GraphStylePartOperationComposite::partGraphStylePartOperations(
        s.someParts(), 0.5 * s.pick(8), std::make_shared<DeriveLineThicknessExec>(), s.view().tip, true));
    return true;
}

bool pageGraph(Script& s)
{
    s.run(GraphStylePageOperationComposite::pageGraphStylePageOperations(
        s.somePages(), OptColor(VnlColor(0, s.pick(256), 0, 255)), std::make_shared<DeriveFillColorPartExec>(),
        s.view().tip));
    return true;
}

bool bookGraph(Script& s)
{
    const auto book = s.someBook();
    if (!book)
        return false;
    s.run(GraphStylePartOperationComposite::bookGraphStylePartOperations(
        StyleTargets{book}, 0.5 * s.pick(6), std::make_shared<DeriveLineThicknessExec>(), s.view().tip, true));
    s.run(GraphStylePageOperationComposite::bookGraphStylePageOperations(
        StyleTargets{book}, 0.1 * s.pick(10), std::make_shared<DeriveOpacityPartExec>(), s.view().tip));
    return true;
}

// --- font sizes and copies on chained text ---

// The paragraphs a drawn range touches get a font size of their own, in one step with the
// reflow of the range's chain.
bool paragFontSize(Script& s)
{
    const auto tip = someRange(s);
    if (!tip)
        return false;
    StyleTargets marks;
    const VisibleToken* last = tip->lastToken();
    for (VisibleToken* t = tip->firstToken(); t; t = t == last ? nullptr : t->nextVisToken())
        if (ParagToken* holder = t->paragHolder(); holder && (marks.empty() || marks.back().get() != holder))
            marks.push_back(ownerOf(holder));
    s.run(AbsTextStyleOperationComposite::paragTextStyleOperations(
        marks, 6.0 + s.pick(25), std::make_shared<FontSizeStyleExec>(), tip));
    return true;
}

// What Copy puts on the clipboard: copies of the selected characters, the text unchanged.
std::shared_ptr<TokenPacket> copiedRun(const FakeTextTip& tip)
{
    auto run = TokenPacket::brandNew();
    VisibleToken* first = tip.firstRef()->token();
    int from = tip.firstRef()->offset();
    VisibleToken* last = tip.lastRef()->token();
    const int to = tip.lastRef()->offset();
    if (first && first->isFirst()) {
        first = first->nextVisToken();
        from = 0;
    }
    if (!first || !last || last->isFirst())
        return run;
    const auto piece = [&run](const VisibleToken& t, int a, int b) {
        if (auto part = cloneAs(t)->subToken(a, b); part && part->length() > 0)
            run->add(std::move(part));
    };
    if (first == last) {
        piece(*first, from, to);
        return run;
    }
    piece(*first, from, first->length());
    for (VisibleToken* t = first->nextVisToken(); t && t != last; t = t->nextVisToken())
        run->add(cloneAs(*t));
    piece(*last, 0, to);
    return run;
}

// Copy and Paste: a read of the copy of a drawn range is pasted at a caret drawn afterwards, in
// any chain.
bool copyAndPasteText(Script& s)
{
    const auto tip = someRange(s);
    if (!tip)
        return false;
    const auto copy = copiedRun(*tip)->transferCopy()->transferCopy();
    if (copy->tokens().isEmpty())
        return true;
    atCaret(s, [&](const auto& at) { return std::make_shared<InsertTextOperation>(at, copy); });
    return true;
}

const ScriptSteps chainedTextSteps("chained text", {
    {"paragraph font size", paragFontSize},
    {"copy and paste text", copyAndPasteText},
}, true);

// --- on the selection the previous command left ---

// A chain's shared selection, where the previous command on that chain left it (placed once, at
// a drawn place, when a step first picks the chain), and its ends by character.
struct Left {
    std::shared_ptr<FakeTextTip> tip;
    int first = 0;
    int last = 0;
    int length = 0;
};

std::optional<Left> left(Script& s)
{
    const Place place = somewhere(s);
    if (!place.top)
        return std::nullopt;
    auto& tip = s.package().leftSelections[place.top->identifier()];
    if (!tip) {
        tip = std::make_shared<FakeTextTip>(&s.view().tool);
        const int n = s.pick(place.length + 1);
        placeRef(tip->sel.anchor, *place.top, n);
        placeRef(tip->sel.other, *place.top, n);
    }
    const Left at{tip, indexIn(*place.top, *tip->firstRef()), indexIn(*place.top, *tip->lastRef()),
                  place.length};
    // Every command leaves its selection on tokens the text holds, and undo and redo bring those
    // very tokens back.
    EXPECT_GE(at.first, 0) << "the selection the previous command left is not in the text";
    EXPECT_GE(at.last, 0) << "the selection the previous command left is not in the text";
    if (at.first < 0 || at.last < 0)
        return std::nullopt;
    return at;
}

void runOn(Script& s, const std::shared_ptr<FakeTextTip>& tip, std::shared_ptr<Operation> command)
{
    s.run(textEditComposite(tip, std::make_shared<ChainTextTip>(*tip), std::move(command)));
}

// Typing or pasting over a selected range deletes the range first.
bool insertOnLeft(Script& s, const MakeCommand& make)
{
    const auto at = left(s);
    if (!at)
        return false;
    if (at->first != at->last)
        runOn(s, at->tip, std::make_shared<DeleteTextOperation>(at->tip));
    runOn(s, at->tip, make(at->tip));
    return true;
}


// Backspace (or Delete, forward) takes a selected range, else the character before (after) the
// caret when there is one.
bool eraseOnLeft(Script& s, bool forward)
{
    const auto at = left(s);
    if (!at)
        return false;
    std::shared_ptr<Operation> command;
    if (at->first != at->last)
        command = std::make_shared<DeleteTextOperation>(at->tip);
    else if (forward && at->last < at->length)
        command = std::make_shared<DeleteCharOperation>(at->tip);
    else if (!forward && at->first > 0)
        command = std::make_shared<BackspaceCharOperation>(at->tip);
    if (!command)
        return false;
    runOn(s, at->tip, std::move(command));
    return true;
}

bool spanStyleOnLeft(Script& s)
{
    const auto at = left(s);
    if (!at || at->first == at->last)
        return false;
    const auto size = std::make_shared<FontSizeStyleExec>();
    s.run(AbsTextStyleOperationComposite::spanTextStyleOperations(8.0 + s.pick(20), size, at->tip,
                                                                  std::make_shared<ChainTextTip>(*at->tip)));
    return true;
}

// No caret step is recorded: each command runs on the selection as the previous command on its
// chain left it, and so does each undo and redo. Kept apart from the other families, whose
// selections and reflows cut and join the same text without this selection.
const ScriptSteps leftSteps("text on the selection left", {
    {"type a letter on the selection left", [](Script& s) { return insertOnLeft(s, letterTyped(s)); }},
    {"Enter on the selection left", [](Script& s) { return insertOnLeft(s, enterTyped); }},
    {"paste text on the selection left", [](Script& s) { return insertOnLeft(s, textPasted); }},
    {"Backspace on the selection left", [](Script& s) { return eraseOnLeft(s, false); }},
    {"Delete on the selection left", [](Script& s) { return eraseOnLeft(s, true); }},
    {"span text style on the selection left", spanStyleOnLeft},
}, true);

const ScriptSteps textSteps("text", {
    {"type a letter", typeLetter},
    {"Enter", typeEnter},
    {"Backspace", backspace},
    {"Delete", deleteChar},
    {"delete a range", deleteRange},
    {"paste text", pasteText},
});

const ScriptSteps clipboardSteps("clipboard", {
    {"cut and paste text", cutAndPaste},
    {"paste text from another program", pasteForeignText},
    {"copy and paste parts", copyAndPasteParts},
});

const ScriptSteps styleSteps("style", {
    {"span text style", spanStyle},
    {"paragraph style", paragStyle},
    {"part text style", partText},
    {"book text style", bookText},
    {"part graph style", partGraph},
    {"page graph style", pageGraph},
    {"book graph style", bookGraph},
});

} // namespace
} // namespace varnel::testing
