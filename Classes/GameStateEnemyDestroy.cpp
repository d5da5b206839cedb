/*
 * Destroys one robot in a chain where each link starts the next. A self-rescheduling step drives
 * the world until a contact, rest or the time limit calls endSlowMotion. After that the world is
 * no longer stepped here: a delayed action plays the animation, its events lead to showSilhouette
 * and explode, and explode swaps the robot for pieces and sets the timer that picks the next
 * state. Flags keep the links from running twice. Scene and robot must be set before startUp.
 */
#include "GameStateEnemyDestroy.h"

#include <box2d/b2_common.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "AnimationBuilder.h"
#include "B2BodyNode.h"
#include "Box2DUtil.h"
#include "CommandStack.h"
#include "EnemyData.h"
#include "EnemyDataHolder.h"
#include "GB2ShapeCache.h"
#include "GameContactListener.h"
#include "GameScene.h"
#include "GameSceneHelper.h"
#include "GameStateClear.h"
#include "Vask.h"
#include "VaskContact.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/media/Armature.h"
#include "engine/media/ArmatureAnimation.h"
#include "engine/media/ArmatureDataManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Director.h"

namespace {

constexpr const char* kAnimationFile = "ZorvelAnimations.ExportJson";
constexpr const char* kArmatureName = "ZorvelAnimations";
constexpr const char* kStepKey = "slowMotion";
constexpr int kScrapPieces = 30;
// In binary 1111 1111 1111 1001: as a Box2D mask it admits every category but 0x0002 and 0x0004.
constexpr uint16_t kPieceMask = 0xFFF9;
constexpr float kRadiansPerDegree = 0.0174533f;

}  // namespace

// Turns the height into one weight, 0 at 1 m, that all four settings share so that they change
// together. At y = 0.8, (1 - 0.8) / 0.4 = 0.5, squared 0.25; at y = 0.4 the ratio 1.5 is cut to
// 0.99, squared 0.9801. Squaring makes the change gentle at first, and the t handed back is the
// squared value.
GameStateEnemyDestroy::SlowMotion GameStateEnemyDestroy::slowMotionAt(float y) {
    float t = (1 - y) / 0.4f;
    if (t > 1) t = 0.99f;
    // Above 1 m t is negative; unbounded, its square would slow the world to a stop and overflow the
    // darkness.
    t = std::max(t, -1.0f);
    t = t * t;
    SlowMotion motion;
    motion.t = t;
    motion.rate = vask::ratioValue(60, 300, t);
    motion.interval = vask::ratioValue(1.0f / 60, 0.3f, t);
    motion.zoom = vask::ratioValue(1.0f, 1.8f, t);
    motion.darkness = static_cast<int>(vask::ratioValue(0, 200, t));
    return motion;
}

GameStateEnemyDestroy* GameStateEnemyDestroy::create() {
    auto* state = new GameStateEnemyDestroy();
    if (state->init()) {
        state->autorelease();
        return state;
    }
    state->release();
    return nullptr;
}

void GameStateEnemyDestroy::setPreviousState(VaskelGameState* state) {
    previousState = state;
}

void GameStateEnemyDestroy::startUp() {
    const engine::PropertyValue& name = enemy->getMap().get("enemyName");
    if (name.isString() && !name.asString().empty()) {
        // An unknown name is reported by the catalog itself.
        enemyData = EnemyDataHolder::getInstance()->getDataByName(name.asString());
    } else {
        engine::logError("stage", "a robot without \"enemyName\" is destroyed; it leaves scrap only");
    }
    slowMotion = true;
    interval = 1.0f / 60;
    schedule([this](float dt) { slowMotionStep(dt); }, interval, kStepKey);
    scene->contactListener->setPostsolveFunc(
        [this](b2Contact* contact, const b2ContactImpulse* impulse) { postSolve(contact, impulse); });

    effectNode = engine::Node::create();
    scene->gameLayer->addChild(effectNode, kEffectZ);
    whiteOverlay = vask::makeOverlay(engine::Color3B(255, 255, 255));
    whiteOverlay->setVisible(false);
    scene->addChild(whiteOverlay, kWhiteZ);
    blackOverlay = vask::makeOverlay(engine::Color3B(0, 0, 0));
    blackOverlay->setOpacity(0);
    scene->gameLayer->addChild(blackOverlay, kBlackZ);

    // Without catalog data or a shape an empty sprite takes its place, so showSilhouette and
    // explode can use shapeSprite without a null test.
    shapeSprite = enemyData ? enemyData->makeShape() : nullptr;
    if (!shapeSprite) shapeSprite = engine::Sprite::create();
    shapeSprite->setVisible(false);
    shapeSprite->setScale(enemy->getSprite()->getScale());
    effectNode->addChild(shapeSprite);

    // Saved before followRobot starts moving the layer; explode brings the camera back to this
    // point.
    layerPosition = scene->gameLayer->getPosition();
    enemy->getBody()->SetGravityScale(1.0f);
}

void GameStateEnemyDestroy::slowMotionStep(float) {
    // Adds the planned interval, not the measured dt, so the limit counts time on screen and not
    // the shorter time that passes in the world.
    slowSeconds += interval;
    SlowMotion motion = slowMotionAt(enemy->getBody()->GetPosition().y);
    b2World* world = scene->world.get();
    world->Step(1 / motion.rate, 8, 3);
    // The cast drops the fraction: a rate of 60 adds 16 ms per step, not 16.67.
    scene->playTime += static_cast<int>(1000 / motion.rate);
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        if (B2BodyNode* node = B2BodyNode::fromBody(body)) node->syncPos();
    }
    scene->commandStack->execute();
    followRobot(motion);
    blackOverlay->setOpacity(static_cast<uint8_t>(motion.darkness));

    if (slowMotion && robotAtRest()) {
        endSlowMotion("the robot came to rest off the spike bar");
    } else if (slowMotion && slowSeconds >= kMaxSlowSeconds) {
        endSlowMotion("the robot did not reach the spike bar in 10 s");
    }
    // The old interval is replaced by the one for the new height. If postSolve or a check above
    // has cleared slowMotion, nothing is scheduled again, and that is what freezes the world.
    unschedule(kStepKey);
    if (slowMotion) {
        interval = motion.interval;
        schedule([this](float dt) { slowMotionStep(dt); }, interval, kStepKey);
    }
}

// Has to run after syncPos, since it reads the sprite's position. A robot at x = 160 needs no
// sideways shift; at x = 200 and zoom 1.5 the layer goes to -(200 - 160) * 1.5 = -60. With h = 480
// the same zoom gives y = (720 - 480) * 0.5 + 50 = 170.
void GameStateEnemyDestroy::followRobot(const SlowMotion& motion) {
    float h = engine::Director::getInstance()->getVisibleSize().height;
    engine::Layer* layer = scene->gameLayer;
    layer->setScale(motion.zoom);
    layer->setPositionY((h * motion.zoom - h) * 0.5f + 50);
    layer->setPositionX(-(enemy->getSprite()->getPositionX() - 160) * motion.zoom);
}

// A sleeping body counts as at rest at once. An awake one must stay within Box2D's own sleep
// tolerances for kRestStepsToEnd steps in a row, because at the top of a bounce it is nearly still
// for a moment; one faster step sets the count back to 0.
bool GameStateEnemyDestroy::robotAtRest() {
    b2Body* body = enemy->getBody();
    bool still = !body->IsAwake() || (body->GetLinearVelocity().LengthSquared() <=
                                          b2_linearSleepTolerance * b2_linearSleepTolerance &&
                                      std::abs(body->GetAngularVelocity()) <= b2_angularSleepTolerance);
    restSteps = still ? restSteps + 1 : 0;
    return !body->IsAwake() || restSteps >= kRestStepsToEnd;
}

// Called from inside world->Step, while Box2D keeps the world locked: no body may be created or
// destroyed here, so endSlowMotion leaves the explosion to a delayed action.
void GameStateEnemyDestroy::postSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    scene->helper->moldAlive(contact, impulse);
    if (VaskContact(contact).isPairType("enemy", "deadline")) endSlowMotion("a robot touches the spike bar");
}

void GameStateEnemyDestroy::endSlowMotion(const char* why) {
    if (endingSlowMotion) return;
    endingSlowMotion = true;
    engine::logDebug("stage", "slow motion ends: %s", why);
    scene->contactListener->setPostsolveFunc(nullptr);
    slowMotion = false;
    runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                       engine::CallFunc::create([this] { displayExplosion(); })));
}

void GameStateEnemyDestroy::displayExplosion() {
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kAnimationFile);
    engine::Armature* armature = engine::Armature::create(kArmatureName);
    // Either failure runs the remaining steps at once; the state would otherwise wait for
    // animation events that never come.
    if (!armature || !armature->getAnimation()->play("explosion")) {
        finishMissingSteps("the explosion animation cannot be played");
        return;
    }
    armature->setPosition(enemy->getSprite()->getPosition());
    armature->getAnimation()->setFrameEventCallFunc(
        [this](const engine::FrameEvent& event) { onFrameEvent(event.name); });
    armature->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType, const std::string&) {
            if (!exploded) finishMissingSteps("the explosion animation ended without \"explosion\"");
        });
    effectNode->addChild(armature);
}

void GameStateEnemyDestroy::finishMissingSteps(const char* why) {
    engine::logError("stage", "%s; the robot is destroyed all the same", why);
    if (!silhouetteShown) showSilhouette();
    if (!exploded) explode();
}

void GameStateEnemyDestroy::onFrameEvent(const std::string& name) {
    // A looping animation says each name once a round; each step runs once.
    if (name == "first_light_end" && !silhouetteShown) {
        showSilhouette();
    } else if (name == "explosion" && !exploded) {
        if (!silhouetteShown) showSilhouette();
        explode();
    }
}

// One round of the shake is 20 places of 0.03 s each, 0.6 s in all, repeated without end. The
// places are drawn once and cloned, so silhouette and robot shake in step; each needs its own
// clone because a running action belongs to one node. No syncPos disturbs the robot's sprite, as
// the slow-motion steps have stopped.
void GameStateEnemyDestroy::showSilhouette() {
    silhouetteShown = true;
    engine::Node* robot = enemy->getSprite();
    shapeSprite->setVisible(true);
    shapeSprite->setOpacity(0);
    shapeSprite->setPosition(robot->getPosition());
    shapeSprite->setRotation(robot->getRotation());
    engine::Point at = shapeSprite->getPosition();
    std::vector<engine::FiniteTimeAction*> jitter;
    for (int i = 0; i < 20; ++i) {
        jitter.push_back(AnimationBuilder::randPlace(at, 5));
        jitter.push_back(engine::DelayTime::create(0.03f));
    }
    engine::RefPtr<engine::Action> shake(engine::RepeatForever::create(engine::Sequence::create(jitter)));
    engine::RefPtr<engine::Action> fade(engine::FadeTo::create(0.5f, 255));
    shapeSprite->runAction(shake->clone());
    shapeSprite->runAction(fade->clone());
    robot->runAction(shake->clone());
    blackOverlay->runAction(fade->clone());
}

void GameStateEnemyDestroy::explode() {
    exploded = true;
    shapeSprite->setVisible(false);
    // Must come before enemy->destroy(), because the pieces take their places and scale from the
    // robot's sprite.
    makeBrokens();
    whiteOverlay->runAction(engine::Sequence::create(engine::Show::create(), engine::DelayTime::create(0.1f),
                                                     engine::Hide::create()));
    scene->gameLayer->runAction(engine::Spawn::create(engine::ScaleTo::create(0.3f, 1.0f),
                                                      engine::MoveTo::create(0.3f, layerPosition)));
    scheduleOnce([this](float dt) { updateAfterExplosion(dt); }, 0.3f, "updateAfterExplosion");
    std::string kind = enemyData ? enemyData->getName() : std::string("robot of no known kind");
    enemy->destroy();
    enemy = nullptr;
    engine::logDebug("stage", "destroyed: %s; %d left", kind.c_str(), scene->helper->getEnemyNum());
}

engine::Point GameStateEnemyDestroy::randomPointAroundRobot() const {
    engine::Rect box = vask::relativerect(enemy->getSprite()->getBoundingBox(), 30, 30);
    engine::Point p = vask::randpt(box);
    p.x = std::clamp(p.x, 0.0f, 320.0f);
    p.y = std::clamp(p.y, 100.0f, 480.0f);
    return p;
}

// Every piece gets the fixtures of "scrap1", whatever picture it shows. The force does not act at
// once: Box2D keeps it for the next Step, and by now this state makes none.
B2BodyNode* GameStateEnemyDestroy::addPiece(engine::Sprite* sprite, const engine::Point& at, float forceX,
                                            float forceY) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = scene->world->CreateBody(&def);
    GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(body, "scrap1");
    Box2DUtil::setMaskBit(body, kPieceMask);
    B2BodyNode* node = B2BodyNode::create(body, sprite);
    node->setTransform(at, 0);
    // At once, or the piece shows at the corner until the world steps again.
    node->syncPos();
    node->addTo(scene->frontNode);
    body->ApplyForceToCenter(b2Vec2(forceX, forceY), true);
    return node;
}

void GameStateEnemyDestroy::makeBrokens() {
    float scale = enemy->getSprite()->getScale();
    auto* batch =
        enemyData
            ? dynamic_cast<engine::SpriteBatchNode*>(scene->enemyBatchNode->getChildByTag(enemyData->getId()))
            : nullptr;
    if (enemyData && !batch) {
        engine::logError("stage", "no sprite batch for %s; it leaves scrap only",
                         enemyData->getName().c_str());
    }
    // batch is null whenever enemyData is, so testing batch guards both. Part pictures are
    // numbered from 1.
    for (int i = 1; batch && i <= enemyData->getNumBroken(); ++i) {
        engine::Point at = randomPointAroundRobot();
        engine::Sprite* part =
            vask::makeSprite(enemyData->getName() + "_broken" + std::to_string(i) + ".png");
        part->setScale(scale);
        batch->addChild(part);
        // The force is (-2.5 sin a, 3.5 cos a): 0 degrees throws the part straight up, and -30
        // degrees gives about (1.25, 3.03).
        double a = vask::rangerand(-90, 90) * kRadiansPerDegree;
        addPiece(part, at, static_cast<float>(std::sin(a) * 0.5 * -5),
                 static_cast<float>(std::cos(a) * 0.5 * 7));
    }
    for (int i = 0; i < kScrapPieces; ++i) {
        engine::Point at = randomPointAroundRobot();
        int n = static_cast<int>(engine::Random::next() % 3) + 1;
        engine::Sprite* scrap = vask::makeSprite("scrap" + std::to_string(n) + ".png");
        scrap->setScale(0.5f);
        double a = vask::rangerand(-90, 90) * kRadiansPerDegree;
        B2BodyNode* node =
            addPiece(scrap, at, static_cast<float>(-5 * std::sin(a)), static_cast<float>(8 * std::cos(a)));
        // Scrap waits 3 to 6 s and fades for 5 s, so it is gone after 8 to 11 s; the broken parts
        // get no such end here. The callback captures the node and not this, because the state is
        // over long before.
        scrap->runAction(engine::Sequence::create(engine::DelayTime::create(vask::rangerand(3, 6)),
                                                  engine::FadeTo::create(5, 0),
                                                  engine::CallFunc::create([node] { node->destroy(); })));
    }
}

void GameStateEnemyDestroy::updateAfterExplosion(float) {
    if (scene->helper->getEnemyNum() < 1) {
        engine::logDebug("stage", "clear: %d molds, %.0f ms", scene->shootMoldCount, scene->playTime);
        auto* clear = GameStateClear::create();
        clear->setScene(scene);
        scene->setState(clear);
    } else {
        scene->setState(previousState.get());
    }
}

void GameStateEnemyDestroy::endState() {
    unschedule(kStepKey);
    // The silhouette goes before effectNode, its parent, whose removal could free it and leave
    // this pointer dangling. The null tests cover an end without a startUp.
    if (shapeSprite) shapeSprite->removeFromParent();
    if (effectNode) effectNode->removeFromParent();
    if (whiteOverlay) whiteOverlay->removeFromParent();
    if (blackOverlay) blackOverlay->removeFromParent();
    previousState = nullptr;
}
