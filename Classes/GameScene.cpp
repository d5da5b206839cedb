/*
 * Runs one stage: it lists the pictures to load, builds the play area, physics world and HUD, and
 * hands play over to state objects. Building waits for the first tick, so whoever creates the
 * scene must call setStage before then. The buttons either switch the state or leave through
 * LoadingScene with a newly created scene; nothing is reset in place. States, builder and helper
 * all work on this scene's nodes and world, which is why the destructor takes things down in a
 * fixed order.
 */
#include "GameScene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "AnimationBuilder.h"
#include "AreaData.h"
#include "B2BodyNode.h"
#include "CommandStack.h"
#include "DirectionUpdater.h"
#include "EnemyDataHolder.h"
#include "GameContactListener.h"
#include "GameSceneHelper.h"
#include "GameStateBeforeShoot.h"
#include "GameStateExplain.h"
#include "GameStateTutorial.h"
#include "GoogleAnalyticsTracker.h"
#include "Gun.h"
#include "HaveMoldField.h"
#include "LoadingScene.h"
#include "StageBuilder.h"
#include "StageData.h"
#include "StageSelectScene.h"
#include "StageUData.h"
#include "TimeField.h"
#include "UseMoldField.h"
#include "Vask.h"
#include "VaskButton.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace {

struct StageResource {
    ResourceType type;
    const char* name;
};

// What every stage needs, in request order; the robots' atlases follow.
const StageResource kStageResources[] = {
    {ResourceType::SpriteFrame, "friend.plist"},
    {ResourceType::Image, "friend.png"},
    {ResourceType::SpriteFrame, "icon.plist"},
    {ResourceType::Image, "icon.png"},
    {ResourceType::SpriteFrame, "gimic.plist"},
    {ResourceType::Image, "gimic.png"},
    {ResourceType::SpriteFrame, "explosion.plist"},
    {ResourceType::Image, "explosion.png"},
    {ResourceType::SpriteFrame, "btn.plist"},
    {ResourceType::Image, "btn.png"},
    {ResourceType::SpriteFrame, "scrap.plist"},
    {ResourceType::Image, "scrap.png"},
    {ResourceType::SpriteFrame, "stage_effect.plist"},
    {ResourceType::Image, "stage_effect.png"},
    {ResourceType::Image, "stageicon.png"},
    {ResourceType::SpriteFrame, "stageicon.plist"},
    {ResourceType::Image, "ui.png"},
    {ResourceType::SpriteFrame, "ui.plist"},
    {ResourceType::Image, "clear_effect.png"},
    {ResourceType::SpriteFrame, "clear_effect.plist"},
};

}  // namespace

GameScene::GameScene()
    : helper(std::make_unique<GameSceneHelper>()), commandStack(std::make_unique<CommandStack>()) {
    helper->setScene(this);
}

GameScene::~GameScene() {
    // The running state ends while the world and every node it refers to still exist; the world goes
    // last, after the listener that points into it.
    if (currentState) currentState->endState();
    // The callbacks capture `this`, so they must not outlive the scene. The listener and the state
    // are missing when the scene goes away before its first tick.
    if (touchListener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    helper.reset();
    commandStack.reset();
    destroyWorld();
}

void GameScene::destroyWorld() {
    if (world) {
        b2Body* body = world->GetBodyList();
        while (body) {
            // Read before DestroyBody, which frees the body and its link to the next one.
            b2Body* next = body->GetNext();
            // Cleared first, so that a callback raised during the destruction finds no object
            // behind the body.
            body->GetUserData().pointer = 0;
            world->DestroyBody(body);
            body = next;
        }
    }
    // Kept until the bodies are gone: destroying a touching body makes Box2D call EndContact on
    // the listener.
    contactListener.reset();
    world.reset();
}

// The caller gets an autoreleased scene and has to retain it, or pass it to something that does,
// to keep it. Null means that init failed.
GameScene* GameScene::create() {
    auto* scene = new GameScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    scene->release();
    return nullptr;
}

engine::Scene* GameScene::createScene() {
    return sceneWith(GameScene::create());
}

bool GameScene::init() {
    if (!VaskelScene::init()) return false;
    // init runs inside create, before the caller can set the stage, so everything that reads the
    // stage is put off to the first tick.
    scheduleOnce([this](float dt) { updateFirst(dt); }, 0, "updateFirst");
    return true;
}

ResourceRequest* GameScene::getResource() {
    // The list skips entries it already holds, so asking again (when the screen is left) adds nothing.
    for (const StageResource& resource : kStageResources) resourceRequest->add(resource.type, resource.name);
    // Without a stage only the shared list is requested. With one, each enemy adds its own atlas:
    // "robo" would ask for "robo.plist" and "robo.png".
    if (stage) {
        // Stage select shows the same background: held through the loading scene, not decoded again.
        if (stage->getArea()) resourceRequest->add(ResourceType::Image, stage->getArea()->getBgName());
        for (const std::string& enemy : stage->getEnemies()) {
            resourceRequest->add(ResourceType::SpriteFrame, enemy + ".plist");
            resourceRequest->add(ResourceType::Image, enemy + ".png");
        }
    }
    return VaskelScene::getResource();
}

// `next` must not be null: typeid on it would throw.
void GameScene::setState(VaskelGameState* next) {
    int status = 0;
    // The demangled name is allocated with malloc, hence the free after logging. If demangling
    // fails the raw type name is logged.
    char* name = abi::__cxa_demangle(typeid(*next).name(), nullptr, nullptr, &status);
    engine::logDebug("stage", "state: %s", status == 0 && name ? name : typeid(*next).name());
    std::free(name);
    VaskelScene::setState(next);
}

// The order matters. The play area makes the nodes that the stage is built into, the HUD makes the
// fields that addShootMold writes to, and the first state starts only when all of it exists.
void GameScene::updateFirst(float) {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    buildPlayArea(visible);
    initPhysics();
    stateNode->setLocalZOrder(kStateNodeZ);
    // The same offset as the game layer, so states and stage objects share coordinates.
    stateNode->setPosition(0, visible.height - kPlayAreaHeight);
    addChild(stateNode.get(), kStateNodeZ);
    buildHud(visible);
    // Zero spends nothing and plays no animation; it only puts the starting numbers on display.
    addShootMold(0);
    addDeadMold(0);
    dialogNode = engine::Node::create();
    addChild(dialogNode, kDialogZ);
    scheduleUpdate();
    auto* explain = GameStateExplain::create();
    explain->setScene(this);
    setState(explain);
    listenToTouches();
    GoogleAnalyticsTracker::sendAppView("game");
}

// The z orders, not the order of adding, decide what covers what: background 10, stage 20, enemy
// batches 25, enemies 30, effects 40, front 50, space 57. The gun's 100 counts only inside
// frontNode, so the space picture still lies over it.
void GameScene::buildPlayArea(const engine::Size& visible) {
    gameLayer = engine::Layer::create();
    addChild(gameLayer);
    gameLayer->setPosition(0, visible.height - kPlayAreaHeight);

    // Anchored by its top left corner at the layer's origin, so it hangs below the play area.
    engine::Sprite* space = vask::makeSprite("bg_game_space.png");
    space->setAnchorPoint(engine::Point(0, 1));
    space->setPosition(0, 0);
    gameLayer->addChild(space, 57);

    engine::Sprite* background = vask::makeSpriteFromFile(stage->getArea()->getBgName());
    background->setAnchorPoint(engine::Point(0, 0));
    background->setPosition(0, 0);
    gameLayer->addChild(background, 10);

    stageNode = engine::Node::create();
    gameLayer->addChild(stageNode, 20);
    frontNode = engine::Node::create();
    gameLayer->addChild(frontNode, 50);

    gun = Gun::create();
    // The middle of the 320 wide design, at the top edge of the play area.
    gun->setPosition(160, kPlayAreaHeight);
    frontNode->addChild(gun, 100);
    directionUpdater = DirectionUpdater::create();
    frontNode->addChild(directionUpdater);

    enemyNode = engine::Node::create();
    gameLayer->addChild(enemyNode, 30);
    enemyBatchNode = engine::Node::create();
    gameLayer->addChild(enemyBatchNode, 25);
    addEnemyBatches();

    effectBatch = engine::SpriteBatchNode::create("friend.png", 29);
    gameLayer->addChild(effectBatch, 40);
}

// Makes one sprite batch per enemy kind of the stage. An unknown kind is logged and passed over,
// and the other kinds still get theirs.
void GameScene::addEnemyBatches() {
    for (const std::string& name : stage->getEnemies()) {
        EnemyData* data = EnemyDataHolder::getInstance()->getDataByName(name);
        if (!data) {
            // The catalog has already named the fault; robots of this kind break into scrap only.
            engine::logError("stage", "stage %s: enemy kind %s is unknown; no sprite batch for it",
                             stage->getID().c_str(), name.c_str());
            continue;
        }
        engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(name + ".png", 29);
        // The tag is the kind's catalog id, which lets a batch be found by kind among the
        // children.
        batch->setTag(data->getId());
        enemyBatchNode->addChild(batch);
    }
}

// build must leave a world behind, as the listener is attached to it straight afterwards. Contacts
// have no effect until a state installs its function in the listener.
void GameScene::initPhysics() {
    StageBuilder builder;
    builder.setScene(this);
    builder.build();
    contactListener = std::make_unique<GameContactListener>();
    world->SetContactListener(contactListener.get());
}

void GameScene::buildHud(const engine::Size& visible) {
    hudNode = engine::Node::create();
    addChild(hudNode, kHudZ);

    retryButton = VaskButton::create();
    retryButton->setNormalSprite(vask::makeSprite("btn_retry.png"));
    // Placed from the top right corner: with a visible width of 320, retry is at x 226 and menu at
    // 280.
    retryButton->setPosition(visible.width - 24 - 70, visible.height - 24);
    retryButton->setTouchAction(AnimationBuilder::touchButton());
    retryButton->setTouchFunc([this] { doRetry(); });
    hudNode->addChild(retryButton);

    menuButton = VaskButton::create();
    menuButton->setNormalSprite(vask::makeSprite("btn_menu.png"));
    menuButton->setPosition(visible.width - 40, visible.height - 24);
    menuButton->setTouchAction(AnimationBuilder::touchButton());
    menuButton->setTouchFunc([this] { doMenu(); });
    hudNode->addChild(menuButton);

    if (stage->getIsTutorial()) {
        helpButton = VaskButton::create();
        helpButton->setNormalSprite(vask::makeSprite("btn_help.png"));
        helpButton->setPosition(28, visible.height - 20);
        helpButton->setScale(0.7f);
        helpButton->setTouchFunc([this] { doHelp(); });
        hudNode->addChild(helpButton);
    }

    useMoldField = UseMoldField::create();
    useMoldField->setPosition(10, visible.height - 38);
    hudNode->addChild(useMoldField);
    haveMoldField = HaveMoldField::create();
    haveMoldField->setPosition(10, visible.height - 5);
    // Hidden in a tutorial but still created, because addShootMold animates it whatever the stage.
    haveMoldField->setVisible(!stage->getIsTutorial());
    hudNode->addChild(haveMoldField);

    timeField = TimeField::create();
    timeField->setPosition(10, 80);
    timeField->setScale(0.7f);
    hudNode->addChild(timeField);
}

void GameScene::listenToTouches() {
    // On the scene layer itself, which is asked after its children: a button that takes the touch
    // (it swallows) never sets `touching`; the states, which do not swallow, let it through.
    touchListener = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, which is what brings the ended or cancelled call that
    // clears the flag.
    touchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        touching = true;
        return true;
    };
    auto lift = [this](engine::Touch*, engine::Event*) { touching = false; };
    touchListener->onTouchEnded = lift;
    // A cancelled touch is gone as surely as a lifted one.
    touchListener->onTouchCancelled = lift;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener.get(), this);
}

void GameScene::update(float) {
    if (timeField) timeField->setTime(playTime);
}

// Counts n more molds as shot and shows the total. Outside tutorials they also leave the player's
// stock: with 3 shot so far, n = 2 shows 5 and takes 2 from the stock. updateMold runs before the
// stock is read, so the field shows the number after both changes.
void GameScene::addShootMold(int n) {
    shootMoldCount += n;
    if (!stage->getIsTutorial()) {
        GameData* data = GameData::getInstance();
        data->decMolds(n);
        data->updateMold();
        haveMoldField->setNum(data->getCurMolds());
    }
    useMoldField->setNum(shootMoldCount);
    if (n >= 1) {
        haveMoldField->runAction(AnimationBuilder::touchButton());
        useMoldField->runAction(AnimationBuilder::touchButton());
    }
}

void GameScene::addDeadMold(int) {}

// Starts the same stage in a new scene. Unlike the menu and help buttons, it works in any state.
void GameScene::doRetry() {
    changeToStage(stage);
}

// The stage is set before the new scene reaches LoadingScene, so its resource list can already
// include the background and the enemies.
void GameScene::changeToStage(StageData* next) {
    engine::Scene* scene = GameScene::createScene();
    VaskelScene::layerOf<GameScene>(scene)->setStage(next);
    LoadingScene::changeScreen(this, scene);
}

// Compares the exact type, so a state derived from GameStateBeforeShoot would not count. The null
// test comes first because typeid on a null state would throw.
bool GameScene::isAiming() const {
    return currentState && typeid(*currentState) == typeid(GameStateBeforeShoot);
}

// Opens the explain state only while the player is aiming; at other times the tap is ignored, so a
// shot under way is not cut off.
void GameScene::doMenu() {
    if (!isAiming()) return;
    auto* explain = GameStateExplain::create();
    explain->setScene(this);
    setState(explain);
}

void GameScene::doHelp() {
    if (!isAiming()) return;
    auto* tutorial = GameStateTutorial::create();
    tutorial->setScene(this);
    setState(tutorial);
}

void GameScene::returnStageSelect() {
    engine::Scene* scene = StageSelectScene::createScene();
    VaskelScene::layerOf<StageSelectScene>(scene)->setArea(stage->getArea());
    LoadingScene::changeScreen(this, scene);
}

// Goes straight on only to a stage that is unlocked and not yet cleared. After the last stage, or
// when the next one is locked or was cleared earlier, the player returns to stage select in this
// stage's area.
void GameScene::nextStage() {
    StageData* next = stage->getNext();
    if (next) {
        StageUData* record = GameData::getInstance()->getOrCreate(next);
        if (record && !record->isLocked() && !record->isCleared()) {
            changeToStage(next);
            return;
        }
    }
    returnStageSelect();
}
