#include "PaintSupport.h"

#include "FX_GraphicContext.h"

#include "common/ViewBooks.h"
#include "doc/Cell.h"
#include "geom/Transform.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppElement.h"
#include "ui/AbsAppMainWindow.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

#include <QImage>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

class ProbeWindow final : public AbsAppMainWindow {
public:
    bool bookOpen() const override { return true; }
    void updateUI() override {}
};

class ProbeHolder final : public AbsAppElement {
public:
    explicit ProbeHolder(AbsAppMainWindow* w)
        : window_(w)
    {
    }
    AbsAppMainWindow* win() const override { return window_; }
    QString shortName() const override { return QStringLiteral("ProbeHolder"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    AbsAppMainWindow* window_;
};

// A book panel whose canvas is an image: each paint goes through FX_GraphicContext into it.
class ImagePanel final : public AbsAppBookPanel {
public:
    ImagePanel()
        : image(whiteImage(1000, 800))
    {
    }
    double bookCanvas_w() const override { return image.width(); }
    double bookCanvas_h() const override { return image.height(); }

    QImage image;

protected:
    std::shared_ptr<AbsGraphicContext> newGraphicContext(const Transform* tran) override
    {
        return std::make_shared<FX_GraphicContext>(tran ? *tran : Transform::viewTran(), 1, image);
    }
};

// A book of 5 pages of 100 × 150 points, gap 20, 3 columns, each page its own fill, shown in a
// 1000 × 800 canvas at zoom 1.
struct Probe {
    explicit Probe(const char* direction = "horz")
        : book(makeViewBook(shapeFor(direction), true))
        , holder(&window)
    {
        panel.parent(&holder);
        AbsAppBookPanel::newBookPanelFor(panel, book);
    }
    ~Probe() { panel.parent(nullptr); }

    static BookShape shapeFor(const char* direction)
    {
        BookShape s;
        s.direction = direction;
        return s;
    }

    // Shows the mode as the page-mode command does, then paints the whole canvas.
    void show(int type)
    {
        panel.setView(type);
        BookAdapter& a = *panel.adapter(type);
        a.view()->loadPages();
        a.transform().zoom = 1.0;
        a.setView_XY_WH_Value();
        panel.image.fill(Qt::white);
        panel.repaint();
        panel.paintCanvas_FX();
    }
    // The top-left canvas pixel of the view.
    QPoint origin(int type) const
    {
        const BookAdapter& a = *panel.adapter(type);
        return { static_cast<int>(a.adapterBoundary().x()), static_cast<int>(a.adapterBoundary().y()) };
    }

    std::shared_ptr<CoreBook> book;
    ProbeWindow window;
    ProbeHolder holder;
    ImagePanel panel;
};

// Kept when the test failed, or always with VARNEL_KEEP_PAINTED set, so a person can look.
void keepPainted(const QImage& image, const QString& name)
{
    if (qEnvironmentVariableIsSet("VARNEL_KEEP_PAINTED"))
        image.save(paintedImagePath(name));
    keepIfFailed(image, name);
}

constexpr Rgb viewGrey { 220, 220, 220 };
constexpr Rgb panelGrey { 210, 210, 210 };
constexpr Rgb shadowGrey { 160, 160, 160 };

Rgb rgbOf(const VnlColor& c)
{
    return { c.red(), c.green(), c.blue() };
}

struct ModeCase {
    int type;
    int slots; // frames on the screen
    int columns; // of the slot grid
    int rows;
};

class ViewModes : public ::testing::TestWithParam<ModeCase> {};

// Each slot (column-major for "horz" page views, row-major for the whole book) holds its page in
// the page's own colour with a 5-pixel shadow right and below, or a placeholder in grey 220 without
// one; the view is grey 220 on the panel's 210.
TEST_P(ViewModes, PutEachPageInItsSlot)
{
    const auto& c = GetParam();
    Probe p;
    p.show(c.type);
    const QImage& img = p.panel.image;
    const QPoint o = p.origin(c.type);
    const int viewW = c.columns * 120 + 20, viewH = c.rows * 170 + 20;
    EXPECT_EQ(o, QPoint((1000 - viewW) / 2, (800 - viewH) / 2));
    EXPECT_EQ(at(img, o.x() + 5, o.y() + 5), viewGrey);
    EXPECT_EQ(at(img, o.x() - 3, o.y() + 30), panelGrey);
    EXPECT_EQ(at(img, o.x() + viewW + 2, o.y() + 30), panelGrey);
    EXPECT_EQ(at(img, 2, 2), panelGrey);
    for (int k = 0; k < c.slots; ++k) {
        SCOPED_TRACE(k);
        const bool wholeBook = c.type == 5;
        const int col = wholeBook ? k % c.columns : k / c.rows;
        const int row = wholeBook ? k / c.columns : k % c.rows;
        const int x = o.x() + col * 120 + 20, y = o.y() + row * 170 + 20;
        const bool real = k < 5;
        EXPECT_EQ(at(img, x + 50, y + 75), real ? rgbOf(pageFill(k)) : viewGrey);
        EXPECT_EQ(at(img, x, y), real ? rgbOf(pageFill(k)) : viewGrey);
        EXPECT_EQ(at(img, x + 99, y + 149), real ? rgbOf(pageFill(k)) : viewGrey);
        EXPECT_EQ(at(img, x + 102, y + 2), viewGrey); // the shadow starts 5 below the top
        EXPECT_EQ(at(img, x + 102, y + 10), real ? shadowGrey : viewGrey);
        EXPECT_EQ(at(img, x + 104, y + 154), real ? shadowGrey : viewGrey);
        EXPECT_EQ(at(img, x + 105, y + 10), viewGrey);
        EXPECT_EQ(at(img, x + 10, y + 152), real ? shadowGrey : viewGrey);
        EXPECT_EQ(at(img, x + 2, y + 152), viewGrey);
    }
    keepPainted(img, QStringLiteral("view-mode-%1").arg(c.type));
}

INSTANTIATE_TEST_SUITE_P(Modes, ViewModes,
    ::testing::Values(ModeCase { 1, 1, 1, 1 }, ModeCase { 2, 2, 2, 1 }, ModeCase { 3, 4, 2, 2 },
        ModeCase { 4, 8, 4, 2 }, ModeCase { 6, 18, 6, 3 }, ModeCase { 5, 5, 3, 2 }));

TEST(ViewProbeTest, TheOnePageViewCentresPageZero)
{
    Probe p;
    p.show(1);
    const QImage& img = p.panel.image;
    const Rgb fill = rgbOf(pageFill(0));
    EXPECT_EQ(countOf(img, QRect(450, 325, 100, 150), fill), 100 * 150);
    EXPECT_EQ(at(img, 449, 400), viewGrey);
    EXPECT_EQ(at(img, 550, 400), shadowGrey);
    EXPECT_EQ(countOf(img, QRect(550, 330, 5, 150), shadowGrey), 5 * 150);
    EXPECT_EQ(countOf(img, QRect(455, 475, 100, 5), shadowGrey), 100 * 5);
    EXPECT_EQ(at(img, 555, 400), viewGrey);
    EXPECT_EQ(at(img, 500, 480), viewGrey);
    keepPainted(img, QStringLiteral("view-one-page"));
}

TEST(ViewProbeTest, TheEightPageViewFillsRowsWhenVertical)
{
    Probe p("vert");
    p.show(4);
    const QImage& img = p.panel.image;
    const QPoint o = p.origin(4);
    // Row-major: pages 0 to 3 along the top row, page 4 below page 0, placeholders after it.
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const int x = o.x() + (k % 4) * 120 + 20, y = o.y() + (k / 4) * 170 + 20;
        EXPECT_EQ(at(img, x + 50, y + 75), k < 5 ? rgbOf(pageFill(k)) : viewGrey);
    }
    keepPainted(img, QStringLiteral("view-eight-vert"));
}

TEST(ViewProbeTest, ChainedCellsAreLinkedInTheLinkColour)
{
    Probe p;
    auto upper = Cell::brandNew(10, 10, 30, 30);
    auto lower = Cell::brandNew(10, 10, 30, 30);
    p.book->pageFrameAt(0)->add(upper);
    p.book->pageFrameAt(1)->add(lower);
    ASSERT_TRUE(upper->chainTo(*lower));
    p.window.designAids().chainLinks = true;
    p.show(2);
    const QImage& img = p.panel.image;
    const QPoint o = p.origin(2);
    // Cell centres at view (40, 40) and (160, 40): the line crosses the gap between the pages.
    const Rgb link { 255, 190, 190 };
    EXPECT_EQ(at(img, o.x() + 130, o.y() + 40), link);
    EXPECT_EQ(at(img, o.x() + 130, o.y() + 44), viewGrey);
    keepPainted(img, QStringLiteral("view-chain"));
    p.window.designAids().chainLinks = false;
    p.show(2);
    EXPECT_EQ(at(p.panel.image, o.x() + 130, o.y() + 40), viewGrey);
}

} // namespace
} // namespace varnel::testing
