#pragma once
#include <string>
#include <vector>

struct RunnerResult {
    int exitCode = -1;
    std::string output;      // stdout and stderr together
    long peakKilobytes = 0;  // the runner's peak resident memory
};

// Runs the game's runner with the given arguments (optionally under a wrapper such as xvfb-run, and
// without the named environment variables) and waits for it.
RunnerResult runRunner(const std::vector<std::string>& arguments,
                       const std::vector<std::string>& wrapper = {},
                       const std::vector<std::string>& unsetVariables = {});
