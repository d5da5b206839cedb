/*
 * Runs the beam search as a state machine that starts no processes itself: the caller alternates
 * requests() and take() until no work comes back. A depth normally takes two rounds, coarse then
 * fine, and the results of both gather in reached_. Closing the depth updates the best node and
 * either ends the search or makes the next beam. Answers are matched to asked_ by position, so
 * they must arrive in the order of the requests.
 */
#include "tools/solver/ShotSearch.h"

#include <algorithm>
#include <set>

namespace solver {

ShotSearch::ShotSearch(std::string stage, StageFacts facts, SearchLimits limits)
    : stage_(std::move(stage)), facts_(facts), limits_(std::move(limits)) {
    // The untouched stage is the first beam position; its key lets finishDepth discard shots that
    // change nothing.
    SearchNode start;
    start.result.played = true;
    start.result.robotsLeft = facts_.robots;
    start.result.key = facts_.startKey;
    beam_.push_back(start);
    best_ = start;
}

// A strict order: equal results give false both ways, so the stable sorts keep candidate order.
// Play time counts only between two clears; otherwise fewer robots left wins, then the larger
// advance.
bool ShotSearch::better(const TrialResult& a, const TrialResult& b) {
    if (a.played != b.played) return a.played;
    if (a.cleared != b.cleared) return a.cleared;
    if (a.cleared) return a.playTime < b.playTime;
    if (a.robotsLeft != b.robotsLeft) return a.robotsLeft < b.robotsLeft;
    return a.advance > b.advance;
}

std::vector<TrialRequest> ShotSearch::requests() {
    asked_.clear();
    if (done_) return asked_;
    // Splits one list into job-sized requests with the same prefix: 92 shots in chunks of 24 give
    // 24, 24, 24 and 20. The chunk must be above zero for the loop to advance.
    auto ask = [this](const std::vector<autoplay::Shot>& prefix, const std::vector<autoplay::Shot>& shots) {
        for (size_t from = 0; from < shots.size(); from += static_cast<size_t>(limits_.chunk)) {
            size_t to = std::min(shots.size(), from + static_cast<size_t>(limits_.chunk));
            asked_.push_back({prefix, std::vector<autoplay::Shot>(shots.begin() + from, shots.begin() + to)});
        }
    };
    if (phase_ == Phase::Coarse) {
        std::vector<autoplay::Shot> shots = coarseShots(facts_.jet, facts_.movers > 0, limits_.grid);
        for (const SearchNode& node : beam_) ask(node.shots, shots);
        return asked_;
    }
    // The fine grid around the best coarse shots of this depth, each from its own position.
    std::vector<size_t> order(reached_.size());
    // Indices are sorted instead of nodes, so reached_ keeps the candidate order on which later
    // ties depend.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return better(reached_[a].result, reached_[b].result); });
    std::set<std::string> seen;
    int refined = 0;
    for (size_t i : order) {
        const SearchNode& node = reached_[i];
        // Unplayed results sort last, so the first one ends the useful part of the list.
        if (refined >= limits_.refine || !node.result.played) break;
        // Shots that led to the same position are refined once, through the best of them.
        if (!seen.insert(node.result.key).second) continue;
        ++refined;
        // The last shot is taken off because its neighbours replace it and start from the position
        // before it.
        std::vector<autoplay::Shot> prefix(node.shots.begin(), node.shots.end() - 1);
        ask(prefix, neighbourShots(node.shots.back(), limits_.grid));
    }
    return asked_;
}

void ShotSearch::take(const std::vector<std::vector<TrialResult>>& answers, double seconds) {
    seconds_ += seconds;
    for (size_t job = 0; job < answers.size() && job < asked_.size(); ++job) {
        for (const TrialResult& result : answers[job]) {
            // The index counts within this request's chunk, not within the whole coarse list.
            if (result.index < 0 || static_cast<size_t>(result.index) >= asked_[job].candidates.size())
                continue;
            SearchNode node;
            node.shots = asked_[job].prefix;
            node.shots.push_back(asked_[job].candidates[static_cast<size_t>(result.index)]);
            node.result = result;
            reached_.push_back(node);
            ++tried_;
        }
    }
    bool anyCleared = std::any_of(reached_.begin(), reached_.end(),
                                  [](const SearchNode& node) { return node.result.cleared; });
    // The results of the round that overruns the budget still count: finishDepth compares them
    // with the best before it stops.
    bool outOfTime = seconds_ > limits_.budget;
    if (outOfTime) complete_ = false;
    // A clear among the coarse shots already settles the number of molds, so the fine round is
    // skipped.
    if (phase_ == Phase::Coarse && !outOfTime && !anyCleared) {
        phase_ = Phase::Fine;
        return;
    }
    finishDepth();
}

void ShotSearch::finishDepth() {
    std::vector<size_t> order(reached_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return better(reached_[a].result, reached_[b].result); });
    // At the first depth the best result is taken even if it is no better than the start, so that
    // the best node has shots to show.
    if (!order.empty() && (better(reached_[order[0]].result, best_.result) || best_.shots.empty()))
        best_ = reached_[order[0]];
    if (best_.result.cleared) {
        clearing_ = static_cast<int>(std::count_if(
            reached_.begin(), reached_.end(), [](const SearchNode& node) { return node.result.cleared; }));
    }
    if (best_.result.cleared || !complete_ || order.empty()) {
        done_ = true;
        return;
    }
    // The next beam: the best distinct positions; a shot that changed nothing is no position.
    std::set<std::string> seen;
    // Seeding with the whole beam also drops shots that merely lead from one beam position to
    // another.
    for (const SearchNode& node : beam_) seen.insert(node.result.key);
    std::vector<SearchNode> next;
    for (size_t i : order) {
        const SearchNode& node = reached_[i];
        if (static_cast<int>(next.size()) >= limits_.beam || !node.result.played) break;
        if (seen.insert(node.result.key).second) next.push_back(node);
    }
    reached_.clear();
    phase_ = Phase::Coarse;
    // Sequences in one beam have equal length, so the first gives the depth; an empty beam counts
    // as the limit.
    int depth = next.empty() ? limits_.maxMolds : static_cast<int>(next.front().shots.size());
    if (next.empty() || depth >= limits_.maxMolds) {
        done_ = true;
        return;
    }
    beam_ = std::move(next);
}

}  // namespace solver
