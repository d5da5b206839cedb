/*
 * Steps the stage's world and applies the rules of play to what the step brought about. The
 * contact methods run while Box2D holds the world locked, so they decide at once but leave changes
 * to bodies and joints as queued commands. updateNormal runs that queue after the step and after
 * the sprites have followed their bodies. The scene's latestMold ties the rules together: hits,
 * sticking and the hit stop count for that mold alone, and once a rule sets it to null they pass
 * over it.
 */
#include "GameSceneHelper.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_world.h>

#include <cmath>

#include "AddSprite.h"
#include "ApplyLinearVelocity.h"
#include "B2BodyNode.h"
#include "CommandStack.h"
#include "DestroyJointForBody.h"
#include "DirectionUpdater.h"
#include "GameScene.h"
#include "Gun.h"
#include "RevoluteJointCreate.h"
#include "SetCategoryBits.h"
#include "SetLinearVelocity.h"
#include "Vask.h"
#include "VaskContact.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Director.h"

namespace {

// Pi / 180, rounded: 90 degrees becomes about 1.5708.
constexpr float kRadiansPerDegree = 0.0174533f;
constexpr int kHitPieces = 10;

// World position in metres. Points are filled in only for a contact that touches, as it does when
// Box2D reports an impulse for it.
b2Vec2 firstContactPoint(b2Contact* contact) {
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    return manifold.points[0];
}

}  // namespace

// Sixty calls simulate one second and, with countTime, add 60 * 16 = 960 ms of play time, whatever
// the real frame time was.
void GameSceneHelper::updateNormal(float, bool countTime) {
    b2World* world = scene->world.get();
    world->Step(kStep, kIterations, kIterations);
    for (b2Body* body = world->GetBodyList(); body;) {
        // Read before anything is destroyed: the removal below may take the body with it, and then
        // its list link could no longer be followed.
        b2Body* next = body->GetNext();
        if (B2BodyNode* node = B2BodyNode::fromBody(body)) {
            node->syncPos();
            if (body->GetPosition().y < kRemovalHeight) {
                if (node->getType() == "mold") {
                    // latestMold is a borrowed pointer, so it has to be dropped before the mold
                    // behind it goes.
                    if (scene->latestMold == node) scene->latestMold = nullptr;
                    destroyMold(node);
                } else {
                    node->destroy();
                }
            }
        }
        body = next;
    }
    // Step has returned and the walk over the body list is over, so commands may now create and
    // destroy bodies and joints.
    scene->commandStack->execute();
    if (countTime) scene->playTime += kPlayTimePerStep;
}

void GameSceneHelper::updateDirection(float dt) {
    scene->directionUpdater->update(dt);
    scene->gun->setGunDirection(scene->directionUpdater->getDegree());
}

// Letting go only clears the pointer; the mold itself stays in the world. At 100 points to the
// metre, a visible height of 480 points puts the ceiling at 4.8 m. A mold slower than 1 m/s counts
// as resting, even if it is only turning at the top of its flight.
void GameSceneHelper::updateLatestMold() {
    B2BodyNode* mold = scene->latestMold;
    if (!mold || !mold->getBody()) return;
    b2Body* body = mold->getBody();
    float ceiling = engine::Director::getInstance()->getVisibleSize().height / 100;
    if (body->GetLinearVelocity().Length() < kRestingSpeed || body->GetPosition().y > ceiling) {
        scene->latestMold = nullptr;
    }
}

// The null test comes first, as between shots there is no latest mold. Only the first contact
// point's impulse is compared, and exactly 0.05 is not yet a hard hit.
bool GameSceneHelper::involvesLatestHardHit(b2Contact* contact, const b2ContactImpulse* impulse) const {
    return scene->latestMold && VaskContact(contact).isContainNode(scene->latestMold) &&
           impulse->normalImpulses[0] > kHitImpulse;
}

void GameSceneHelper::effectContact(b2Contact* contact, const b2ContactImpulse* impulse) {
    if (!involvesLatestHardHit(contact, impulse)) return;
    burstPieces();
    if (VaskContact(contact).isPairType("mold", "enemy")) showShockWave(contact);
}

// The caller has already made sure that latestMold is set. The sprites are added right away, but
// their bodies have to wait for the command queue, because this runs inside the step.
void GameSceneHelper::burstPieces() {
    engine::Point from = scene->latestMold->getSprite()->getPosition();
    for (int i = 0; i < kHitPieces; ++i) {
        engine::Sprite* piece = vask::makeSprite("gizagiza.png");
        scene->effectBatch->addChild(piece);
        float a = vask::rangerand(-90, 90) * kRadiansPerDegree;
        auto* command = vaskcommand::AddSprite::create(scene->world.get());
        command->setFixName("mold");
        command->setParentNode(scene->stageNode);
        command->setPos(from);
        command->setSprite(piece);
        // A unit vector somewhere in the upper half circle: a = 0 gives (0, 1), straight up, and a
        // = 90 degrees gives (-1, 0), straight left.
        command->setForce(b2Vec2(-std::sin(a), std::cos(a)));
        scene->commandStack->addStack(command);
    }
}

void GameSceneHelper::showShockWave(b2Contact* contact) {
    b2Vec2 point = firstContactPoint(contact);
    engine::Sprite* wave = vask::makeSprite("shock_wave.png");
    // Metres to points: a contact at (1.6, 2.0) puts the wave at (160, 200).
    wave->setPosition(point.x * 100, point.y * 100);
    scene->effectBatch->addChild(wave);
    wave->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.05f, 1.2f), engine::FadeTo::create(0.05f, 0)),
        engine::RemoveSelf::create()));
    B2BodyNode* enemy = VaskContact(contact).getNodeForType("enemy");
    engine::Node* sprite = enemy->getSprite();
    // The pulse is relative to the robot's own scale and ends on it: 0.5 swells to 0.525 and
    // returns, twice, in 0.2 s altogether.
    float s = sprite->getScale();
    sprite->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.05f, s * 1.05f), engine::ScaleTo::create(0.05f, s),
        engine::ScaleTo::create(0.05f, s * 1.05f), engine::ScaleTo::create(0.05f, s)));
}

// Joins the two bodies at the contact point, but only while a finger is down and only for the
// latest mold touching another mold or a robot.
void GameSceneHelper::stickMold(b2Contact* contact, const b2ContactImpulse*) {
    if (!scene->touching || !scene->latestMold) return;
    VaskContact view(contact);
    if (!view.isContainNode(scene->latestMold)) return;
    if (!view.isPairType("mold", "mold") && !view.isPairType("enemy", "mold")) return;
    b2Body* bodyA = contact->GetFixtureA()->GetBody();
    b2Body* bodyB = contact->GetFixtureB()->GetBody();
    scene->commandStack->addStack(vaskcommand::RevoluteJointCreate::create(scene->world.get(), bodyA, bodyB,
                                                                           firstContactPoint(contact)));
    // Worked out while latestMold is still set, since the comparison with it tells which of the
    // two bodies is the other one.
    B2BodyNode* other =
        view.getNodeFromBody(B2BodyNode::fromBody(bodyA) == scene->latestMold ? bodyB : bodyA);
    engine::logDebug("stage", "stick: the mold sticks to a %s", other->getType().c_str());
    // Cleared now although the joint is made later: another contact in the same step would
    // otherwise queue a second joint.
    scene->latestMold = nullptr;
}

void GameSceneHelper::moldAlive(b2Contact* contact, const b2ContactImpulse*) {
    VaskContact view(contact);
    if (view.isPairType("mold", "deadline")) deadMold(view.getNodeForType("mold"));
}

// The mold is not removed here, since this can run inside the step. Category 0 matches no mask in
// Box2D's default filter, so it stops colliding, and updateNormal removes it once it is below
// kRemovalHeight.
void GameSceneHelper::deadMold(B2BodyNode* mold) {
    if (scene->latestMold == mold) scene->latestMold = nullptr;
    mold->setCategoryBit(0);
    mold->getSprite()->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::TintTo::create(0.05f, 255, 150, 150), engine::TintTo::create(0.05f, 255, 200, 200))));
    b2World* world = scene->world.get();
    b2Body* body = mold->getBody();
    CommandStack* commands = scene->commandStack.get();
    commands->addStack(vaskcommand::DestroyJointForBody::create(world, body));
    commands->addStack(vaskcommand::SetLinearVelocity::create(world, body, b2Vec2(0, 0)));
    commands->addStack(vaskcommand::ApplyLinearVelocity::create(world, body, b2Vec2(0, 2)));
    commands->addStack(vaskcommand::SetCategoryBits::create(world, body, 0));
    commands->addStack(vaskcommand::DestroyJointForBody::create(world, body));
}

// The ghost takes its position from the mold's sprite, so it is made before the mold is destroyed.
// As a child of effectBatch it can outlive the mold, drifting up 300 points in 3 s and then
// removing itself.
void GameSceneHelper::destroyMold(B2BodyNode* mold) {
    engine::Sprite* ghost = vask::makeSprite("goast.png");
    ghost->setPosition(mold->getSprite()->getPosition());
    scene->effectBatch->addChild(ghost);
    ghost->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(3, engine::Point(0, 300)), engine::FadeTo::create(3, 0)),
        engine::RemoveSelf::create()));
    mold->destroy();
    scene->addDeadMold(1);
}

float GameSceneHelper::calcHitStop(b2Contact* contact, const b2ContactImpulse* impulse) {
    if (involvesLatestHardHit(contact, impulse) && VaskContact(contact).isPairType("enemy", "mold"))
        return kHitStop;
    return -1;
}

// A robot at exactly 1.0 m is still standing. Bodies without a node are passed over.
B2BodyNode* GameSceneHelper::getEnemyWillDestroy() {
    for (b2Body* body = scene->world->GetBodyList(); body; body = body->GetNext()) {
        // The height first: cheaper than the type's string comparison.
        if (body->GetPosition().y >= kKnockOutHeight) continue;
        B2BodyNode* node = B2BodyNode::fromBody(body);
        if (node && node->getType() == "enemy") return node;
    }
    return nullptr;
}

// Counted anew on each call, at any height: a robot already below the knock-out height counts
// until its body has left the world.
int GameSceneHelper::getEnemyNum() {
    int count = 0;
    for (b2Body* body = scene->world->GetBodyList(); body; body = body->GetNext()) {
        B2BodyNode* node = B2BodyNode::fromBody(body);
        if (node && node->getType() == "enemy") ++count;
    }
    return count;
}
