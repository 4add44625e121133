#pragma once

#include "controls/FX_AbsAction.h"
#include "controls/FX_ValueControls.h"

#include "style/StyleExec.h"

#include <QList>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

namespace varnel {

// The three style sections of the console, top to bottom.
enum class ConsoleSection { text, part, page };

// What a column's factory makes for one row: the window, the row's shared enable rule and the
// cascade level (1 book, 2 part, 3 paragraph, 4 span, 5 page).
using ConsoleControlFactory = std::function<std::shared_ptr<FX_AbsAction>(
    AbsAppMainWindow* owner, const std::shared_ptr<AbsExec>& rule, int32_t level)>;

// One column of style controls: a font-name button column or a column of combos with their icon
// labels. The console makes one control per level, top to bottom, through the factory.
struct ConsoleColumn {
    ConsoleSection section;
    bool fontName;       // a button at (75, row y), 230 wide; else a combo at (x + 20, row y), 86 wide
    int x;               // the icon label's x; the combo sits 20 further right
    QList<int32_t> levels;
    int32_t commandId;
    QString name;
    QString tooltip;
    QString iconFile;
    ConsoleControlFactory make;
};

// The columns in creation (and refresh) order, left to right in each section. Each factory makes
// the column's value combo, colour combo or font-name button; a column without one gets a disabled
// placeholder: a combo of six blanks with its icon, or a plain button.
const std::vector<ConsoleColumn>& consoleColumns();
// From the next console on, every factory makes its placeholder: the floor the benchmarks measure
// the value controls against.
void useConsolePlaceholders(bool only);

// The y of a section's row of controls at a level.
int consoleRowY(ConsoleSection section, int32_t level);

// A combo that holds its place: six blanks, its icon, always disabled.
class FX_PlaceholderComboAction final : public FX_AbsComboBoxAction {
public:
    FX_PlaceholderComboAction(AbsAppMainWindow* owner, const ConsoleColumn& column, std::shared_ptr<AbsExec> rule,
        int32_t level);
    const std::shared_ptr<AbsExec>& rule() const { return rule_; }
    void updateUI() override { setEnabled(false); }
    QString shortName() const override { return QStringLiteral("FX_PlaceholderComboAction"); }

private:
    std::shared_ptr<AbsExec> rule_;
};

// The font-name button's place: a plain button without text, always disabled.
class FX_PlaceholderButtonAction final : public FX_AbsButtonAction {
public:
    FX_PlaceholderButtonAction(AbsAppMainWindow* owner, const ConsoleColumn& column, std::shared_ptr<AbsExec> rule,
        int32_t level);
    const std::shared_ptr<AbsExec>& rule() const { return rule_; }
    void updateUI() override { setEnabled(false); }
    QString shortName() const override { return QStringLiteral("FX_PlaceholderButtonAction"); }

private:
    std::shared_ptr<AbsExec> rule_;
};

// Where the console of that client size opens: each stored coordinate that is a finite number
// above 0, truncated to whole pixels (saturating), else its default (1450, 480); then placed
// wholly on a screen where it fits (placeOnScreens, its frame allowed for).
QPoint consolePosition(double storedX, double storedY, QSize size, const QList<QRect>& availableAreas);

} // namespace varnel
