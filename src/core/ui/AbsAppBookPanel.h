#pragma once

#include "ui/AbsAppComposite.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/ViewAdapterI.h"

#include <array>
#include <cstdint>
#include <memory>

namespace varnel {

class AbsAppPackagePanel;
class AbsAppRootPanel;
class AbsGraphicContext;
class AdapterToolFactory;
class BookAdapter;
class CoreBook;
class RectDouble;
class Transform;

// A scroll bar as the book panel drives it. The interface layer carries it out (disabled while
// the content fits, its listeners detached while it is set, so that no pan results).
class AbsAppScrollBar {
public:
    virtual ~AbsAppScrollBar() = default;
    virtual void setScrollX(int32_t value, int32_t visible, int32_t minimum, int32_t maximum) = 0;
};

// The book panel: it shows one book through six view adapters, one per view mode, of which one
// is active; it is the view root of every element shown in it (the parent of its active adapter)
// and keeps the one pending damaged rectangle that its repaints grow and paintCanvas_FX paints.
//
// Ownership: the panel owns its adapters (each its view, frames and tool) and shares its book with
// the package. The interface layer supplies the canvas (its size, a graphic context over its
// backing image) and the scroll bars through the virtuals below; the core fakes of other folders
// replace the painting and window hooks.
class AbsAppBookPanel : public AbsAppComposite {
public:
    using Node::repaint;

    AbsAppBookPanel();
    ~AbsAppBookPanel() override;

    // The core half of building a panel for an existing book: the six adapters made in the order
    // page, two, four, eight, eighteen, book (each with a tool from the panel's factory), then the
    // view type stored in the book style made active; a type outside 1 to 6 activates the whole
    // book (5), the default style's, and the style keeps its value.
    static void newBookPanelFor(AbsAppBookPanel& panel, std::shared_ptr<CoreBook> book);

    // --- the book and the view modes ---
    CoreBook* book() const override;
    const std::shared_ptr<CoreBook>& sharedBook() const { return book_; }
    // The first page of the page views' screen, shared by the six adapters.
    int32_t currentPage() const { return currentPage_; }
    void currentPage(int32_t page) { currentPage_ = page; }
    // The factory the adapters get their tools from; set before newBookPanelFor.
    const std::shared_ptr<AdapterToolFactory>& toolFactory() const { return toolFactory_; }
    void toolFactory(std::shared_ptr<AdapterToolFactory> factory) { toolFactory_ = std::move(factory); }
    // The adapter of a view type (1 to 6); none for another type or before the panel is built.
    BookAdapter* adapter(int32_t viewType) const;
    // None until a view type is made active.
    BookAdapter* activeAdapter() const { return active_; }
    // The adapter of the type becomes the active one with this panel as its parent, and its view
    // aligns the current page to its screen; another type changes nothing.
    virtual void setView(int32_t viewType);
    // The zoom that fits the whole view, stored directly in the one-, two-, four-, eight-page and
    // whole-book adapters; the eighteen-page adapter keeps its zoom.
    virtual void zoomFitBookAll();
    // The active adapter as the book commands drive it; none while no adapter is active.
    virtual ViewAdapterI* activeViewAdapter();
    // While a hold lives, the view steps of the book commands (frames, re-fit, scroll bars) do
    // nothing, so that a run of many page steps lays the view out once, after them; the holder
    // does that. The hold keeps the panel alive.
    class ViewLayoutHold final {
    public:
        explicit ViewLayoutHold(AbsAppBookPanel* panel);
        ~ViewLayoutHold();
        ViewLayoutHold(const ViewLayoutHold&) = delete;
        ViewLayoutHold& operator=(const ViewLayoutHold&) = delete;

    private:
        std::shared_ptr<AbsAppBookPanel> panel_;
        AbsAppBookPanel* plain_;
    };
    // While a hold lives, the commands' paint step (Operation::drawFX) leaves the pending area
    // for later: a composite's redo runs each child's whole redo, and a child's paint would show
    // an area marked before a later child moved what it holds (a dragged part would stay drawn at
    // its old place). The composite paints everything once, after the hold. It keeps the panel
    // alive.
    class PaintHold final {
    public:
        explicit PaintHold(AbsAppBookPanel* panel);
        ~PaintHold();
        PaintHold(const PaintHold&) = delete;
        PaintHold& operator=(const PaintHold&) = delete;

    private:
        std::shared_ptr<AbsAppBookPanel> panel_;
        AbsAppBookPanel* plain_;
    };
    bool paintHeld() const { return paintHolds_ > 0; }
    // While one lives, no book panel paints at all (paintCanvas_FX keeps its pending area): a run
    // of many steps (Macro Undo, Macro Redo) paints once after the last instead of after each.
    // Only painting waits; every step lays out as it runs.
    class PaintHoldAll final {
    public:
        PaintHoldAll();
        ~PaintHoldAll();
        PaintHoldAll(const PaintHoldAll&) = delete;
        PaintHoldAll& operator=(const PaintHoldAll&) = delete;
    };
    static bool allPaintsHeld();
    // How often this panel painted a pending area: what tests count paints by.
    int64_t paintsMade() const { return paintsMade_; }
    // Whether the panel was ever made a package panel's active book panel: a panel never shown
    // is fitted to its real canvas when it is first activated.
    bool neverShown() const { return neverShown_; }
    void markShown() { neverShown_ = false; }
    // The active adapter's current state takes or loses the keyboard focus.
    virtual void takeFocus22();
    void loseFocus22();

    // --- repainting ---
    // Ignores a rectangle of width or height 0; otherwise merges it into the pending damaged
    // area (the smallest rectangle holding both), painted later.
    virtual void repaint(const RectDouble& rect);
    // The whole panel rectangle.
    virtual void repaint();
    // (0, 0, w, h).
    std::shared_ptr<RectDouble> rect() const;
    // The children, then the canvas size and the panel rectangle, for the element-tree dump.
    void printChildren(TabbedStream& stream) const override;
    // None while nothing is pending.
    const std::shared_ptr<RectDouble>& pendingRect() const { return pendingRect_; }
    // Paints the pending damaged area once, through a fresh graphic context over the panel's
    // canvas (clipped to the area, filled with the panel's grey, the active adapter's paint), and
    // forgets it; nothing when no area is pending or no context can be made, or while every
    // paint is held.
    virtual void paintCanvas_FX();
    // The switches of the main window that holds the panel; all off without one.
    virtual const DesignAids& designAids() const;
    // The transform of the active adapter (the display transform of everything shown in it);
    // none while none is active.
    virtual const Transform* tranDisp() const;

    // --- the canvas and the scroll bars ---
    // After the canvas changed size (also alone, when the window swaps its centre between a
    // book's grid and the tab pane): the active adapter re-fits unrecorded, which repaints and
    // paints the whole panel; without a tool state to run it the canvas, now width × height, is
    // repainted and painted.
    void canvasResized(double width, double height);
    // The canvas size in logical pixels; 0 before the canvas is sized.
    virtual double bookCanvas_w() const { return 0.0; }
    virtual double bookCanvas_h() const { return 0.0; }
    // The panel's size (the main window's layout pane); the canvas size unless the interface
    // layer says otherwise.
    virtual double w() const { return bookCanvas_w(); }
    virtual double h() const { return bookCanvas_h(); }
    // Set the bars from the active adapter's rounded offset, viewport size and content size (the
    // numbers passed are the same when the caller is the active adapter); nothing without an
    // active adapter or a bar.
    void updateScrollBar_X(int32_t value, int32_t visible, int32_t total);
    void updateScrollBar_Y(int32_t value, int32_t visible, int32_t total);
    virtual AbsAppScrollBar* xScrollBar() const { return nullptr; }
    virtual AbsAppScrollBar* yScrollBar() const { return nullptr; }

    static constexpr uint32_t backgroundArgb = 0xFFD2D2D2;

    // A book panel's refresh relabels its tab (the interface layer's) and reaches no child.
    void updateUI() override {}

    QString shortName() const override { return QStringLiteral("FX_BookPanel"); }
    QString tinyName() const override { return QStringLiteral("FX_AppBookPanel"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

protected:
    // A fresh graphic context over the canvas with the given display transform, dropped after the
    // paint; none where there is no canvas to paint on.
    virtual std::shared_ptr<AbsGraphicContext> newGraphicContext(const Transform* tran);

private:
    // The active adapter seen through ViewAdapterI.
    class ActiveView final : public ViewAdapterI {
    public:
        explicit ActiveView(const AbsAppBookPanel& panel)
            : panel_(panel)
        {
        }
        void repaint(AbsAppBookPanel* panel) override;
        void loadPages() override;
        void setView_XY_WH_Value() override;
        void updateScrollBars() override;

    private:
        const AbsAppBookPanel& panel_;
    };

    std::shared_ptr<CoreBook> book_;
    std::shared_ptr<AdapterToolFactory> toolFactory_;
    // In factory order: one, two, four, eight, eighteen pages, whole book.
    std::array<std::shared_ptr<BookAdapter>, 6> adapters_;
    BookAdapter* active_ = nullptr;
    int32_t currentPage_ = 0;
    bool neverShown_ = true;
    int32_t viewLayoutHolds_ = 0;
    int32_t paintHolds_ = 0;
    int64_t paintsMade_ = 0;
    std::shared_ptr<RectDouble> pendingRect_;
    ActiveView activeView_{*this};
};

} // namespace varnel
