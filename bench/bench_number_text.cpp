// Number text forms are on the hot path of every document write and read.
#include "base/NumberText.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Shortest(benchmark::State& state)
{
    double v = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(varnel::NumberText::shortest(v));
        v += 1.37;
    }
}
BENCHMARK(BM_Shortest);

void BM_ParseDouble(benchmark::State& state)
{
    const QString text = QStringLiteral(" 1234.5678E-3 ");
    for (auto _ : state)
        benchmark::DoNotOptimize(varnel::NumberText::parseDouble(text));
}
BENCHMARK(BM_ParseDouble);

} // namespace
