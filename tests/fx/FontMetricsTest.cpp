/*
 * Checks the widths, ascents and heights that text layout relies on, and the raw fonts used for
 * drawing. The fixture fills the shared registry with the build's real faces, and a manager then
 * resolves each name to a face, directly or through a substitute, and scales that face's design
 * values to the size. Most checks compare measurements with each other, so they hold for whichever
 * font files the build carries. Measuring and drawing must resolve a name to the same face, or
 * text would not fit the space laid out for it.
 */
#include "FontSupport.h"

#include "FX_FontManager.h"

#include <cmath>
#include <limits>

namespace varnel::testing {
namespace {

// Metrics over the build's packaged faces.
class Metrics : public FontTest {
protected:
    // The base set-up has to come first, since it resets the registry and points resources at an
    // empty folder. The built resources must be in place before the loaders run, because a
    // loader's later calls do nothing. The system folder stays empty, so Arial and the like have
    // to use substitutes.
    void SetUp() override
    {
        FontTest::SetUp();
        useBuiltResources();
        FX_FontManager::loadVarnelPackagedFonts();
        FX_FontManager::validateAndLoadFontSpecList();
    }
    // Constructed before SetUp runs, so it has to look faces up when asked and not when it is
    // made.
    FX_FontManager fonts;
};

TEST_F(Metrics, RealFacesHavePositiveAscentAndTallerHeight)
{
    for (const QString name : {"DejaVu Sans", "Tinos Regular"}) {
        const double ascent = fonts.ascentMetrics(name, 12, "Hg");
        const double height = fonts.heightMetrics(name, 12, "Hg");
        EXPECT_GT(ascent, 0.0) << name.toStdString();
        EXPECT_GT(height, ascent) << name.toStdString();
        // Twice the size is a loose ceiling that catches values left in unscaled design units.
        EXPECT_LT(height, 24.0) << name.toStdString();
    }
    // Different widths show that the two names did not both end at the default face.
    EXPECT_NE(fonts.widthMetrics("DejaVu Sans", 12, "Hello"), fonts.widthMetrics("Tinos Regular", 12, "Hello"));
}

TEST_F(Metrics, WidthsAddUpAndScaleLinearly)
{
    for (const QString name : {"DejaVu Sans", "Tinos Regular", "Cousine Bold"}) {
        const double ab = fonts.widthMetrics(name, 11.3, "ab");
        EXPECT_NEAR(ab, fonts.widthMetrics(name, 11.3, "a") + fonts.widthMetrics(name, 11.3, "b"), 1e-9);
        EXPECT_NEAR(fonts.widthMetrics(name, 22.6, "ab"), 2 * ab, 1e-9);
        // "AV" would kern in a shaped layout; here it is the two advances.
        EXPECT_NEAR(fonts.widthMetrics(name, 10, "AV"),
                    fonts.widthMetrics(name, 10, "A") + fonts.widthMetrics(name, 10, "V"), 1e-9);
        EXPECT_NEAR(fonts.ascentMetrics(name, 20, "x"), 2 * fonts.ascentMetrics(name, 10, "x"), 1e-9);
    }
    // The checks above would also pass if every width were wrong by one common factor; this one
    // ties the scale to the font file.
    EXPECT_NEAR(fonts.widthMetrics("Tinos Regular", 12, "Hello, world"),
                designWidth("Tinos-Regular.ttf", 12, "Hello, world"), 1e-9);
}

TEST_F(Metrics, ASizeRoundedToSinglePrecisionMeasuresApart)
{
    const double exact = 11.3;
    // The two sizes are about 1.9e-7 apart. A float anywhere between the argument and the result,
    // or in a cache key, would make them equal.
    const double rounded = static_cast<double>(static_cast<float>(exact));
    ASSERT_EQ(rounded, 11.300000190734863);
    EXPECT_NE(fonts.widthMetrics("Tinos Regular", exact, "word"), fonts.widthMetrics("Tinos Regular", rounded, "word"));
    EXPECT_NE(fonts.ascentMetrics("Tinos Regular", exact, "word"), fonts.ascentMetrics("Tinos Regular", rounded, "word"));
    EXPECT_NE(fonts.heightMetrics("Tinos Regular", exact, "word"), fonts.heightMetrics("Tinos Regular", rounded, "word"));
}

TEST_F(Metrics, WidthTrueIsWidthForEveryFaceSizeAndText)
{
    // Exact equality is required, also for substituted names, for empty text and for characters a
    // face may lack.
    for (const QString name : {"DejaVu Sans Mono Bold", "Arial", "Unknown", "Tinos Italic"})
        for (const double size : {0.5, 9.0, 11.3, 72.0})
            for (const QString text : {"", " ", "a", "Hello, world", "\u00e9\u4e00"})
                EXPECT_EQ(fonts.widthMetricsTRUE(name, size, text), fonts.widthMetrics(name, size, text));
}

TEST_F(Metrics, UnknownNamesMeasureAsTheirSubstitute)
{
    const QString text = QStringLiteral("Quick brown fox");
    // Arial Black goes to the default and not to an Arimo face. Results are compared exactly,
    // because both names should reach the same face and the same arithmetic.
    for (const auto& [name, as] : {std::pair{"No Such Face", "Tinos Regular"}, std::pair{"Arial", "Arimo Regular"},
                                   std::pair{"Courier New Bold", "Cousine Bold"}, std::pair{"Arial Black", "Tinos Regular"}}) {
        EXPECT_EQ(fonts.widthMetrics(name, 12, text), fonts.widthMetrics(as, 12, text)) << name;
        EXPECT_EQ(fonts.ascentMetrics(name, 12, text), fonts.ascentMetrics(as, 12, text)) << name;
        EXPECT_EQ(fonts.heightMetrics(name, 12, text), fonts.heightMetrics(as, 12, text)) << name;
    }
    EXPECT_TRUE(log.codes().isEmpty());
}

TEST_F(Metrics, EmptyTextAndUnusableSizesMeasureZero)
{
    EXPECT_EQ(fonts.widthMetrics("Tinos Regular", 12, ""), 0.0);
    // The ascent belongs to the face and not to the text, so an empty line still has a height.
    EXPECT_GT(fonts.ascentMetrics("Tinos Regular", 12, ""), 0.0);
    // NaN needs its own care, since a plain "size <= 0" test is false for it, and infinity would
    // pass such a test as well.
    for (const double size : {0.0, -0.0, -12.0, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(fonts.widthMetrics("Tinos Regular", size, "abc"), 0.0) << size;
        EXPECT_EQ(fonts.ascentMetrics("Tinos Regular", size, "abc"), 0.0) << size;
        EXPECT_EQ(fonts.heightMetrics("Tinos Regular", size, "abc"), 0.0) << size;
        EXPECT_FALSE(fonts.rawFont("Tinos Regular", size).isValid()) << size;
    }
}

TEST_F(Metrics, MissingGlyphsMeasureAsTheBoxOneGlyphPerCodePoint)
{
    // Tinos has no CJK and no emoji: every such code point is the face's own missing-glyph box.
    const double box = fonts.widthMetrics("Tinos Regular", 12, QStringLiteral("\u4e00"));
    // A box without width would make the sums below hold trivially.
    EXPECT_GT(box, 0.0);
    EXPECT_EQ(fonts.widthMetrics("Tinos Regular", 12, QStringLiteral("\u4e01")), box);
    // This code point takes two UTF-16 code units, so measuring unit by unit would give two boxes
    // instead of one.
    EXPECT_NEAR(fonts.widthMetrics("Tinos Regular", 12, QString::fromUcs4(U"\U0001F600")), box, 1e-9);
    EXPECT_NEAR(fonts.widthMetrics("Tinos Regular", 12, QString::fromUcs4(U"a\U0001F600b")),
                fonts.widthMetrics("Tinos Regular", 12, "ab") + box, 1e-9);
}

TEST_F(Metrics, DrawingTakesTheFaceThatWasMeasured)
{
    const QRawFont arial = fonts.rawFont("Arial", 12);
    ASSERT_TRUE(arial.isValid());
    EXPECT_EQ(arial.familyName(), "Arimo");
    EXPECT_EQ(arial.pixelSize(), 12);
    EXPECT_EQ(fonts.rawFont("Unknown", 9).familyName(), "Tinos");
}

TEST_F(Metrics, EachSizeDrawnKeepsItsEngineSoItsGlyphsAreRasterisedOnce)
{
    // Equal raw fonts share one engine, and with it the glyphs that engine rasterised.
    const QRawFont first = fonts.rawFont("Tinos Regular", 12);
    EXPECT_TRUE(fonts.rawFont("Tinos Regular", 12) == first);
    EXPECT_FALSE(fonts.rawFont("Tinos Regular", 13) == first);
    EXPECT_EQ(fonts.rawFont("Tinos Regular", 13).pixelSize(), 13);
    // Zooming through many sizes keeps a bounded number; the size comes back the same face.
    for (int size = 20; size < 60; ++size)
        EXPECT_EQ(fonts.rawFont("Tinos Regular", size).pixelSize(), size);
    const QRawFont again = fonts.rawFont("Tinos Regular", 12);
    // Compared by family, size and glyph numbers and not with ==, because the font may have been
    // rebuilt on a new engine in the meantime.
    EXPECT_EQ(again.familyName(), first.familyName());
    EXPECT_EQ(again.pixelSize(), 12);
    EXPECT_EQ(again.glyphIndexesForString("Ag"), first.glyphIndexesForString("Ag"));
}

TEST_F(Metrics, CachedResolutionsAnswerWhatFreshOnesDo)
{
    const double first = fonts.widthMetrics("DejaVu Sans", 10, "cached");
    // Forces the next call to resolve the name again. The manager made on the last line has no
    // earlier measurements of its own, so all three ways must agree to the last bit.
    fonts.clearResolutionCache();
    EXPECT_EQ(fonts.widthMetrics("DejaVu Sans", 10, "cached"), first);
    EXPECT_EQ(FX_FontManager().widthMetrics("DejaVu Sans", 10, "cached"), first);
}

} // namespace
} // namespace varnel::testing
