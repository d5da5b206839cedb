/*
 * Passes each post-solve contact to the function stored at that moment, and drops it when none is
 * set.
 */
#include "GameContactListener.h"

void GameContactListener::BeginContact(b2Contact*) {}

void GameContactListener::EndContact(b2Contact*) {}

void GameContactListener::PreSolve(b2Contact*, const b2Manifold*) {}

void GameContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    PostsolveFunc func = postsolveFunc;
    if (func) func(contact, impulse);
}
