#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace benchmark {
class State;
}

// The time of each single iteration, for the median and the 99th percentile beside Google Benchmark's
// mean: a frame that stutters shows in the tail, not in the mean.
class FrameTimes {
public:
    void start() { begin_ = std::chrono::steady_clock::now(); }
    // The time since start, in microseconds, kept.
    double stop();
    void add(double microseconds) { times_.push_back(microseconds); }

    size_t count() const { return times_.size(); }
    double median() const { return percentile(50); }
    double p99() const { return percentile(99); }
    // Microseconds; 0 when nothing was timed.
    double percentile(int percent) const;
    // Counters "<prefix>median_us" and "<prefix>p99_us".
    void report(benchmark::State& state, const std::string& prefix = "") const;

private:
    std::chrono::steady_clock::time_point begin_;
    std::vector<double> times_;
};
