#pragma once
#include <string>
#include <vector>

#include "tools/autoplay/StageAutoplay.h"
#include "tools/solver/CandidateShots.h"
#include "tools/solver/StageTrial.h"
#include "tools/solver/TrialResult.h"

namespace solver {

struct SearchLimits {
    int beam = 4;         // positions kept after each mold
    int maxMolds = 12;    // deepest sequence tried
    int refine = 6;       // best coarse shots of each depth looked at on the fine grid
    int chunk = 24;       // candidates per job process
    double budget = 900;  // seconds of job processes per stage; past it the search stops (incomplete)
    CandidateGrid grid;
};

// One batch of work: from the position after `prefix`, try each of `candidates`.
struct TrialRequest {
    std::vector<autoplay::Shot> prefix;
    std::vector<autoplay::Shot> candidates;
};

struct SearchNode {
    std::vector<autoplay::Shot> shots;
    TrialResult result;
};

// A beam search over shot sequences on one stage with the molds used as the cost: every position of
// the beam is tried with the coarse shots, the best of them on the fine grid around them, and the
// best distinct positions reached go on to the next mold. The first depth with a clear gives the
// fewest molds; among its clears the shortest play time wins. Deterministic: candidates keep their
// order, ties go to the earlier one.
class ShotSearch {
public:
    ShotSearch(std::string stage, StageFacts facts, SearchLimits limits);

    bool done() const { return done_; }
    // The work of the next round (empty when done).
    std::vector<TrialRequest> requests();
    // The answers to the last requests, in order, and the job seconds they took.
    void take(const std::vector<std::vector<TrialResult>>& answers, double seconds);

    const std::string& stage() const { return stage_; }
    // The clear with the fewest molds, or the most advanced sequence when none cleared.
    const SearchNode& best() const { return best_; }
    bool cleared() const { return best_.result.cleared; }
    bool complete() const { return complete_; }
    double seconds() const { return seconds_; }
    int candidatesTried() const { return tried_; }
    // Sequences tried at the fewest molds that clear: few means a thin margin for the player.
    int clearingSequences() const { return clearing_; }

private:
    enum class Phase { Coarse, Fine };
    void finishDepth();
    static bool better(const TrialResult& a, const TrialResult& b);

    std::string stage_;
    StageFacts facts_;
    SearchLimits limits_;
    std::vector<SearchNode> beam_;
    std::vector<SearchNode> reached_;  // this depth's results, in candidate order
    std::vector<TrialRequest> asked_;
    Phase phase_ = Phase::Coarse;
    SearchNode best_;
    bool done_ = false;
    bool complete_ = true;
    double seconds_ = 0;
    int tried_ = 0;
    int clearing_ = 0;
};

}  // namespace solver
