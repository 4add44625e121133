/*
 * Lays out short texts in a single cell, paints them into a recording context and compares the
 * recorded rectangles and strings with positions worked out by hand. Each test first builds the
 * painted cell, which is laid out by then, next sets the selection, caret or marker switch, and
 * only then paints, because the context reads that state while painting. Rectangles are told apart
 * by their fill colour.
 */
#include "common/RecordingGraphicContext.h"
#include "common/StandInBlocks.h"
#include "common/TextFixtures.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// One cell of 10-point text (5 points a character, 2.5 a blank, lines 12.5 high) at the origin,
// painted through a recording context with an identity stack.
struct Painted {
    Chain chain{1, 200, 100};
    FakeTextSelection sel;
    RecordingGraphicContext gc;
    StandInPanel panel;

    explicit Painted(const QString& text)
    {
        chain.cell(0).panel = &panel;
        chain.style(sizedStyle(10));
        appendText(chain, text);
        chain.reflow();
        // Passed by address, so selection ends that a test sets after construction are still seen
        // by paint().
        gc.twoRef(&sel);
    }
    VisibleToken& token(int i) const
    {
        // Index 0 is the first token, which holds no text, so the first word is at 1. The index
        // must stay within the chain, since the walk gives null past the last token.
        VisibleToken* t = &chain.first();
        for (; i > 0; --i)
            t = t->nextVisToken();
        return *t;
    }
    void paint() { chain.cell(0).paint(gc, RectDouble(0, 0, 1000, 1000)); }
    // The form rectangles filled in the colour, in order.
    std::vector<std::vector<double>> fills(const VnlColor& color) const
    {
        // Each entry is left, top, right, bottom, not a width and height.
        std::vector<std::vector<double>> out;
        for (const auto& c : gc.callsOf(QStringLiteral("fillRect")))
            if (c.argb == color.argb())
                out.push_back(c.values);
        return out;
    }
};

using Rects = std::vector<std::vector<double>>;

TEST(PaintSelection, OneTokenHighlightsBetweenTheTwoOffsets)
{
    Painted p(QStringLiteral("abcdef gh"));
    // The anchor lies after the other end, so painting has to order them: offsets 2 and 5 at 5
    // points a character give 10 to 25.
    p.sel.anchor.set(p.token(1), 5);
    p.sel.other.set(p.token(1), 2);
    p.paint();
    EXPECT_EQ(p.fills(VisibleToken::selectionColor()), (Rects{{10, 0, 25, 12.5}}));
}

TEST(PaintSelection, ARangeHighlightsThePartsOfItsEndsAndEverythingBetween)
{
    Painted p(QStringLiteral("abcdef gh ij"));
    p.sel.anchor.set(p.token(1), 2);
    p.sel.other.set(p.token(3), 1);
    p.paint();
    // One rectangle per token: "abcdef" from offset 2 (10 to 30), the blank (30 to 32.5), then one
    // character of "gh" (32.5 to 37.5).
    EXPECT_EQ(p.fills(VisibleToken::selectionColor()), (Rects{{10, 0, 30, 12.5}, {30, 0, 32.5, 12.5}, {32.5, 0, 37.5, 12.5}}));
}

TEST(PaintSelection, ACollapsedSelectionHighlightsNothing)
{
    Painted p(QStringLiteral("abcdef gh"));
    p.sel.anchor.set(p.token(1), 6);
    p.sel.other.set(p.token(2), 0); // the end of one token is the start of the next
    p.paint();
    EXPECT_TRUE(p.fills(VisibleToken::selectionColor()).empty());
    // Shows that the text was painted, so the empty list above is not the result of painting
    // nothing. The blank draws no string.
    EXPECT_EQ(p.gc.callsOf(QStringLiteral("drawString")).size(), 2u);
}

TEST(PaintText, RunsShareTheLinesBaseline)
{
    Painted p(QStringLiteral("ab"));
    const auto big = FragmentStyle::newFragmentStyle(QString(Inherit::fontName), std::nullopt, 20.0, 87.0, 88.0, 77);
    appendTokens(p.chain, tokensOf(QStringLiteral(" cd"), big));
    // The constructor's reflow ran before these tokens were added.
    p.chain.reflow();
    p.paint();
    const auto strings = p.gc.callsOf(QStringLiteral("drawString"));
    ASSERT_EQ(strings.size(), 2u);
    EXPECT_EQ(strings[0].label, QStringLiteral("ab"));
    // The box takes the height of the line, 1.25 × 20 = 25, rather than the 12.5 of its own size;
    // the last value is the baseline, which both runs must share.
    EXPECT_EQ(strings[0].values, (std::vector<double>{0, 0, 10, 25, 15}));
    EXPECT_EQ(strings[1].values.back(), 15.0);
}

TEST(PaintMarks, ParagraphMarkersAreAThirdOfTheLineHighInWidth)
{
    Painted p(QStringLiteral("ab\n"));
    p.gc.paragMarker(true);
    p.paint();
    const Rects markers = p.fills(ParagToken::markerColor());
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0], (std::vector<double>{0, 0, 12.5 / 3.0, 12.5})); // the first token, sharing its line
    // The top is 0 although this mark stands on the second line, as the recorded values are
    // relative to the line.
    EXPECT_EQ(markers[1], (std::vector<double>{0, 0, 12.5 / 3.0, 12.5})); // an empty paragraph
    const QStringList ops = p.gc.ops();
    const auto at = ops.indexOf(QStringLiteral("pushClip ParagToken"));
    // indexOf gives -1 when nothing is found, so this must hold before the entries after it are
    // read.
    ASSERT_GE(at, 0);
    EXPECT_EQ(ops[at + 1], QStringLiteral("fillRect"));
    EXPECT_EQ(ops[at + 2], QStringLiteral("popClip"));
}

TEST(PaintMarks, AnEmptyParagraphInASelectionHighlightsAThirdOfItsHeight)
{
    Painted p(QStringLiteral("ab\n\ncd"));
    p.sel.anchor.set(p.token(1), 1);
    p.sel.other.set(p.token(4), 1);
    p.paint();
    const Rects highlights = p.fills(VisibleToken::selectionColor());
    // The mark that shares its line with "cd" has no width and paints nothing.
    ASSERT_EQ(highlights.size(), 3u);
    EXPECT_EQ(highlights[1], (std::vector<double>{0, 0, 12.5 / 3.0, 12.5})); // the empty paragraph's mark
}

TEST(PaintCaret, TheBarStaysInsideTheLine)
{
    Painted p(QStringLiteral("abcdef"));
    p.gc.caretToken(&p.token(1));
    p.sel.place(p.token(1), 0);
    p.paint();
    // The bar is 4 wide and centred on its offset: -2 to 2 here, moved right to start at 0.
    EXPECT_EQ(p.fills(AbsLine::caretColor()), (Rects{{0, 0, 4, 12.5}}));

    // 40 characters of 5 points fill the width of 200 exactly, so a centred bar would reach 202
    // and is moved left.
    Painted full(QString(40, QLatin1Char('a')));
    full.gc.caretToken(&full.token(1));
    full.sel.place(full.token(1), 40);
    full.paint();
    EXPECT_EQ(full.fills(AbsLine::caretColor()), (Rects{{196, 0, 200, 12.5}}));

    Painted middle(QStringLiteral("abcdef"));
    middle.gc.caretToken(&middle.token(1));
    middle.sel.place(middle.token(1), 3);
    middle.paint();
    EXPECT_EQ(middle.fills(AbsLine::caretColor()), (Rects{{13, 0, 17, 12.5}}));
}

TEST(PaintLines, TheReadingLineIsHighlightedUnderItsTokens)
{
    Painted p(QStringLiteral("ab"));
    p.gc.eyeHelperLine(static_cast<VisibleLine*>(p.token(1).line()));
    p.paint();
    const QStringList ops = p.gc.ops();
    const auto highlight = p.fills(AbsLine::readingLineColor());
    // The highlight spans the full width of the cell, though the text ends at 10.
    EXPECT_EQ(highlight, (Rects{{0, 0, 200, 12.5}}));
    // Later painting covers earlier, so the fill has to come before the string.
    EXPECT_LT(ops.indexOf(QStringLiteral("fillRect")), ops.indexOf(QStringLiteral("drawString ab")));
}

} // namespace
} // namespace varnel::testing
