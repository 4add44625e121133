#pragma once

#include "style/VnlColor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace varnel {

// The value lists, display forms and pick rule of the console's value combos and the zoom combo,
// kept apart from the widgets so that every text they show can be checked on its own.
namespace ConsoleValues {

inline const QString inheritText = QStringLiteral("INHERIT");
inline const QString mixText = QStringLiteral("MIX");
inline const QString blankText = QStringLiteral("      "); // nothing to show, or disabled

// A whole number's own digits, as long as it takes ("3000000000"); -0 is "0".
QString wholeNumber(double x);

// Whole numbers as their digits, anything else with one place (11.3).
QString fontSizeToUI(double x);
// The spacings: a multiple of 2 as its digits, anything else with four places (1 is "1.0000").
QString lineSpaceToUI(double x);
// Thickness and opacity: two places (1.5 is "1.50").
QString twoPlacesToUI(double x);
// The zoom factor in whole percent, halves up ("83%" for 0.8333).
QString zoomDoubleToString(double zoom);
// The zoom factor of a list text ("50%" is 0.5); none for a text that gives no finite zoom above 0.
std::optional<double> zoomFromUI(const QString& text);
// A typed or picked number: trimmed and read as a decimal; none when it does not read.
std::optional<double> numberFromUI(const QString& text);

// The values each list shows, in list order.
const std::vector<double>& fontSizeValues();
const std::vector<double>& spacingValues();
const std::vector<double>& lineSpaceValues();
const std::vector<double>& thicknessValues();
const std::vector<double>& opacityValues();
const std::vector<double>& zoomValues();

// The alignment texts in list order, and the code of each ("INHERIT" gives the marker, any other
// text -1); a code's text, none for a code outside the list (compared as a double, never cast).
const QStringList& horzAlignTexts();
const QStringList& vertAlignTexts();
int32_t horzAlignCode(const QString& text);
int32_t vertAlignCode(const QString& text);
std::optional<QString> horzAlignText(double code);
std::optional<QString> vertAlignText(double code);

// A combo's entries: "INHERIT" first unless the level is 1 (book) or the combo has none (-1).
QStringList withInherit(const QStringList& texts, int32_t level);

// The colour a dialog pick becomes: each channel of 0..1 times 255 to the nearest whole, halves up,
// kept in 0..255 (a NaN channel is 0), fully opaque.
VnlColor pickedColor(double red, double green, double blue);

// What a pressed entry does, given the text of the current single value and whether that value is
// inherited already.
enum class PickOutcome {
    nothing,     // no entry, or "MIX": no change, no refresh, no record
    refreshOnly, // the value shown already: the window is refreshed and the action recorded
    apply,       // the value is set, then refresh and record
};
PickOutcome pickOutcome(const std::optional<QString>& picked, const QString& currentText, bool currentUndefined);

} // namespace ConsoleValues

} // namespace varnel
