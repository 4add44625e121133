// Drawing on a busy page: one page of 2,000 parts (text cells, rectangles, paths) shown on a
// 1200 x 900 canvas, painted through the toolkit's graphic context into the canvas's image, with
// the real tool states. Side by side: one drag step of a 50 x 50 pixel band of the rectangle
// tool, one drag step of the path tool's preview (a started path, a point pending under the
// button), and a repaint of the whole canvas, which is what a step would cost without the
// repaint of the old and the new area only.
//
// The book panel here paints into an image of its own in place of the program window's canvas.

#include "FxBenchMain.h"

#include "../tests/common/TextFixtures.h"

#include "FX_FontManager.h"
#include "FX_GraphicContext.h"
#include "VnlFxFactory.h"

#include "base/VnlFileSystem.h"
#include "doc/Cell.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "doc/Path.h"
#include "doc/TwoPoint.h"
#include "geom/PathSegments.h"
#include "geom/Transform.h"
#include "select/Tooltip.h"
#include "style/GraphStyle.h"
#include "text/BottomLine.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"
#include "tools/BookToolStates.h"
#include "tools/Tool.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/AbsAppPackagePanel.h"
#include "ui/CoreInputEvent.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

#include <QImage>

namespace varnel {
namespace {

constexpr int cells = 700;
constexpr int rectangles = 700;
constexpr int paths = 600;

class Window final : public AbsAppMainWindow {
public:
    bool bookOpen() const override { return true; }
    void updateUI() override {}
};

class Root final : public AbsAppRootPanel {
public:
    AbsAppMainWindow* win() const override { return window; }
    AbsAppMainWindow* window = nullptr;
};

// A book panel whose canvas is an image.
class ImagePanel final : public AbsAppBookPanel {
public:
    ImagePanel()
        : image(1200, 900, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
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

std::shared_ptr<GraphStyle> styled(int i)
{
    return GraphStyle::newGraphStyle(
        VnlColor(60 + i % 180, 120, 200 - i % 150, 255), VnlColor(20, 20, 20, 255), 1.0 + i % 3, 1.0);
}

// The parts in a grid of small slots over the page, kinds mixed.
void fill(CorePage& page, double width, double height)
{
    const int total = cells + rectangles + paths;
    const int columns = 50;
    const int rows = (total + columns - 1) / columns;
    const double w = width / columns, h = height / rows;
    int made[3] = { 0, 0, 0 };
    for (int i = 0; i < total; ++i) {
        const double x = (i % columns) * w, y = (i / columns) * h;
        const int kind = i % 3;
        if (kind == 0 && made[0] < cells) {
            auto cell = Cell::brandNew(x + 1, y + 1, x + w - 1, y + h - 1);
            page.add(cell);
            VisibleLine* line = cell->textCanvas()->bottomLine()->prevVisLine();
            for (const auto& t : testing::tokensOf(QStringLiteral("ab cd")))
                t->insertYourselfBefore(*line->rightPad(), *line);
            cell->shift33(nullptr);
            ++made[0];
        } else if (kind == 1 && made[1] < rectangles) {
            auto rect = RectPart::brandNew(x + 1, y + 1, x + w - 1, y + h - 1);
            rect->graphStyle(styled(i));
            page.add(rect);
            ++made[1];
        } else {
            auto path = Path::brandNew();
            path->startNewSubpath();
            path->appendSegment(MoveSegment::make(x + 1, y + h - 1));
            path->appendSegment(LineSegment::make(x + w / 2, y + 1));
            path->appendSegment(std::make_shared<QuadSegment>(x + w, y, x + w - 1, y + h - 1));
            path->closeSubpath();
            path->graphStyle(styled(i));
            page.add(path);
            ++made[2];
        }
    }
}

// A package of one page holding the parts, open in a panel and shown alone at zoom 1.
struct Busy {
    Busy()
        : package(CorePackage::newPackage(std::make_shared<VnlFxFactory>()))
        , root(std::make_shared<Root>())
        , pack(std::make_shared<AbsAppPackagePanel>())
        , panel(std::make_shared<ImagePanel>())
    {
        root->window = &window;
        auto book = package->books().first();
        auto page = book->pages().first();
        fill(*page, page->rect()->w(), page->rect()->h());
        pack->package(package);
        pack->parent(root.get());
        panel->parent(pack.get());
        panel->toolFactory(std::make_shared<ToolFactory>(std::make_shared<BookToolStates>()));
        AbsAppBookPanel::newBookPanelFor(*panel, book);
        panel->setView(1);
        BookAdapter& a = *panel->activeAdapter();
        a.transform().zoom = 1.0;
        a.view()->loadPages();
        a.setView_XY_WH_Value();
        wholeCanvas();
    }
    ~Busy()
    {
        panel->parent(nullptr);
        pack->parent(nullptr);
        package->removeYourExp(*package);
    }
    Tool& tool() const { return *dynamic_cast<Tool*>(panel->activeAdapter()->tool()); }
    Tooltip& current() const { return *tool().current(); }
    void wholeCanvas() const
    {
        panel->repaint();
        panel->paintCanvas_FX();
    }

    Window window;
    std::shared_ptr<CorePackage> package;
    std::shared_ptr<Root> root;
    std::shared_ptr<AbsAppPackagePanel> pack;
    std::shared_ptr<ImagePanel> panel;
};

} // namespace

// Made on first use, dropped before the application object ends.
std::unique_ptr<Busy> shown;

namespace {

Busy& busy()
{
    if (!shown) {
        // The faces need the application object, which runs the benchmarks.
        VnlFileSystem::setResourcesDirForTesting(QStringLiteral(VARNEL_BUILD_RESOURCES));
        FX_FontManager::loadVarnelPackagedFonts();
        shown = std::make_unique<Busy>();
    }
    return *shown;
}

void BM_BandDragStep(benchmark::State& state)
{
    Busy& b = busy();
    b.tool().replaceWith(b.tool().rectangleTool());
    const CoreMouseEvent e;
    b.current().mousePressed(400, 300, e);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        b.current().mouseDragged(wide ? 450 : 449, wide ? 350 : 349, e);
    }
    b.current().mouseReleased(449, 349, e);
    b.tool().undoAllAction(); // the rectangle the release made
}

void BM_PathPreviewDragStep(benchmark::State& state)
{
    Busy& b = busy();
    b.tool().replaceWith(b.tool().pathTool());
    const CoreMouseEvent e;
    for (const auto& [x, y] : { std::pair { 400.0, 300.0 }, { 430.0, 300.0 } }) {
        b.current().mousePressed(x, y, e);
        b.current().mouseReleased(x, y, e);
    }
    b.current().mousePressed(450, 340, e);
    bool far = false;
    for (auto _ : state) {
        far = !far;
        b.current().mouseDragged(far ? 450 : 449, far ? 350 : 349, e);
    }
    b.current().mouseReleased(449, 349, e);
    b.tool().undoAllAction();
}

void BM_WholeCanvasRepaint(benchmark::State& state)
{
    Busy& b = busy();
    for (auto _ : state)
        b.wholeCanvas();
}

BENCHMARK(BM_BandDragStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_PathPreviewDragStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_WholeCanvasRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
} // namespace varnel

int main(int argc, char** argv)
{
    return runFxBenchmarks(argc, argv, [] { varnel::shown.reset(); });
}
