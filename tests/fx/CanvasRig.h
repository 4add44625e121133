#pragma once

#include "SurfaceSupport.h"
#include "select/PartSelFixtures.h"

#include "FX_VnlCanvas.h"

#include <QImage>
#include <QPointF>

#include <functional>
#include <memory>

namespace varnel::testing {

// A book on a real 1000 x 800 canvas in a book panel of a package panel, shown at zoom 1 in the
// given view: the canvas's pointer events reach the current state of the active view's tool
// through a facade, and every paint goes into the canvas's backing image.
struct CanvasRig {
    CanvasRig(std::shared_ptr<CoreBook> book, int viewType, const StatesFor& states)
        : root(std::make_shared<ClipRoot>(&window, &board))
        , pack(std::make_shared<JournalPackPanel>())
        , panel(std::make_shared<CanvasBookPanel>())
        , canvas(panel.get())
    {
        window.facade.panel = panel.get();
        pack->parent(root.get());
        panel->parent(pack.get());
        panel->canvas = &canvas;
        panel->boundary(RectBoundary::make(nullptr, 0, 0, 1000, 800));
        panel->toolFactory(std::make_shared<ToolFactory>(states(journal)));
        AbsAppBookPanel::newBookPanelFor(*panel, std::move(book));
        resizeNow(canvas, 1000, 800);
        panel->setView(viewType);
        adapter().transform().zoom = 1.0;
        adapter().view()->loadPages();
        adapter().setView_XY_WH_Value();
        panel->repaint();
        panel->paintCanvas_FX();
    }
    ~CanvasRig()
    {
        panel->parent(nullptr);
        pack->parent(nullptr);
    }

    BookAdapter& adapter() const { return *panel->activeAdapter(); }
    Tool& tool() const { return *dynamic_cast<Tool*>(adapter().tool()); }
    const QImage& image() { return canvas.backingImage(); }
    // Where a point of the page (its own coordinates) is shown.
    static QPointF disp(CorePage& page, double x, double y)
    {
        const Press p = pageToDisp(page, x, y);
        return QPointF(p.x, p.y);
    }

    Journal journal;
    FakeClipboard board;
    FacadeWindow window;
    std::shared_ptr<ClipRoot> root;
    std::shared_ptr<JournalPackPanel> pack;
    std::shared_ptr<CanvasBookPanel> panel;
    FX_VnlCanvas canvas;
};

} // namespace varnel::testing
