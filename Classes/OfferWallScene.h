#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

// Pushed over the stage (or whatever runs) while the Java side shows its offer wall: a black screen
// with one button that pops it again. It takes every touch, so nothing beneath reacts while it is up.
class OfferWallScene : public engine::Layer {
public:
    // An engine scene holding one layer made with `create`.
    static engine::Scene* createScene();
    static OfferWallScene* create();
    // Builds everything at once (the frames are those of the btn atlas the pushing screen loaded) and
    // opens the offer wall last.
    bool init() override;

protected:
    OfferWallScene() = default;
    ~OfferWallScene() override;

private:
    void addBackButton();
    void swallowAllTouches();
};
