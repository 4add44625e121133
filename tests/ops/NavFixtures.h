#pragma once

#include "select/TipFixtures.h"

#include "common/RecordingScrollBar.h"

#include "ops/ArrowOperations.h"
#include "ops/EyeHelperOperation.h"
#include "ops/OperationsManager.h"
#include "ops/PagingOperations.h"
#include "ops/ZoomOperations.h"
#include "geom/Transform.h"
#include "text/VisibleLine.h"
#include "tools/Tool.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppPackagePanel.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

namespace varnel::testing {

// A window that answers its active adapter (the one book panel's) and counts its refreshes.
class NavWindow final : public AbsAppMainWindow {
public:
    bool bookOpen() const override { return true; }
    void updateUI() override { ++refreshes; }
    BookAdapter* activeAdapter() const override { return panel ? panel->activeAdapter() : nullptr; }

    AbsAppBookPanel* panel = nullptr;
    int refreshes = 0;
};

// A book panel with a canvas of a given size, a layout pane of its own size (the canvas's
// unless set), recording scroll bars, and its paints counted; painting itself is not done, so
// the pending area only grows.
class SizedBookPanel final : public AbsAppBookPanel {
public:
    double bookCanvas_w() const override { return canvasW; }
    double bookCanvas_h() const override { return canvasH; }
    double w() const override { return paneW > 0 ? paneW : canvasW; }
    double h() const override { return paneH > 0 ? paneH : canvasH; }
    AbsAppScrollBar* xScrollBar() const override { return &xBar; }
    AbsAppScrollBar* yScrollBar() const override { return &yBar; }
    void paintCanvas_FX() override { ++paints; }

    double canvasW = 1000;
    double canvasH = 800;
    double paneW = 0;
    double paneH = 0;
    mutable RecordingBar xBar;
    mutable RecordingBar yBar;
    int paints = 0;
};

// The reading-line guide's stand-in: it keeps the line it highlights and notes each setLine.
class GuideTip final : public Recording<Tooltip>, public EyeHelperTipI {
public:
    explicit GuideTip(Journal& journal)
        : Recording<Tooltip>(journal, QStringLiteral("guide"))
    {
    }
    VisibleLine* line() const override { return line_; }
    void setLine(VisibleLine* line) override
    {
        note("setLine");
        line_ = line;
    }
    bool isEyeHelperTool() const override { return true; }

private:
    VisibleLine* line_ = nullptr;
};

// The stand-in states of TipFixtures, with the guide stand-in as the reading-line guide.
class NavStates final : public ToolStateFactory {
public:
    explicit NavStates(Journal& journal)
        : base_(journal)
        , journal_(journal)
    {
    }
    ToolStates newStates(Tool& tool) override
    {
        ToolStates s = base_.newStates(tool);
        s.eyeHelperTool = std::make_shared<GuideTip>(journal_);
        return s;
    }

private:
    StandInStates base_;
    Journal& journal_;
};

// A book in a sized panel, inside a package panel and the root panel of a window, each adapter
// with a real tool over stand-in states.
struct NavRig {
    explicit NavRig(const BookShape& shape = {})
        : NavRig(makeViewBook(shape))
    {
    }
    explicit NavRig(std::shared_ptr<CoreBook> book)
        : root(std::make_shared<JournalRoot>(&window))
        , pack(std::make_shared<JournalPackPanel>())
        , panel(std::make_shared<SizedBookPanel>())
    {
        window.panel = panel.get();
        pack->parent(root.get());
        panel->parent(pack.get());
        panel->toolFactory(std::make_shared<ToolFactory>(std::make_shared<NavStates>(journal)));
        AbsAppBookPanel::newBookPanelFor(*panel, std::move(book));
        journal.clear();
    }
    ~NavRig()
    {
        panel->parent(nullptr);
        pack->parent(nullptr);
    }

    // Makes the type active, loads its pages and fits, as a shown panel is.
    BookAdapter& show(int type)
    {
        panel->setView(type);
        adapter().view()->loadPages();
        adapter().setView_XY_WH_Value();
        return adapter();
    }
    BookAdapter& adapter() const { return *panel->activeAdapter(); }
    AbsBookView& view() const { return *adapter().view(); }
    Tool& tool() const { return *dynamic_cast<Tool*>(adapter().tool()); }
    std::shared_ptr<Tooltip> tip() const { return tool().sharedCurrent(); }
    std::shared_ptr<GuideTip> guide() const { return std::dynamic_pointer_cast<GuideTip>(tool().eyeHelperTool()); }
    OperationsManager& opMan() const { return *pack->opMan(); }
    int page() const { return panel->currentPage(); }
    double zoom() const { return adapter().transform().zoom; }
    QStringList recorded() const { return recordedNames(opMan()); }

    Journal journal;
    NavWindow window;
    std::shared_ptr<JournalRoot> root;
    std::shared_ptr<JournalPackPanel> pack;
    std::shared_ptr<SizedBookPanel> panel;
};

} // namespace varnel::testing
