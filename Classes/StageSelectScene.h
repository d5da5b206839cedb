#pragma once
#include "VaskelScene.h"

// The screen between the title and the stages.
class StageSelectScene : public VaskelScene {
public:
    static engine::Scene* createScene();
    static StageSelectScene* create();

protected:
    StageSelectScene() = default;
};
