#pragma once
#include <functional>
#include <string>
#include <vector>

namespace solver {

// Runs jobs as child processes, at most `parallel` at a time, in the order given. The game's stores
// and singletons are per process, so each job (and each process a job forks) has a world of its own.
// A job writes its answer as lines to the descriptor it is handed; the pool hands back each job's lines
// in job order, whatever order they finish in.
class ProcessPool {
public:
    using Work = std::function<void(int out)>;
    struct Answer {
        std::vector<std::string> lines;
        double seconds = 0;  // wall time the job took
        bool crashed = false;
    };

    explicit ProcessPool(int parallel, bool quiet) : parallel_(parallel < 1 ? 1 : parallel), quiet_(quiet) {}

    std::vector<Answer> run(const std::vector<Work>& jobs) const;

    // For a job's own children: runs `work` in a forked process writing to `out`, waits for it; false
    // when it did not end normally.
    static bool runChild(const std::function<void()>& work);
    // Writes one line (a newline is added) in one call, so lines of processes sharing `out` never mix.
    static void writeLine(int out, const std::string& line);

private:
    int parallel_;
    bool quiet_;
};

}  // namespace solver
