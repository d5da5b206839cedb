// Tries first shots on a stage and prints what each does: the level solver's first step. With "jet",
// each shot also gets a jet 10 frames into its flight, in every direction the arrow shows, and the finger
// held from 40 frames after the jet; with "hold", the finger is held through the whole flight. A degree
// range splits the work, so that parallel processes can share it. Shots given after the range are
// played first in every trial (see parseShot).
//   zorvel-solve <stage> [molds] [jet|hold|plain] [from degree] [to degree] [first shots...]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/autoplay/StageAutoplay.h"

namespace {

// "-12": a plain shot; "-12h": the finger held through the flight (stages without jets); "-44j120": a
// jet at 120 degrees, the finger held from 40 frames after it.
autoplay::Shot parseShot(const std::string& text) {
    autoplay::Shot shot;
    shot.degree = std::atoi(text.c_str());
    size_t jet = text.find('j');
    if (jet != std::string::npos) {
        shot.jetDegree = std::atoi(text.c_str() + jet + 1);
        shot.holdFrames = std::make_pair(40, 400);
    } else if (text.back() == 'h') {
        shot.holdFrames = std::make_pair(1, 600);
    }
    return shot;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: zorvel-solve <area ID>-<stage> [molds] [jet|hold|plain] [from] [to] [shots...]\n");
        return 2;
    }
    int molds = argc > 2 ? std::atoi(argv[2]) : 10;
    bool jets = argc > 3 && std::string(argv[3]) == "jet";
    bool hold = argc > 3 && std::string(argv[3]) == "hold";
    int from = argc > 4 ? std::atoi(argv[4]) : -90;
    int to = argc > 5 ? std::atoi(argv[5]) : 90;
    std::vector<autoplay::Shot> firstShots;
    for (int i = 6; i < argc; ++i) firstShots.push_back(parseShot(argv[i]));
    // One directory per process, so that parallel processes never share a store.
    std::string dir =
        (std::filesystem::temp_directory_path() / ("zorvel-solve-" + std::to_string(getpid()) + "/"))
            .string();
    for (int trial = 0; trial < (jets ? 91 * 30 : 91); ++trial) {
        int degree = -90 + 2 * (jets ? trial / 30 : trial);
        if (degree < from || degree > to) continue;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        autoplay::AutoplayOptions options;
        options.stage = argv[1];
        options.dataDir = dir;
        options.assetsDir = ZORVEL_ASSETS_DIR;
        if (!autoplay::StageAutoplay::prepareDataDir(dir, molds, options.clock)) return 1;
        autoplay::StageAutoplay run(options);
        if (!run.start()) {
            std::fprintf(stderr, "%s\n", run.error().c_str());
            return 1;
        }
        for (const autoplay::Shot& first : firstShots) run.play(first);
        autoplay::Shot shot;
        shot.degree = degree;
        if (hold) shot.holdFrames = std::make_pair(1, 600);
        if (jets) {
            shot.jetDegree = 12 * (trial % 30);
            shot.holdFrames = std::make_pair(40, 400);  // sticks what the jet sends onto a robot
        }
        run.play(shot);
        bool stuck = false, destroyed = false;
        for (const std::string& line : run.stageLog()) {
            stuck |= line.rfind("stick:", 0) == 0;
            destroyed |= line.rfind("destroyed:", 0) == 0;
        }
        std::printf("%4d, jet %d: %s%s%s, %d molds, %.0f ms, %llu frames\n", degree,
                    shot.jetDegree.value_or(-1), run.cleared() ? "cleared" : "not cleared",
                    stuck ? ", stuck" : "", destroyed ? ", destroyed" : "", run.moldsUsed(), run.playTime(),
                    static_cast<unsigned long long>(run.frames()));
    }
    std::filesystem::remove_all(dir);
    return 0;
}
