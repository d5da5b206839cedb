#include "GameStateClear.h"

GameStateClear* GameStateClear::create() {
    auto* state = new GameStateClear();
    if (state->init()) {
        state->autorelease();
        return state;
    }
    state->release();
    return nullptr;
}
