#include "ops/TextOpsFixtures.h"

#include "doc/CoreBook.h"
#include "doc/Group.h"
#include "doc/TwoPoint.h"
#include "ops/OperationsManager.h"
#include "ops/StyleOperations.h"
#include "style/GraphStyle.h"
#include "style/ParagStyle.h"
#include "text/ParagToken.h"
#include "text/TokenPacket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>

namespace varnel {
namespace {

using testing::FakeTextTip;
using testing::RealCells;
using testing::ShownView;

// --- the package the scripts run on ---

std::vector<Cell*> cellsIn(DocComposite& root)
{
    std::vector<Cell*> found;
    for (const auto& child : root.children()->iterator()) {
        if (auto* cell = dynamic_cast<Cell*>(child.get()))
            found.push_back(cell);
        else if (auto* group = dynamic_cast<Group*>(child.get()))
            for (Cell* c : cellsIn(*group))
                found.push_back(c);
    }
    return found;
}

// Two pages: a chain of two cells, a rectangle and a group holding a cell on the first, a cell
// on the second; every text with several paragraphs.
struct SamplePackage {
    ShownView view;
    RealCells kit;
    std::shared_ptr<CoreBook> book = kit.pack->books().first();
    std::shared_ptr<CorePage> second = CorePage::brandNew();
    std::vector<std::shared_ptr<Part>> parts;
    OperationsManager opMan;

    SamplePackage()
    {
        book->add(second);
        auto upper = kit.newCell(120, 60);
        auto lower = kit.newCell(120, 200);
        upper->chainTo(*lower);
        testing::fillCell(*upper, QStringLiteral("The quick brown fox\njumps over the lazy dog and\nruns far away again"));
        auto rect = RectPart::brandNew(200, 10, 260, 60);
        kit.page->add(rect);
        auto group = Group::brandNew();
        auto grouped = Cell::brandNew(300, 10, 420, 200);
        grouped->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, 1.0));
        group->add(grouped);
        kit.page->add(group);
        testing::fillCell(*grouped, QStringLiteral("grouped text here\nand more of it"));
        auto alone = Cell::brandNew(10, 10, 150, 300);
        alone->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 1.0, 1.0));
        second->add(alone);
        testing::fillCell(*alone, QStringLiteral("second page\nwith words\nand lines"));
        parts = {upper, lower, rect, group, alone};
        // One full reflow first, every cell in groups too: undo reflows only what it touched.
        book->shift33();
    }

    std::vector<Cell*> topCells() const
    {
        std::vector<Cell*> tops;
        for (const auto& page : book->pages())
            for (Cell* c : cellsIn(*page))
                if (!c->prevCell())
                    tops.push_back(c);
        return tops;
    }
};

// What the package keeps, by means other than its file: every cell's lines with their text,
// the style of every character, every element's style objects (interned: one object per value).
struct State {
    QStringList lines;
    std::vector<const void*> styles;
    std::vector<std::shared_ptr<Style>> keep; // the compared styles stay alive
    QStringList labels;                       // what each style belongs to, for a failure

    // The first difference of styles, for the failure message.
    QString firstDifference(const State& o) const
    {
        for (size_t i = 0; i < std::min(styles.size(), o.styles.size()); ++i)
            if (styles[i] != o.styles[i])
                return labels[static_cast<qsizetype>(i)] + QStringLiteral(": ") + (keep[i] ? keep[i]->toString() : "none")
                    + QStringLiteral(" / ") + (o.keep[i] ? o.keep[i]->toString() : "none");
        return QStringLiteral("%1 styles / %2").arg(styles.size()).arg(o.styles.size());
    }

    bool operator==(const State& o) const { return lines == o.lines && styles == o.styles; }
};

State stateOf(const SamplePackage& p)
{
    State s;
    QString where = QStringLiteral("book");
    const auto style = [&](std::shared_ptr<Style> st) {
        s.labels.append(where);
        s.styles.push_back(st.get());
        s.keep.push_back(std::move(st));
    };
    style(p.book->cellStyle());
    style(p.book->graphStyle());
    style(p.book->graphPageStyle());
    for (const auto& page : p.book->pages()) {
        style(page->graphStyle());
        for (const auto& part : p.parts)
            if (part->parent() == page.get())
                style(part->graphStyle());
        for (Cell* cell : cellsIn(*page)) {
            where = QStringLiteral("cell ") + cell->identifier();
            style(cell->graphStyle());
            style(cell->cellStyle());
            s.lines.append(QStringLiteral("cell %1").arg(cell->identifier()));
            const TextCanvas& canvas = *cell->textCanvas();
            for (const AbsLine* l = canvas.topLine()->nextLine(); l != canvas.bottomLine(); l = l->nextLine()) {
                if (const auto* v = dynamic_cast<const VisibleLine*>(l)) {
                    s.lines.append(v->string());
                    for (const AbsToken* t = v->firstToken(); t; t = t == v->lastToken() ? nullptr : t->nextTok()) {
                        if (!t->isVisibleToken())
                            continue;
                        // Once per character: how the text is cut into tokens may differ.
                        where = QStringLiteral("token ") + static_cast<const VisibleToken*>(t)->string();
                        for (int c = 0; c < std::max(1, t->length()); ++c)
                            style(t->ownStyle());
                    }
                }
            }
        }
    }
    return s;
}

// --- the commands of a script ---

int indexIn(Cell& top, const TokenRef& ref)
{
    return testing::charIndex(*top.textCanvas()->firstToken(), ref);
}

void refAt(TokenRef& ref, Cell& top, int n)
{
    testing::refAt(ref, *top.textCanvas()->firstToken(), n);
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
        refAt(tip_->sel.anchor, *where_.top, where_.anchor);
        refAt(tip_->sel.other, *where_.top, where_.other);
    }

    std::shared_ptr<FakeTextTip> tip_;
    Where where_;
    bool before_;
};

class Script {
public:
    Script(SamplePackage& p, uint32_t seed)
        : p_(p)
        , rng_(seed)
    {
    }

    // One random command through the undo list; false when the drawn one has nothing to act on.
    bool step()
    {
        switch (pick(13)) {
        case 0: return text([&](auto& tip) { return typed(tip, QString(QChar(u'a' + pick(26)))); });
        case 1: return text([&](auto& tip) { return typed(tip, QStringLiteral("\n")); });
        case 2: return text([&](auto& tip) { return std::make_shared<BackspaceCharOperation>(tip); }, 1, 0);
        case 3: return text([&](auto& tip) { return std::make_shared<DeleteCharOperation>(tip); }, 0, 1);
        case 4: return range([&](auto& tip) { return std::make_shared<DeleteTextOperation>(tip); });
        case 5: return text([&](auto& tip) {
            auto packet = TokenPacket::brandNew();
            for (const auto& t : testing::tokensOf(QStringLiteral("pasted words\nhere")))
                packet->add(t);
            return std::make_shared<InsertTextOperation>(tip, packet);
        });
        case 6: return spanStyle();
        case 7: return paragStyle();
        case 8: return partText();
        case 9: return bookText();
        case 10: return partGraph();
        case 11: return pageGraph();
        default: return bookGraph();
        }
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    struct Place {
        Cell* top;
        int length;
    };
    Place somewhere()
    {
        const auto tops = p_.topCells();
        Cell* top = tops[static_cast<size_t>(pick(static_cast<int>(tops.size())))];
        int n = 0;
        for (const VisibleToken* t = top->textCanvas()->firstToken(); t; t = t->nextVisToken())
            n += t->isFirst() ? 0 : t->length();
        return {top, n};
    }
    // A text selection placed by a recorded step.
    std::shared_ptr<FakeTextTip> selection(Cell& top, int first, int last)
    {
        auto tip = std::make_shared<FakeTextTip>(&p_.view.tool);
        run(std::make_shared<PlaceSelection>(tip, top, first, last));
        return tip;
    }
    void runText(const std::shared_ptr<FakeTextTip>& tip, std::shared_ptr<Operation> op)
    {
        run(std::move(op));
        run(std::make_shared<PlaceSelection>(tip));
    }
    std::shared_ptr<Operation> typed(const std::shared_ptr<FakeTextTip>& tip, const QString& c)
    {
        auto token = testing::tokensOf(c).front();
        if (token->isParag())
            token->textStyle33(ParagStyle::nullParagStyle());
        return std::make_shared<InsertCharOperation>(tip, token);
    }
    void run(std::shared_ptr<Operation> op) { p_.opMan.exec(std::move(op)); }

    // A caret at least before characters in (and after characters after it) from the ends.
    template <class Make>
    bool text(Make make, int before = 0, int after = 0)
    {
        const Place place = somewhere();
        if (place.length < before + after)
            return false;
        const int n = before + pick(place.length - before - after + 1);
        auto tip = selection(*place.top, n, n);
        auto span = std::make_shared<testing::ChainTextTip>(*tip);
        runText(tip, textEditComposite(tip, span, make(tip)));
        return true;
    }
    // A selected range of at least one character; none in a text shorter than two.
    std::shared_ptr<FakeTextTip> someRange()
    {
        const Place place = somewhere();
        if (place.length < 2)
            return nullptr;
        const int a = pick(place.length);
        return selection(*place.top, a, a + 1 + pick(place.length - a));
    }
    template <class Make>
    bool range(Make make)
    {
        const auto tip = someRange();
        if (!tip)
            return false;
        runText(tip, textEditComposite(tip, std::make_shared<testing::ChainTextTip>(*tip), make(tip)));
        return true;
    }
    bool spanStyle()
    {
        const auto tip = someRange();
        if (!tip)
            return false;
        runText(tip, AbsTextStyleOperationComposite::spanTextStyleOperations(
                         8.0 + pick(20), std::make_shared<FontSizeStyleExec>(), tip,
                         std::make_shared<testing::ChainTextTip>(*tip)));
        return true;
    }
    bool paragStyle()
    {
        const Place place = somewhere();
        StyleTargets marks;
        for (VisibleToken* t = place.top->textCanvas()->firstToken(); t; t = t->nextVisToken())
            if (t->isParag() && pick(2) == 0)
                marks.push_back(ownerOf(t));
        auto tip = selection(*place.top, 0, 0);
        run(AbsTextStyleOperationComposite::paragTextStyleOperations(
            marks, int32_t{ParagStyle::alignLeft + pick(4)}, std::make_shared<AlignTextHorzExec>(), tip));
        return true;
    }
    StyleTargets someParts()
    {
        StyleTargets chosen;
        for (const auto& part : p_.parts)
            if (pick(2) == 0)
                chosen.push_back(part);
        return chosen;
    }
    bool partText()
    {
        run(std::make_shared<PartTextStyleOperationComposite>(someParts(), 6.0 + pick(30),
                                                              std::make_shared<FontSizeStyleExec>(), p_.view.tip, true,
                                                              false));
        return true;
    }
    bool bookText()
    {
        if (pick(2) == 0)
            run(std::make_shared<BookTextStyleOperationComposite>(StyleTargets{p_.book}, 6.0 + pick(30),
                                                                  std::make_shared<FontSizeStyleExec>(), p_.view.tip,
                                                                  true, false));
        else
            run(std::make_shared<BookTextStyleOperationComposite>(
                StyleTargets{p_.book}, OptColor(VnlColor(pick(256), 0, 0, 255)), std::make_shared<FontColorStyleExec>(),
                p_.view.tip, false, false));
        return true;
    }
    bool partGraph()
    {
        run(GraphStylePartOperationComposite::partGraphStylePartOperations(
            someParts(), 0.5 * pick(8), std::make_shared<DeriveLineThicknessExec>(), p_.view.tip, true));
        return true;
    }
    bool pageGraph()
    {
        StyleTargets pages;
        for (const auto& page : p_.book->pages())
            if (pick(2) == 0)
                pages.push_back(page);
        run(GraphStylePageOperationComposite::pageGraphStylePageOperations(
            pages, OptColor(VnlColor(0, pick(256), 0, 255)), std::make_shared<DeriveFillColorPartExec>(), p_.view.tip));
        return true;
    }
    bool bookGraph()
    {
        run(GraphStylePartOperationComposite::bookGraphStylePartOperations(
            StyleTargets{p_.book}, 0.5 * pick(6), std::make_shared<DeriveLineThicknessExec>(), p_.view.tip, true));
        run(GraphStylePageOperationComposite::bookGraphStylePageOperations(
            StyleTargets{p_.book}, 0.1 * pick(10), std::make_shared<DeriveOpacityPartExec>(), p_.view.tip));
        return true;
    }

    SamplePackage& p_;
    std::mt19937 rng_;
};

// How many seeds a run tries: a short count by default, more through VARNEL_SCRIPT_SEEDS.
int seedCount()
{
    const char* env = std::getenv("VARNEL_SCRIPT_SEEDS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 12;
}

TEST(ScriptProperty, MacroUndoRestoresTheStartAndMacroRedoTheEnd)
{
    for (int seed = 1; seed <= seedCount(); ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        SamplePackage p;
        const State start = stateOf(p);
        Script script(p, static_cast<uint32_t>(seed));
        for (int i = 0; i < 25; ++i)
            script.step();
        const State end = stateOf(p);
        while (p.opMan.topIndex() != -1)
            p.opMan.undo();
        const State undone = stateOf(p);
        EXPECT_EQ(undone.lines, start.lines);
        EXPECT_TRUE(undone == start) << "styles differ after undo-all: " << undone.firstDifference(start).toStdString();
        while (p.opMan.topIndex() != p.opMan.topMost())
            p.opMan.redo();
        const State redone = stateOf(p);
        EXPECT_EQ(redone.lines, end.lines);
        EXPECT_TRUE(redone == end) << "styles differ after redo-all: " << redone.firstDifference(end).toStdString();
        if (::testing::Test::HasFailure()) {
            std::cerr << "failing seed " << seed << "\n";
            return;
        }
    }
}

} // namespace
} // namespace varnel
