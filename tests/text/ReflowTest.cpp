#include "common/TextFixtures.h"

#include "geom/MatrixStack.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// Lines laid out by hand in one cell of 10-point text (5 points a character, 2.5 a blank, 12.5
// high): each string is one line, "\n" at its start makes it a new paragraph; no reflow yet.
struct ByHand {
    Chain chain;

    ByHand(double width, const QStringList& lines, std::shared_ptr<CellStyle> style = sizedStyle(10))
        : chain(1, width, 1000)
    {
        chain.style(std::move(style));
        TextCanvas& canvas = chain.canvas(0);
        for (int i = 0; i < lines.size(); ++i) {
            if (i == 0) {
                appendText(chain, lines[0]);
                continue;
            }
            if (lines[i].startsWith(QLatin1Char('\n'))) {
                appendText(chain, lines[i]);
                continue;
            }
            auto line = VisibleLine::newLine();
            canvas.insertBefore(*canvas.bottomLine(), line);
            appendText(chain, lines[i]);
        }
    }
    QStringList texts() const
    {
        QStringList out;
        for (const QString& l : layoutOf(chain))
            out << l.section(QLatin1Char(':'), 1).section(QLatin1Char(' '), 0, -2);
        return out;
    }
    VisibleLine& line(int i) const
    {
        AbsLine* l = chain.canvas(0).topLine();
        for (; i > 0; --i)
            l = l->nextLine();
        return static_cast<VisibleLine&>(*l);
    }
    // The stored left and right edges of the tokens of line i between its pads.
    std::vector<std::pair<double, double>> edges(int i) const
    {
        std::vector<std::pair<double, double>> out;
        const VisibleLine& l = line(i);
        for (const AbsToken* t = l.leftPad()->nextTok(); t != l.rightPad(); t = t->nextTok())
            out.emplace_back(t->cachedX(), t->cachedX2());
        return out;
    }
};

TEST(LineFilling, TheWorkedExample)
{
    // A 40, B 60, each followed by a space of 5; then C 20, a space, D 20, in a line of 100.
    ByHand t(100, {QStringLiteral("aaaaaaaa  bbbbbbbbbbbb  "), QStringLiteral("cccc  dddd")});
    EXPECT_EQ(t.texts(), (QStringList{"§|aaaaaaaa|  |bbbbbbbbbbbb|  |", "cccc|  |dddd|"}));
    t.chain.reflow();
    EXPECT_EQ(t.texts(), (QStringList{"§|aaaaaaaa|  |", "bbbbbbbbbbbb|  |cccc|  |", "dddd|"}));
    EXPECT_TRUE(invariantFaults(t.chain).isEmpty());
    const QStringList once = layoutOf(t.chain);
    t.chain.reflow();
    EXPECT_EQ(layoutOf(t.chain), once);
}

struct FillCase {
    const char* name;
    double width;
    std::vector<const char*> lines;
    std::vector<const char*> expected;
};

class Filling : public ::testing::TestWithParam<FillCase> {};

TEST_P(Filling, PullsUpWhatFitsAndPushesDownWhatDoesNot)
{
    const auto& c = GetParam();
    QStringList lines;
    for (const char* l : c.lines)
        lines << QString::fromUtf8(l);
    ByHand t(c.width, lines);
    t.chain.reflow();
    QStringList expected;
    for (const char* l : c.expected)
        expected << QString::fromUtf8(l);
    EXPECT_EQ(t.texts(), expected);
    EXPECT_TRUE(invariantFaults(t.chain).isEmpty());
    const QStringList once = layoutOf(t.chain);
    t.chain.reflow();
    EXPECT_EQ(layoutOf(t.chain), once);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Filling,
    ::testing::Values(
        FillCase{"EmptyTextStays", 100, {""}, {"§|"}},
        // white space after the last word may reach past the width
        FillCase{"TrailingWhiteOverhangs", 20, {"aaaa   "}, {"§|aaaa|   |"}},
        // a word pushed down from the end of a paragraph never enters the next one
        FillCase{"PushedWordStopsBeforeAMark", 20, {"aa bb", "\ncc"}, {"§|aa| |", "bb|", "¶|cc|"}},
        // a line holding only its mark takes the following words while they fit
        FillCase{"MarkLinePullsUp", 30, {"", "\n", "aa bb cc"}, {"§|", "¶|aa| |bb| |", "cc|"}},
        // a mark is never pulled up behind words
        FillCase{"MarksStayFirst", 100, {"aa", "\nbb"}, {"§|aa|", "¶|bb|"}},
        // pieces of a broken word on later lines are gathered and broken again at one place
        FillCase{"BrokenWordRejoins", 20, {"aaaaaaa"}, {"§|aaaa|", "aaa|"}},
        FillCase{"ContinuedWordIsPulled", 20, {"aa", "aaaaaa"}, {"§|aaaa|", "aaaa|"}},
        // a word ending exactly at the width fits
        FillCase{"ExactFit", 20, {"aa", "aa"}, {"§|aaaa|"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineFilling, RoomIsTestedWithASlackOf1eMinus11)
{
    ByHand t(20, {QStringLiteral("aaaa")});
    const auto& word = static_cast<const VisibleToken&>(*t.line(1).rightPad()->prevTok());
    EXPECT_TRUE(t.line(1).hasRoomDyna(word));
    ByHand over(20 - 1e-12, {QStringLiteral("aaaa")});
    EXPECT_TRUE(over.line(1).hasRoomDyna(static_cast<const VisibleToken&>(*over.line(1).rightPad()->prevTok())));
    ByHand beyond(20 - 1e-9, {QStringLiteral("aaaa")});
    EXPECT_FALSE(
        beyond.line(1).hasRoomDyna(static_cast<const VisibleToken&>(*beyond.line(1).rightPad()->prevTok())));
}

TEST(LineFilling, ACellNarrowerThanItsLineGivesAZeroWideCanvas)
{
    ByHand t(2, {QStringLiteral("aa")});
    t.chain.cell(0).thickness = 4;
    EXPECT_EQ(t.chain.canvas(0).width(), 0.0);
    EXPECT_EQ(t.line(1).availSpaceDyna(), -10.0);
}

// --- alignment and justification ---

struct AlignCase {
    int32_t horz;
    double width;
    const char* text;
    double leftPadEnd;
};

class Alignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(Alignment, TheLeftPadTakesTheFreeSpaceThatAlignmentLeaves)
{
    const auto& c = GetParam();
    ByHand t(c.width, {QString::fromUtf8(c.text)}, sizedStyle(10, c.horz));
    t.chain.reflow();
    const VisibleLine& line = t.line(1);
    EXPECT_EQ(line.leftPad()->cachedX2(), c.leftPadEnd);
    EXPECT_EQ(line.rightPad()->cachedX2(), line.x2Dyna());
}

INSTANTIATE_TEST_SUITE_P(Cases, Alignment,
                         ::testing::Values(AlignCase{ParagStyle::alignLeft, 100, "aaaaaaaaaaaa", 0.0},
                                           AlignCase{ParagStyle::alignJustify, 100, "aaaaaaaaaaaa", 0.0},
                                           AlignCase{ParagStyle::alignCenter, 100, "aaaaaaaaaaaa", 20.0},
                                           AlignCase{ParagStyle::alignRight, 100, "aaaaaaaaaaaa", 40.0},
                                           // overfull: never left of the canvas
                                           AlignCase{ParagStyle::alignCenter, 10, "aaaa", 0.0},
                                           AlignCase{ParagStyle::alignRight, 10, "aaaa", 0.0}));

TEST(Justification, GapsBetweenWordsShareTheFreeWidthEqually)
{
    const auto justified = sizedStyle(10, ParagStyle::alignJustify);
    ByHand three(100, {QStringLiteral("aa bb cc")}, justified);
    three.chain.reflow();
    EXPECT_EQ(three.line(1).countJustifySpaces(), 2);
    EXPECT_EQ(three.line(1).extraJustifySpaceDyna(), 32.5);
    using Edges = std::vector<std::pair<double, double>>;
    EXPECT_EQ(three.edges(1), (Edges{{0, 0}, {0, 10}, {10, 45}, {45, 55}, {55, 90}, {90, 100}}));

    ByHand one(100, {QStringLiteral("aa")}, justified);
    one.chain.reflow();
    EXPECT_EQ(one.line(1).extraJustifySpaceDyna(), 0.0);
    EXPECT_EQ(one.edges(1), (Edges{{0, 0}, {0, 10}}));

    // A trailing space is widened too and reaches past the width; the last word ends there.
    ByHand trailing(100, {QStringLiteral("aa bb ")}, justified);
    trailing.chain.reflow();
    EXPECT_EQ(trailing.edges(1), (Edges{{0, 0}, {0, 10}, {10, 90}, {90, 100}, {100, 180}}));
    EXPECT_EQ(trailing.line(1).totalChildrenWidthWithoutEndSpacesDyna(), 22.5);
}

TEST(Justification, NoGapWithWhiteSpaceOnEitherSide)
{
    ByHand t(100, {QStringLiteral("aa")}, sizedStyle(10, ParagStyle::alignJustify));
    // Two white runs of different styles stand between two words.
    const auto other = FragmentStyle::newFragmentStyle(QStringLiteral("Other"), std::nullopt, -1.0, 87.0, 88.0, 77);
    appendTokens(t.chain, tokensOf(QStringLiteral(" ")));
    appendTokens(t.chain, tokensOf(QStringLiteral(" "), other));
    appendText(t.chain, QStringLiteral("bb cc"));
    t.chain.reflow();
    EXPECT_EQ(t.line(1).countJustifySpaces(), 1);
    EXPECT_EQ(t.line(1).extraJustifySpaceDyna(), 65.0);
    const auto e = t.edges(1);
    EXPECT_EQ(e[2], std::make_pair(10.0, 77.5)); // the first white run, after a word: widened
    EXPECT_EQ(e[3], std::make_pair(77.5, 80.0)); // the second, after white space: not
}

// --- line metrics ---

TEST(LineMetrics, HeightsFollowTheTallestTokenAndTheLineSpace)
{
    const auto spaced = CellStyle::newCellStyle(QString(Inherit::fontName), std::nullopt, 10, Inherit::wordSpace,
                                                Inherit::charSpace, Inherit::underline, Inherit::alignmentHorz, 3.0,
                                                Inherit::alignmentVert);
    ByHand t(100, {QStringLiteral("aa"), QStringLiteral("\n"), QStringLiteral("\nbb")}, spaced);
    const auto big = FragmentStyle::newFragmentStyle(QString(Inherit::fontName), std::nullopt, 20.0, 87.0, 88.0, 77);
    appendTokens(t.chain, tokensOf(QStringLiteral("cc"), big));
    t.chain.reflow();
    // A mark alone on its line has its font's height; sharing a line with text, none.
    EXPECT_EQ(t.line(2).maxTokenHeightDyna(), 12.5 + 3.0);
    EXPECT_EQ(t.line(1).maxTokenHeightDyna(), 12.5 + 3.0);
    EXPECT_EQ(t.line(3).maxTokenHeightDyna(), 25.0 + 3.0);
    EXPECT_EQ(t.line(3).maxChildrenAscentDyna(), 15.0);
    EXPECT_EQ(t.line(2).yDyna(), 15.5);
    EXPECT_EQ(t.line(3).y2Dyna(), 15.5 + 15.5 + 28.0);
    // The stored rectangles agree with the live positions.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(t.line(i).cachedY(), t.line(i).yDyna()) << i;
        EXPECT_EQ(t.line(i).cachedY2(), t.line(i).y2Dyna()) << i;
        for (const AbsToken* tok = t.line(i).leftPad(); tok != t.line(i).rightPad(); tok = tok->nextTok())
            EXPECT_EQ(tok->cachedX2(), tok->x2Dyna());
    }
    EXPECT_EQ(t.chain.canvas(0).linesHeightSumDyna(), 59.0);
}

struct VerticalCase {
    int32_t vert;
    double cellHeight;
    int lines;
    double topLineY;
};

class VerticalAlignment : public ::testing::TestWithParam<VerticalCase> {};

TEST_P(VerticalAlignment, TheTopLineCarriesTheOffsetAndTheCanvasAppliesIt)
{
    const auto& c = GetParam();
    Chain chain(1, 100, c.cellHeight);
    chain.style(sizedStyle(10, Inherit::alignmentHorz, c.vert));
    for (int i = 1; i < c.lines; ++i)
        appendText(chain, QStringLiteral("\n"));
    chain.reflow();
    const TextCanvas& canvas = chain.canvas(0);
    EXPECT_EQ(canvas.topLine()->cachedY(), c.topLineY);
    MatrixStack stack;
    chain.canvas(0).setTransformChild(stack);
    EXPECT_EQ(stack.depth, 2);
    EXPECT_EQ(stack.cumulative().f(), -c.topLineY);
    chain.canvas(0).resetTransformChild(stack);
    EXPECT_EQ(stack.depth, 0);
}

INSTANTIATE_TEST_SUITE_P(Offsets, VerticalAlignment,
                         ::testing::Values(VerticalCase{CellStyle::alignTop, 112.5, 1, 0.0},
                                           VerticalCase{CellStyle::alignMiddle, 112.5, 1, -50.0},
                                           VerticalCase{CellStyle::alignBottom, 112.5, 1, -100.0},
                                           // lines 30 taller than the cell: clamped, never up
                                           VerticalCase{CellStyle::alignMiddle, 7.5, 3, 0.0},
                                           VerticalCase{CellStyle::alignBottom, 7.5, 3, 0.0}));

} // namespace
} // namespace varnel::testing
