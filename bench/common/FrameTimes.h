#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace benchmark {
class State;
}

// The time of each single iteration, for the median and the 99th percentile beside Google Benchmark's
// mean: a frame that stutters shows in the tail, not in the mean. Both the process's CPU time (every
// thread of it, so the GL rasteriser's too) and the wall time are kept: on a shared machine the wall
// time also counts whatever else ran on the core, the CPU time only this program's work.
class FrameTimes {
public:
    void start();
    // The CPU time since start, in microseconds, kept with the wall time.
    double stop();
    void add(double cpuMicroseconds, double wallMicroseconds);

    size_t count() const { return cpu_.size(); }
    double median() const { return percentile(cpu_, 50); }
    double p99() const { return percentile(cpu_, 99); }
    // Counters "<prefix>median_us" and "<prefix>p99_us" (CPU), "<prefix>wall_median_us" and
    // "<prefix>wall_p99_us".
    void report(benchmark::State& state, const std::string& prefix = "") const;

private:
    static double percentile(std::vector<double> times, int percent);

    double cpuBegin_ = 0;
    std::chrono::steady_clock::time_point wallBegin_;
    std::vector<double> cpu_;
    std::vector<double> wall_;
};
