/*
 * Gathers one CPU and one wall time per start and stop, or per add, in two vectors of equal
 * length, and works out percentiles only when asked. start must come before each stop; a report
 * without samples adds no counters.
 */
#include "FrameTimes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

double processCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

}  // namespace

void FrameTimes::start() {
    wallBegin_ = std::chrono::steady_clock::now();
    cpuBegin_ = processCpuMicroseconds();
}

double FrameTimes::stop() {
    double cpu = processCpuMicroseconds() - cpuBegin_;
    add(cpu,
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - wallBegin_).count());
    return cpu;
}

void FrameTimes::add(double cpuMicroseconds, double wallMicroseconds) {
    cpu_.push_back(cpuMicroseconds);
    wall_.push_back(wallMicroseconds);
}

double FrameTimes::percentile(std::vector<double> times, int percent) {
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    // The index rounds down and is held to the last element: 200 times give index 198 for 99, and
    // 2 times give index 1 for both 50 and 99.
    return times[std::min(times.size() - 1, times.size() * static_cast<size_t>(percent) / 100)];
}

void FrameTimes::report(benchmark::State& state, const std::string& prefix) const {
    if (cpu_.empty()) return;
    state.counters[prefix + "median_us"] = median();
    state.counters[prefix + "p99_us"] = p99();
    state.counters[prefix + "wall_median_us"] = percentile(wall_, 50);
    state.counters[prefix + "wall_p99_us"] = percentile(wall_, 99);
}
