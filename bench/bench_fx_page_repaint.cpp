// The repaint of one full page at 100% (a page of the shared book: eight text cells in four faces,
// a rectangle, an ellipse and a closed path, laid out and drawn with the packaged faces), through
// the drawing context into an image as a canvas repaints it, beside the floor: the same page's
// painter calls recorded once into a QPicture and replayed onto a painter on an image of the same
// size. The difference is the walk of the tree and the context's own work (snapping, clips, stroke
// decisions, glyph lookups). "differing_pixels" counts where the replay's image is not the
// repaint's, so a floor that drew less would show.

#include "BenchBook.h"
#include "FxBenchMain.h"

#include "../tests/common/StandInBlocks.h"

#include "FX_FontManager.h"
#include "FX_GraphicContext.h"
#include "VnlFxFactory.h"

#include "base/VnlFileSystem.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <benchmark/benchmark.h>

#include <memory>

namespace varnel::testing {
namespace {

constexpr int imageWidth = 660;
constexpr int imageHeight = 840;

struct RealPage {
    RealPage()
    {
        VnlFileSystem::setResourcesDirForTesting(QStringLiteral(VARNEL_BUILD_RESOURCES));
        FX_FontManager::loadVarnelPackagedFonts();
        pack = CorePackage::newPackage(std::make_shared<VnlFxFactory>());
        page = pack->books().first()->pages().first();
        fillBenchPage(*page, 1, presentBenchFaces());
        root->root = true;
        root->panel = &panel;
        root->add(page); // shown, as a view's page frame shows it
        recorded = record();
    }
    ~RealPage() { root->remove(page.get()); }

    static QImage blank()
    {
        QImage image(imageWidth, imageHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        return image;
    }

    // The repaint step of a book panel over the whole page: the ground, the paper, the page.
    template <class Device>
    void paintOnto(Device& device) const
    {
        FX_GraphicContext gc(*panel.tran, 1, device);
        const RectDouble whole(0, 0, imageWidth, imageHeight);
        gc.pushClip(QStringLiteral("FX_AppBookPanel"), RectDouble::make(0, 0, imageWidth, imageHeight));
        gc.fillRectDisp(whole, VnlColor(210, 210, 210, 255));
        gc.fillRectDisp(*page->boundary()->rect(), VnlColor(255, 255, 255, 255));
        page->paint(gc, whole);
        gc.popClip();
    }

    QPicture record() const
    {
        QPicture picture;
        paintOnto(picture);
        return picture;
    }

    static void replay(const QPicture& picture, QImage& image)
    {
        QPainter p(&image);
        p.drawPicture(0, 0, picture);
    }

    std::shared_ptr<CorePackage> pack;
    std::shared_ptr<CorePage> page;
    std::shared_ptr<StandInBlock> root = StandInBlock::make(QStringLiteral("Root"), 0, 0, 2000, 2000);
    StandInPanel panel;
    QPicture recorded;
};

RealPage& realPage()
{
    return fxScene<RealPage>();
}

void BM_RepaintOneFullPage(benchmark::State& state)
{
    const RealPage& r = realPage();
    QImage image = RealPage::blank();
    for (auto _ : state) {
        r.paintOnto(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    // Both images kept for a person to look at; the count compares them.
    QImage replayed = RealPage::blank();
    RealPage::replay(r.recorded, replayed);
    image.save(QDir::tempPath() + QStringLiteral("/varnel-bench-page-repaint.png"));
    replayed.save(QDir::tempPath() + QStringLiteral("/varnel-bench-page-replayed.png"));
    int differing = 0;
    for (int y = 0; y < imageHeight; ++y)
        for (int x = 0; x < imageWidth; ++x)
            differing += image.pixel(x, y) != replayed.pixel(x, y);
    state.counters["differing_pixels"] = differing;
}
BENCHMARK(BM_RepaintOneFullPage)->Unit(benchmark::kMicrosecond);

void BM_ReplayTheRecordedCalls(benchmark::State& state)
{
    const RealPage& r = realPage();
    QImage image = RealPage::blank();
    for (auto _ : state) {
        RealPage::replay(r.recorded, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ReplayTheRecordedCalls)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace varnel::testing

int main(int argc, char** argv)
{
    using namespace varnel::testing;
    return runFxBenchmarks(argc, argv, [] { dropFxScene<RealPage>(); });
}
