/*
 * Turns the words of a command line into one set of options, or into a message about the word that
 * stopped it. Parsing goes once from left to right over the struct's defaults, so a repeated
 * option keeps its last value while stage names add up. The word "all" is only noted during that
 * walk and expanded afterwards, because a later --assets still decides which folder is listed.
 */
#include "tools/solver/SolverOptions.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <thread>

namespace solver {
namespace {

// Accepts the text only if all of it is the number. std::stod stops at the first character it
// cannot use: for "12x" it gives 12 with `used` at 2, and the size of 3 refuses it. Empty text,
// words and numbers out of range make it throw, which becomes false.
bool readNumber(const std::string& text, double& value) {
    try {
        size_t used = 0;
        value = std::stod(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::vector<std::string> shippedStages(const std::string& assetsDir) {
    std::vector<std::pair<std::pair<int, int>, std::string>> found;
    // regex_match below compares the whole file name, so "area1-2.json.bak" is left out.
    std::regex name("area([0-9]+)-([0-9]+)\\.json");
    std::error_code error;
    // The folder name is joined without a separator, so assetsDir must end in a slash. With
    // `error` passed in, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(assetsDir + "stages", error)) {
        std::smatch match;
        std::string file = entry.path().filename().string();
        // The two numbers are kept beside the name for sorting, and the last 5 characters,
        // ".json", are cut: "area10-2.json" becomes {{10, 2}, "area10-2"}.
        if (std::regex_match(file, match, name))
            found.push_back({{std::stoi(match[1]), std::stoi(match[2])}, file.substr(0, file.size() - 5)});
    }
    // Pairs compare their numbers before the name, so area2-9, area2-10 and area10-1 come in that
    // order; sorted as text, area10-1 would come first.
    std::sort(found.begin(), found.end());
    std::vector<std::string> stages;
    for (const auto& stage : found) stages.push_back(stage.second);
    return stages;
}

const char* SolverOptions::usage() {
    return "usage: zorvel-solve solve|naive|play [options] <area ID>-<stage>...|all\n"
           "       zorvel-solve data <folder>...\n"
           "  solve   search each stage for the clear with the fewest molds; writes <out>/<stage>.txt (a\n"
           "          zorvel --input script), <out>/<stage>.png (its last frame) and a summary line\n"
           "  naive   a naive player on each stage: seeded runs, each press at a random time\n"
           "  play    play --shots on each stage as solve replays its find, and write the same files\n"
           "  data    make each folder a data folder to replay the scripts in (zorvel --data)\n"
           "options:\n"
           "  --jobs N         processes at a time (default: every core)\n"
           "  --seed N         the game's random seed, and the naive player's (default 1)\n"
           "  --out DIR        where scripts, pictures and summary.jsonl go (default solver-out)\n"
           "  --summary FILE   the summary's file instead (JSON, one line a stage, appended)\n"
           "  --budget S       seconds of job processes per stage before the search stops (default 900)\n"
           "  --beam N         positions kept per mold (default 4)\n"
           "  --max-molds N    deepest sequence tried (default 12)\n"
           "  --refine N       best coarse shots refined per mold (default 6)\n"
           "  --degree-step N  coarse step of the gun, even (default 4)\n"
           "  --jet-step N     coarse step of the jet's arrow, a multiple of 4 (default 24)\n"
           "  --naive-runs N   runs per stage (default 20)\n"
           "  --naive-shots N  shots per naive run at most (default 20)\n"
           "  --shots \"S...\"   play: the shots, as in the summary (-28, -28h, -28j24@10h)\n"
           "  --assets DIR     the content folder (default: the source tree's assets/)\n"
           "  --verbose        keep the game's log lines\n";
}

std::string SolverOptions::summaryPath() const {
    return summaryFile.empty() ? outDir + "/summary.jsonl" : summaryFile;
}

std::optional<SolverOptions> SolverOptions::parse(const std::vector<std::string>& args,
                                                  const std::string& assetsDir, std::string& error) {
    SolverOptions options;
    options.assetsDir = assetsDir;
    // hardware_concurrency may return 0 when the count is not known; max then still gives one job.
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (args.empty() ||
        (args[0] != "solve" && args[0] != "naive" && args[0] != "play" && args[0] != "data")) {
        error = "the first word is solve, naive, play or data";
        return std::nullopt;
    }
    options.mode = args[0];
    bool all = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--verbose") {
            options.verbose = true;
            continue;
        }
        // rfind from position 0 can only match at the start, so this tests for a leading "--".
        // Other words are stages, or folders in data mode.
        if (arg.rfind("--", 0) != 0) {
            if (arg == "all")
                all = true;
            else
                options.stages.push_back(arg);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        double number = 0;
        // Tried on each value, but only numeric options look at the outcome, so a folder named
        // "2024" is fine for --out.
        bool numeric = readNumber(value, number);
        // Stores the number only when it is whole and at least `least`: with 1, both "4" and "4.0"
        // pass while "4.5" and "0" fail and leave `into` as it was.
        auto whole = [&](int& into, int least) {
            if (!numeric || number < least || number != static_cast<int>(number)) return false;
            into = static_cast<int>(number);
            return true;
        };
        int seed = 0;
        bool good = true;
        // The two step options call `whole` first, so the remainder is taken of the value just
        // stored: --jet-step 24 passes, 26 leaves 2 and fails.
        if (arg == "--jobs")
            good = whole(options.jobs, 1);
        else if (arg == "--seed") {
            good = whole(seed, 0);
            options.seed = static_cast<uint32_t>(seed);
        } else if (arg == "--out")
            options.outDir = value;
        else if (arg == "--summary")
            options.summaryFile = value;
        else if (arg == "--budget") {
            // The budget may have a fraction, so it does not go through `whole`; zero is refused.
            good = numeric && number > 0;
            options.limits.budget = number;
        } else if (arg == "--beam")
            good = whole(options.limits.beam, 1);
        else if (arg == "--max-molds")
            good = whole(options.limits.maxMolds, 1);
        else if (arg == "--refine")
            good = whole(options.limits.refine, 0);
        else if (arg == "--degree-step")
            good = whole(options.limits.grid.degreeStep, 2) && options.limits.grid.degreeStep % 2 == 0;
        else if (arg == "--jet-step")
            good = whole(options.limits.grid.jetDegreeStep, 4) && options.limits.grid.jetDegreeStep % 4 == 0;
        else if (arg == "--naive-runs")
            good = whole(options.naiveRuns, 1);
        else if (arg == "--naive-shots")
            good = whole(options.naiveShots, 1);
        else if (arg == "--shots")
            options.shots = value;
        else if (arg == "--assets")
            options.assetsDir = value.back() == '/' ? value : value + "/";
        else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        // A refused value may already be stored in `options`, but returning nullopt here drops the
        // whole set.
        if (!good) {
            error = "bad value for " + arg + ": " + value;
            return std::nullopt;
        }
    }
    // Stages named one by one stay in front of the shipped ones, and duplicates are kept.
    if (all && options.mode != "data") {
        std::vector<std::string> every = shippedStages(options.assetsDir);
        options.stages.insert(options.stages.end(), every.begin(), every.end());
    }
    // Also reached when "all" found no stage files.
    if (options.stages.empty()) {
        error = "no stage given";
        return std::nullopt;
    }
    return options;
}

}  // namespace solver
