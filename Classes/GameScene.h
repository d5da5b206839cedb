#pragma once
#include "StageData.h"
#include "VaskelScene.h"

// The stage screen for one stage.
class GameScene : public VaskelScene {
public:
    static GameScene* create();
    static engine::Scene* createScene();

    virtual StageData* getStage() const { return stage; }
    // Must be called before the scene is shown.
    virtual void setStage(StageData* newStage) { stage = newStage; }

    ResourceRequest* getResource() override;

protected:
    GameScene() = default;

private:
    StageData* stage = nullptr;
};
