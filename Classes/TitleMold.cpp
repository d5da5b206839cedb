/*
 * Drives a title mold frame by frame: a fast one is left to the physics, while a slow one is
 * turned upright, hops at random and copies the scale of its folower node.
 */
#include "TitleMold.h"

#include "Box2DUtil.h"
#include "engine/core/Random.h"

namespace {
// Below this speed (m/s) a mold counts as resting.
constexpr float kRestingSpeed = 0.3f;
constexpr float kRightingTorque = 0.01f;
// A resting mold hops on average once in this many frames.
constexpr uint32_t kHopOdds = 300;
}  // namespace

TitleMold* TitleMold::create(b2Body* body, engine::Node* sprite) {
    auto* mold = new TitleMold();
    if (mold->initWithBodyAndSprite(body, sprite)) {
        mold->autorelease();
        return mold;
    }
    mold->release();
    return nullptr;
}

TitleMold::~TitleMold() = default;

void TitleMold::update(float) {
    b2Body* body = getBody();
    engine::Node* sprite = getSprite();
    if (!body || !sprite) return;
    if (body->GetLinearVelocity().Length() >= kRestingSpeed) {
        // Drops the copied scale, so a mold does not fly at a size caught in mid-pulse.
        sprite->setScale(1);
        return;
    }
    // The cast truncates towards zero, so 0.6 degrees counts as 0 and gets the positive torque.
    int degrees = static_cast<int>(body->GetAngle() * Box2DUtil::kDegreesPerRadian);
    body->ApplyTorque(degrees > 0 ? -kRightingTorque : kRightingTorque, true);
    if (engine::Random::next() % kHopOdds == 0) {
        body->ApplyForceToCenter(b2Vec2(0, 10), true);
        body->ApplyTorque(0.5f, true);
    }
    if (folower) sprite->setScale(folower->getScaleX(), folower->getScaleY());
}

void TitleMold::removeLight() {
    if (light) light->removeFromParent();
    light = nullptr;
}
