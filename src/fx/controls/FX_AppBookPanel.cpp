/*
 * Shows one book through a canvas and two scroll bars laid out in a single grid widget. The
 * constructor builds and wires the widgets, and newBookPanelFor then attaches the book and names
 * the tab. Painting goes into the canvas's backing image first, and afterwards only the touched
 * part of the canvas is asked to repaint. A refresh carries the book's name to the tab and on to
 * the package panel.
 */
#include "controls/FX_AppBookPanel.h"

#include "FX_GraphicContext.h"
#include "FX_VnlCanvas.h"
#include "controls/FX_AppMainWindow.h"
#include "controls/FX_AppPackagePanel.h"

#include "doc/CoreBook.h"
#include "geom/RectDouble.h"
#include "tools/Tool.h"

#include <QGridLayout>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace varnel {

// The canvas takes the grid as its Qt parent, so the grid has to be initialised first, which the
// member order ensures.
FX_AppBookPanel::FX_AppBookPanel(std::shared_ptr<AdapterToolFactory> tools, AbsAppMainWindow* window)
    : grid_(new FxFilledWidget(QColor(0xcc, 0xcc, 0xcc)))
    , canvas_(new FX_VnlCanvas(this, grid_.get()))
    , xBar_(std::make_shared<FX_AppScrollBar>(window, QStringLiteral("X Scroll"), 320, std::nullopt, Qt::Horizontal))
    , yBar_(std::make_shared<FX_AppScrollBar>(window, QStringLiteral("Y Scroll"), 321, std::nullopt, Qt::Vertical))
    , tab_(std::nullopt, this)
{
    xBar_->parent(this);
    yBar_->parent(this);
    name(QStringLiteral("AppBookPanel"));
    boundary(std::make_shared<FX_BookPanelBoundary>());
    toolFactory(std::move(tools));

    grid_->setObjectName(QStringLiteral("bookPanelGrid"));
    auto* layout = new QGridLayout(grid_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(canvas_, 0, 0);
    layout->addWidget(xBar_->scrollBar(), 1, 0);
    layout->addWidget(yBar_->scrollBar(), 0, 1);
    // Only the canvas cell stretches, so extra space goes to the canvas and the bars keep their
    // thickness.
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(0, 1);

    // The wheel over the canvas turns a bar as over the bar itself.
    canvas_->wheelTurned = [this](const QWheelEvent& event) {
        const WheelTurn turn = wheelTurnOf(event.angleDelta(), event.modifiers());
        (turn.bar == Qt::Horizontal ? xBar_ : yBar_)->fxScrollBar()->turnWheel(turn.delta);
    };
}

FX_AppBookPanel::~FX_AppBookPanel()
{
    // The grid goes on the next pass of the event loop; until then its canvas reaches nobody.
    if (canvas_) {
        canvas_->detachPanel();
        canvas_->wheelTurned = nullptr;
    }
    // The bars are shared and may be held elsewhere after this, so their plain links to the panel
    // are cut.
    xBar_->parent(nullptr);
    yBar_->parent(nullptr);
}

std::shared_ptr<FX_AppBookPanel> FX_AppBookPanel::newBookPanelFor(
    const FX_AppMainWindow& window, std::shared_ptr<CoreBook> book)
{
    // The panel's bars need a window they can act on, hence the cast from const.
    auto panel = std::make_shared<FX_AppBookPanel>(window.toolFactory(), const_cast<FX_AppMainWindow*>(&window));
    AbsAppBookPanel::newBookPanelFor(*panel, std::move(book));
    if (const CoreBook* b = panel->book())
        panel->tab_.text(b->name());
    return panel;
}

double FX_AppBookPanel::bookCanvas_w() const
{
    return canvas_ ? canvas_->width() : 0.0;
}

double FX_AppBookPanel::bookCanvas_h() const
{
    return canvas_ ? canvas_->height() : 0.0;
}

double FX_AppBookPanel::w() const
{
    return boundary() ? boundary()->w() : 0.0;
}

double FX_AppBookPanel::h() const
{
    return boundary() ? boundary()->h() : 0.0;
}

std::shared_ptr<AbsGraphicContext> FX_AppBookPanel::newGraphicContext(const Transform* tran)
{
    // Without a canvas or a transform there is nothing to draw on, and callers get null.
    if (!canvas_ || !tran)
        return nullptr;
    return std::make_shared<FX_GraphicContext>(*tran, 1, canvas_->backingImage());
}

void FX_AppBookPanel::paintCanvas_FX()
{
    // Taken before the base call, which uses up the pending area. If an area is still pending
    // afterwards, nothing is shown yet.
    const std::shared_ptr<RectDouble> area = pendingRect();
    AbsAppBookPanel::paintCanvas_FX();
    if (!area || pendingRect() || !canvas_)
        return;
    // The area may reach far past the canvas (or be NaN): only its part on the canvas is shown.
    const auto clampTo = [](double v, int limit) {
        // NaN is the one value unequal to itself and becomes 0. Clamping comes before the cast
        // because an out-of-range double has no defined int value. With a limit of 800, -5 gives 0
        // and 1200 gives 800.
        return v != v ? 0 : static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit)));
    };
    // Near edges round down and far edges round up, so partly covered pixels count: 10.2 to 20.1
    // becomes 10 to 21.
    const int x1 = clampTo(std::floor(area->x()), canvas_->width());
    const int y1 = clampTo(std::floor(area->y()), canvas_->height());
    const int x2 = clampTo(std::ceil(area->x2()), canvas_->width());
    const int y2 = clampTo(std::ceil(area->y2()), canvas_->height());
    // An area that is empty or wholly off the canvas ends with equal edges and asks for no
    // repaint.
    if (x2 > x1 && y2 > y1)
        canvas_->update(QRect(x1, y1, x2 - x1, y2 - y1));
}

void FX_AppBookPanel::updateUI()
{
    if (const CoreBook* b = book())
        tab_.text(b->name());
    // A panel that is not in such a package panel refreshes only its own tab text.
    if (auto* pack = dynamic_cast<FX_AppPackagePanel*>(packPanel()))
        pack->showTabText(*this);
}

} // namespace varnel
