#pragma once
#include "VaskelScene.h"

// The home screen.
class TitleScene : public VaskelScene {
public:
    static TitleScene* create();
    static engine::Scene* createScene();

protected:
    TitleScene() = default;
};
