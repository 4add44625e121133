/*
 * Checks which document elements a style command reaches at a given level number, and what reading
 * or setting a style through them gives. The tests put two rectangles on the first page and a
 * third on the second, select some of them, and ask a marquee, a handle or a page selection for
 * the agent of a level. An agent hands out its targets and gathers their values into a set, and a
 * level without an agent gives a null pointer. The later tests feed the span agent a range of
 * tokens through a test double and count how many agents a caret state makes inside and outside a
 * read scope.
 */
#include "select/PartSelFixtures.h"

#include "doc/CoreBook.h"
#include "doc/CorePage.h"
#include "select/ActionAgents.h"
#include "select/PageSelection.h"

#include "common/TextFixtures.h"
#include "text/VisibleToken.h"

#include <limits>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// A null agent answers false here, because dynamic_cast of a null pointer gives null, so the
// ASSERT_TRUE checks also guard the dereferences that follow them. A class derived from Agent
// would pass as well.
template <class Agent>
bool isA(const std::shared_ptr<AbsActionAgent>& agent)
{
    return dynamic_cast<Agent*>(agent.get()) != nullptr;
}

// Raw pointers make the comparison one of identity and order, not of equal content. They own
// nothing, so the parts and pages must outlive the list.
std::vector<DocElement*> targetsOf(const AbsActionAgent& agent)
{
    std::vector<DocElement*> list;
    for (const auto& t : agent.targets())
        list.push_back(t.get());
    return list;
}

// Three rectangles on two pages, the first two 1 point thick, the third 3.
struct ThreeParts {
    explicit ThreeParts(SelRig& rig)
    {
        // The members declared below already exist when this body runs, because default member
        // initialisers run before it.
        rig.page(0)->add(a);
        rig.page(0)->add(b);
        rig.page(1)->add(c);
        rig.view().loadPages();
    }
    // Thickness 1, 1 and 3 is what the mixed-value test relies on: three parts, but two different
    // values.
    std::shared_ptr<RectPart> a = rectPart(20, 20, 80, 60, 1.0);
    std::shared_ptr<RectPart> b = rectPart(120, 20, 180, 60, 1.0);
    std::shared_ptr<RectPart> c = rectPart(20, 100, 80, 160, 3.0);
};

TEST(ActionAgents, AMarqueeServesTheBookItsPartsAndTheirPagesOnly)
{
    SelRig rig(2, 3);
    ThreeParts parts(rig);
    rig.select(parts.a);
    rig.select(parts.b);
    rig.select(parts.c);
    Marquee& m = rig.marquee();

    // Level 1 reaches the whole book, whatever is selected on its pages.
    auto book = m.styleAgent(1);
    ASSERT_TRUE(isA<StyleBookActionAgent>(book));
    EXPECT_EQ(targetsOf(*book), (std::vector<DocElement*>{ rig.book.get() }));
    auto part = m.styleAgent(2);
    ASSERT_TRUE(isA<StylePartActionAgent>(part));
    // The order is checked too: the parts come back as they were selected.
    EXPECT_EQ(targetsOf(*part), (std::vector<DocElement*>{ parts.a.get(), parts.b.get(), parts.c.get() }));
    auto page = m.styleAgent(5);
    ASSERT_TRUE(isA<StylePageActionAgent>(page));
    // Three parts give two pages, since a and b share the first page and it is listed once.
    EXPECT_EQ(targetsOf(*page), (std::vector<DocElement*>{ rig.page(0).get(), rig.page(1).get() }));
    for (int32_t level : { 0, 3, 4, 6 })
        EXPECT_EQ(m.styleAgent(level), nullptr) << level;
}

TEST(ActionAgents, APartLevelSetReadsMixedAndOneSetterChangesEveryPartInOneStep)
{
    SelRig rig(2, 3);
    ThreeParts parts(rig);
    rig.select(parts.a);
    rig.select(parts.b);
    rig.select(parts.c);
    Marquee& m = rig.marquee();

    const StyleValuesSet before = m.lineThicknessSet(2);
    // The values 1, 1 and 3 collapse to the two distinct ones, and more than one value makes the
    // set mixed.
    EXPECT_EQ(before.size(), 2u);
    EXPECT_TRUE(before.isMixed());

    m.lineThicknessAction(5.0, 2);
    // Three parts change but one operation is recorded, so a single undo takes the whole change
    // back.
    ASSERT_EQ(rig.opMan().operations().size(), 1);
    for (const auto& p : { parts.a, parts.b, parts.c })
        EXPECT_DOUBLE_EQ(p->lineThicknessPartInherited(), 5.0);
    const StyleValuesSet after = m.lineThicknessSet(2);
    // An assertion that stops the test, because singleValue() is dereferenced next and needs
    // exactly one value.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_DOUBLE_EQ(after.singleValue()->number(), 5.0);

    rig.tool().undoAction();
    // The third part is the telling one: its old value differed from the others, so undo has to
    // restore a value per part and not one common value.
    EXPECT_DOUBLE_EQ(parts.c->lineThicknessPartInherited(), 3.0);
}

TEST(ActionAgents, PartSelectionsServeNoLevelAndHandlesServeTheirOwnersPart)
{
    SelRig rig(2, 3);
    ThreeParts parts(rig);
    auto sel = rig.select(parts.a);
    // The selection of a single part answers null at each of these levels; the queries go through
    // the marquee or a handle instead.
    for (int32_t level = 1; level <= 5; ++level)
        EXPECT_EQ(sel->styleAgent(level), nullptr) << level;

    auto* handle = dynamic_cast<PointSelection*>(sel->frameHandle(FrameHandle::BR));
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(isA<StyleBookActionAgent>(handle->styleAgent(1)));
    auto part = handle->styleAgent(2);
    ASSERT_TRUE(isA<StylePartActionAgent>(part));
    // The handle belongs to the selection of a, so the targets are that part alone, and at level 5
    // the page it lies on.
    EXPECT_EQ(targetsOf(*part), (std::vector<DocElement*>{ parts.a.get() }));
    EXPECT_EQ(targetsOf(*handle->styleAgent(5)), (std::vector<DocElement*>{ rig.page(0).get() }));
    EXPECT_EQ(handle->styleAgent(3), nullptr);
}

TEST(ActionAgents, APageSelectionServesThePagesOwnParts)
{
    SelRig rig(2, 3);
    ThreeParts parts(rig);
    // Nothing is selected in the marquee here. The page selection finds a and b because they lie
    // on its page, and c is left out because it is on the other one.
    auto sel = PageSelection::make(&rig.tool(), rig.page(0));
    EXPECT_EQ(targetsOf(*sel->styleAgent(2)), (std::vector<DocElement*>{ parts.a.get(), parts.b.get() }));
    EXPECT_EQ(targetsOf(*sel->styleAgent(5)), (std::vector<DocElement*>{ rig.page(0).get() }));
    EXPECT_EQ(sel->styleAgent(4), nullptr);
}

// Empty and mixed are separate answers: a caller that tests isMixed() alone can't conclude that
// there is a single value to read.
TEST(ActionAgents, NoTargetsGiveAnEmptySetThatIsNotMixed)
{
    const StylePartActionAgent agent;
    const StyleValuesSet set = agent.styleSet(LineThicknessBasicExec());
    EXPECT_TRUE(set.isEmpty());
    EXPECT_FALSE(set.isMixed());
}

// The text selection's range sub-state, as the span agent reads it: the tokens it is told.
class SpanTipDouble final : public SpanTipI {
public:
    VisibleToken* safeFirstToken() const override { return nullptr; }
    VisibleToken* safeLastToken() const override { return nullptr; }
    void repaint() override { }
    void shift33() override { }
    std::vector<const DocElement*> spanTokens() const override { return tokens; }
    // Not owned: whoever fills this keeps the tokens alive for as long as an agent may read them.
    std::vector<const DocElement*> tokens;
};

TEST(ActionAgents, TheSpanAgentReadsTheRangesTokensOnly)
{
    // Rectangles can serve as tokens here because the range is handed over as plain DocElement
    // pointers.
    auto a = rectPart(0, 0, 10, 10, 1.0);
    auto b = rectPart(0, 0, 10, 10, 2.0);
    auto tip = std::make_shared<SpanTipDouble>();
    // Built once, before the range has any tokens. The answers below change with tip->tokens, so
    // the agent must read the range at each query and not copy it when constructed.
    const StyleSpanActionAgent agent(tip);
    EXPECT_TRUE(agent.styleSet(LineThicknessBasicExec()).isEmpty());
    tip->tokens = { a.get() };
    EXPECT_EQ(agent.styleSet(LineThicknessBasicExec()).size(), 1u);
    tip->tokens = { a.get(), b.get() };
    EXPECT_TRUE(agent.styleSet(LineThicknessBasicExec()).isMixed());
    // Two tokens are in the range and yet there are no targets, so code that walks targets() sees
    // nothing of a span.
    EXPECT_TRUE(agent.targets().empty());
}

// Runs of tokens in a few span styles: the agent reads each style once, and answers what reading
// every token would (a NaN size is never the same as another value, so two NaN tokens are mixed).
TEST(ActionAgents, TheSpanAgentAnswersAsReadingEveryTokenWouldAndReadsEachStyleOnce)
{
    const auto sized = [](double size) { return FragmentStyle::nullFragmentStyle()->deriveFontSize(size); };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, double>> runs;
        // The size expected of the agent's set. Sizes 12, 14 and 12 give 2. A run of NaN tokens
        // also gives 2 although it shares one style, so reading that style a single time must not
        // hide that it has several tokens.
        size_t values;
    };
    const Case cases[] = {
        { "one style", { { "one two three", 12 } }, 1 },
        { "two styles", { { "one two", 12 }, { "three", 14 }, { "four", 12 } }, 2 },
        { "one NaN token", { { "one", nan } }, 1 },
        { "NaN tokens", { { "one two", nan } }, 2 },
        { "NaN beside a size", { { "one", nan }, { "two", 12 } }, 2 },
    };
    // The runs' tokens, held, in the tip's range.
    struct Runs {
        // Owns the tokens whose raw pointers are in the tip's range, so both have to live and die
        // together.
        std::vector<std::shared_ptr<VisibleToken>> held;
        std::shared_ptr<SpanTipDouble> tip = std::make_shared<SpanTipDouble>();
        void add(const QString& text, const std::shared_ptr<TextStyle>& style)
        {
            for (auto& token : tokensOf(text, style)) {
                // The raw pointer is taken before the move on the next line, which leaves token
                // empty.
                tip->tokens.push_back(token.get());
                held.push_back(std::move(token));
            }
        }
    };
    for (const Case& c : cases) {
        Runs runs;
        for (const auto& [text, size] : c.runs)
            runs.add(QString::fromLatin1(text), sized(size));
        const auto& tip = runs.tip;
        // The reference answer, built the slow way by running the query on every token in turn.
        StyleValuesSet oneByOne;
        for (const DocElement* token : tip->tokens)
            oneByOne.addAll(*FontSizeBasicExec().exec(token));
        const StyleSpanActionAgent agent(tip);
        const StyleValuesSet read = agent.styleSet(FontSizeBasicExec());
        EXPECT_EQ(read.isMixed(), oneByOne.isMixed()) << c.what;
        EXPECT_EQ(read.size(), c.values) << c.what;
        // For the reference set it is enough to know whether it has more than one value; the exact
        // count is asked of the agent alone.
        EXPECT_EQ(oneByOne.size() > 1, c.values > 1) << c.what;
    }
    // Three styles over many tokens: three reads.
    Runs runs;
    for (double size : { 10.0, 12.0, 10.0, 14.0 })
        runs.add(QStringLiteral("a b c d e"), sized(size));
    const auto& tip = runs.tip;
    const auto groups = groupedByStyle(tip->tokens);
    // Four runs but three groups: the two runs at size 10 are joined although another run lies
    // between them and each derived its style separately.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].first, tip->tokens.front());
    EXPECT_NE(groups[0].second, nullptr);
}

// A text state as the console reaches it: a paragraph agent at level 3, none at level 4.
class CaretStateDouble final : public Recording<Tooltip> {
public:
    using Recording<Tooltip>::Recording;
    std::shared_ptr<AbsActionAgent> styleAgent(int32_t level) override
    {
        // Counted before the level is looked at, so a request that ends in null counts as well.
        // The read scope test depends on that.
        ++made;
        if (level == 3)
            return std::make_shared<StyleParagActionAgent>(StyleTargets{ paragraph });
        return level == 4 ? nullptr : Tooltip::styleAgent(level);
    }
    std::shared_ptr<DocElement> paragraph;
    int made = 0;
};

// The caret state over the third rectangle as its paragraph.
struct CaretRig {
    CaretRig()
    {
        state->setTool(&rig.tool());
        state->paragraph = parts.c;
    }
    // The order of these members matters: the parts are placed on the rig's pages and the state
    // takes the rig's journal, so the rig has to be built first.
    SelRig rig{ 2, 3 };
    ThreeParts parts{ rig };
    std::shared_ptr<CaretStateDouble> state = std::make_shared<CaretStateDouble>(rig.journal, QStringLiteral("caret"));
};

TEST(ActionAgents, TheTextRowsReachTheirLevelsAgents)
{
    CaretRig caret;
    SelRig& rig = caret.rig;
    const auto& state = caret.state;
    EXPECT_EQ(state->lineThicknessSet(3).size(), 1u);
    // With no agent at level 4 a query gives an empty set, and the setter below does nothing and
    // records no operation.
    EXPECT_TRUE(state->lineThicknessSet(4).isEmpty());
    state->fontSizeAction(20.0, 4);
    EXPECT_TRUE(rig.opMan().operations().isEmpty());
}

TEST(ActionAgents, AReadScopeMakesOneAgentPerStateAndLevelForAllItsQueries)
{
    CaretRig caret;
    const auto& state = caret.state;
    {
        const StyleReadScope reads;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(state->lineThicknessSet(3).size(), 1u);
            EXPECT_EQ(state->lineColorSet(3).size(), 1u);
        }
        // Six queries for two different styles at the same level have cost one agent.
        EXPECT_EQ(state->made, 1);
        {
            const StyleReadScope nested;
            EXPECT_TRUE(state->lineThicknessSet(4).isEmpty());
        }
        // The nested scope has ended, yet asking level 4 again makes no new request: the count
        // goes from 1 to 2 and stays there. So the outer scope keeps what was learned inside the
        // nested one, and it remembers a null answer too.
        EXPECT_EQ(state->lineThicknessSet(4).size(), 0u);
        EXPECT_EQ(state->made, 2);
    }
    // Outside a scope every query makes its agent.
    EXPECT_EQ(state->lineThicknessSet(3).size(), 1u);
    EXPECT_EQ(state->lineThicknessSet(3).size(), 1u);
    // The two requests counted inside the scope plus one for each of the two queries after it.
    EXPECT_EQ(state->made, 4);
}

} // namespace
} // namespace varnel::testing
