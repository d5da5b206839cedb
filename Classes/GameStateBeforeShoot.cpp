/*
 * Runs the stage while the player aims, and turns one finger's touch into either a shot or the
 * removal of molds. startUp hooks the state to the touches and to the scene's contact listener,
 * and endState undoes both. In between, update steps the world and swings the gun, then looks for
 * a knocked-out robot and times the touch. Two flags gate all of this: removeBySwipe halts update,
 * and isShot makes the touch, update and contact handlers do nothing more.
 */
#include "GameStateBeforeShoot.h"

#include <box2d/b2_world.h>

#include "B2BodyNode.h"
#include "CommandStack.h"
#include "DestroyJointForBody.h"
#include "DirectionUpdater.h"
#include "GameContactListener.h"
#include "GameScene.h"
#include "GameSceneHelper.h"
#include "GameStateDialog.h"
#include "GameStateEnemyDestroy.h"
#include "GameStateShoot.h"
#include "Gun.h"
#include "SetCategoryBits.h"
#include "StageData.h"
#include "Vask.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

GameStateBeforeShoot* GameStateBeforeShoot::create() {
    auto* state = new GameStateBeforeShoot();
    if (state->init()) {
        state->autorelease();
        return state;
    }
    state->release();
    return nullptr;
}

void GameStateBeforeShoot::startUp() {
    scene->gun->setTargetVisible(true);
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMove(touch, event);
    };
    touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnd(touch, event);
    };
    touchListener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancel(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener.get(), this);
    // The function holds a bare pointer to this state, so endState has to take it out again.
    scene->contactListener->setPostsolveFunc(
        [this](b2Contact* contact, const b2ContactImpulse* impulse) { postSolve(contact, impulse); });
    // update hands this object to the destruction as the previous state, so startUp can run on it
    // again and must not find flags from an earlier touch.
    touching = false;
    isShot = false;
    removeBySwipe = false;
    touchTime = 0;
    scheduleUpdate();
}

void GameStateBeforeShoot::endState() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    scene->contactListener->setPostsolveFunc(nullptr);
}

bool GameStateBeforeShoot::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Out of molds, the touch opens a dialog instead of aiming and is not claimed. Tutorial stages
    // take nothing from the stock, so there an empty stock does not matter.
    if (GameData::getInstance()->getCurMolds() == 0 && !scene->getStage()->getIsTutorial()) {
        auto* dialog = GameStateDialog::create();
        dialog->setScene(scene);
        dialog->setType(GameStateDialog::MoldZero);
        scene->setState(dialog);
        return false;
    }
    if (isShot) return true;
    touchPoint = touch->getLocation();
    // update keeps swinging the gun while the finger is down, so the angle has to be saved now for
    // the shot on release.
    touchRadian = scene->directionUpdater->getRadian();
    touchTime = 0;
    touching = true;
    return true;
}

void GameStateBeforeShoot::onTouchMove(engine::Touch* touch, engine::Event*) {
    engine::Point location = touch->getLocation();
    // Straight distance from where the finger went down, not the length of its path: 30 points
    // across and 30 up make 42.4 and start the remove mode, 28 and 28 make 39.6 and do not. Coming
    // back closer does not end the mode.
    if (touchPoint.distance(location) > kDragPoints) changeRemoveBySwipe();
    if (removeBySwipe && !isShot) removeMoldsAround(location);
}

void GameStateBeforeShoot::removeMoldsAround(const engine::Point& location) {
    engine::Rect square = vask::getSquareFrompPt(location, kRemoveSquare);
    b2World* world = scene->world.get();
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        B2BodyNode* node = B2BodyNode::fromBody(body);
        if (!node || node->getType() != "mold" || !node->getParent()) continue;
        engine::Node* sprite = node->getSprite();
        // The sprite's position is relative to its parent, while the square around the finger is
        // in world coordinates. Only the mold's position is tested, so touching its edge may not
        // be enough.
        engine::Point where = node->getParent()->convertToWorldSpace(sprite->getPosition());
        if (!square.containsPoint(where)) continue;
        // The queue is run by updateNormal, which update skips in the remove mode, so in this
        // state the commands take effect after the finger has lifted. The cross shows at once.
        scene->commandStack->addStack(vaskcommand::SetCategoryBits::create(world, body, 0));
        scene->commandStack->addStack(vaskcommand::DestroyJointForBody::create(world, body));
        engine::Sprite* cross = vask::makeSprite("peke.png");
        engine::Size size = sprite->getBoundingBox().size;
        cross->setPosition(size.width / 2, size.height / 2);
        sprite->addChild(cross);
    }
}

// Lifting the finger after a removal only leaves the remove mode; firing takes a touch that never
// entered it.
void GameStateBeforeShoot::onTouchEnd(engine::Touch*, engine::Event*) {
    if (isShot) return;
    if (removeBySwipe) {
        removeBySwipe = false;
    } else {
        changeShoot();
    }
    touching = false;
}

void GameStateBeforeShoot::onTouchCancel(engine::Touch*, engine::Event*) {
    if (isShot) return;
    removeBySwipe = false;
    touching = false;
}

void GameStateBeforeShoot::update(float dt) {
    // In the remove mode the world, the gun, the play time and touchTime all stand still together.
    if (removeBySwipe || isShot) return;
    scene->helper->updateNormal(dt, true);
    scene->helper->updateDirection(dt);
    if (B2BodyNode* enemy = scene->helper->getEnemyWillDestroy()) {
        auto* destruction = GameStateEnemyDestroy::create();
        destruction->setEnemy(enemy);
        destruction->setPreviousState(this);
        destruction->setScene(scene);
        scene->setState(destruction);
    }
    if (touching) {
        touchTime += dt;
        // At 60 frames a second this takes about 43 frames.
        if (touchTime > kHoldSeconds) changeRemoveBySwipe();
    }
}

// isShot is set before anything else, so that touches and contacts still arriving find this state
// closed.
void GameStateBeforeShoot::changeShoot() {
    isShot = true;
    unscheduleUpdate();
    scene->gun->setTargetVisible(false);
    auto* shoot = GameStateShoot::create();
    shoot->setScene(scene);
    shoot->setRadian(touchRadian);
    scene->setState(shoot);
}

void GameStateBeforeShoot::changeRemoveBySwipe() {
    removeBySwipe = true;
}

// The order matters. moldAlive may clear latestMold, and a mold that has just died then neither
// bursts nor sticks. effectContact needs latestMold, which stickMold clears, so sticking comes
// last.
void GameStateBeforeShoot::postSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    if (isShot) return;
    scene->helper->moldAlive(contact, impulse);
    scene->helper->effectContact(contact, impulse);
    scene->helper->stickMold(contact, impulse);
}
