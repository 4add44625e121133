#include "common/RealCells.h"
#include "common/TextFixtures.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// Words of four characters of 8-point text (4 points a character, 2 a blank, lines 10 high) in
// cells 100 wide: five words fill a line.
QString words(int n, const QString& word = QStringLiteral("aaaa"))
{
    QStringList w;
    for (int i = 0; i < n; ++i)
        w << word;
    return w.join(QLatin1Char(' '));
}

// The chain runs through stand-in cells and through real text cells alike.
template <class Kit>
struct Cells {
    ChainOf<Kit> chain;

    Cells(int count, const std::vector<double>& heights)
        : chain(count, 100, 1000)
    {
        chain.style(sizedStyle(8));
        for (int i = 0; i < count; ++i)
            chain.resize(i, 100, heights[static_cast<size_t>(i)]);
    }
    // The number of visible lines of each canvas.
    std::vector<int> lineCounts() const
    {
        std::vector<int> counts;
        for (size_t c = 0; c < chain.cells.size(); ++c)
            counts.push_back(visibleLineCount(chain.canvas(static_cast<int>(c))));
        return counts;
    }
    BottomLine& bottom(int i) const { return *chain.canvas(i).bottomLine(); }
    void expectSound() const
    {
        EXPECT_TRUE(invariantFaults(chain).isEmpty()) << invariantFaults(chain).join(QLatin1Char('\n')).toStdString();
        const QStringList once = layoutOf(chain);
        chain.reflow();
        EXPECT_EQ(layoutOf(chain), once);
    }
};

template <class Kit>
class ChainFlow : public ::testing::Test {};

struct KitNames {
    template <class Kit> static std::string GetName(int)
    {
        return std::is_same_v<Kit, RealCells> ? "RealCells" : "FakeCells";
    }
};

using Kits = ::testing::Types<FakeCells, RealCells>;
TYPED_TEST_SUITE(ChainFlow, Kits, KitNames);

TYPED_TEST(ChainFlow, ALineMovesOnToTheNextCellAndComesBackWhenTheFirstGrows)
{
    // Five lines of five words in the first cell, as a reader builds them.
    Cells<TypeParam> t(2, {25, 100});
    TextCanvas& first = t.chain.canvas(0);
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            first.insertBefore(*first.bottomLine(), VisibleLine::newLine());
        appendText(t.chain, words(5) + (i < 4 ? QStringLiteral(" ") : QString()));
    }
    EXPECT_EQ(t.lineCounts(), (std::vector<int>{5, 0}));
    t.chain.reflow();
    // Two lines fit in 25; the third ended at 30 and went on, and the lines after it.
    EXPECT_EQ(t.lineCounts(), (std::vector<int>{2, 3}));
    EXPECT_TRUE(t.bottom(1).linePushedIn);
    EXPECT_FALSE(t.bottom(1).tokenMovedIn);
    EXPECT_EQ(t.bottom(0).hShift(), 5.0);
    EXPECT_FALSE(t.bottom(0).isOverflown());
    EXPECT_TRUE(t.chain.canvas(0).canvasChangedInChain());
    t.expectSound();

    t.chain.resize(0, 100, 35);
    t.chain.reflow();
    EXPECT_EQ(t.lineCounts(), (std::vector<int>{3, 2}));
    EXPECT_TRUE(t.bottom(1).linePulledOut);
    EXPECT_EQ(t.bottom(0).hShift(), 5.0);
    EXPECT_EQ(markedText(t.chain), words(25));
    t.expectSound();
}

TYPED_TEST(ChainFlow, ACanvasLowerThanItsFirstLineHandsEveryLineOn)
{
    Cells<TypeParam> t(2, {5, 100});
    appendText(t.chain, words(12));
    t.chain.reflow();
    EXPECT_EQ(t.lineCounts(), (std::vector<int>{0, 3}));
    EXPECT_TRUE(t.chain.canvas(0).isSelfAndAllUpperChainEmpty());
    EXPECT_EQ(t.chain.canvas(0).firstToken(), &t.chain.first());
    EXPECT_EQ(t.chain.first().line()->canvas(), &t.chain.canvas(1));
    // A point in the empty first cell goes to the start of the text.
    TokenRef ref(ownerOf(t.chain.first().nextVisToken()), 2);
    t.bottom(0).bottomPad()->takeCursorAtLineFormat(ref, 0);
    EXPECT_EQ(ref.token(), &t.chain.first());
    EXPECT_EQ(ref.offset(), 1);
    t.expectSound();
}

struct OverflowCase {
    double height;
    int first;
};

class Overflow : public ::testing::TestWithParam<OverflowCase> {};

template <class Kit>
void expectOverflow(const OverflowCase& c)
{
    Cells<Kit> t(2, {c.height, 100});
    appendText(t.chain, words(15));
    t.chain.reflow();
    EXPECT_EQ(t.lineCounts()[0], c.first);
    t.expectSound();
}

TEST_P(Overflow, ALastLineAtTheBottomOrUpTo1eMinus9BelowItStays)
{
    expectOverflow<FakeCells>(GetParam());
    SCOPED_TRACE("real cells");
    expectOverflow<RealCells>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Heights, Overflow,
                         ::testing::Values(OverflowCase{20, 2}, OverflowCase{20 - 1e-10, 2},
                                           OverflowCase{20 - 1e-8, 1}, OverflowCase{1e6, 3}));

struct PullCase {
    double grownHeight;
    const char* text;
    int pulledLines; // lines of the second cell that come up
};

class PullUp : public ::testing::TestWithParam<PullCase> {};

template <class Kit>
void expectPull(const PullCase& c)
{
    Cells<Kit> t(2, {10, 100});
    appendText(t.chain, QString::fromUtf8(c.text));
    t.chain.reflow();
    const int before = t.lineCounts()[1];
    t.chain.resize(0, 100, c.grownHeight);
    t.chain.reflow();
    EXPECT_EQ(before - t.lineCounts()[1], c.pulledLines);
    t.expectSound();
}

TEST_P(PullUp, TheTrialPullsALineOnlyWhenItFitsTheFreeHeight)
{
    expectPull<FakeCells>(GetParam());
    SCOPED_TRACE("real cells");
    expectPull<RealCells>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Trials, PullUp,
    ::testing::Values(
        // one long word or several: the tallest may be exactly as high as the free height, or
        // overshoot it by no more than a line may end below the bottom without overflowing
        PullCase{20, "aaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbb", 1},
        PullCase{20 - 5e-10, "aaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbb", 1},
        PullCase{19.9, "aaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbb", 0},
        PullCase{20, "aaaaaaaaaaaaaaaaaaaaaa bb cc dd", 1},
        PullCase{20 - 5e-10, "aaaaaaaaaaaaaaaaaaaaaa bb cc dd", 1},
        PullCase{19.9, "aaaaaaaaaaaaaaaaaaaaaa bb cc dd", 0}));

TYPED_TEST(ChainFlow, ALineWhoseLineSpaceOverflowsGoesBackInTheSamePass)
{
    Cells<TypeParam> t(2, {10, 100});
    t.chain.style(CellStyle::newCellStyle(QString(Inherit::fontName), std::nullopt, 8, Inherit::wordSpace,
                                          Inherit::charSpace, Inherit::underline, Inherit::alignmentHorz, 3.0,
                                          Inherit::alignmentVert));
    appendText(t.chain, QStringLiteral("aaaaaaaaaaaaaaaaaaaaaa bb cc dd"));
    t.chain.reflow();
    EXPECT_EQ(t.lineCounts(), (std::vector<int>{0, 2}));
    t.chain.resize(0, 100, 23);
    t.chain.reflow();
    // The first line (13 high) fits; the trial of the second (tokens 10 ≤ 10 free) pulls it, and
    // it ends at 26 > 23: it is pushed straight back.
    EXPECT_EQ(t.lineCounts(), (std::vector<int>{1, 1}));
    EXPECT_TRUE(t.bottom(1).linePulledOut);
    t.expectSound();
}

TYPED_TEST(ChainFlow, AWordPushedOutOfAFullCanvasStartsTheNextCanvas)
{
    Cells<TypeParam> t(2, {10, 100});
    appendText(t.chain, QStringLiteral("aaaa\nbbbb"));
    t.chain.reflow();
    EXPECT_EQ(t.lineCounts(), (std::vector<int>{1, 1}));
    // Typing at the end of the first line pushes a word on; the next canvas begins with a
    // mark, so the word arrives in a new line before it.
    FakeTextSelection sel;
    placeAt(sel, t.chain, 4);
    insertTokens(sel, tokensOf(QStringLiteral(" cccccccccccccccccccccc")));
    EXPECT_EQ(t.lineCounts(), (std::vector<int>{1, 2}));
    EXPECT_EQ(layoutOf(t.chain)[1].section(QLatin1Char(' '), 0, 0), QStringLiteral("1:cccccccccccccccccccccc|"));
    EXPECT_TRUE(t.bottom(1).tokenMovedIn);
    t.expectSound();
}

TYPED_TEST(ChainFlow, AWordPushedOutOfACanvasWithRoomStartsANewLastLine)
{
    Cells<TypeParam> t(2, {30, 100});
    appendText(t.chain, QStringLiteral("aaaa"));
    t.chain.reflow();
    FakeTextSelection sel;
    placeAt(sel, t.chain, 4);
    insertTokens(sel, tokensOf(QStringLiteral(" cccccccccccccccccccccc")));
    EXPECT_EQ(t.lineCounts(), (std::vector<int>{2, 0}));
    t.expectSound();
}

TYPED_TEST(ChainFlow, OnceAWordSlidUpEveryLaterCellIsReflowedToo)
{
    Cells<TypeParam> t(3, {100, 100, 100});
    appendText(t.chain, words(10));
    t.chain.reflow();
    EXPECT_FALSE(t.chain.canvas(0).canvasChangedInChain());
    // Deleting the first word lets the second line's first word slide up: the flag stays set.
    FakeTextSelection sel;
    placeAt(sel, t.chain, 0);
    sel.other.set(*t.chain.first().nextVisToken(), 4);
    deleteSelected(sel);
    EXPECT_TRUE(t.bottom(0).tokenSlidUp);
    EXPECT_TRUE(t.chain.canvas(0).canvasChangedInChain());
    t.chain.reflow();
    EXPECT_TRUE(t.chain.canvas(0).canvasChangedInChain());
    EXPECT_FALSE(t.chain.canvas(1).canvasChangedInChain());
}

TYPED_TEST(ChainFlow, TheLastCellTakesAllTheRestBelowItsFrame)
{
    Cells<TypeParam> t(2, {20, 15});
    appendText(t.chain, words(25));
    t.chain.reflow();
    EXPECT_EQ(t.lineCounts(), (std::vector<int>{2, 3}));
    EXPECT_GT(t.chain.canvas(1).height(), 1e100);
    EXPECT_FALSE(t.bottom(1).isOverflown());
}

TYPED_TEST(ChainFlow, RemovingAFirstLineFromAChainWithoutLinesDoesNothing)
{
    Cells<TypeParam> t(2, {100, 100});
    t.chain.canvas(1).removeFirst(); // the second canvas has none and no canvas follows
    EXPECT_EQ(t.lineCounts(), (std::vector<int>{1, 0}));
    EXPECT_TRUE(invariantFaults(t.chain).isEmpty());
}

TYPED_TEST(ChainFlow, ATrialThatBeginsWithWhiteSpaceHasNoWordToTestAndPullsNothing)
{
    Cells<TypeParam> t(2, {100, 100});
    TextCanvas& lower = t.chain.canvas(1);
    auto line = VisibleLine::newLine();
    lower.addAfter(*lower.topLine(), line);
    for (const auto& tok : tokensOf(QStringLiteral(" ") + QString(25, QLatin1Char('b'))))
        tok->insertYourselfBefore(*line->rightPad(), *line);
    const auto pair = t.bottom(0).nextPairPullUp();
    ASSERT_TRUE(pair);
    EXPECT_TRUE(pair->textGroup().isEmpty());
    const TrialLine trial(*pair, 100, 1000, &t.chain.cell(0));
    EXPECT_EQ(trial.pairs().size(), 1);
    EXPECT_FALSE(trial.canSupportPartialLine());
    EXPECT_EQ(t.bottom(0).tryPullingLineUpText(), nullptr);
    EXPECT_EQ(t.lineCounts(), (std::vector<int>{1, 1}));
}

TYPED_TEST(ChainFlow, ATrialEndsAtAParagraphMarkSoTallerTextAfterItKeepsNoLineOut)
{
    // The first cell grows to hold the first paragraph's line; the twice-as-tall word of the
    // next paragraph must not keep that line out, as a layout from scratch would not.
    Cells<TypeParam> t(2, {5, 100});
    appendText(t.chain, QStringLiteral("aaaa\n"));
    const auto big = FragmentStyle::newFragmentStyle(QString(Inherit::fontName), std::nullopt, 16.0, 87.0, 88.0, 77);
    appendTokens(t.chain, tokensOf(QStringLiteral("bb"), big));
    t.chain.reflow();
    EXPECT_EQ(t.lineCounts(), (std::vector<int>{0, 2}));
    t.chain.resize(0, 100, 10);
    t.chain.reflow();
    EXPECT_EQ(t.lineCounts(), (std::vector<int>{1, 1}));
    t.expectSound();
}

TYPED_TEST(ChainFlow, TheFirstLineComesBackToEmptyCellsBeforeItOnceItIsLowEnough)
{
    Cells<TypeParam> t(2, {10, 100});
    appendText(t.chain, QStringLiteral("aaaa bbbb"));
    t.chain.reflow();
    FakeTextSelection sel;
    placeAt(sel, t.chain, 0);
    const auto big = FragmentStyle::newFragmentStyle(QString(Inherit::fontName), std::nullopt, 16.0, 87.0, 88.0, 77);
    insertTokens(sel, tokensOf(QStringLiteral("cc "), big));
    EXPECT_EQ(t.lineCounts(), (std::vector<int>{0, 1}));
    refAt(sel.anchor, t.chain, 0);
    refAt(sel.other, t.chain, 3);
    deleteSelected(sel);
    EXPECT_EQ(markedText(t.chain), QStringLiteral("aaaa bbbb"));
    EXPECT_EQ(t.lineCounts(), (std::vector<int>{1, 0}));
    t.expectSound();
}

TYPED_TEST(ChainFlow, ACopyOfAChainedCanvasStandsAlone)
{
    Cells<TypeParam> t(2, {25, 100});
    appendText(t.chain, words(25));
    t.chain.reflow();
    const auto copy = cloneAs(t.chain.canvas(1));
    EXPECT_EQ(copy->topLine()->prevTile(), nullptr);
    EXPECT_EQ(copy->bottomLine()->nextTile(), nullptr);
    EXPECT_EQ(copy->string(), t.chain.canvas(1).string());
    EXPECT_EQ(shapeOf(*copy), shapeOf(t.chain.canvas(1)));
    EXPECT_NE(copy->topLine()->nextLine(), t.chain.canvas(1).topLine()->nextLine());
}

// A long paragraph pasted at the start of a chain flows through every cell as the same text laid
// out from scratch: through full cells and cells with room, a cell lower than a line, a cell
// whose text is larger, taller words among the pasted ones, and text after it that starts a
// cell with a paragraph mark.
struct LongPaste {
    const char* name;
    std::vector<double> heights;
    int largerCell; // its text is 10 points; -1: none
    int tallEvery;  // every so many words one is 16 points, from word tallEvery / 2; 0: none
    const char* after;
};

class LongParagraph : public ::testing::TestWithParam<LongPaste> {};

TEST_P(LongParagraph, PastedAtTheStartLaysOutAsFromScratch)
{
    const LongPaste& c = GetParam();
    const auto big = FragmentStyle::newFragmentStyle(QString(Inherit::fontName), std::nullopt, 16.0, 87.0, 88.0, 77);
    const auto pasted = [&] {
        std::vector<std::shared_ptr<VisibleToken>> tokens;
        for (int i = 0; i < 160; ++i) {
            const bool tall = c.tallEvery > 0 && i % c.tallEvery == c.tallEvery / 2;
            for (auto& t : tokensOf(QStringLiteral("aaaa"), tall ? big : plainStyle()))
                tokens.push_back(t);
            if (i < 159)
                for (auto& t : tokensOf(QStringLiteral(" ")))
                    tokens.push_back(t);
        }
        return tokens;
    };
    const auto made = [&] {
        auto cells = std::make_unique<Cells<FakeCells>>(static_cast<int>(c.heights.size()), c.heights);
        if (c.largerCell >= 0)
            FakeCells::style(cells->chain.cell(c.largerCell), sizedStyle(10));
        return cells;
    };
    const auto t = made();
    appendText(t->chain, QString::fromUtf8(c.after));
    t->chain.reflow();
    FakeTextSelection sel;
    placeAt(sel, t->chain, 0);
    insertTokens(sel, pasted());
    const auto fresh = made();
    appendTokens(fresh->chain, pasted());
    appendText(fresh->chain, QString::fromUtf8(c.after));
    fresh->chain.reflow();
    EXPECT_EQ(layoutOf(t->chain, true), layoutOf(fresh->chain, true));
    t->expectSound();
}

INSTANTIATE_TEST_SUITE_P(
    Chains, LongParagraph,
    ::testing::Values(LongPaste{"FullCells", {30, 30, 30, 30, 30, 1000}, -1, 0, ""},
        LongPaste{"CellsWithRoom", {35, 24, 45, 19, 1000}, -1, 0, ""},
        LongPaste{"ALowCell", {30, 5, 30, 1000}, -1, 0, ""},
        LongPaste{"LargerText", {30, 30, 30, 1000}, 1, 0, ""},
        LongPaste{"TallWords", {40, 30, 50, 30, 1000}, -1, 17, ""},
        // a last line that holds a taller word past the width: once it has gone on, the words
        // after the cut start a new last line
        LongPaste{"ATallWordPastTheWidthOfALastLine", {45, 45, 45, 1000}, -1, 40, ""},
        LongPaste{"TextAfter", {30, 30, 30, 30, 1000}, -1, 0, "\nzzzz zzzz\nyyyy"},
        LongPaste{"TextAfterAndTallWords", {40, 30, 50, 30, 1000}, -1, 9, "\nzzzz zzzz\nyyyy"},
        LongPaste{"ANextCellThatStartsAParagraph", {10, 30, 30, 30, 1000}, -1, 0, " xxxx\nzzzz zzzz\nyyyy"},
        LongPaste{"ANextCellThatStartsAParagraphAndTallWords", {10, 30, 30, 1000}, -1, 7, " xxxx\nzzzz\nyyyy"},
        LongPaste{"AParagraphThatGoesOnInTheNextCells", {10, 10, 20, 1000}, -1, 0,
            " xxxx xxxx xxxx xxxx xxxx xxxx xxxx xxxx xxxx xxxx xxxx xxxx"}),
    [](const ::testing::TestParamInfo<LongPaste>& i) { return std::string(i.param.name); });

} // namespace
} // namespace varnel::testing
