#pragma once
#include "VaskelScene.h"

class AreaData;

// The stage select screen, showing one area. For now it shows nothing.
class StageSelectScene : public VaskelScene {
public:
    static StageSelectScene* create();
    static engine::Scene* createScene();

    virtual AreaData* getArea() const { return area; }
    virtual void setArea(AreaData* newArea) { area = newArea; }

protected:
    StageSelectScene() = default;

private:
    AreaData* area = nullptr;
};
