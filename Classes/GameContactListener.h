#pragma once
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_world_callbacks.h>

#include <functional>

// The one contact listener of a stage world: everything but post-solve is ignored, and post-solve is
// forwarded to a replaceable function, which each game state installs when it starts and clears when
// it ends. The function runs inside the world step: it must queue world changes as commands.
class GameContactListener : public b2ContactListener {
public:
    using PostsolveFunc = std::function<void(b2Contact*, const b2ContactImpulse*)>;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    // Calls a copy of the stored function, so a function that replaces itself (or clears it) finishes
    // its call; the replacement handles the next contact.
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    virtual PostsolveFunc getPostsolveFunc() const { return postsolveFunc; }
    // An empty function switches contact handling off.
    virtual void setPostsolveFunc(PostsolveFunc func) { postsolveFunc = std::move(func); }

private:
    PostsolveFunc postsolveFunc;
};
