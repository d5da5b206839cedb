/*
 * Lets the player aim a mold that is already flying and push it once more. update turns the mold
 * and an arrow together without stepping the world, until a touch stops the turning.
 * shootMoldBefore then plays the ring and schedules shootMold, which pushes along the angle left
 * standing. Both ways out, a push or a lost mold, go through handOver to a new GameStateShooting,
 * and endState undoes what startUp put into the scene's own nodes.
 */
#include "GameStateSecondShoot.h"

#include <box2d/b2_body.h>

#include <cmath>

#include "B2BodyNode.h"
#include "DirectionUpdater.h"
#include "GameScene.h"
#include "GameStateShooting.h"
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

// While aiming, frontNode (28) lies just under the overlay (29) and is darkened with the rest;
// endState puts it back at 50.
constexpr int kOverlayZ = 29;
constexpr int kFrontZWhileAiming = 28;
constexpr int kFrontZ = 50;

}  // namespace

GameStateSecondShoot* GameStateSecondShoot::create() {
    auto* state = new GameStateSecondShoot();
    if (state->init()) {
        state->autorelease();
        return state;
    }
    state->release();
    return nullptr;
}

void GameStateSecondShoot::startUp() {
    darkOverlay = vask::makeOverlay(engine::Color3B(0, 0, 0));
    darkOverlay->setOpacityModifyRGB(true);
    darkOverlay->setOpacity(100);
    scene->gameLayer->addChild(darkOverlay, kOverlayZ);
    scene->gameLayer->reorderChild(scene->frontNode, kFrontZWhileAiming);

    arrowUpdater = DirectionUpdater::create();
    arrowUpdater->setMinAngle(0);
    arrowUpdater->setMaxAngle(360);
    arrowUpdater->setIsTurn(false);
    arrowUpdater->setSpeedScale(2.0f);
    addChild(arrowUpdater);

    arrowNode = engine::Node::create();
    engine::Sprite* arrow = vask::makeSprite("second_arrow.png");
    // Drawn 30 above the node's origin, so turning the node swings the arrow round the mold
    // instead of spinning it on the spot. The node stays hidden until the first update has placed
    // it.
    arrow->setPosition(0, 30);
    arrowNode->addChild(arrow);
    arrowNode->setVisible(false);
    addChild(arrowNode);

    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener.get(), this);
    scheduleUpdate();
}

void GameStateSecondShoot::update(float dt) {
    B2BodyNode* mold = scene->latestMold;
    if (!mold || !mold->getBody()) {
        // The mold is gone (it cannot be, as the world stands still; but never aim at nothing).
        handOver();
        return;
    }
    arrowUpdater->update(dt);
    b2Body* body = mold->getBody();
    // Box2D counts angles counterclockwise and setRotation clockwise, hence the minus. No world
    // step follows here, so the sprite is brought up to date by hand, before the arrow takes its
    // position.
    body->SetTransform(body->GetPosition(), -arrowUpdater->getRadian());
    mold->syncPos();
    arrowNode->setVisible(true);
    arrowNode->setPosition(mold->getSprite()->getPosition());
    arrowNode->setRotation(arrowUpdater->getDegree());
    // Aiming counts as play time. The cast drops each frame's fraction: 1/60 s adds 16 ms, not
    // 16.67.
    scene->playTime += static_cast<int>(dt * 1000);
    showHints();
}

bool GameStateSecondShoot::isHintedStage() const {
    StageData* stage = scene->getStage();
    return stage->getTutorialJet() || stage->getTutorialSticky();
}

void GameStateSecondShoot::showHints() {
    engine::Node* hints = scene->dialogNode;
    if (scene->touching && isHintedStage()) {
        if (!hints->getChildByTag(kLiftHintTag)) {
            hints->addChild(makeStageHint("ゆびをはなそう！", "Leave your finger!", kLiftHintTag, false));
        }
        return;
    }
    if (hints->getChildByTag(kLiftHintTag)) hints->removeChildByTag(kLiftHintTag);
    // The hint is added once, not every frame. GameStateShooting's kJetHintTag has the same value,
    // so its hint must be gone by now or this one would not appear.
    if (hints->getChildByTag(kAimHintTag)) return;
    StageData* stage = scene->getStage();
    if (stage->getTutorialJet()) {
        hints->addChild(makeStageHint("ねらってタッチ！", "Touch Again!", kAimHintTag, true));
    } else if (stage->getTutorialSticky()) {
        hints->addChild(makeStageHint("ねらってタッチ！\n(あたるまでタッチしつづけて)",
                                      "Keep touching until\nthe mold hit a robot.", kAimHintTag, true));
    } else {
        hints->addChild(makeStageHint("", "", kAimHintTag, true));
    }
}

bool GameStateSecondShoot::onTouchBegan(engine::Touch*, engine::Event*) {
    unscheduleUpdate();
    shootMoldBefore();
    return true;
}

// Stopping update freezes the angle, so the push 0.6 s later goes where the arrow pointed at the
// touch. Dropping the listener keeps a second touch from starting this again.
void GameStateSecondShoot::shootMoldBefore() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    unscheduleUpdate();
    if (B2BodyNode* mold = scene->latestMold) {
        engine::Sprite* ring = vask::makeSprite("light_circle.png");
        ring->setPosition(mold->getSprite()->getPosition());
        ring->setScale(3.0f);
        ring->setOpacity(0);
        scene->effectBatch->addChild(ring);
        ring->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::EaseIn::create(engine::ScaleTo::create(0.3f, 0), 3),
                                  engine::EaseIn::create(engine::FadeTo::create(0.3f, 255), 3)),
            engine::RemoveSelf::create()));
    }
    scheduleOnce([this](float dt) { shootMold(dt); }, 0.6f, "shootMold");
}

void GameStateSecondShoot::shootMold(float) {
    B2BodyNode* mold = scene->latestMold;
    if (mold && mold->getBody()) {
        b2Body* body = mold->getBody();
        if (body->GetType() != b2_staticBody) {
            // The old motion is cancelled so that the push alone sets the new course.
            body->SetLinearVelocity(b2Vec2(0, 0));
            body->SetAngularVelocity(0);
        }
        // With r clockwise from up, the force is 8 * (sin r, cos r): 0 degrees gives (0, 8), up,
        // and 90 gives (8, 0), right. That is the mold's own up direction after the -r turn in
        // update.
        double r = arrowUpdater->getRadian();
        body->ApplyForceToCenter(
            b2Vec2(static_cast<float>(-kForce * std::sin(-r)), static_cast<float>(kForce * std::cos(-r))),
            true);
        body->SetGravityScale(1.0f);
        body->SetLinearDamping(1.0f);
        engine::logDebug("stage", "jet: at %.0f degrees", arrowUpdater->getDegree());
    }
    handOver();
}

void GameStateSecondShoot::handOver() {
    auto* shooting = GameStateShooting::create();
    shooting->setScene(scene);
    // False makes judgeEnableJet fail, so the resumed flight opens no further jet. The new state
    // counts its flight steps from 0 again.
    shooting->setEnableAppendShoot(false);
    scene->setState(shooting);
}

void GameStateSecondShoot::endState() {
    engine::Node* hints = scene->dialogNode;
    if (hints->getChildByTag(kAimHintTag)) hints->removeChildByTag(kAimHintTag);
    if (hints->getChildByTag(kLiftHintTag)) hints->removeChildByTag(kLiftHintTag);
    // Needed when update hands over because the mold is gone; after a touch, shootMoldBefore has
    // already done it.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    if (arrowUpdater) removeChild(arrowUpdater, true);
    arrowUpdater = nullptr;
    if (darkOverlay) darkOverlay->removeFromParent();
    darkOverlay = nullptr;
    scene->gameLayer->reorderChild(scene->frontNode, kFrontZ);
}
