// Drawing on a busy page in the program's real window, offscreen: one page of 2,000 parts (text
// cells, rectangles, paths) opened from its file and shown on the window's canvas, with the real
// tool states reached through the real canvas's mouse events. Side by side: one drag step of a
// 50 x 50 pixel band of the rectangle tool, one drag step of the path tool's preview (a started
// path, a point pending under the button), and a repaint of the whole canvas, which is what a step
// would cost without the repaint of the old and the new area only.

#include "FxBenchMain.h"

#include "../tests/common/TextFixtures.h"

#include "controls/FX_AppBookPanel.h"
#include "controls/FX_AppRootPanel.h"
#include "window/FX_VarnelFX.h"
#include "window/VarnelFX.h"

#include "FX_VnlCanvas.h"
#include "VnlFxFactory.h"

#include "base/FileDesc.h"
#include "base/VarnelSettings.h"
#include "base/VnlFileSystem.h"
#include "doc/Cell.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "doc/Path.h"
#include "doc/TwoPoint.h"
#include "geom/RectDouble.h"
#include "file/PackageBuilder.h"
#include "geom/PathSegments.h"
#include "style/GraphStyle.h"
#include "text/BottomLine.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"
#include "ui/UserActions.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>

namespace varnel {
namespace {

constexpr int cells = 700;
constexpr int rectangles = 700;
constexpr int paths = 600;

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

// The package written to a file in a home of its own, which the program opens at start.
struct RealBusy {
    RealBusy()
    {
        qputenv("HOME", QFile::encodeName(home.path()));
        VnlFileSystem::resetForTesting();
        VnlFileSystem::setResourcesDirForTesting(QStringLiteral(VARNEL_BUILD_RESOURCES));
        const QString file = home.filePath(QStringLiteral("busy.vnl"));
        {
            auto package = CorePackage::newPackage(std::make_shared<VnlFxFactory>());
            auto page = package->books().first()->pages().first();
            fill(*page, page->rect()->w(), page->rect()->h());
            PackageBuilder builder(package, FileDesc::newDesc(file), true);
            builder.saveToFileZip(FileDesc::newDesc(file));
            package->removeYourExp(*package);
        }
        QDir().mkpath(VnlFileSystem::appDir());
        VarnelSettings settings;
        settings.autoOpen = true;
        settings.recentFiles = QStringList { file };
        settings.writer().writeToFile();
        program.start();
        QCoreApplication::processEvents();
    }
    UserActions& ua() const { return program.mainWindow()->ua(); }
    FX_AppBookPanel& panel() const
    {
        return *dynamic_cast<FX_AppBookPanel*>(program.mainWindow()->appRootPanel()->activeBookPanel());
    }
    // A mouse event as the window system hands it to the canvas.
    void send(QEvent::Type type, double x, double y) const
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const QPointF at(x, y);
        QMouseEvent event(type, at, panel().canvas()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        event.setTimestamp(stamp += 1000); // never a double click
        QCoreApplication::sendEvent(panel().canvas(), &event);
    }
    void wholeCanvas() const
    {
        panel().repaint();
        panel().paintCanvas_FX();
    }

    QTemporaryDir home;
    VarnelFX program;
    mutable quint64 stamp = 0;
};

// Made on first use; dropped while the application object still lives.
std::unique_ptr<RealBusy> shown;

RealBusy& busy()
{
    if (!shown)
        shown = std::make_unique<RealBusy>();
    return *shown;
}

void BM_BandDragStep(benchmark::State& state)
{
    RealBusy& b = busy();
    b.ua().activateRectangleTool();
    b.send(QEvent::MouseButtonPress, 400, 300);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        b.send(QEvent::MouseMove, wide ? 450 : 449, wide ? 350 : 349);
    }
    b.send(QEvent::MouseButtonRelease, 449, 349);
    b.ua().undoAllAction(); // the rectangle the release made and the switch
}

void BM_PathPreviewDragStep(benchmark::State& state)
{
    RealBusy& b = busy();
    b.ua().activatePoly();
    for (const auto& [x, y] : { std::pair { 400.0, 300.0 }, { 430.0, 300.0 } }) {
        b.send(QEvent::MouseButtonPress, x, y);
        b.send(QEvent::MouseButtonRelease, x, y);
    }
    b.send(QEvent::MouseButtonPress, 450, 340);
    bool far = false;
    for (auto _ : state) {
        far = !far;
        b.send(QEvent::MouseMove, far ? 450 : 449, far ? 350 : 349);
    }
    b.send(QEvent::MouseButtonRelease, 449, 349);
    b.ua().undoAllAction();
}

void BM_WholeCanvasRepaint(benchmark::State& state)
{
    RealBusy& b = busy();
    for (auto _ : state)
        b.wholeCanvas();
    state.counters["canvas_w"] = b.panel().canvas()->width();
    state.counters["canvas_h"] = b.panel().canvas()->height();
}

// The floor of every step: a repaint of one pixel passes over each of the page's parts.
void BM_OnePixelRepaint(benchmark::State& state)
{
    RealBusy& b = busy();
    for (auto _ : state) {
        b.panel().repaint(RectDouble(400, 300, 401, 301));
        b.panel().paintCanvas_FX();
    }
}

BENCHMARK(BM_BandDragStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_PathPreviewDragStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_WholeCanvasRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_OnePixelRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
} // namespace varnel

int main(int argc, char** argv)
{
    return runFxBenchmarks<QApplication>(argc, argv, [] { varnel::shown.reset(); });
}
