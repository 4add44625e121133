/*
 * Checks how a text token finds its effective font, colour and spacing, and how it measures itself
 * with them. A value is looked up in the token's own style, then the style of its paragraph, the
 * style of the cell and last the book's cell style; a marker or missing value passes the question
 * on. The Levels fixture builds these four levels around a single word in a one-cell chain. The
 * measuring tests use a fake font manager that records the sizes it was asked for, which shows
 * where sizes are rounded.
 */
#include "common/TextFixtures.h"

#include "geom/Transform.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

const VnlColor black(0, 0, 0, 255);
const VnlColor red(255, 0, 0, 255);
const VnlColor blue(0, 0, 255, 255);

// The defaults 87.0 and 88.0 are the markers for an inherited word space and character space, so a
// style made without them passes both questions to the next level.
std::shared_ptr<FragmentStyle> fragment(const QString& name, OptColor color, double size, double wordSpace = 87.0,
                                        double charSpace = 88.0)
{
    return FragmentStyle::newFragmentStyle(name, color, size, wordSpace, charSpace, Inherit::underline);
}

std::shared_ptr<ParagStyle> parag(const QString& name, OptColor color, double size, double wordSpace = 87.0,
                                  double charSpace = 88.0)
{
    return ParagStyle::newParagStyle(name, color, size, wordSpace, charSpace, Inherit::underline,
                                     Inherit::alignmentHorz, Inherit::lineSpace);
}

std::shared_ptr<CellStyle> cellStyle(const QString& name, OptColor color, double size, double wordSpace = 87.0,
                                     double charSpace = 88.0)
{
    return CellStyle::newCellStyle(name, color, size, wordSpace, charSpace, Inherit::underline,
                                   Inherit::alignmentHorz, Inherit::lineSpace, Inherit::alignmentVert);
}

// One word in a cell: the word's own style, the first paragraph's style, the cell's style and
// the book's cell style are the four levels.
struct Levels {
    Chain chain{1, 200, 100};
    std::shared_ptr<VisibleToken> word;

    // The paragraph level is set on the chain's first token, since a word reads it through its
    // paragraph and not from its own style. The word is kept in a member so that tests can
    // question it after it has been added to the chain.
    Levels(std::shared_ptr<TextStyle> own, std::shared_ptr<ParagStyle> paragraph, std::shared_ptr<CellStyle> cell,
           std::shared_ptr<CellStyle> book)
    {
        chain.first().textStyle33(std::move(paragraph));
        chain.cell(0).style = std::move(cell);
        chain.cell(0).bookStyle = std::move(book);
        word = tokensOf(QStringLiteral("word"), std::move(own)).front();
        appendTokens(chain, {word});
    }
};

struct SizeCase {
    double own, paragraph, cell, book, expected;
};

class CascadeSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CascadeSize, TheFirstLevelWithoutTheMarkerGivesTheSize)
{
    const auto& c = GetParam();
    const QString name = QStringLiteral("Face");
    Levels levels(fragment(name, black, c.own), parag(name, black, c.paragraph), cellStyle(name, black, c.cell),
                  cellStyle(name, black, c.book));
    EXPECT_EQ(levels.word->fontSizeInherited(), c.expected);
}

// -1.0 is the marker for an inherited size. In the third row the word and the paragraph both hold
// it, so the cell's 16.0 wins and the book's 18.0 is not reached.
INSTANTIATE_TEST_SUITE_P(SpanParagraphCellBook, CascadeSize,
                         ::testing::Values(SizeCase{12.0, 14.0, 16.0, 18.0, 12.0},
                                           SizeCase{-1.0, 14.0, 16.0, 18.0, 14.0},
                                           SizeCase{-1.0, -1.0, 16.0, 18.0, 16.0},
                                           SizeCase{-1.0, -1.0, -1.0, 18.0, 18.0},
                                           // the book level is read without a marker test
                                           SizeCase{-1.0, -1.0, -1.0, -1.0, -1.0}));

struct NameCase {
    const char* own;
    const char* paragraph;
    const char* expected;
};

class CascadeName : public ::testing::TestWithParam<NameCase> {};

// The marker is the whole name "X", not a first letter, so "Xavier" counts as a real font name.
// The cell is fixed at "X", which lets the lookup reach "Book" when neither word nor paragraph
// names a font.
TEST_P(CascadeName, XAndAbsenceInheritAndANameWithAnXDoesNot)
{
    const auto& c = GetParam();
    // Null becomes a null QString, which stands for a style without a font name.
    const auto text = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
    Levels levels(fragment(text(c.own), black, 12), parag(text(c.paragraph), black, 12),
                  cellStyle(QStringLiteral("X"), black, 12), cellStyle(QStringLiteral("Book"), black, 12));
    EXPECT_EQ(levels.word->fontNameInherited(), text(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Markers, CascadeName,
                         ::testing::Values(NameCase{"Own", "Para", "Own"}, NameCase{"X", "Para", "Para"},
                                           NameCase{"Xavier", "Para", "Xavier"}, NameCase{nullptr, "Para", "Para"},
                                           NameCase{"X", "X", "Book"}, NameCase{"X", nullptr, "Book"}));

TEST(Cascade, ColourAndSpacesComeFromTheFirstLevelThatSetsThem)
{
    // Every attribute climbs the levels on its own. The colour is missing in the word and red in
    // the paragraph; the word space goes from 87 to the paragraph's 3.0; the character space is 88
    // in both, so it comes from the cell as 2.0.
    Levels fromParagraph(fragment("X", std::nullopt, 12), parag("X", red, 12, 3.0, 88.0),
                         cellStyle("X", blue, 12, 5.0, 2.0), cellStyle("Book", black, 12, 0.0, 0.0));
    EXPECT_EQ(fromParagraph.word->fontColorInherited(), red);
    EXPECT_EQ(fromParagraph.word->wordSpaceInherited(), 3.0);
    EXPECT_EQ(fromParagraph.word->charSpaceInherited(), 2.0);

    Levels fromBook(fragment("X", std::nullopt, 12), parag("X", std::nullopt, 12),
                    cellStyle("X", std::nullopt, 12), cellStyle("Book", black, 12, 0.0, 1.5));
    EXPECT_EQ(fromBook.word->fontColorInherited(), black);
    EXPECT_EQ(fromBook.word->charSpaceInherited(), 1.5);
}

TEST(Cascade, AParagraphTokenReadsItsOwnStyleThenTheCell)
{
    Levels levels(fragment("X", black, -1), parag("X", black, -1), cellStyle("X", black, 16),
                  cellStyle("Book", black, 18));
    // The paragraph's own size is the marker -1, so its token goes on to the cell and finds 16.
    // Once the paragraph has 14, both it and the word answer 14, which shows that nothing is
    // remembered from the first lookup.
    EXPECT_EQ(levels.chain.first().fontSizeInherited(), 16.0);
    levels.chain.first().textStyle33(parag("X", black, 14));
    EXPECT_EQ(levels.chain.first().fontSizeInherited(), 14.0);
    EXPECT_EQ(levels.word->fontSizeInherited(), 14.0);
    // A paragraph token takes paragraph styles only.
    levels.chain.first().textStyle33(fragment("X", black, 20));
    EXPECT_EQ(levels.chain.first().fontSizeInherited(), 14.0);
}

TEST(Cascade, TheCellVariantsReadTheGivenCell)
{
    Levels levels(fragment("X", black, -1), parag("X", black, -1), cellStyle("X", black, 16),
                  cellStyle("Book", black, 18));
    Chain other(1, 100, 100);
    other.cell(0).style = cellStyle("Other", black, 30);
    // Word and paragraph both pass the size on, so the cell given as argument decides: 30 instead
    // of the 16 of the cell the word stands in. The height follows from it as 1.25 * 30 = 37.5.
    EXPECT_EQ(levels.word->fontSizeInherited(&other.cell(0)), 30.0);
    EXPECT_EQ(levels.word->fontNameInherited(&other.cell(0)), QStringLiteral("Other"));
    EXPECT_EQ(levels.word->heightMetricsInstant(&other.cell(0)), 1.25 * 30.0);
}

TEST(Cascade, ALineWithoutAParagraphTokenSkipsTheParagraphLevel)
{
    // A damaged text: a canvas whose only line holds no paragraph token.
    Chain chain(1, 100, 100);
    chain.cell(0).style = cellStyle("X", black, 16);
    TextCanvas& canvas = chain.canvas(0);
    // Removing the first line takes the paragraph token away with it, and the line put in its
    // place has none.
    canvas.removeFirst();
    auto line = VisibleLine::newLine();
    canvas.insertBefore(*canvas.bottomLine(), line);
    const auto word = tokensOf(QStringLiteral("word"), fragment("X", black, -1)).front();
    word->insertYourselfBefore(*line->rightPad(), *line);
    EXPECT_EQ(word->paragHolder(), nullptr);
    EXPECT_EQ(word->fontSizeInherited(), 16.0);
    // Without a paragraph token the line space is 0 instead of an inherited value, so the line
    // height below is just the word's: 1.25 * 16 = 20.
    EXPECT_EQ(line->lineSpaceInherited(), 0.0);
    canvas.shift55(nullptr, nullptr);
    EXPECT_EQ(line->cachedH(), 20.0);
}

// --- measuring ---

TEST(TokenMetrics, OutsideAnyPackageATokenAnswersFixedValues)
{
    // The word is deliberately not added to a chain, so the negative results are fixed answers and
    // not measurements. Passing a null cell must give the same answers.
    const auto word = tokensOf(QStringLiteral("word")).front();
    EXPECT_EQ(word->ascentMetricsInstant(), -88.0);
    EXPECT_EQ(word->heightMetricsInstant(), -55.0);
    EXPECT_EQ(word->heightMetricsInstant(nullptr), -55.0);
    EXPECT_EQ(word->widthMetricsInstant(), -77.0);
    EXPECT_EQ(word->wDirect(Transform::formTran()), -1.0);
    EXPECT_EQ(word->wDirect(Transform::formTran(), nullptr), -1.0);
}

TEST(TokenMetrics, WidthsUseTheSizeUnroundedHeightsAndBreakTestsRoundedToSingle)
{
    Levels levels(fragment("X", black, 12.1), parag("X", black, -1), cellStyle("X", black, -1),
                  cellStyle("Book", black, 12));
    FakeFontManager& fonts = *levels.chain.fonts;
    const auto& word = *levels.word;

    // The fake font makes a character half the size wide, so four characters at 12.1 take 24.2.
    EXPECT_EQ(word.widthMetricsInstant(), 4 * 0.5 * 12.1);
    EXPECT_EQ(fonts.lastWidthSize, 12.1);
    EXPECT_FALSE(FakeFontManager::singlePrecision(fonts.lastWidthSize));

    // 12.1 has no exact binary form, so its single and double values differ and the comparisons
    // can tell a rounded size from an unrounded one. A size such as 12 would pass either way.
    const double single = static_cast<double>(12.1f);
    EXPECT_EQ(word.heightMetricsInstant(), 1.25 * single);
    EXPECT_EQ(word.ascentMetricsInstant(), 0.75 * single);
    EXPECT_TRUE(FakeFontManager::singlePrecision(fonts.lastHeightSize));
    EXPECT_TRUE(FakeFontManager::singlePrecision(fonts.lastAscentSize));

    Transform zoomed(2.0, 0.5, 1.0, 1.5, 0.1, 1.0, 1.0);
    // The direct width rounds the scaled size, unlike the plain width above: 12.1 * 2.0 * 1.5 *
    // 0.5 is about 18.15, which goes to single precision before it is multiplied by the four
    // half-widths.
    EXPECT_EQ(word.wDirect(zoomed), 4 * 0.5 * static_cast<double>(static_cast<float>(12.1 * 2.0 * 1.5 * 0.5)));
    EXPECT_TRUE(FakeFontManager::singlePrecision(fonts.lastWidthSize));
}

TEST(TokenMetrics, TextWidthsAddTheCharacterSpaceOncePerCharacter)
{
    Levels levels(fragment("X", black, 10, 87.0, 1.0), parag("X", black, -1), cellStyle("X", black, -1),
                  cellStyle("Book", black, 12));
    // The last character gets its space too: four characters of 5 points and four spaces of 1 make
    // 24, not 23.
    EXPECT_EQ(levels.word->wPSpaceDyna(), 4 * 5.0 + 4 * 1.0);
}

} // namespace
} // namespace varnel::testing
