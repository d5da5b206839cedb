#include "FrameTimes.h"

#include <benchmark/benchmark.h>

#include <algorithm>

double FrameTimes::stop() {
    double microseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin_).count();
    add(microseconds);
    return microseconds;
}

double FrameTimes::percentile(int percent) const {
    if (times_.empty()) return 0;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    size_t index = std::min(sorted.size() - 1, sorted.size() * static_cast<size_t>(percent) / 100);
    return sorted[index];
}

void FrameTimes::report(benchmark::State& state, const std::string& prefix) const {
    if (times_.empty()) return;
    state.counters[prefix + "median_us"] = median();
    state.counters[prefix + "p99_us"] = p99();
}
