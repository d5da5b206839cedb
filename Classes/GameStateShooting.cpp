/*
 * Runs the world while a mold flies and decides what comes next. Each update moves the game on
 * through the helper, and solved contacts come back through postSolve, which may set hitStopTime
 * and so make the following updates skip the world. scene->latestMold is the shared signal: once
 * it is null the flight is over, and aiming comes next unless a robot has to be destroyed first.
 * The touch listener and the contact callback both capture this state, so endState removes them.
 */
#include "GameStateShooting.h"

#include "B2BodyNode.h"
#include "GameContactListener.h"
#include "GameScene.h"
#include "GameSceneHelper.h"
#include "GameStateBeforeShoot.h"
#include "GameStateEnemyDestroy.h"
#include "GameStateSecondShoot.h"
#include "StageData.h"
#include "StageHint.h"
#include "Vask.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/BitmapLabel.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Director.h"

namespace {

// Seconds until the next trail puff, shared by every flight.
float trailCountdown = 0;

}  // namespace

GameStateShooting* GameStateShooting::create() {
    auto* state = new GameStateShooting();
    if (state->init()) {
        state->autorelease();
        return state;
    }
    state->release();
    return nullptr;
}

void GameStateShooting::resetTrailCountdownForTesting() {
    trailCountdown = 0;
}

bool GameStateShooting::judgeEnableJet() const {
    return enableAppendShoot && !scene->getStage()->getDisableJet();
}

void GameStateShooting::startUp() {
    scheduleUpdate();
    StageData* stage = scene->getStage();
    // Decided once here, so setEnableAppendShoot has to be called before the state starts.
    if (judgeEnableJet()) {
        touchListener = engine::EventListenerTouchOneByOne::create();
        touchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return openJet(); };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            touchListener.get(), this);
        if (stage->getTutorialJet() || stage->getTutorialSticky()) {
            scene->dialogNode->addChild(makeStageHint("もういちどタップ！", "Tap Again!", kJetHintTag, true));
        }
    }
    scene->contactListener->setPostsolveFunc(
        [this](b2Contact* contact, const b2ContactImpulse* impulse) { postSolve(contact, impulse); });
}

bool GameStateShooting::openJet() {
    // Only a mold still in flight can be given the jet: a touch in the frame that ends the flight
    // (or after a destruction that killed the mold) is not claimed.
    if (!scene->latestMold) return false;
    auto* jet = GameStateSecondShoot::create();
    jet->setScene(scene);
    scene->setState(jet);
    return true;
}

void GameStateShooting::endState() {
    if (touchListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
        touchListener = nullptr;
    }
    scene->contactListener->setPostsolveFunc(nullptr);
    if (scene->dialogNode->getChildByTag(kJetHintTag)) scene->dialogNode->removeChildByTag(kJetHintTag);
}

void GameStateShooting::update(float dt) {
    // With 0.05 s left and 0.02 s frames, three updates do nothing (0.03, 0.01, -0.01) and the
    // fourth moves the world again. Frozen frames do not count as flight steps.
    if (hitStopTime > 0) {
        hitStopTime -= dt;
        return;
    }
    GameSceneHelper* helper = scene->helper.get();
    helper->updateNormal(dt, true);
    helper->updateLatestMold();
    if (scene->latestMold && ++flightSteps >= kMaxFlightSteps) {
        engine::logDebug("stage", "flight: still moving after %d steps; the flight ends", kMaxFlightSteps);
        scene->latestMold = nullptr;
    }
    // Destruction goes first, even if the flight ended in this same update; a null latestMold is
    // then left for a later update to act on.
    if (B2BodyNode* enemy = helper->getEnemyWillDestroy()) {
        auto* destruction = GameStateEnemyDestroy::create();
        destruction->setEnemy(enemy);
        destruction->setScene(scene);
        destruction->setPreviousState(this);
        scene->setState(destruction);
    } else if (!scene->latestMold) {
        engine::logDebug("stage", "flight: over (%d molds used, %.0f ms)", scene->shootMoldCount,
                         scene->playTime);
        auto* aiming = GameStateBeforeShoot::create();
        aiming->setScene(scene);
        scene->setState(aiming);
    }
    leaveTrail(dt);
}

void GameStateShooting::leaveTrail(float dt) {
    if (!scene->latestMold) return;
    trailCountdown -= dt;
    // From 0, the first update leaves a puff at once. With 0.03 s frames the count then runs 0.07,
    // 0.04, 0.01, -0.02, so the next puff comes on the fourth frame; the overshoot is not carried
    // over.
    if (trailCountdown >= 0) return;
    engine::Sprite* puff = vask::makeSprite("mowamowa.png");
    scene->effectBatch->addChild(puff);
    puff->setPosition(scene->latestMold->getSprite()->getPosition());
    trailCountdown = kTrailInterval;
    puff->setOpacity(120);
    puff->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(1.0f, 0), engine::FadeTo::create(1.0f, 0)),
        engine::RemoveSelf::create()));
}

// Box2D reports solved contacts from inside a world step, when bodies can be neither created nor
// destroyed.
void GameStateShooting::postSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    GameSceneHelper* helper = scene->helper.get();
    helper->moldAlive(contact, impulse);
    helper->effectContact(contact, impulse);
    helper->stickMold(contact, impulse);
    float h = helper->calcHitStop(contact, impulse);
    // Several contacts can be solved in one step: one without a hit stop leaves the freeze alone,
    // and a later positive value replaces an earlier one, whether longer or shorter.
    if (h > 0) hitStopTime = h;
}
