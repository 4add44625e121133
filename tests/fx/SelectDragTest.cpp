/*
 * Drives a real canvas with Qt mouse events and checks that dragging a rectangle by its outline,
 * and then undoing, changes both the part's geometry and the painted pixels. FacadeWindow offers
 * ToolFacade as its user actions, and ToolFacade hands presses, drags and releases to the current
 * state of the active adapter's tool. CanvasBookPanel paints into the canvas's backing image,
 * which the test reads at the old and the new centre. The panel, its book and the first painting
 * must be in place before an event is sent.
 */
#include "PaintSupport.h"
#include "SurfaceSupport.h"
#include "select/PartSelFixtures.h"

#include "FX_GraphicContext.h"
#include "FX_VnlCanvas.h"

#include "ui/UserActionsI.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// The facade's pointer calls handed to the current state of the active view's tool.
class ToolFacade final : public UserActionsI {
public:
    // Not owned. While it is null, current() finds no state and pointer calls are dropped.
    AbsAppBookPanel* panel = nullptr;

    void mousePressedUA(double x, double y, const CoreMouseEvent& e) override
    {
        if (Tooltip* s = current())
            s->mousePressed(x, y, e);
    }
    void mouseDraggedUA(double x, double y, const CoreMouseEvent& e) override
    {
        if (Tooltip* s = current())
            s->mouseDragged(x, y, e);
    }
    void mouseReleasedUA(double x, double y, const CoreMouseEvent& e) override
    {
        if (Tooltip* s = current())
            s->mouseReleased(x, y, e);
    }
    void mouseClickedSingleUA(double, double, const CoreMouseEvent&) override { }
    void mouseClickedDoubleUA(double, double, const CoreMouseEvent&) override { }
    void mouseClickedTripleUA(double, double, const CoreMouseEvent&) override { }
    void keyPressedUA(const CoreKeyEvent&) override { }
    void scroll(int32_t, int32_t) override { }
    void scrollContinue(int32_t, int32_t) override { }
    void activateBookAction(AbsAppPackagePanel*, AbsAppBookPanel*) override { }

private:
    // Looked up afresh for each event, because a press may change the tool's state and the
    // following drag must go to the new one. A missing panel, adapter or state gives null, as does
    // a tool that is not a Tool.
    Tooltip* current() const
    {
        BookAdapter* a = panel ? panel->activeAdapter() : nullptr;
        Tool* t = a ? dynamic_cast<Tool*>(a->tool()) : nullptr;
        return t ? t->current() : nullptr;
    }
};

class FacadeWindow final : public AbsAppMainWindow {
public:
    bool bookOpen() const override { return true; }
    void updateUI() override { }
    UserActionsI* userActions() override { return &facade; }

    ToolFacade facade;
};

// Must equal the rectangle's fill style below, since the pixel checks compare the channels
// exactly.
constexpr Rgb fill { 200, 30, 30 };

// One page in the one-page view of a 1000 x 800 canvas, with the book selection as the default
// state, holding one filled rectangle.
TEST(SelectDrag, AnOutlinePressDragsTheRectangleAndUndoPutsItBack)
{
    Journal journal;
    FakeClipboard board;
    FacadeWindow window;
    auto root = std::make_shared<ClipRoot>(&window, &board);
    auto pack = std::make_shared<JournalPackPanel>();
    auto panel = std::make_shared<CanvasBookPanel>();
    window.facade.panel = panel.get();
    pack->parent(root.get());
    panel->parent(pack.get());
    FX_VnlCanvas canvas(panel.get());
    // Set before anything paints: newGraphicContext dereferences this pointer unchecked, and the
    // canvas size reads as 0 without it.
    panel->canvas = &canvas;
    panel->boundary(RectBoundary::make(nullptr, 0, 0, 1000, 800));
    panel->toolFactory(std::make_shared<ToolFactory>(std::make_shared<BookStates>(journal)));
    BookShape shape;
    shape.pages = 1;
    shape.width = 400;
    shape.height = 300;
    shape.view = 1;
    auto book = makeViewBook(shape);
    auto page = book->pageFrameAt(0);
    auto rect = RectPart::brandNew(40, 40, 140, 100);
    rect->graphStyle(GraphStyle::newGraphStyle(VnlColor(200, 30, 30, 255), VnlColor(0, 0, 0, 255), 1.0, 1.0));
    page->add(rect);
    AbsAppBookPanel::newBookPanelFor(*panel, book);
    resizeNow(canvas, 1000, 800);
    panel->setView(1);
    BookAdapter& adapter = *panel->adapter(1);
    // At zoom 1 a drag of 60 x 40 canvas pixels is also 60 x 40 page units, which the expected
    // positions below rely on.
    adapter.transform().zoom = 1.0;
    adapter.view()->loadPages();
    adapter.setView_XY_WH_Value();
    panel->repaint();
    panel->paintCanvas_FX();
    auto disp = [&](double x, double y) {
        auto stack = page->stackDispYesRotation();
        page->setTransformChild(*stack);
        const auto p = stack->point(x, y);
        return QPointF(p->x(), p->y());
    };
    const QImage& image = canvas.backingImage();
    // The rectangle spans 40..140 by 40..100, so its centre is (90, 70). Moved by (60, 40) it
    // spans 100..200 by 80..140, and each centre lies outside the other rectangle, so one pixel at
    // each tells the two positions apart.
    const QPoint oldCentre = disp(90, 70).toPoint();
    const QPoint newCentre = disp(90 + 60, 70 + 40).toPoint();
    ASSERT_EQ(at(image, oldCentre.x(), oldCentre.y()), fill);
    ASSERT_NE(at(image, newCentre.x(), newCentre.y()), fill);

    // A press on the left outline, a move, a release.
    const QPointF onOutline = disp(38, 70);
    send(canvas, QEvent::MouseButtonPress, onOutline, 1000);
    send(canvas, QEvent::MouseMove, onOutline + QPointF(30, 20), 1020);
    // Offsets count from the press, not from the previous move: the left edge ends at 40 + 60 =
    // 100, not at 40 + 30 + 60 = 130.
    send(canvas, QEvent::MouseMove, onOutline + QPointF(60, 40), 1040);
    send(canvas, QEvent::MouseButtonRelease, onOutline + QPointF(60, 40), 1060);
    Tool& tool = *dynamic_cast<Tool*>(adapter.tool());
    EXPECT_EQ(tool.current()->shortName(), QStringLiteral("Marquee"));
    EXPECT_EQ(rect->rect()->rectString(), RectDouble(100, 80, 200, 140).rectString());
    EXPECT_EQ(at(image, newCentre.x(), newCentre.y()), fill);
    EXPECT_NE(at(image, oldCentre.x(), oldCentre.y()), fill);
    keepIfFailed(image, QStringLiteral("select-drag-moved"));
    // Saved on a passing run too, under the same path that keepIfFailed uses.
    image.save(paintedImagePath(QStringLiteral("select-drag-moved")));

    // The move and the change of state are undone separately: the first undo restores the
    // rectangle and stays in Marquee, the second returns to the default state.
    tool.undoAction();
    EXPECT_EQ(rect->rect()->rectString(), RectDouble(40, 40, 140, 100).rectString());
    EXPECT_EQ(at(image, oldCentre.x(), oldCentre.y()), fill);
    EXPECT_NE(at(image, newCentre.x(), newCentre.y()), fill);
    EXPECT_EQ(tool.current()->shortName(), QStringLiteral("Marquee"));
    tool.undoAction();
    EXPECT_EQ(tool.current(), tool.defaultTip().get());
    EXPECT_EQ(tool.current()->shortName(), QStringLiteral("BookSelection"));
    keepIfFailed(image, QStringLiteral("select-drag-undone"));

    // Parents were given as raw pointers, so the links are cut child first while all three objects
    // are still alive.
    panel->parent(nullptr);
    pack->parent(nullptr);
}

} // namespace
} // namespace varnel::testing
