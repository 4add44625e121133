/*
 * Builds the console window, a plain pane with hand-placed controls, and ties it to logging and to
 * the stored window position. make() reads the settings and settles the place; the constructor
 * then installs the logger before it fills the pane, and connects the log view as its last step.
 * The style controls come from the consoleColumns() table, and each gets a rule built from the
 * open book and the selection. On destruction the logger is detached before the view it writes to
 * goes away.
 */
#include "console/VarnelConsoleFX2.h"

#include "controls/FxPlacement.h"
#include "controls/StoredGeometry.h"

#include "base/VarnelSettings.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/UserActions.h"

#include <QLabel>
#include <QVBoxLayout>

namespace varnel {

std::shared_ptr<VarnelConsoleFX2> VarnelConsoleFX2::make(AbsAppMainWindow* owner, bool hideTools)
{
    VarnelSettings settings;
    settings.read();
    // The place is worked out for the window's final size: 1075 + 135 = 1210 wide and 769 - 230 =
    // 539 high.
    const QPoint at = consolePosition(settings.consoleX, settings.consoleY,
        QSize(requestedWidth + widthIncrease, requestedHeight - heightDecrease), availableScreenAreas());
    // The constructor applies the increase and the decrease itself, so the requested measures go
    // in unadjusted; passing 1210 × 539 would make a window of 1345 × 309.
    return std::make_shared<VarnelConsoleFX2>(owner, at.x(), at.y(), requestedWidth, requestedHeight, hideTools);
}

VarnelConsoleFX2::VarnelConsoleFX2(AbsAppMainWindow* owner, int x, int y, int width, int height, bool hideTools)
    : FX_AbsAppDialog(owner, x, y, width + widthIncrease, height - heightDecrease, QStringLiteral("Varneldoc Console"))
    , pane_(new QWidget)
    , logger_(std::make_shared<ConsoleLoggerFX>())
    , controls_(consoleColumns().size())
{
    // From here on every reported entry reaches the log view (once it is there) and the log file.
    AbsLogger::setUserLogger(logger_);
    // The pane fills the window and follows its size; it does no layout of its own.
    auto* fill = new QVBoxLayout(window());
    // Without margins, pane coordinates equal window coordinates. Adding the pane to the layout
    // also gives it to the window, which deletes it; pane_ only borrows it.
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(pane_);
    addLabels();
    addStyleControls();
    addGeometryButtons(hideTools);
    addEditorSlots();
    addLogView();
}

VarnelConsoleFX2::~VarnelConsoleFX2()
{
    // First: no entry may wait for a view that goes.
    AbsLogger::setUserLogger(nullptr);
    // A holder of logger() can keep the logger longer than the console lives, so it drops the view
    // here, while logView_ still exists: members are destroyed after this body.
    logger_->setView(nullptr);
}

void VarnelConsoleFX2::addLabels()
{
    struct Label {
        const char* text;
        int x, y, width, size;
    };
    // Only the texts are placed here: moving a row leaves its controls where they are. "Grouping"
    // is not in the table because addGeometryButtons adds it only when the tools are shown.
    static constexpr Label labels[] = {
        { "Text Property Cascade Levels", 10, 0, 582, 18 },
        { "Book", 10, 34, 65, 12 },
        { "Part", 10, 64, 65, 12 },
        { "Paragraph", 10, 94, 65, 12 },
        { "Span", 10, 124, 65, 12 },
        { "Part Property Cascade Levels", 10, 150, 582, 18 },
        { "Book", 10, 184, 65, 12 },
        { "Part", 10, 214, 65, 12 },
        { "Page Property Cascade Levels", 10, 240, 582, 18 },
        { "Book", 10, 274, 65, 12 },
        { "Page", 10, 304, 65, 12 },
        { "Geometry Tools", 10, 330, 582, 18 },
        { "Aspect Ratio", 10, 364, 65, 12 },
        { "Alignment", 10, 394, 65, 12 },
        { "Stacking", 10, 424, 65, 12 },
        { "Dimensions", 10, 454, 65, 12 },
        { "Cinching", 317, 364, 65, 12 },
        { "Z Axis", 317, 394, 65, 12 },
        { "Editors", 592, 150, 582, 18 },
        { "System Logs", 592, 240, 582, 18 },
    };
    for (const Label& l : labels)
        FxPlacement::addLablelFX(*this, *pane_, QString::fromLatin1(l.text), l.x, l.y, l.width, l.size);
}

void VarnelConsoleFX2::addStyleControls()
{
    // One rule per row, made once and shared by every control of the row.
    const UserActions* ua = userActionsOf(win());
    const auto bookOpen = std::make_shared<BookOpenExec>(win());
    // Joins a selection rule with the one bookOpen rule, so a row needs both an open book and its
    // kind of selection.
    const auto rowRule = [&](std::shared_ptr<AbsExec> selected) {
        return std::static_pointer_cast<AbsExec>(std::make_shared<ExecAnd>(bookOpen, std::move(selected)));
    };
    const std::shared_ptr<AbsExec> cellRow = rowRule(std::make_shared<AtLeastOneCellSelectedExec>(ua));
    const std::shared_ptr<AbsExec> paragRow = rowRule(std::make_shared<AtLeastOneParagSelectedExec>(ua));
    const std::shared_ptr<AbsExec> spanRow = rowRule(std::make_shared<AtLeastOneSpanSelectedExec>(ua));
    const std::shared_ptr<AbsExec> partRow = rowRule(std::make_shared<AtLeastOnePartSelectedExec>(ua));
    const std::shared_ptr<AbsExec> pageRow = rowRule(std::make_shared<AtLeastOnePageSelectedExec>(ua));
    // Level 1 is the book in every section and asks for no selection. In the text section level 2
    // gives the cell rule, 3 the paragraph rule and any other the span rule; part and page each
    // use one rule for their other levels.
    const auto ruleOf = [&](ConsoleSection section, int32_t level) -> std::shared_ptr<AbsExec> {
        if (level == 1)
            return bookOpen;
        switch (section) {
        case ConsoleSection::text:
            return level == 2 ? cellRow : level == 3 ? paragRow : spanRow;
        case ConsoleSection::part:
            return partRow;
        case ConsoleSection::page:
            return pageRow;
        }
        return bookOpen;
    };

    const auto& columns = consoleColumns();
    for (size_t c = 0; c < columns.size(); ++c) {
        const ConsoleColumn& column = columns[c];
        // The row indexes a fixed array of six, so a column may list at most six levels.
        for (int row = 0; row < column.levels.size(); ++row) {
            const int32_t level = column.levels[row];
            std::shared_ptr<FX_AbsAction> control = column.make(win(), ruleOf(column.section, level), level);
            // A column that makes no control for a level leaves a null pointer at that index;
            // later rows still land at their own index.
            if (!control)
                continue;
            controls_[c][row] = control;
            const int y = consoleRowY(column.section, level);
            if (column.fontName) {
                FxPlacement::addButtonFX(*this, *pane_, control, 75, y, 230);
                continue;
            }
            FxPlacement::addComboboxFX(*this, *pane_, control, column.x, y, 86);
            if (auto* combo = dynamic_cast<FX_AbsComboBoxAction*>(control.get())) {
                // The label lies over the combo's first 45 pixels: clicks go through to the combo.
                QLabel* icon = combo->iconLabel();
                icon->setAttribute(Qt::WA_TransparentForMouseEvents);
                FxPlacement::addIconLabelFX(*this, *icon, *pane_, column.x, y + 4, 65);
            }
        }
    }
}

void VarnelConsoleFX2::addGeometryButtons(bool hideTools)
{
    geometry_ = makeGeometryButtons(win(), !hideTools);
    if (!hideTools)
        FxPlacement::addLablelFX(*this, *pane_, QStringLiteral("Grouping"), 317, 424, 65, 12);
    for (const GeometryButton& b : geometry_)
        FxPlacement::addButtonFX(*this, *pane_, b.action, b.x, b.y, 0);
}

void VarnelConsoleFX2::addEditorSlots()
{
    constexpr int slotY[] = { 180, 210 };
    for (int s = 0; s < 2; ++s) {
        slots_[s] = std::make_shared<FX_AppEditorPackPanel>(win());
        QWidget* strip = slots_[s]->stackedPane();
        // Setting a parent hides a widget, so show() has to follow.
        strip->setParent(pane_);
        strip->move(592, slotY[s]);
        strip->show();
        add(slots_[s]);
    }
    // Slot 0 starts with an editor; slot 1 is given none here.
    slots_[0]->loadRelativeMoveEditor();
}

void VarnelConsoleFX2::addLogView()
{
    logView_ = std::make_shared<FX_AppTextArea>(win(), 999);
    QPlainTextEdit* view = logView_->textArea();
    view->setParent(pane_);
    view->move(592, 280);
    view->resize(590, 200);
    view->show();
    // Connected once the view is in place. It spans x 592 to 1182 and y 280 to 480, inside the
    // 1210 × 539 window.
    logger_->setView(view);
}

void VarnelConsoleFX2::updateVarnelSettings(VarnelSettings& settings) const
{
    // Fills just the two fields that make() reads back; writing them to the file is left to the
    // caller.
    settings.consoleX = stage()->x();
    settings.consoleY = stage()->y();
}

} // namespace varnel
