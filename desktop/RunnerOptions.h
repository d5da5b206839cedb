#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Geometry.h"

namespace desktop {

struct RunnerOptions {
    engine::Size frameSize{640, 1136};         // pixels
    std::optional<engine::Language> language;  // unset: from the locale
    std::string dataDir;                       // empty: the default writable directory
    bool headless = false;
    bool paced = false;              // headless too: one frame per animation interval instead of flat out
    std::string renderer = "auto";   // auto, opengles2, opengl, software
    std::optional<uint64_t> frames;  // exit after this many frames
    std::string inputFile;
    std::string screenshotFile;
    std::optional<uint32_t> seed;
    std::optional<int64_t> clockStart;  // seconds since the epoch
    std::string versionHost;            // empty: no version check at all
    std::string scene;                  // a developer scene; empty: the game
    std::string stage;                  // "area1-3": that stage at once, as if picked on stage select
    std::string rubeFile;               // a R.U.B.E. scene file for the physics scene
    bool showHelp = false;
};

struct ParseResult {
    RunnerOptions options;
    std::string error;  // empty when the command line was good
};

ParseResult parseRunnerOptions(const std::vector<std::string>& arguments);
std::string runnerUsage();

}  // namespace desktop
