// Whole processes, each beside its floor:
// - start-up: `zorvel --headless --frames 1` (process, SDL and GL start, the game's launch, its first
//   frame) against `zorvel --headless --scene empty --frames 1`, and the run until the title is shown
//   against as many frames of the empty scene;
// - peak resident memory of the runner replaying the heavy stage (50 molds fired and stuck, at
//   640 x 1136 on opengles2), against a program that starts SDL with the same GL backend and draws
//   one sprite.
// Times are the programs' CPU time (every thread), beside the wall time. Each run gets a fresh data
// folder. `--brief` runs each once, on a few molds (for CI).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BriefFlag.h"
#include "FrameTimes.h"
#include "HeavyStage.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Settings {
    int startRuns = 20;
    int memoryRuns = 1;  // the heavy replay draws every one of its thousands of frames
    int heavyMolds = 50;
    std::string size = "640x1136";
    // The launch logo shows for 2.3 s (138 frames), then the loading scene loads the title's atlases
    // and the title fades in: it is fully shown by this frame.
    int framesToTitle = 180;
    // Frames replayed after the heavy stage's last touch: the robots tip and fall.
    int framesAfterLastShot = 240;
};

Settings settings;

struct ProcessRun {
    int exitCode = -1;
    double seconds = 0;     // wall time from spawn to exit
    double cpuSeconds = 0;  // user and system time of the program, all its threads
    long peakKilobytes = 0;
};

double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Runs a program with its output thrown away; its times and its peak RSS.
ProcessRun runProcess(std::vector<std::string> command) {
    std::vector<char*> argv;
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    ProcessRun run;
    auto begin = std::chrono::steady_clock::now();
    pid_t child = 0;
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakKilobytes = usage.ru_maxrss;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A fresh folder for one run's data, removed when it goes.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& name)
        : path_(
              (fs::temp_directory_path() / ("zorvel-process-bench-" + std::to_string(getpid()) + "-" + name))
                  .string() +
              "/") {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TemporaryFolder() { fs::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void timeRunner(benchmark::State& state, const std::vector<std::string>& arguments) {
    FrameTimes times;
    for (auto _ : state) {
        TemporaryFolder data("start");
        std::vector<std::string> command{ZORVEL_RUNNER, "--headless",  "--renderer", "opengles2",
                                         "--size",      settings.size, "--data",     data.path()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ProcessRun run = runProcess(command);
        if (run.exitCode != 0) return state.SkipWithError("the runner failed");
        state.SetIterationTime(run.cpuSeconds);
        times.add(run.cpuSeconds * 1e6, run.seconds * 1e6);
        state.counters["peak_rss_mib"] = static_cast<double>(run.peakKilobytes) / 1024;
    }
    times.report(state);
}

void startToFirstFrame(benchmark::State& state) {
    timeRunner(state, {"--frames", "1"});
}

void startToTitleShown(benchmark::State& state) {
    timeRunner(state, {"--frames", std::to_string(settings.framesToTitle)});
}

void startEmptyScene(benchmark::State& state) {
    timeRunner(state, {"--scene", "empty", "--frames", "1"});
}

// As many frames of nothing as the run to the title draws: the same presents, no game.
void startEmptySceneAsLong(benchmark::State& state) {
    timeRunner(state, {"--scene", "empty", "--frames", std::to_string(settings.framesToTitle)});
}

// The heavy stage's touches, recorded by the autoplay seam on the same content, seed and clock.
struct HeavyScript {
    std::string text;
    uint64_t frames = 0;
    int64_t clock = 0;
    std::string error;
};

const HeavyScript& heavyScript() {
    static HeavyScript script;
    if (!script.text.empty() || !script.error.empty()) return script;
    HeavyStage stage(settings.heavyMolds, engine::Size(640, 1136));
    if (!stage.ready()) {
        script.error = stage.error();
        return script;
    }
    script.text = stage.run().inputScript();
    script.frames = stage.run().frames();
    script.clock = autoplay::AutoplayOptions().clock;
    return script;
}

void peakMemoryHeavyStage(benchmark::State& state) {
    const HeavyScript& script = heavyScript();
    if (!script.error.empty()) return state.SkipWithError(script.error.c_str());
    TemporaryFolder folder("heavy");
    std::string input = folder.path() + "heavy-input.txt";
    std::ofstream(input) << script.text;
    for (auto _ : state) {
        TemporaryFolder data("heavy-data");
        autoplay::StageAutoplay::prepareDataDir(data.path(), settings.heavyMolds, script.clock);
        ProcessRun run =
            runProcess({ZORVEL_RUNNER, "--headless",
                        "--renderer",  "opengles2",
                        "--size",      settings.size,
                        "--lang",      "en",
                        "--stage",     HeavyStage::kStage,
                        "--data",      data.path(),
                        "--seed",      "1",
                        "--clock",     std::to_string(script.clock),
                        "--input",     input,
                        "--frames",    std::to_string(script.frames + settings.framesAfterLastShot)});
        if (run.exitCode != 0) return state.SkipWithError("the runner failed");
        state.SetIterationTime(run.cpuSeconds);
        state.counters["peak_rss_mib"] = static_cast<double>(run.peakKilobytes) / 1024;
    }
    state.counters["molds"] = settings.heavyMolds;
}

void peakMemoryOneSprite(benchmark::State& state) {
    for (auto _ : state) {
        ProcessRun run =
            runProcess({ONE_SPRITE, "opengles2", std::string(ZORVEL_ASSETS_DIR) + "HD/particle_dot.png"});
        if (run.exitCode != 0) return state.SkipWithError("the one-sprite program failed");
        state.SetIterationTime(run.cpuSeconds);
        state.counters["peak_rss_mib"] = static_cast<double>(run.peakKilobytes) / 1024;
    }
}

void registerBenchmarks() {
    for (auto* start : {benchmark::RegisterBenchmark("startToFirstFrame", startToFirstFrame),
                        benchmark::RegisterBenchmark("startEmptyScene", startEmptyScene),
                        benchmark::RegisterBenchmark("startToTitleShown", startToTitleShown),
                        benchmark::RegisterBenchmark("startEmptySceneAsLong", startEmptySceneAsLong)}) {
        start->Iterations(settings.startRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    for (auto* memory : {benchmark::RegisterBenchmark("peakMemoryHeavyStage", peakMemoryHeavyStage),
                         benchmark::RegisterBenchmark("peakMemoryOneSprite", peakMemoryOneSprite)}) {
        memory->Iterations(settings.memoryRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (takeBriefFlag(argc, argv)) settings = Settings{1, 1, 3, "160x284", 2, 1};
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
