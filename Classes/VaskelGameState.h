#pragma once
#include "engine/scene/Layer.h"

// One mode of a screen (the stage screen's aiming, flight, clear, ...). A state is attached under its
// scene's state node by VaskelScene::setState, which then calls startUp(); endState() runs when the
// next state takes over, while both are still attached.
class VaskelGameState : public engine::Layer {
public:
    static VaskelGameState* create();
    bool init() override;

    virtual void startUp() {}
    virtual void endState() {}

protected:
    VaskelGameState() = default;
};
