#pragma once
#include <string>

class StageData;
class VaskelScene;

// Opens a stage straight away, as if it had been picked on stage select: the body shapes are loaded
// from "parts.plist" (as the title screen does) and the stage screen comes in through the loading
// scene. Used by the runner's --stage and by the tools and tests that play stages headless.
class StageLaunch {
public:
    static constexpr const char* kShapeFile = "parts.plist";

    // "area1-3": the stage named 3 of the area area1 (the stage file's own name, without ".json").
    // Null with a log line when there is no such stage.
    static StageData* findStage(const std::string& name);
    // False with a log line when there is no such stage.
    static bool open(const std::string& name);
    // `leaving`: the screen being left, whose resources the change releases (null: none, as at launch).
    static void open(StageData* stage, VaskelScene* leaving = nullptr);
};
