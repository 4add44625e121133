#pragma once

#include "FX_Tab.h"
#include "FX_VnlCanvas.h"
#include "controls/FxBoundaries.h"
#include "controls/FxFilledWidget.h"
#include "controls/FxOwnedWidget.h"
#include "controls/FX_AppScrollBar.h"

#include "ui/AbsAppBookPanel.h"

#include <QPointer>

#include <memory>

class QWidget;

namespace varnel {

class AdapterToolFactory;
class FX_AppMainWindow;

// The book panel of the window: a grid widget (light grey) with the canvas in the growing cell,
// the X bar below it and the Y bar beside it; the empty corner cell shows the grid. The grid is
// the panel's tab page in its package panel's tab pane and never moves elsewhere. A wheel turn
// over the canvas turns the vertical bar, a horizontal turn (or Shift with the wheel) the
// horizontal one, each as if over that bar: one recorded pan per turn.
//
// Ownership: the panel owns its grid (FxOwnedWidget) and its two bar elements; canvas and bar
// widgets are the grid's children.
// The canvas's link back to the panel is cut when the panel dies.
class FX_AppBookPanel final : public AbsAppBookPanel, public FxNodeOwner {
public:
    // An empty panel whose tools come from the factory; the book follows (newBookPanelFor). Its
    // scroll bars run their pans through the window's facade.
    FX_AppBookPanel(std::shared_ptr<AdapterToolFactory> tools, AbsAppMainWindow* window);
    ~FX_AppBookPanel() override;

    // A panel for an existing book, its tools from the window's factory.
    static std::shared_ptr<FX_AppBookPanel> newBookPanelFor(const FX_AppMainWindow& window, std::shared_ptr<CoreBook> book);

    QWidget* fxNode() const override { return grid_.get(); }
    FX_VnlCanvas* canvas() const { return canvas_.data(); }
    QScrollBar* xBar() const { return xBar_->scrollBar(); }
    QScrollBar* yBar() const { return yBar_->scrollBar(); }
    // The tab: its text the book's name (as last refreshed), its panel this one.
    FX_Tab& tab() { return tab_; }
    const FX_Tab& tab() const { return tab_; }

    // The canvas's size; the book area's (the window's centre).
    double bookCanvas_w() const override;
    double bookCanvas_h() const override;
    double w() const override;
    double h() const override;
    AbsAppScrollBar* xScrollBar() const override { return xBar_.get(); }
    AbsAppScrollBar* yScrollBar() const override { return yBar_.get(); }
    FX_AppScrollBar& xAppScrollBar() const { return *xBar_; }
    FX_AppScrollBar& yAppScrollBar() const { return *yBar_; }

    // The pending area painted into the backing image, then that area of the canvas updated.
    void paintCanvas_FX() override;
    // The tab's text becomes the book's current name, also in the tab pane.
    void updateUI() override;

protected:
    std::shared_ptr<AbsGraphicContext> newGraphicContext(const Transform* tran) override;

private:
    FxOwnedWidget<FxFilledWidget> grid_;
    QPointer<FX_VnlCanvas> canvas_;
    // "X Scroll" and "Y Scroll", with the panel as their parent element.
    std::shared_ptr<FX_AppScrollBar> xBar_;
    std::shared_ptr<FX_AppScrollBar> yBar_;
    FX_Tab tab_;
};

} // namespace varnel
