#pragma once

#include <benchmark/benchmark.h>

namespace varnel::testing {

// The counters of a wait measured in turns with its floor inside one repetition: the mean of
// each per iteration in microseconds, and the repetition's own ratio of their sums.
inline void pairedCounters(benchmark::State& state, double oursSeconds, double otherSeconds, const char* oursName,
                           const char* otherName)
{
    const double n = static_cast<double>(state.iterations());
    state.counters[oursName] = oursSeconds / n * 1e6;
    state.counters[otherName] = otherSeconds / n * 1e6;
    state.counters["ratio"] = otherSeconds > 0 ? oursSeconds / otherSeconds : 0;
}

} // namespace varnel::testing
