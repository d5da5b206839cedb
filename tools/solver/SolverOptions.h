#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/solver/ShotSearch.h"

namespace solver {

// Every stage in the content folder's stages/ (files "area<N>-<M>.json"), by area and then by number.
std::vector<std::string> shippedStages(const std::string& assetsDir);

// The command line of zorvel-solve (see usage()).
struct SolverOptions {
    std::string mode;                 // "solve", "naive", "play" or "data"
    std::vector<std::string> stages;  // data: the folders
    std::string assetsDir;
    std::string outDir = "solver-out";
    std::string summaryFile;  // default: <outDir>/summary.jsonl
    int jobs = 1;
    uint32_t seed = 1;
    bool verbose = false;
    SearchLimits limits;
    int naiveRuns = 20;
    int naiveShots = 20;
    std::string shots;  // play: the sequence to play

    // Nullopt (with `error` set) on a bad command line.
    static std::optional<SolverOptions> parse(const std::vector<std::string>& args,
                                              const std::string& assetsDir, std::string& error);
    static const char* usage();
    std::string summaryPath() const;
};

}  // namespace solver
