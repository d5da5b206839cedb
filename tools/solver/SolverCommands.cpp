/*
 * Carries out the solver's commands by turning stages into pool jobs and the returned lines into
 * console output and summary records. Solving inspects the stages, feeds rounds of trials to one
 * search per stage, then replays each best sequence in a new process to confirm it. Playing goes
 * straight to that replay with given shots, and the naive mode runs seeded trials without a
 * search. Jobs share no memory with the parent after the fork, so results come back only as text
 * lines or files. Apart from the early exits, the return value combines the stages' status with
 * that of writing the summary.
 */
#include "tools/solver/SolverCommands.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "tools/solver/ProcessPool.h"
#include "tools/solver/ShotNotation.h"
#include "tools/solver/ShotSearch.h"
#include "tools/solver/StageTrial.h"
#include "tools/solver/Summary.h"

namespace solver {
namespace {

// Results parsed before an error or a crash are kept. A message from the job itself, on an "E "
// line, takes precedence over the general crash text. `error` is not cleared here, so callers pass
// an empty string.
std::vector<TrialResult> resultsOf(const ProcessPool::Answer& answer, std::string& error) {
    std::vector<TrialResult> results;
    for (const std::string& line : answer.lines) {
        if (line.rfind("E ", 0) == 0) error = line.substr(2);
        if (std::optional<TrialResult> result = TrialResult::parse(line)) results.push_back(*result);
    }
    if (answer.crashed && error.empty()) error = "the job process crashed";
    return results;
}

// The output files are named after the stage alone, so two replays of one stage would write to the
// same paths.
struct Replay {
    std::string stage;
    std::vector<autoplay::Shot> shots;
};

// Plays each sequence afresh, drawn, and writes its script and last frame into the output folder.
std::vector<TrialResult> replayAll(const SolverOptions& options, const ProcessPool& pool,
                                   const std::vector<Replay>& replays) {
    std::filesystem::create_directories(options.outDir);
    std::vector<ProcessPool::Work> jobs;
    for (const Replay& replay : replays) {
        // The replay is copied into the job, while the options are held by reference and must
        // outlive pool.run.
        jobs.push_back([&options, replay](int out) {
            StageTrial trial(replay.stage, options.assetsDir, options.seed);
            trial.replay(replay.shots, options.outDir + "/" + replay.stage + ".txt",
                         options.outDir + "/" + replay.stage + ".png", out);
        });
    }
    std::vector<ProcessPool::Answer> answers = pool.run(jobs);
    std::vector<TrialResult> results;
    for (const ProcessPool::Answer& answer : answers) {
        std::string error;
        std::vector<TrialResult> found = resultsOf(answer, error);
        // The last parsed result stands for the replay. Without one a default result takes its
        // place, so the list keeps one entry per replay and can be indexed alongside it.
        TrialResult result = found.empty() ? TrialResult{} : found.back();
        if (!error.empty()) result.error = error;
        results.push_back(result);
    }
    return results;
}

void printLine(const SolveLine& line) {
    std::printf("%-10s %-11s %2d molds %7.0f ms  %s%s\n", line.stage.c_str(),
                line.result.cleared ? "cleared" : "not cleared", line.result.molds, line.result.playTime,
                line.shots.c_str(), line.replayed ? "" : "  (replay differs)");
    if (!line.result.error.empty()) std::printf("           %s\n", line.result.error.c_str());
}

// Returns 0 or 1, so callers can combine it with their status by a bitwise or.
int writeSummary(const SolverOptions& options, const std::vector<std::string>& lines) {
    if (appendSummary(options.summaryPath(), lines)) return 0;
    std::fprintf(stderr, "zorvel-solve: cannot write %s\n", options.summaryPath().c_str());
    return 1;
}

// Play time is compared exactly, without a tolerance: the replay has to reproduce the search's
// trial, not just come close.
bool sameOutcome(const TrialResult& a, const TrialResult& b) {
    return a.cleared == b.cleared && a.molds == b.molds && a.playTime == b.playTime && a.frames == b.frames;
}

}  // namespace

int solveStages(const SolverOptions& options) {
    ProcessPool pool(options.jobs, !options.verbose);
    std::vector<ProcessPool::Work> inspections;
    for (const std::string& stage : options.stages) {
        inspections.push_back(
            [&options, stage](int out) { StageTrial(stage, options.assetsDir, options.seed).inspect(out); });
    }
    std::vector<ProcessPool::Answer> facts = pool.run(inspections);
    std::vector<ShotSearch> searches;
    int status = 0;
    for (size_t i = 0; i < options.stages.size(); ++i) {
        const std::vector<std::string>& lines = facts[i].lines;
        // A usable inspection starts with an "F " line. A stage without one is reported and left
        // out of the search, and so out of the summary too.
        if (lines.empty() || lines[0].rfind("F ", 0) != 0) {
            std::fprintf(stderr, "zorvel-solve: %s: %s\n", options.stages[i].c_str(),
                         lines.empty() ? "the stage did not start" : lines[0].c_str());
            status = 1;
            continue;
        }
        // Skipped stages leave no gap, so from here on an index into searches need not match one
        // into options.stages.
        searches.emplace_back(options.stages[i], StageTrial::parseFacts(lines[0]), options.limits);
    }
    // Rounds: every unfinished stage's work of its next step goes to the pool together.
    for (int round = 1;; ++round) {
        std::vector<ProcessPool::Work> jobs;
        // Maps the flat job list back to its source. If search 0 asks for four requests and search
        // 1 for two, job 5 is owned by {1, 1}.
        std::vector<std::pair<size_t, size_t>> owner;  // search, request
        std::vector<std::vector<TrialRequest>> asked(searches.size());
        for (size_t s = 0; s < searches.size(); ++s) {
            asked[s] = searches[s].requests();
            for (size_t r = 0; r < asked[s].size(); ++r) {
                const TrialRequest& request = asked[s][r];
                std::string stage = searches[s].stage();
                jobs.push_back([&options, stage, request](int out) {
                    StageTrial(stage, options.assetsDir, options.seed)
                        .tryShots(request.prefix, request.candidates, out);
                });
                owner.push_back({s, r});
            }
        }
        // Searches that are done ask for nothing, so an empty job list ends the rounds.
        if (jobs.empty()) break;
        std::vector<ProcessPool::Answer> answers = pool.run(jobs);
        std::vector<std::vector<std::vector<TrialResult>>> results(searches.size());
        std::vector<double> seconds(searches.size(), 0);
        // Sized to the requests, so a job that returned nothing still holds its place and later
        // answers keep their positions.
        for (size_t s = 0; s < searches.size(); ++s) results[s].resize(asked[s].size());
        for (size_t j = 0; j < answers.size(); ++j) {
            std::string error;
            results[owner[j].first][owner[j].second] = resultsOf(answers[j], error);
            // Job times are added up, so four jobs of 10 seconds side by side use 40 seconds of
            // the stage's budget.
            seconds[owner[j].first] += answers[j].seconds;
            // A failed trial job is only reported; it does not change the exit status, and the
            // search goes on with the results that did arrive.
            if (!error.empty())
                std::fprintf(stderr, "zorvel-solve: %s: %s\n", searches[owner[j].first].stage().c_str(),
                             error.c_str());
        }
        for (size_t s = 0; s < searches.size(); ++s) {
            // A search that asked for nothing has no answers to take; calling take() would move
            // its state on without any results.
            if (asked[s].empty()) continue;
            searches[s].take(results[s], seconds[s]);
            const SearchNode& best = searches[s].best();
            std::fprintf(stderr, "round %d %s: %d tried, best %s (%d robots left) %s\n", round,
                         searches[s].stage().c_str(), searches[s].candidatesTried(),
                         best.result.cleared ? "clears" : "does not clear", best.result.robotsLeft,
                         joinShots(best.shots).c_str());
        }
    }
    // Sequences that do not clear are replayed as well, so those stages also get a script and a
    // picture.
    std::vector<Replay> replays;
    for (const ShotSearch& search : searches) replays.push_back({search.stage(), search.best().shots});
    std::vector<TrialResult> replayed = replayAll(options, pool, replays);
    std::vector<std::string> summary;
    for (size_t s = 0; s < searches.size(); ++s) {
        SolveLine line;
        line.mode = "solve";
        line.stage = searches[s].stage();
        // The summary keeps the result from the search; from the replay it takes only the verdict
        // and an error message, if there is one.
        line.result = searches[s].best().result;
        line.shots = joinShots(searches[s].best().shots);
        line.script = line.stage + ".txt";
        line.picture = line.stage + ".png";
        line.replayed = sameOutcome(replayed[s], line.result) && replayed[s].error.empty();
        if (!replayed[s].error.empty()) line.result.error = replayed[s].error;
        line.complete = searches[s].complete();
        line.candidates = searches[s].candidatesTried();
        line.clearing = searches[s].clearingSequences();
        line.seconds = searches[s].seconds();
        line.seed = options.seed;
        printLine(line);
        // Only a replay that differs or fails raises the status here; a stage that was not cleared
        // but replayed faithfully does not.
        if (!line.replayed) status = 1;
        summary.push_back(summaryJson(line));
    }
    // The summary is written even when a stage failed, and the result is 0 only if both parts went
    // well.
    return writeSummary(options, summary) | status;
}

// Plays the same sequence on each of the stages. Unreadable shots return 2 before a process is
// started, while later failures give 1.
int playStages(const SolverOptions& options) {
    std::optional<std::vector<autoplay::Shot>> shots = parseShots(options.shots);
    if (!shots) {
        std::fprintf(stderr, "zorvel-solve: cannot read the shots \"%s\"\n", options.shots.c_str());
        return 2;
    }
    ProcessPool pool(options.jobs, !options.verbose);
    std::vector<Replay> replays;
    for (const std::string& stage : options.stages) replays.push_back({stage, *shots});
    std::vector<TrialResult> played = replayAll(options, pool, replays);
    std::vector<std::string> summary;
    int status = 0;
    for (size_t s = 0; s < replays.size(); ++s) {
        SolveLine line;
        line.mode = "play";
        line.stage = replays[s].stage;
        line.result = played[s];
        line.shots = options.shots;
        line.script = line.stage + ".txt";
        line.picture = line.stage + ".png";
        // There is no search result to compare with, so this only says that the replay reported no
        // error.
        line.replayed = line.result.error.empty();
        line.seed = options.seed;
        printLine(line);
        if (!line.replayed) status = 1;
        summary.push_back(summaryJson(line));
    }
    return writeSummary(options, summary) | status;
}

int naiveStages(const SolverOptions& options) {
    ProcessPool pool(options.jobs, !options.verbose);
    std::vector<ProcessPool::Work> jobs;
    for (const std::string& stage : options.stages) {
        for (int run = 0; run < options.naiveRuns; ++run) {
            // Runs of one command get consecutive seeds: seed 1 with run 2 gives 7921. The ranges
            // of neighbouring seeds stay apart as long as there are at most 7919 runs. The stage
            // itself keeps options.seed, so runs of one stage differ only in this value.
            uint32_t runSeed = options.seed * 7919u + static_cast<uint32_t>(run);
            jobs.push_back([&options, stage, runSeed](int out) {
                StageTrial(stage, options.assetsDir, options.seed)
                    .playNaively(runSeed, options.naiveShots, out);
            });
        }
    }
    std::vector<ProcessPool::Answer> answers = pool.run(jobs);
    std::vector<std::string> summary;
    int status = 0;
    for (size_t s = 0; s < options.stages.size(); ++s) {
        NaiveLine line;
        line.stage = options.stages[s];
        line.seed = options.seed;
        line.maxShots = options.naiveShots;
        for (int run = 0; run < options.naiveRuns; ++run) {
            std::string error;
            std::vector<TrialResult> found = resultsOf(
                answers[s * static_cast<size_t>(options.naiveRuns) + static_cast<size_t>(run)], error);
            if (!error.empty() || found.empty()) {
                std::fprintf(stderr, "zorvel-solve: %s: %s\n", line.stage.c_str(), error.c_str());
                status = 1;
            }
            // A run without a result adds a default one, so the line has as many runs as were
            // asked for.
            line.runs.push_back(found.empty() ? TrialResult{} : found.back());
        }
        summary.push_back(summaryJson(line));
        std::printf("%s\n", summary.back().c_str());
    }
    return writeSummary(options, summary) | status;
}

}  // namespace solver

namespace solver {

// Here the stage list holds folder paths, which must not be empty because back() needs a
// character. The first folder that cannot be prepared ends the command; those before it stay as
// they are.
int prepareDataFolders(const SolverOptions& options) {
    for (const std::string& folder : options.stages) {
        std::string dir = folder.back() == '/' ? folder : folder + "/";
        std::error_code error;
        // This overload reports through `error` instead of throwing; the return value of
        // prepareDataDir alone decides whether the folder counts as ready.
        std::filesystem::create_directories(dir, error);
        if (!autoplay::StageAutoplay::prepareDataDir(dir, StageTrial::kMolds,
                                                     autoplay::AutoplayOptions().clock)) {
            std::fprintf(stderr, "zorvel-solve: cannot write the data folder %s\n", dir.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace solver
