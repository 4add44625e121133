/*
 * Checks that switching the outline aid on changes the painted page and that switching it off
 * restores it pixel for pixel. Small window, root and panel classes take the place of the real
 * user interface, and the panel paints into an image in memory. The test puts one rectangle on a
 * page, activates package and book panel, paints once and then compares copies of the image around
 * two runs of the toggle operation.
 */
#include "PaintSupport.h"

#include "FX_GraphicContext.h"

#include "common/ViewBooks.h"
#include "doc/CorePage.h"
#include "doc/TwoPoint.h"
#include "geom/Transform.h"
#include "ops/PackageOperations.h"
#include "style/GraphStyle.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/AbsAppPackagePanel.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

#include <QImage>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

class AidsWindow final : public AbsAppMainWindow {
public:
    bool bookOpen() const override { return true; }
    void updateUI() override {}
};

class AidsRoot final : public AbsAppRootPanel {
public:
    explicit AidsRoot(AbsAppMainWindow* w)
        : window_(w)
    {
    }
    AbsAppMainWindow* win() const override { return window_; }

private:
    // Not owned; the test declares the window before the root, so it outlives it.
    AbsAppMainWindow* window_;
};

// A book panel whose canvas is an image: each paint goes through FX_GraphicContext into it.
class AidsPanel final : public AbsAppBookPanel {
public:
    double bookCanvas_w() const override { return image.width(); }
    double bookCanvas_h() const override { return image.height(); }

    QImage image = whiteImage(300, 300);

protected:
    std::shared_ptr<AbsGraphicContext> newGraphicContext(const Transform* tran) override
    {
        // Without a transform of the caller's the view's default one is used.
        return std::make_shared<FX_GraphicContext>(tran ? *tran : Transform::viewTran(), 1, image);
    }
};

TEST(DesignAidPaint, TheOutlineToggledTwiceGivesTheSamePicture)
{
    AidsWindow window;
    auto root = std::make_shared<AidsRoot>(&window);
    auto pack = std::make_shared<AbsAppPackagePanel>();
    auto panel = std::make_shared<AidsPanel>();
    BookShape shape;
    shape.pages = 1;
    shape.view = 1;
    auto book = makeViewBook(shape, true);
    auto part = RectPart::brandNew(20, 30, 70, 90);
    // Filled but with a line thickness of 0, so an outline around it can come only from the aid.
    part->graphStyle(GraphStyle::newGraphStyle(VnlColor(30, 60, 200, 255), std::nullopt, 0.0, 1.0));
    book->pages().first()->add(part);
    AbsAppBookPanel::newBookPanelFor(*panel, book);
    pack->insertBookPanel(panel, -1);
    root->add(pack);
    root->activatePackage(*pack);
    pack->activateBookPanel(*panel);
    BookAdapter& adapter = *panel->activeAdapter();
    adapter.transform().zoom = 1.5;
    adapter.view()->loadPages();
    adapter.setView_XY_WH_Value();
    panel->repaint();
    panel->paintCanvas_FX();
    // A deep copy, since later paints go into the same image.
    const QImage before = panel->image.copy();

    // No repaint is called after this, so the operation itself has to bring the image up to date.
    std::make_shared<ToggleOutlineOperation>(root.get())->exec();
    EXPECT_TRUE(window.designAids().outline);
    const QImage outlined = panel->image.copy();
    // Without this check the final comparison would also pass if the toggle painted nothing at
    // all.
    EXPECT_NE(outlined, before) << "the outlines are drawn";
    keepIfFailed(outlined, QStringLiteral("outlined"));

    std::make_shared<ToggleOutlineOperation>(root.get())->exec();
    EXPECT_FALSE(window.designAids().outline);
    EXPECT_EQ(panel->image, before);
    keepIfFailed(panel->image, QStringLiteral("outline-off-again"));

    root->remove(*pack);
}

} // namespace
} // namespace varnel::testing
