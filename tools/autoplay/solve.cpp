// Tries first shots on a stage and prints what each does: the level solver's first step. With "jet",
// each shot also gets a jet 10 frames into its flight, in every direction the arrow shows.
//   zorvel-solve <stage> [molds] [jet]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/autoplay/StageAutoplay.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zorvel-solve <area ID>-<stage> [molds]\n");
        return 2;
    }
    int molds = argc > 2 ? std::atoi(argv[2]) : 10;
    bool jets = argc > 3 && std::string(argv[3]) == "jet";
    std::string dir = (std::filesystem::temp_directory_path() / "zorvel-solve/").string();
    for (int trial = 0; trial < (jets ? 91 * 30 : 91); ++trial) {
        int degree = -90 + 2 * (jets ? trial / 30 : trial);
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
        autoplay::Shot shot;
        shot.degree = degree;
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
