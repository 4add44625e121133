/*
 * Checks how text is fitted to a width and how a token's text lands in an image. The first group
 * asks FxTextRun for positions, one per UTF-16 unit and one for the end, and then for the glyph
 * run built on them. The second lays out a short chain, takes its first visible token and paints
 * it through FX_GraphicContext, judging the result by the pixels. Positions are the link between
 * the two: they decide where each glyph starts and where the text ends.
 */
#include "FxCells.h"
#include "PaintSupport.h"

#include "FX_GraphicContext.h"
#include "FX_TextRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace varnel::testing {
namespace {

// The face comes from the built file's bytes, not from a family name, so the fonts installed on
// the machine play no part. With hinting off, glyph outlines are not fitted to the pixel grid.
QRawFont dejaVu(double pixelSize)
{
    return QRawFont(fileBytes(builtFont(QStringLiteral("DejaVuSans.ttf"))), pixelSize, QFont::PreferNoHinting);
}

// The yardstick for the fitted positions: it adds up the unrounded design advances, without
// kerning, so a prefix of the text can be set against the whole.
double advanceOf(const QRawFont& font, const QString& text)
{
    double sum = 0;
    for (const QPointF& a : font.advancesForGlyphIndexes(font.glyphIndexesForString(text), QRawFont::UseDesignMetrics))
        sum += a.x();
    return sum;
}

// --- fitted positions ---

TEST(FittedPositions, SpanTheGivenWidthExactlyInTheFacesProportions)
{
    const QRawFont font = dejaVu(20);
    ASSERT_TRUE(font.isValid());
    const QString text = QStringLiteral("Wilma");
    // 0.1 + 0.2 is a double slightly above 0.3. The end is compared with ==, so the last position
    // has to be the width itself, not a sum of rounded steps.
    for (const double width : { 37.3, 100.0, 0.1 + 0.2, 1e-7 }) {
        const auto p = FxTextRun::fittedPositions(font, text, width);
        ASSERT_EQ(p.size(), 6u);
        EXPECT_EQ(p.front(), 0.0);
        EXPECT_EQ(p.back(), width);
        const double whole = advanceOf(font, text);
        // The four inner positions follow the share of the prefix: for k = 2 it is the advance of
        // "Wi" over that of "Wilma", times the width. The tolerance scales with the width, so 1e-7
        // is judged as strictly as 100.
        for (int k = 1; k < 5; ++k)
            EXPECT_NEAR(p[static_cast<size_t>(k)], width * advanceOf(font, text.left(k)) / whole, 1e-9 * width) << k;
    }
}

TEST(FittedPositions, AreAllZeroWithoutAnAdvance)
{
    // An empty text still has its end position, and that is 0 rather than the width of 50.
    EXPECT_EQ(FxTextRun::fittedPositions(dejaVu(20), QString(), 50.0), std::vector<double> { 0.0 });
    // Without a usable font the vector keeps its length, two characters plus the end, so callers
    // can index it as usual.
    EXPECT_EQ(FxTextRun::fittedPositions(QRawFont(), QStringLiteral("ab"), 50.0), (std::vector<double> { 0, 0, 0 }));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(FxTextRun::fittedPositions(dejaVu(20), QStringLiteral("ab"), nan), (std::vector<double> { 0, 0, 0 }));
    // A text that advances nothing: F = 0.
    EXPECT_EQ(FxTextRun::fittedPositions(dejaVu(20), QString(QChar(0x200B)), 50.0), (std::vector<double> { 0, 0 }));
}

TEST(FittedPositions, ACharacterOutsideTheBasicPlaneIsOneGlyphAtItsFirstUnit)
{
    const QRawFont font = dejaVu(20);
    const QString text = QStringLiteral("a") + QString::fromUcs4(U"\U0001D400") + QStringLiteral("b");
    // The middle character is a surrogate pair, so the text has 1 + 2 + 1 = 4 units and five
    // positions.
    ASSERT_EQ(text.size(), 4);
    const auto p = FxTextRun::fittedPositions(font, text, 80.0);
    ASSERT_EQ(p.size(), 5u);
    // The second half of the pair adds no advance and shares the position of the first; "b" starts
    // at p[3].
    EXPECT_EQ(p[2], p[1]);
    EXPECT_GT(p[3], p[1]);
    const QGlyphRun run = FxTextRun::glyphRun(font, text, p, QPointF(10, 20));
    // Three glyphs for four units: the run skips p[2] and shifts p[0], p[1] and p[3] by the
    // origin.
    ASSERT_EQ(run.glyphIndexes().size(), 3);
    EXPECT_EQ(run.positions(), (QList<QPointF> { QPointF(10, 20), QPointF(10 + p[1], 20), QPointF(10 + p[3], 20) }));
    EXPECT_EQ(run.glyphIndexes()[1], font.glyphIndexesForString(text.mid(1, 2)).first());
}

TEST(FittedPositions, ARunDrawsOnlyTheCharactersThatHaveAPosition)
{
    const QRawFont font = dejaVu(20);
    const auto p = FxTextRun::fittedPositions(font, QStringLiteral("ab"), 30.0);
    // "ab" gives three positions, its end included, so "abc" is drawn and "def" is left out.
    EXPECT_EQ(FxTextRun::glyphRun(font, QStringLiteral("abcdef"), p, QPointF()).glyphIndexes().size(), 3);
}

// --- drawing a token's text ---

// One cell holding "Hi" at 40 points, its tokens measured and drawn with the packaged faces.
class TokenText : public PackagedFaces {
protected:
    void SetUp() override
    {
        PackagedFaces::SetUp();
        chain = std::make_unique<FxChain>(1, 300, 100);
        chain->style(sizedStyle(40));
        appendText(*chain, QStringLiteral("Hi"));
        chain->reflow();
        // The token belongs to the chain's content and is not owned here, so it is fetched after
        // the reflow and used while the chain lives.
        token = chain->first().nextVisToken();
        ASSERT_NE(token, nullptr);
        ASSERT_EQ(token->string(), QStringLiteral("Hi"));
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the chain goes while the base fixture is still
        // set up.
        chain.reset();
        PackagedFaces::TearDown();
    }

    std::unique_ptr<FxChain> chain;
    VisibleToken* token = nullptr;
};

TEST_F(TokenText, StartsAtTheSnappedOriginAndSpansTheTokensWidth)
{
    const auto tran = unitTransform();
    QImage image = whiteImage(200, 100);
    const RectDouble rect(20.6, 10, 80.6, 60); // devX 21, W 60
    {
        // The context lives in this block alone, so it is gone before the pixels are read.
        FX_GraphicContext gc(*tran, 1, image);
        const auto positions = gc.grphyPositions(60.0, *token);
        ASSERT_EQ(positions.size(), 3u);
        EXPECT_EQ(positions.front(), 0.0);
        EXPECT_EQ(positions.back(), 60.0);
        gc.drawString(QStringLiteral("Hi"), rect, *token, VnlColor(0, 0, 0, 255), 50.4);
    }
    // Starting values outside the image: the first dark pixel replaces all four, and right stays
    // -1 if there is none.
    int left = 1000, right = -1, bottom = -1, top = 1000;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (at(image, x, y).r < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    keepIfFailed(image, QStringLiteral("token-text"));
    ASSERT_GE(right, 0) << "nothing drawn";
    EXPECT_GE(left, 21); // the H's side bearing lies right of the origin
    EXPECT_LT(left, 21 + 6);
    EXPECT_LE(right, 21 + 60);
    EXPECT_EQ(bottom, 49); // sits on the baseline at row 50
    // The ink must start at row 29 or higher, which with the bottom at row 49 makes it at least 21
    // rows tall.
    EXPECT_LT(top, 30);
}

TEST_F(TokenText, SizesThatAreNoPositiveFloatDrawNothing)
{
    // The zoom scales the token's size of 40. With 1e300 the product is beyond the range of a
    // float, and with 1e-60 it becomes 0 as a float.
    for (const double zoom : { 0.0, -1.0, 1e300, std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::quiet_NaN(), 1e-60 }) {
        const Transform tran(1.0, 1.0, 1.0, zoom, 0.1, 1.0, 1.0);
        EXPECT_FALSE(FX_GraphicContext::pixelSize(*token, tran).has_value()) << zoom;
        QImage image = whiteImage(100, 100);
        {
            FX_GraphicContext gc(tran, 1, image);
            gc.drawString(QStringLiteral("Hi"), RectDouble(10, 10, 60, 60), *token, VnlColor(0, 0, 0, 255), 50);
            EXPECT_EQ(gc.grphyPositions(50, *token), (std::vector<double> { 0, 0, 0 })) << zoom;
        }
        EXPECT_EQ(countOf(image, image.rect(), white), 100 * 100) << zoom;
    }
    // The same token at the unit transform does have a size, so the empty results above come from
    // the zoom.
    EXPECT_EQ(FX_GraphicContext::pixelSize(*token, *unitTransform()), 40.0f);
}

} // namespace
} // namespace varnel::testing
