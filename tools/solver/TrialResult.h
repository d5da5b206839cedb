#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace solver {

// What one play of a shot sequence came to, as a job process reports it in one line.
struct TrialResult {
    int index = 0;        // the candidate's place in its job
    bool played = false;  // false: a shot could not be played (see error)
    bool cleared = false;
    int molds = 0;
    int stars = 0;        // what the stage's star conditions give the clear
    double playTime = 0;  // milliseconds, as the stage counts it
    uint64_t frames = 0;
    int robotsLeft = 0;
    double advance = 0;
    std::string key;
    std::string error;

    std::string line() const;
    static std::optional<TrialResult> parse(const std::string& line);
};

}  // namespace solver
