/*
 * Pins the texts a style console shows and the values behind them, in both directions. The display
 * forms turn lists of numbers into texts, withInherit adds the entry that depends on the level,
 * and the parsers and alignment lookups turn a text back into a value or report that there is
 * none. pickOutcome then decides whether a picked text is applied, only refreshes the console or
 * is ignored.
 */
#include "ui/ConsoleValues.h"

#include "common/QtPrinters.h"

#include "style/Style.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace varnel {
namespace {

using namespace ConsoleValues;

// Keeps the order of the values, so index i of the result is the text of value i; the tests below
// look entries up by position.
QStringList texts(const std::vector<double>& values, QString (*form)(double))
{
    QStringList out;
    for (double v : values)
        out << form(v);
    return out;
}

TEST(ConsoleValues, ListSizesBelowTheBookAndAtLevelOne)
{
    struct Row {
        QStringList list;
        // The size at level 2, where the inherit text stands in front. At level 1 the list is one
        // shorter: the single colour entry gives 2 and then 1.
        qsizetype below;
    };
    const Row rows[] {
        { texts(fontSizeValues(), fontSizeToUI), 38 },
        { texts(spacingValues(), lineSpaceToUI), 34 },
        { texts(lineSpaceValues(), lineSpaceToUI), 37 },
        { texts(thicknessValues(), twoPlacesToUI), 22 },
        { texts(opacityValues(), twoPlacesToUI), 22 },
        { horzAlignTexts(), 5 },
        { vertAlignTexts(), 4 },
        { QStringList { QStringLiteral("Color") }, 2 },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(withInherit(row.list, 2).size(), row.below) << row.list.join(u' ').toStdString();
        EXPECT_EQ(withInherit(row.list, 2).first(), inheritText);
        EXPECT_EQ(withInherit(row.list, 1).size(), row.below - 1);
    }
    const QStringList zoom = withInherit(texts(zoomValues(), zoomDoubleToString), -1);
    EXPECT_EQ(zoom.size(), 11);
    // The list holds 50% twice, once in its falling order and once before 1%, so a search by text
    // stops at the first.
    EXPECT_EQ(zoom.count(QStringLiteral("50%")), 2);
    EXPECT_EQ(zoom.join(u' '), QStringLiteral("1600% 800% 400% 200% 100% 75% 50% 25% 10% 50% 1%"));
}

TEST(ConsoleValues, ListTextsAsTheyRead)
{
    const QStringList spacing = texts(spacingValues(), lineSpaceToUI);
    // Trailing zeros follow no simple rule: -3 and -1 get four decimals while -2 and 0 get none,
    // so the form cannot be replaced by one fixed precision.
    EXPECT_EQ(spacing.mid(0, 8).join(u' '), QStringLiteral("-3.0000 -2.5000 -2 -1.5000 -1.0000 -0.5000 -0.2500 0"));
    EXPECT_EQ(spacing.last(), QStringLiteral("50"));
    const QStringList line = texts(lineSpaceValues(), lineSpaceToUI);
    EXPECT_EQ(line[20], QStringLiteral("1.7895"));
    EXPECT_EQ(line.last(), QStringLiteral("12"));
    EXPECT_EQ(texts(fontSizeValues(), fontSizeToUI).mid(3, 3).join(u' '), QStringLiteral("5 5.5 6"));
    // Built as i × step: a summed 0.05 would pass 1.0 and lose the last entry.
    EXPECT_EQ(texts(opacityValues(), twoPlacesToUI).last(), QStringLiteral("1.00"));
    // The list has 21 entries counted from i = 0, so index 3 is 3 × 0.05 and index 20 is the 1.00
    // above.
    EXPECT_EQ(texts(opacityValues(), twoPlacesToUI)[3], QStringLiteral("0.15"));
    EXPECT_EQ(texts(thicknessValues(), twoPlacesToUI).last(), QStringLiteral("4.00"));
    // Every entry reads back as the value it shows.
    for (const auto* values : { &fontSizeValues(), &spacingValues(), &lineSpaceValues() })
        for (double v : *values)
            EXPECT_EQ(numberFromUI(lineSpaceToUI(v)), v);
}

TEST(ConsoleValues, DisplayForms)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        QString (*form)(double);
        double value;
        const char* text;
    };
    // Ties round away from zero: 0.25 gives 0.3 and 0.125 gives 0.13, where rounding half to even
    // would give 0.2 and 0.12. Negative zero loses its sign, and large values are written out
    // without an exponent.
    const Row rows[] {
        { fontSizeToUI, 12, "12" },
        { fontSizeToUI, 11.3, "11.3" },
        { fontSizeToUI, 3e9, "3000000000" },
        { fontSizeToUI, -0.0, "0" },
        { fontSizeToUI, -5, "-5" },
        { fontSizeToUI, std::nan(""), "NaN" },
        { fontSizeToUI, inf, "Infinity" },
        { fontSizeToUI, 0.25, "0.3" },
        { lineSpaceToUI, 1, "1.0000" },
        { lineSpaceToUI, 2, "2" },
        { lineSpaceToUI, -3, "-3.0000" },
        { lineSpaceToUI, -0.0, "0" },
        { lineSpaceToUI, 3e9, "3000000000" },
        { lineSpaceToUI, -inf, "-Infinity" },
        { twoPlacesToUI, 1.5, "1.50" },
        { twoPlacesToUI, 0.125, "0.13" },
        { twoPlacesToUI, std::nan(""), "NaN" },
        { zoomDoubleToString, 0.8333, "83%" },
        { zoomDoubleToString, 1, "100%" },
        { zoomDoubleToString, 0.005, "1%" },
        { zoomDoubleToString, 0.125, "13%" },
        { zoomDoubleToString, 3e7, "3000000000%" },
        { zoomDoubleToString, inf, "Infinity%" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.form(row.value), QString::fromLatin1(row.text)) << row.text;
    EXPECT_EQ(fontSizeToUI(1e300).size(), 301);
}

TEST(ConsoleValues, TextsToValues)
{
    EXPECT_EQ(zoomFromUI(QStringLiteral("50%")), 0.5);
    EXPECT_EQ(zoomFromUI(QStringLiteral("1600%")), 16.0);
    // A zoom has to be a finite number above zero; zero, negative and non-numeric texts give no
    // value instead of a fallback.
    for (const char* bad : { "", "%", "abc%", "0%", "-5%", "Infinity%", "NaN%" })
        EXPECT_EQ(zoomFromUI(QString::fromLatin1(bad)), std::nullopt) << bad;
    EXPECT_EQ(numberFromUI(QStringLiteral(" 1.50 ")), 1.5);
    EXPECT_EQ(numberFromUI(QStringLiteral("1,5")), std::nullopt);

    EXPECT_EQ(horzAlignCode(QStringLiteral("Justify")), 84);
    EXPECT_EQ(horzAlignCode(inheritText), Inherit::alignmentHorz);
    // Alignment texts have to match exactly. The leading space that numberFromUI tolerates around
    // a number makes this lookup fail with -1.
    EXPECT_EQ(horzAlignCode(QStringLiteral(" Left")), -1);
    EXPECT_EQ(vertAlignCode(QStringLiteral("Bottom")), 13);
    EXPECT_EQ(vertAlignCode(inheritText), Inherit::alignmentVert);
    EXPECT_EQ(horzAlignText(82), QStringLiteral("Center"));
    EXPECT_EQ(vertAlignText(11), QStringLiteral("Top"));
    // 80 and 85 lie just outside the codes and 81.5 between two of them. Converting NaN or 1e300
    // to an int is undefined in C++, so such values must be turned away before any cast.
    for (double bad : { 81.5, std::nan(""), 1e300, 80.0, 85.0, -1.0 })
        EXPECT_EQ(horzAlignText(bad), std::nullopt) << bad;
    EXPECT_EQ(vertAlignText(14), std::nullopt);
}

TEST(ConsoleValues, PickedColourRoundsHalfUpOpaque)
{
    // Half of 255 is 127.5, which rounds up to 128.
    const VnlColor grey = pickedColor(0.5, 0.5, 0.5);
    EXPECT_EQ(grey.red(), 128);
    EXPECT_EQ(grey.green(), 128);
    EXPECT_EQ(grey.blue(), 128);
    EXPECT_EQ(grey.alpha(), 255);
    const VnlColor edges = pickedColor(0.0, 1.0, std::nan(""));
    EXPECT_EQ(edges.red(), 0);
    EXPECT_EQ(edges.green(), 255);
    EXPECT_EQ(edges.blue(), 0);
    // Channels outside 0 to 1 are clamped, so 1.5 ends at 255 and does not wrap around.
    EXPECT_EQ(pickedColor(1.5, -1.0, 0.0).red(), 255);
}

TEST(ConsoleValues, Picks)
{
    using P = PickOutcome;
    struct Row {
        std::optional<QString> pick;
        QString current;
        bool undefined;
        PickOutcome outcome;
    };
    // Picking the text already shown only refreshes. Over a mixed selection the shown text is that
    // of -999, so picking 12 is applied even though one part has 12 already. The mix text, an
    // empty text and no pick at all are ignored, the mix text even when it is the current one.
    const Row rows[] {
        { QStringLiteral("12"), QStringLiteral("12"), false, P::refreshOnly },        // over {12}
        { QStringLiteral("12"), fontSizeToUI(-999.0), false, P::apply },              // over {10, 12}
        { inheritText, inheritText, true, P::refreshOnly },                           // over {Undefined}
        { inheritText, QStringLiteral("12"), false, P::apply },                       // over {12}
        { mixText, QStringLiteral("12"), false, P::nothing },
        { mixText, mixText, false, P::nothing },
        { std::nullopt, QStringLiteral("12"), false, P::nothing },
        { QString(), QStringLiteral("12"), false, P::nothing },
    };
    for (const Row& row : rows)
        EXPECT_EQ(pickOutcome(row.pick, row.current, row.undefined), row.outcome) << row.pick.value_or("none").toStdString();
}

} // namespace
} // namespace varnel
