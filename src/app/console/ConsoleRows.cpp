/*
 * Holds the table of the console's style columns and turns each entry into controls, one per
 * cascade level. The table is built once, on the first call of consoleColumns(), and each column
 * then gets a factory that points back at its own entry. When run, a factory tries
 * makeConsoleControl first and falls back to a disabled placeholder that keeps the same id and
 * tooltip. One process-wide flag can force the placeholders. The remaining functions work out
 * places: the y of a row, and where the console window opens.
 */
#include "console/ConsoleRows.h"

#include "console/FX_GeometryActions.h"
#include "console/FX_ValueCombos.h"

#include "controls/FX_AbsAppDialog.h"
#include "controls/FX_AppMainWindow.h"
#include "controls/StoredGeometry.h"

#include "base/Numeric.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// Returns a reference to a function-local static, so the setter and the factories share one flag
// without a global variable.
bool& placeholdersOnly()
{
    static bool only = false;
    return only;
}

// The returned factory captures the pointer, not a copy, so the column must outlive every copy of
// the factory.
ConsoleControlFactory placeholder(const ConsoleColumn* column)
{
    // The flag is read when the factory runs, not when it is built, so a change also reaches
    // factories that already exist.
    return [column](AbsAppMainWindow* owner, const std::shared_ptr<AbsExec>& rule, int32_t level)
               -> std::shared_ptr<FX_AbsAction> {
        if (!placeholdersOnly())
            if (std::shared_ptr<FX_AbsAction> control = makeConsoleControl(owner, column->commandId, rule, level))
                return control;
        // Reached when placeholders are forced or makeConsoleControl returned null, so this path
        // still gives the caller a control for every level.
        if (column->fontName)
            return std::make_shared<FX_PlaceholderButtonAction>(owner, *column, rule, level);
        return std::make_shared<FX_PlaceholderComboAction>(owner, *column, rule, level);
    };
}

std::vector<ConsoleColumn> buildColumns()
{
    using S = ConsoleSection;
    // The x values step by 121 within a section (75, 196, 317, 438). The text section's first
    // combo starts at 350 instead, since the button before it is 230 wide from 75 and ends at 305.
    // The trailing empty braces leave make unset until consoleColumns() fills it.
    std::vector<ConsoleColumn> columns {
        { S::text, true, 75, { 1, 2, 3, 4 }, 500, QStringLiteral("Font Name"), QStringLiteral("Font Name"),
            QStringLiteral("FontName17.gif"), {} },
        { S::text, false, 350, { 1, 2, 3, 4 }, 397, QStringLiteral("Font Size Combo"), QStringLiteral("Font Size"),
            QStringLiteral("FontSize17.gif"), {} },
        { S::text, false, 471, { 1, 2, 3 }, 409, QStringLiteral("Line Space Combo"), QStringLiteral("Line Spacing"),
            QStringLiteral("LineSpace.gif"), {} },
        { S::text, false, 592, { 1, 2, 3, 4 }, 410, QStringLiteral("Word Space Combo"), QStringLiteral("Word Spacing"),
            QStringLiteral("WordSpace.gif"), {} },
        { S::text, false, 713, { 1, 2, 3, 4 }, 411, QStringLiteral("Char Space Combo"),
            QStringLiteral("Character Spacing"), QStringLiteral("CharSpace17.gif"), {} },
        { S::text, false, 834, { 1, 2, 3, 4 }, 394, QStringLiteral("Font Color Combo"), QStringLiteral("Font color"),
            QStringLiteral("FontColorSolid.gif"), {} },
        { S::text, false, 955, { 1, 2, 3 }, 400, QStringLiteral("Horz Alignment Combo"),
            QStringLiteral("Horizontal Alignment"), QStringLiteral("AlignLeft16.gif"), {} },
        { S::text, false, 1076, { 1, 2 }, 406, QStringLiteral("Vert Alignment Combo"),
            QStringLiteral("Vertical Alignment"), QStringLiteral("AlignCellTextVertTop16.gif"), {} },
        { S::part, false, 75, { 1, 2 }, 111, QStringLiteral("Line Thickness Combo"), QStringLiteral("Line thickness"),
            QStringLiteral("LineWidth17.gif"), {} },
        { S::part, false, 196, { 1, 2 }, 110, QStringLiteral("Line Color Combo"), QStringLiteral("Line color"),
            QStringLiteral("LineColor17_2.gif"), {} },
        { S::part, false, 317, { 1, 2 }, 112, QStringLiteral("Fill Color Part Combo"), QStringLiteral("Part Fill color"),
            QStringLiteral("PartFillColor17.gif"), {} },
        { S::part, false, 438, { 1, 2 }, 117, QStringLiteral("Opacity Part Combo"), QStringLiteral("Part Opacity"),
            QStringLiteral("Opacity17.gif"), {} },
        { S::page, false, 75, { 1, 5 }, 119, QStringLiteral("Fill Color Page Combo"), QStringLiteral("Page Fill color"),
            QStringLiteral("PageFillColor17.gif"), {} },
        { S::page, false, 196, { 1, 5 }, 120, QStringLiteral("Opacity Page Combo"), QStringLiteral("Page Opacity"),
            QStringLiteral("Opacity17.gif"), {} },
    };
    return columns;
}

} // namespace

const std::vector<ConsoleColumn>& consoleColumns()
{
    static const std::vector<ConsoleColumn> columns = [] {
        std::vector<ConsoleColumn> built = buildColumns();
        // The factories keep their column, whose place in the static never changes.
        for (ConsoleColumn& column : built)
            column.make = placeholder(&column);
        // Returning the local by name elides or moves the vector, so the elements stay in the same
        // heap block and the addresses taken in the loop stay valid. A copy would leave the
        // factories pointing at freed columns, as would any later growth of the vector.
        return built;
    }();
    return columns;
}

void useConsolePlaceholders(bool only)
{
    // Controls that were already made stay as they are; only later factory calls see the new
    // value.
    placeholdersOnly() = only;
}

// Text rows are 30 apart and the level is clamped to 1..4, so level 3 gives 90 and level 9 gives
// 120. The other two sections have two rows each: level 1 takes the upper one and any other level
// the lower, so page level 5 lands at 300.
int consoleRowY(ConsoleSection section, int32_t level)
{
    switch (section) {
    case ConsoleSection::text:
        return 30 * std::clamp(level, 1, 4);
    case ConsoleSection::part:
        return level == 1 ? 180 : 210;
    case ConsoleSection::page:
        return level == 1 ? 270 : 300;
    }
    // Reached only by a value that is none of the three enumerators.
    return 0;
}

FX_PlaceholderComboAction::FX_PlaceholderComboAction(
    AbsAppMainWindow* owner, const ConsoleColumn& column, std::shared_ptr<AbsExec> rule, int32_t level)
    : FX_AbsComboBoxAction(owner, column.name, FX_Icons::iconOrEmpty(column.iconFile), column.commandId, column.tooltip, false,
        level)
    , rule_(std::move(rule))
{
    setSelectedItem(QStringLiteral("      "));
    setEnabled(false);
}

FX_PlaceholderButtonAction::FX_PlaceholderButtonAction(
    AbsAppMainWindow* owner, const ConsoleColumn& column, std::shared_ptr<AbsExec> rule, int32_t level)
    : FX_AbsButtonAction(owner, column.name, nullptr, column.commandId, column.tooltip)
    , rule_(std::move(rule))
{
    // The button base takes no level in its constructor, unlike the combo base, so it is set here.
    // The parameter hides the member function of the same name, hence the explicit this.
    this->level(level);
    setEnabled(false);
}

QPoint consolePosition(double storedX, double storedY, QSize size, const QList<QRect>& availableAreas)
{
    const auto coordinate = [](double stored, int fallback) {
        // Infinity would pass the test against 0, so finiteness is checked as well. A stored
        // 1200.7 gives 1200, 0.5 gives 0, and NaN, 0 or -5 give the fallback. Each coordinate
        // falls back separately, so a bad x doesn't discard a good y.
        return std::isfinite(stored) && stored > 0 ? saturatingToInt(std::trunc(stored)) : fallback;
    };
    // Kept where a window rectangle can be computed without overflow; such a place is on no screen
    // and is moved onto one below.
    constexpr int far = 1 << 24;
    const QPoint at(std::min(coordinate(storedX, 1450), far), std::min(coordinate(storedY, 480), far));
    // With room for the window system's frame, which the window does not have before it shows.
    return placeOnScreens(QRect(at, size + frameAllowance), availableAreas);
}

} // namespace varnel
