#pragma once

#include "console/ConsoleLoggerFX.h"
#include "console/ConsoleRows.h"
#include "console/FX_GeometryActions.h"
#include "console/FX_SelectionEditors.h"

#include "controls/FX_AbsAppDialog.h"
#include "controls/FX_TextControls.h"

#include "select/BookSelection.h"
#include "ui/AbsConsole.h"

#include <array>
#include <memory>
#include <vector>

namespace varnel {

class VarnelSettings;

// The program's second window, "Varneldoc Console": the style controls of the selection by
// cascade level, the geometry buttons, two editor slots the selection states fill, and the
// "System Logs" view of every coded log entry. Every control sits on one plain pane at a fixed
// place; the refresh runs the children in creation order: the style controls column by column,
// the geometry buttons, slot 0, slot 1. The log view is no child: refreshes leave it alone.
//
// From its construction on, its logger is the system's user logger; its death puts the file
// logger back before anything of it goes. Closing the window hides it, and nothing shows it
// again; Escape does nothing and Enter presses no button (the dialog base).
//
// Ownership: the main window holds the console (a child element); the console owns its window,
// its controls, its slots and its log view.
class VarnelConsoleFX2 final : public FX_AbsAppDialog, public AbsConsole, public NameEditorConsoleI {
public:
    // The main window passes 1075 × 769; the window is 135 wider and 230 lower.
    static constexpr int requestedWidth = 1075;
    static constexpr int requestedHeight = 769;
    static constexpr int widthIncrease = 135;
    static constexpr int heightDecrease = 230;

    // The console at the place the settings file stored (read afresh; consolePosition). The
    // grouping section is made only while the tools are not hidden.
    static std::shared_ptr<VarnelConsoleFX2> make(AbsAppMainWindow* owner, bool hideTools);
    VarnelConsoleFX2(AbsAppMainWindow* owner, int x, int y, int width, int height, bool hideTools);
    ~VarnelConsoleFX2() override;

    // The window's current x and y.
    void updateVarnelSettings(VarnelSettings& settings) const;

    // --- the editor slots, as the selection states drive them ---
    void loadRelativeMoveEditor() override { slots_[0]->loadRelativeMoveEditor(); }
    void loadAbsolutePointEditor2() override { slots_[1]->loadAbsolutePointEditor(); }
    void loadExpEditor(ExpToken&) override { loadExpEditor(); }
    void loadExpEditor() { slots_[0]->loadExpEditor(); }
    void loadNameEditor(CoreBook&) override { loadNameEditor(); }
    void loadNameEditor() { slots_[0]->loadNameEditor(); }
    void unloadEditor() override { slots_[0]->unloadEditor(); }
    void unloadEditor2() override { slots_[1]->unloadEditor(); }

    // --- parts, for the window and its tests ---
    QWidget* contentPane() const { return pane_; }
    FX_AppTextArea& logView() const { return *logView_; }
    const std::shared_ptr<ConsoleLoggerFX>& logger() const { return logger_; }
    FX_AppEditorPackPanel& editorSlot(int slot) const { return *slots_[slot]; }
    // One array per column of consoleColumns(), filled from index 0 in row order.
    const std::array<std::shared_ptr<FX_AbsAction>, 6>& controlArray(int column) const { return controls_[column]; }
    const std::vector<GeometryButton>& geometryButtons() const { return geometry_; }

    QString shortName() const override { return QStringLiteral("VarnelConsoleFX2"); }

private:
    void addLabels();
    void addStyleControls();
    void addGeometryButtons(bool hideTools);
    void addEditorSlots();
    void addLogView();

    QWidget* pane_ = nullptr;
    std::shared_ptr<ConsoleLoggerFX> logger_;
    std::vector<std::array<std::shared_ptr<FX_AbsAction>, 6>> controls_;
    std::vector<GeometryButton> geometry_;
    std::array<std::shared_ptr<FX_AppEditorPackPanel>, 2> slots_;
    std::shared_ptr<FX_AppTextArea> logView_;
};

} // namespace varnel
