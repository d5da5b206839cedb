/*
 * Creates the mold's Box2D body and sprite at the gun's muzzle, pushes it once and passes the
 * scene on to GameStateShooting, all in startUp. The scene and the angle must therefore be set
 * before the state is started.
 */
#include "GameStateShoot.h"

#include <box2d/b2_world.h>

#include <cmath>

#include "B2BodyNode.h"
#include "GB2ShapeCache.h"
#include "GameScene.h"
#include "GameStateShooting.h"
#include "Gun.h"
#include "MoldType.h"
#include "Vask.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "vaskel/GameData.h"

GameStateShoot* GameStateShoot::create() {
    auto* state = new GameStateShoot();
    if (state->init()) {
        state->autorelease();
        return state;
    }
    state->release();
    return nullptr;
}

void GameStateShoot::startUp() {
    scene->gun->playShootAnimation();
    b2BodyDef def;
    // Box2D's default is a static body, which would ignore the force below.
    def.type = b2_dynamicBody;
    b2Body* body = scene->world->CreateBody(&def);
    GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(body, "mold");

    engine::Sprite* sprite = vask::makeSprite(GameData::getInstance()->getMoldType()->getFileName());
    sprite->setLocalZOrder(100);
    scene->effectBatch->addChild(sprite);
    B2BodyNode* mold = B2BodyNode::create(body, sprite);
    mold->addTo(scene->stageNode);
    mold->setType("mold");
    engine::Point muzzle = scene->gun->getSpawnPoint();
    mold->setTransform(muzzle, 0);
    // At once, or the mold shows at the play area's corner on the shot's frame.
    mold->syncPos();

    double theta = radian;
    // An angle of 0 gives (0, -6.5), straight down; a quarter turn (pi/2) gives (-6.5, 0), to the
    // left, the way the gun turns for positive degrees.
    body->ApplyForceToCenter(
        b2Vec2(static_cast<float>(-kForce * std::sin(theta)), static_cast<float>(-kForce * std::cos(theta))),
        true);
    body->SetGravityScale(1.0f);
    body->SetLinearDamping(1.0f);
    // Must be set before the hand-over: GameStateShooting takes a null latestMold as the end of
    // the flight.
    scene->latestMold = mold;
    // The count rises only in addShootMold below, hence the + 1.
    engine::logDebug("stage", "shot: mold %d at %.0f degrees", scene->shootMoldCount + 1, theta * 57.29578);

    auto* shooting = GameStateShooting::create();
    shooting->setEnableAppendShoot(true);
    shooting->setScene(scene);
    scene->setState(shooting);
    scene->addShootMold(1);
}
