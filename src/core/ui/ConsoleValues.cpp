/*
 * Turns the console's numbers, alignment codes and colours into the texts and values its combos
 * use, and back again. The functions keep no state besides constant lists, which are built on
 * first use and returned by reference for the rest of the run. Alignment codes come from a text's
 * position in its list plus a base number, so the order of those lists is part of the coding.
 * pickOutcome then decides whether a chosen entry changes anything.
 */
#include "ui/ConsoleValues.h"

#include "base/NumberText.h"
#include "base/Numeric.h"
#include "base/Util.h"
#include "style/Style.h"

#include <algorithm>
#include <cmath>

namespace varnel::ConsoleValues {

namespace {

// i × step, never a running sum: 0.05 added twenty times passes 1.0 and would lose "1.00".
std::vector<double> steps(int count, double step)
{
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        values.push_back(i * step);
    return values;
}

// The code is the base plus the position: "Right" is third in the horizontal list, so 81 + 2 gives
// 83. INHERIT is tested first because it is not in the lists.
int32_t codeOf(const QStringList& texts, int32_t first, int32_t marker, const QString& text)
{
    if (text == inheritText)
        return marker;
    const qsizetype at = texts.indexOf(text);
    return at < 0 ? -1 : first + static_cast<int32_t>(at);
}

std::optional<QString> textOf(const QStringList& texts, int32_t first, double code)
{
    // The exact comparison as doubles means that 82.5 or NaN matches no entry, while 82.0 gives
    // "Center" in the horizontal list.
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (code == static_cast<double>(first + i))
            return texts[i];
    return std::nullopt;
}

} // namespace

QString wholeNumber(double x)
{
    // fixed(x, 0) writes every digit of a whole double; only the sign of -0 needs dropping.
    return x == 0 ? QStringLiteral("0") : NumberText::fixed(x, 0);
}

QString fontSizeToUI(double x)
{
    return std::fmod(x, 1.0) == 0 ? wholeNumber(x) : NumberText::fixed(x, 1);
}

QString lineSpaceToUI(double x)
{
    // So 4 shows as "4" but 3 as "3.0000"; four places are what the list's 1.7895 needs to show in
    // full.
    return std::fmod(x, 2.0) == 0 ? wholeNumber(x) : NumberText::fixed(x, 4);
}

QString twoPlacesToUI(double x)
{
    return NumberText::fixed(x, 2);
}

QString zoomDoubleToString(double zoom)
{
    // The nearest whole, ties up; v - floor(v) is exact, so no sum rounds on the way.
    const double percent = zoom * 100.0;
    // For 0.125 the percent is 12.5, below is 12 and the remainder 0.5, so the result is "13%". A
    // percent that is not finite skips the rounding and is written by shortest().
    const double below = std::floor(percent);
    const double whole = percent - below >= 0.5 ? below + 1.0 : below;
    return (std::isfinite(percent) ? wholeNumber(whole) : NumberText::shortest(percent)) + QLatin1Char('%');
}

std::optional<double> zoomFromUI(const QString& text)
{
    const double zoom = Util::stringPercentToDouble(text);
    // NaN needs the finite test, since comparing it with 0 is false.
    if (!std::isfinite(zoom) || zoom <= 0)
        return std::nullopt;
    return zoom;
}

std::optional<double> numberFromUI(const QString& text)
{
    return NumberText::parseDouble(text);
}

const std::vector<double>& fontSizeValues()
{
    static const std::vector<double> values { 2, 3, 4, 5, 5.5, 6, 6.5, 7, 7.5, 8, 8.5, 9, 9.5, 10, 10.5, 11, 12, 13,
        14, 14.5, 15, 16, 18, 20, 22, 24, 28, 32, 36, 42, 48, 60, 72, 84, 96, 120, 144 };
    return values;
}

const std::vector<double>& spacingValues()
{
    static const std::vector<double> values { -3, -2.5, -2, -1.5, -1, -0.5, -0.25, 0, 0.25, 0.5, 1, 1.5, 2, 2.5, 3, 4,
        5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 25, 30, 35, 40, 45, 50 };
    return values;
}

const std::vector<double>& lineSpaceValues()
{
    static const std::vector<double> values { -2, -1.5, -0.5, -0.25, 0, 0.25, 0.5, 1, 1.5, 1.7, 1.75, 1.76, 1.77,
        1.775, 1.78, 1.785, 1.786, 1.787, 1.788, 1.789, 1.7895, 1.8, 1.85, 1.9, 2, 2.5, 3, 3.5, 4, 5, 6, 7, 8, 9, 10,
        12 };
    return values;
}

const std::vector<double>& thicknessValues()
{
    // Twenty-one values include both ends: 0 to 4 here, and 0 to 1 for the opacities.
    static const std::vector<double> values = steps(21, 0.2);
    return values;
}

const std::vector<double>& opacityValues()
{
    static const std::vector<double> values = steps(21, 0.05);
    return values;
}

const std::vector<double>& zoomValues()
{
    // The second 50% is as the list has always read.
    static const std::vector<double> values { 16, 8, 4, 2, 1, 0.75, 0.5, 0.25, 0.1, 0.5, 0.01 };
    return values;
}

const QStringList& horzAlignTexts()
{
    static const QStringList texts { QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right"),
        QStringLiteral("Justify") };
    return texts;
}

const QStringList& vertAlignTexts()
{
    static const QStringList texts { QStringLiteral("Top"), QStringLiteral("Center"), QStringLiteral("Bottom") };
    return texts;
}

int32_t horzAlignCode(const QString& text)
{
    return codeOf(horzAlignTexts(), 81, Inherit::alignmentHorz, text);
}

int32_t vertAlignCode(const QString& text)
{
    return codeOf(vertAlignTexts(), 11, Inherit::alignmentVert, text);
}

std::optional<QString> horzAlignText(double code)
{
    return textOf(horzAlignTexts(), 81, code);
}

std::optional<QString> vertAlignText(double code)
{
    return textOf(vertAlignTexts(), 11, code);
}

QStringList withInherit(const QStringList& texts, int32_t level)
{
    if (level == 1 || level == -1)
        return texts;
    // The extra first entry shifts positions in the combo but not the codes, which are looked up
    // by text in the list without it.
    QStringList entries { inheritText };
    entries.append(texts);
    return entries;
}

VnlColor pickedColor(double red, double green, double blue)
{
    // Clamping comes after scaling and rounding, so 1.2 becomes 306 and then 255, and a negative
    // channel becomes 0.
    const auto channel = [](double c) { return std::clamp(roundDisplay(c * 255.0), 0, 255); };
    return VnlColor(channel(red), channel(green), channel(blue), 255);
}

PickOutcome pickOutcome(const std::optional<QString>& picked, const QString& currentText, bool currentUndefined)
{
    // MIX is tested before the comparison with the current text; otherwise picking it while it is
    // shown would count as a refresh.
    if (!picked || picked->isEmpty() || *picked == mixText)
        return PickOutcome::nothing;
    // INHERIT is judged by the flag, because an inherited value may show as its own text, such as
    // "12".
    if (*picked == inheritText)
        return currentUndefined ? PickOutcome::refreshOnly : PickOutcome::apply;
    return *picked == currentText ? PickOutcome::refreshOnly : PickOutcome::apply;
}

} // namespace varnel::ConsoleValues
