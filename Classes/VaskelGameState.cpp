/*
 * Creates an autoreleased state, or returns null after releasing one whose init failed.
 */
#include "VaskelGameState.h"

VaskelGameState* VaskelGameState::create() {
    auto* state = new VaskelGameState();
    if (state->init()) {
        state->autorelease();
        return state;
    }
    state->release();
    return nullptr;
}

bool VaskelGameState::init() {
    return Layer::init();
}
