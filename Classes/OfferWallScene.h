#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

// The darkened screen shown over the running one while the offer wall is open.
class OfferWallScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    static OfferWallScene* create();

protected:
    OfferWallScene() = default;
};
