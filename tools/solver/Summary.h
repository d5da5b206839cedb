#pragma once
#include <string>
#include <vector>

#include "tools/solver/TrialResult.h"

namespace solver {

// One stage's line of the summary (JSON, one object a line; tools/README.md lists the keys).
struct SolveLine {
    std::string mode;  // "solve" or "play"
    std::string stage;
    TrialResult result;
    std::string shots;
    std::string script;  // file names, beside the summary
    std::string picture;
    bool replayed = false;  // a fresh replay gave the same clear, molds and play time
    bool complete = true;   // the search ran to its end within its budget
    int candidates = 0;
    int clearing = 0;  // sequences found at the fewest molds that clear
    double seconds = 0;
    uint32_t seed = 1;
};

struct NaiveLine {
    std::string stage;
    std::vector<TrialResult> runs;
    uint32_t seed = 1;
    int maxShots = 0;
};

std::string summaryJson(const SolveLine& line);
std::string summaryJson(const NaiveLine& line);
// The solve and play lines of a summary file, in order; a later line of a stage replaces an earlier
// one. Lines that do not read are named in `errors`.
std::vector<SolveLine> readSolveLines(const std::string& file, std::vector<std::string>& errors);
// Appends `lines` to `file`; false when it cannot be written.
bool appendSummary(const std::string& file, const std::vector<std::string>& lines);

}  // namespace solver
