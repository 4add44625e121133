// The width of short words, as layout asks it once per token on every reflow: with the name
// resolution cached per manager (the current path) and resolved anew for every query (the
// path without a cache, where each query builds its face from the record's bytes).

#include "FxBenchMain.h"

#include "FX_FontManager.h"

#include "base/VnlFileSystem.h"

#include <QStringList>

namespace varnel {
namespace {

const QStringList& words()
{
    static const QStringList list = QStringLiteral("the quick brown fox jumps over a lazy dog and then some more "
                                                   "words of a page of text")
                                        .split(QLatin1Char(' '));
    return list;
}

const QStringList& faces()
{
    static const QStringList list{QStringLiteral("Tinos Regular"), QStringLiteral("DejaVu Sans"),
                                  QStringLiteral("Arial")};
    return list;
}

void loadFaces()
{
    VnlFileSystem::setResourcesDirForTesting(QStringLiteral(VARNEL_BUILD_RESOURCES));
    FX_FontManager::loadVarnelPackagedFonts();
    FX_FontManager::validateAndLoadFontSpecList();
}

void widths(benchmark::State& state, bool cached)
{
    loadFaces();
    FX_FontManager fonts;
    double sum = 0;
    for (auto _ : state) {
        for (const QString& face : faces())
            for (const QString& word : words()) {
                if (!cached)
                    fonts.clearResolutionCache();
                sum += fonts.widthMetrics(face, 11.3, word);
            }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * faces().size() * words().size());
}

void BM_WidthOfShortWords_Cached(benchmark::State& state) { widths(state, true); }
void BM_WidthOfShortWords_ResolvedEachTime(benchmark::State& state) { widths(state, false); }

BENCHMARK(BM_WidthOfShortWords_Cached);
BENCHMARK(BM_WidthOfShortWords_ResolvedEachTime);

} // namespace
} // namespace varnel

int main(int argc, char** argv) { return runFxBenchmarks(argc, argv); }
