/*
 * Keeps a Box2D world, the mold sprites and the counts in GameData in step, and turns touches into
 * harvests. init only queues updateFirst, which builds layers, physics and listeners in a fixed
 * order. Each frame update steps the world and copies body positions to the sprites, while
 * updateWaitMold adds molds that the data has and the screen lacks. A sprite's tag tells whether
 * its mold waits or has fallen, and harvesting, counting and pick-up rely on it. Dialogs answer
 * through named events registered with listen, and leaveFor takes the screen down when another
 * replaces it.
 */
#include "TitleScene.h"

#include <box2d/b2_body.h>

#include "AnimationBuilder.h"
#include "AudioManager.h"
#include "Box2DUtil.h"
#include "BundleStringHolder.h"
#include "DlgBuilder.h"
#include "GB2ShapeCache.h"
#include "GoogleAnalyticsTracker.h"
#include "LoadingScene.h"
#include "ModalMoldSelectLayer.h"
#include "MoldTypeHolder.h"
#include "NativeService.h"
#include "OfferWallScene.h"
#include "ShareLink.h"
#include "StageSelectScene.h"
#include "StoryHelper.h"
#include "Vask.h"
#include "engine/actions/Actions.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/io/FileUtils.h"
#include "engine/media/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace {

constexpr const char* kMoldChangedEvent = "gamedata_moldchanged";
constexpr const char* kShareFile = "tmp_mold.jpg";
// Harvest square side and the pick-up radius of a fallen special mold, points.
constexpr float kHarvestSquare = 50;
constexpr float kPickUpRadius = 24;
constexpr int kMostHarvestedPerCall = 3;

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

GameData* gameData() {
    return GameData::getInstance();
}

std::string text(const std::string& key) {
    return BundleStringHolder::getInstance()->getString(key);
}

// User data is an untyped pointer, so it is first read back as B2BodyNode, and the dynamic_cast
// then yields null for a body node that is not a TitleMold. Callers must check the result.
TitleMold* moldOfSprite(engine::Node* sprite) {
    return dynamic_cast<TitleMold*>(static_cast<B2BodyNode*>(sprite->getUserData()));
}

}  // namespace

engine::Scene* TitleScene::createScene() {
    return sceneWith(create());
}

TitleScene* TitleScene::create() {
    auto* layer = new TitleScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

TitleScene::~TitleScene() {
    // Only this scene's listeners: by now the next screen may have registered its own.
    if (touchListener) dispatcher()->removeEventListener(touchListener.get());
    for (const auto& listener : customListeners) dispatcher()->removeEventListener(listener.get());
    unscheduleAllCallbacks();
    // The molds' nodes never touch their bodies, so the world can go before them.
    world.reset();
}

bool TitleScene::init() {
    if (!VaskelScene::init()) return false;
    specialMold = nullptr;
    // The layers, the world and the buttons stay null until updateFirst has run. Nothing uses them
    // earlier, because the frame update and the touch listener are set up there as well.
    scheduleOnce([this](float dt) { updateFirst(dt); }, 0, "updateFirst");
    return true;
}

ResourceRequest* TitleScene::getResource() {
    for (const char* image : {"btn.png", "friend.png", "icon.png", "title.png", "tutorial.png"})
        resourceRequest->add(ResourceType::Image, image);
    for (const char* atlas : {"btn.plist", "friend.plist", "icon.plist", "title.plist", "tutorial.plist"})
        resourceRequest->add(ResourceType::SpriteFrame, atlas);
    return resourceRequest.get();
}

void TitleScene::updateFirst(float) {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    AudioManager::getInstance()->playBGM(kMusic);
    // The shapes must be loaded before populateTree, since addMold takes the fixtures named "mold"
    // from this cache. The batches and the tree must exist by then too, and initPhysics has to
    // come before both the frame update and the first mold.
    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile("parts.plist");
    addBackgroundAndTree(visible);
    addButtons(visible);
    addTouchListener();
    dialogLayer = engine::Node::create();
    addChild(dialogLayer);
    initPhysics();
    scheduleUpdate();
    populateTree();

    moldCounter = HaveMoldField::create();
    moldCounter->setPosition(10, visible.height - 10);
    addChild(moldCounter);
    moldCounter->setNum(gameData()->getCurMolds());
    listen(kMoldChangedEvent,
           [this](engine::EventCustom*) { moldCounter->setNum(gameData()->getCurMolds()); });
    startFirstLaunchStory();
    listen(ModalMoldSelectLayer::kTypeChangeEvent,
           [this](engine::EventCustom* event) { moldTypeChanged(event); });

    // Runs after populateTree, so only molds that the data gains beyond the ones already placed
    // appear with a spawn effect. The direct call saves waiting for the first turn of the
    // one-second schedule.
    updateWaitMold(0);
    schedule([this](float dt) { updateWaitMold(dt); }, 1.0f, "updateWaitMold");
    GoogleAnalyticsTracker::sendAppView("title");
    updateButton();
}

void TitleScene::addBackgroundAndTree(const engine::Size& visible) {
    engine::Sprite* background = vask::makeSprite("title_bg.png");
    background->setPosition(visible.width / 2, visible.height / 2);
    addChild(background);

    // The order of adding is the drawing order: background, molds, tree, glows, then spawn
    // effects. The molds and their glows therefore need separate batches, although both use
    // friend.png.
    moldBatch = BatchNodeLayer::create("friend.png");
    addChild(moldBatch);

    tree = engine::UILayout::create("title_tree.json");
    // The screen also works without the tree layout: addMold, onTouch and shakeTreeChildren each
    // test the pointer.
    if (tree) {
        tree->setPosition(0, visible.height / 2 - 20);
        tree->setTouchEnabled(false);
        addChild(tree);
        for (engine::Node* child : tree->children()) {
            if (child->getTag() == kTreeTag) child->runAction(AnimationBuilder::waitTree());
            if (child->getTag() == kDancerTag) child->runAction(AnimationBuilder::moldDance());
        }
    }

    lightBatch = BatchNodeLayer::create("friend.png");
    addChild(lightBatch);

    effectLayer = engine::Node::create();
    effectLayer->setAnchorPoint(engine::Point(0, 0));
    effectLayer->setPosition(0, 0);
    addChild(effectLayer);
}

void TitleScene::addButtons(const engine::Size& visible) {
    startButton = VaskTextButton::create();
    startButton->setBGSprite(vask::makeSprite("btn_yellow.png"));
    startButton->setLabel("ゲームスタート", "RM_32_WH_BK.fnt", 0.55f);
    startButton->setPosition(160, 90);
    startButton->setTouchFunc([this] { goStageSelect(); });
    startButton->runAction(AnimationBuilder::waitStartBtn());
    addChild(startButton);

    moldChangeButton = VaskButton::create();
    moldChangeButton->setNormalSprite(vask::makeSprite("btn_mold_change.png"));
    moldChangeButton->setPosition(290, 80);
    moldChangeButton->setTouchFunc([this] { selectMold(); });
    addChild(moldChangeButton);

    if (gameData()->getFlag("flag_first_game") &&
        engine::Device::getLanguage() == engine::Language::Japanese) {
        VaskTextButton* otherGames = VaskTextButton::create();
        otherGames->setBGSprite(vask::makeSprite("btn_blue.png"));
        otherGames->setLabel("ほかのゲーム", "RM_32_WH_BK.fnt", 0.6f);
        otherGames->setPosition(visible.width - 65, visible.height - 30);
        otherGames->setScale(0.7f);
        // pushScene keeps this scene alive beneath the new one, with its listeners still
        // registered, which is why the touch callbacks compare the running scene with their own.
        otherGames->setTouchFunc(
            [] { engine::Director::getInstance()->pushScene(OfferWallScene::createScene()); });
        addChild(otherGames);
    }
}

void TitleScene::addTouchListener() {
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        // The listener is tied to no node: while another scene covers this one (the offer wall), the
        // hidden tree must not be rubbed.
        if (engine::Director::getInstance()->getRunningScene() != getScene()) return false;
        return onTouch(touch, event);
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        if (engine::Director::getInstance()->getRunningScene() != getScene()) return;
        onTouchMove(touch, event);
    };
    dispatcher()->addEventListenerWithFixedPriority(touchListener.get(), kTouchPriority);
}

void TitleScene::listen(const std::string& eventName,
                        const std::function<void(engine::EventCustom*)>& callback) {
    // Entries stay in the list until the scene goes. A listener and its callback therefore survive
    // when the callback removes its own event name from the dispatcher, as the dialog answers do.
    customListeners.emplace_back(dispatcher()->addCustomEventListener(eventName, callback));
}

void TitleScene::startFirstLaunchStory() {
    if (gameData()->getFlag("flag_first_launch")) return;
    // Unlike the harvest stories, which set their flags before they start, this flag is set by the
    // event of the same name. Until that event arrives, a new title screen starts the story again.
    listen("flag_first_launch", [](engine::EventCustom*) { gameData()->setFlag("flag_first_launch", true); });
    StoryHelper::startStory("first_launch", "flag_first_launch", 0, dialogLayer, this);
}

void TitleScene::update(float) {
    // At 60 frames a second the world runs at a third of real time, as 60 steps of 1/180 s make a
    // third of a second. Sprites are synced after the step, so they show its result in the same
    // frame.
    world->Step(kStepSeconds, 10, 10);
    syncSprites();
    updateButton();
}

void TitleScene::syncSprites() {
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        auto* node = reinterpret_cast<engine::Node*>(body->GetUserData().pointer);
        // Bodies that carry no node are skipped. Disabled bodies stay in the world's list, so
        // waiting molds are placed here too.
        if (!node) continue;
        b2Vec2 position = body->GetPosition();
        node->setPosition(position.x * Box2DUtil::kPointsPerMetre, position.y * Box2DUtil::kPointsPerMetre);
        // Box2D angles are radians growing counterclockwise, while the sprite takes degrees with
        // the opposite sign: 0.5 rad becomes about -28.6.
        node->setRotation(-body->GetAngle() * Box2DUtil::kDegreesPerRadian);
    }
}

// Runs every frame, so a flag or mold type gained during play shows at once without an event.
// Touch is switched along with visibility, so that a hidden button does not react.
void TitleScene::updateButton() {
    bool started = gameData()->getFlag("flag_first_harvest_all");
    startButton->setVisible(started);
    startButton->setTouchEnabled(started);
    bool choice = gameData()->getAllMoldType().size() >= 2;
    moldChangeButton->setVisible(choice);
    moldChangeButton->setTouchEnabled(choice);
}

void TitleScene::goStageSelect() {
    leaveFor(StageSelectScene::createScene());
}

// The molds get their type when they are created, so a change of type is shown by building the
// whole title screen anew.
void TitleScene::moldTypeChanged(engine::EventCustom*) {
    leaveFor(TitleScene::createScene());
}

void TitleScene::leaveFor(engine::Scene* next) {
    LoadingScene::changeScreen(this, next);
    dispatcher()->removeAllEventListeners();
    // Scheduled work has to stop before the children go, because update and updateWaitMold use raw
    // pointers to the buttons, batches and layers removed below.
    unscheduleAllCallbacks();
    // The caller is a button's touch or an event handler of one of these children: they stay alive
    // until the frame ends.
    for (engine::Node* child : children()) {
        child->retain();
        child->autorelease();
    }
    removeAllChildren();
}

void TitleScene::selectMold() {
    ModalMoldSelectLayer::create()->open(dialogLayer);
}

void TitleScene::openEmptyTreePrompt() {
    DlgBuilder::makeNoMolds("no_molds_dlg")->open(dialogLayer);
    // Both answers are registered together, and either handler removes both names. Otherwise the
    // answer not given would stay registered and run once more for each time the prompt had been
    // opened.
    listen("no_molds_dlg/ok", [this](engine::EventCustom* event) { nomoldsResponceOK(event); });
    listen("no_molds_dlg/setting", [this](engine::EventCustom* event) { nomoldsResponceSetting(event); });
}

void TitleScene::nomoldsResponceOK(engine::EventCustom*) {
    dispatcher()->removeCustomEventListeners("no_molds_dlg/ok");
    dispatcher()->removeCustomEventListeners("no_molds_dlg/setting");
    // The plain answer leads to the notification dialog only until that dialog has been answered
    // once, since both of its answers set this flag. The setting answer opens it regardless.
    if (!gameData()->getFlag("flac_recomend_push")) viewNotifySetting(0);
}

void TitleScene::nomoldsResponceSetting(engine::EventCustom*) {
    dispatcher()->removeCustomEventListeners("no_molds_dlg/ok");
    dispatcher()->removeCustomEventListeners("no_molds_dlg/setting");
    viewNotifySetting(0);
}

void TitleScene::viewNotifySetting(float) {
    DlgBuilder::makeNotifySetting("notify_setting")->open(dialogLayer);
    listen("notify_setting/ok", [](engine::EventCustom*) {
        dispatcher()->removeCustomEventListeners("notify_setting/ok");
        dispatcher()->removeCustomEventListeners("notify_setting/cancel");
        gameData()->setFlag("flac_recomend_push", true);
        gameData()->setNotifyEnabled(true);
        NativeService::registPush();
    });
    listen("notify_setting/cancel", [](engine::EventCustom*) {
        dispatcher()->removeCustomEventListeners("notify_setting/ok");
        dispatcher()->removeCustomEventListeners("notify_setting/cancel");
        gameData()->setFlag("flac_recomend_push", true);
    });
}

engine::Rect TitleScene::crownBox() const {
    float height = engine::Director::getInstance()->getVisibleSize().height;
    return engine::Rect(5, height / 2 + 50, 310, 70);
}

engine::Rect TitleScene::groundDropBox() const {
    float height = engine::Director::getInstance()->getVisibleSize().height;
    return engine::Rect(5, height / 2 - 150, 310, 100);
}

void TitleScene::initPhysics() {
    world = std::make_unique<b2World>(b2Vec2(0, -10));
    // The top of the world is level with the upper edge of crownBox: a visible height of 480 gives
    // h = 360, and the crown box then spans y 290 to 360. The molds already in hand start lower,
    // in groundDropBox, at y 90 to 190.
    float h = engine::Director::getInstance()->getVisibleSize().height / 2 + 120;
    Box2DUtil::makeStaticRect(world.get(), engine::Rect(0, 0, 2, h));
    Box2DUtil::makeStaticRect(world.get(), engine::Rect(320, 0, 2, h));
    Box2DUtil::makeStaticRect(world.get(), engine::Rect(160, h, 160, 6));
    Box2DUtil::makeStaticRect(world.get(), engine::Rect(160, 0, 160, 130));
}

TitleMold* TitleScene::addMold(const engine::Point& position, MoldType* type) {
    if (!type) {
        engine::logError("game", "title: no mold type to grow; mold skipped");
        return nullptr;
    }
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    b2Body* body = world->CreateBody(&definition);
    GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(body, "mold");
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(type->getFileName());
    engine::Sprite* sprite = moldBatch->makeSpriteWithFrame(frame);
    TitleMold* mold = TitleMold::create(body, sprite);
    // Either the body or the sprite may exist without the other here. Both were made by this
    // method, so both are taken back, and no body without a mold stays in the world.
    if (!mold) {
        world->DestroyBody(body);
        if (sprite) sprite->removeFromParent();
        return nullptr;
    }
    // With no tree or no child called "elder" the folower is null, and the resting mold keeps its
    // own scale.
    mold->setFolower(tree ? tree->getChildByName("elder") : nullptr);
    mold->addTo(this);
    mold->setTransform(position, vask::rangerand(0, 360));
    return mold;
}

TitleMold* TitleScene::addWaitingMold(MoldType* type) {
    engine::Point point = vask::randpt(crownBox());
    TitleMold* mold = addMold(point, type);
    if (!mold) return nullptr;
    // A new body is dynamic and would drop at the next step. Disabling it before the world runs
    // again holds the mold in the crown until shakeTree enables it, so the glow can be placed once
    // and never has to follow.
    mold->getBody()->SetEnabled(false);
    mold->getSprite()->setTag(kWaitingTag);
    engine::SpriteFrame* glowFrame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("mold_light.png");
    // The glow is optional: if its sprite cannot be made, the mold still waits and can be
    // harvested, as removeLight accepts a null light.
    if (engine::Sprite* glow = lightBatch->makeSpriteWithFrame(glowFrame)) {
        glow->setPosition(point);
        mold->setLight(glow);
    }
    return mold;
}

void TitleScene::populateTree() {
    GameData* data = gameData();
    for (int i = 0; i < data->getWaitMolds(); ++i) addWaitingMold(data->getMoldType());
    for (int i = 0; i < data->getCurMolds(); ++i) {
        TitleMold* mold = addMold(vask::randpt(groundDropBox()), data->getMoldType());
        // addMold leaves the tag to its caller. countMolds sees only tagged sprites, so without
        // this tag updateWaitMold would grow the mold a second time.
        if (mold) mold->getSprite()->setTag(kFallenTag);
    }
    settleWorld();
    releaseStuckStartButton();
}

void TitleScene::settleWorld() {
    // Ten steps of 0.5 s let the fallen molds drop and settle for five simulated seconds before
    // anything is drawn. The waiting molds are disabled and keep their places.
    for (int i = 0; i < 10; ++i) world->Step(0.5f, 10, 10);
    // Drawn settled from the very first frame.
    syncSprites();
}

void TitleScene::releaseStuckStartButton() {
    // The start button waits for the tree to be emptied once; with a full hand and nothing on the tree
    // that can never happen (the flag was lost), so the player would be locked out of the game.
    GameData* data = gameData();
    if (data->getFlag("flag_first_harvest_all") || data->getWaitMolds() > 0 || !data->isFullMolds()) return;
    engine::logWarning("game", "title: flag_first_harvest_all unset with a full hand and an empty tree; set");
    data->setFlag("flag_first_harvest_all", true);
}

void TitleScene::addSpawnEffect(const engine::Point& point) {
    engine::ParticleSystem* effect = engine::ParticleSystem::create("spawn_particle.plist");
    if (!effect) return;
    effect->setPosition(point);
    effectLayer->addChild(effect);
    // The effect emits for 0.3 s, then gets another second for its last particles to fade before
    // it removes itself. The callback may hold a raw pointer, because the action runs on the
    // effect itself.
    effect->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f), engine::CallFunc::create([effect] { effect->stopSystem(); }),
        engine::DelayTime::create(1.0f), engine::RemoveSelf::create()));
}

int TitleScene::countMolds() const {
    int count = 0;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        auto* node = reinterpret_cast<engine::Node*>(body->GetUserData().pointer);
        if (node && (node->getTag() == kWaitingTag || node->getTag() == kFallenTag)) ++count;
    }
    return count;
}

void TitleScene::updateWaitMold(float) {
    GameData* data = gameData();
    data->updateMold();
    // With 3 waiting, 7 in hand and 8 on screen, 2 molds are added. A zero or negative difference
    // changes nothing, as this method does not remove molds.
    int missing = data->getWaitMolds() + data->getCurMolds() - countMolds();
    if (missing > 0) {
        engine::logDebug("game", "title: %d molds grow onto the tree, %d/%d in hand", missing,
                         data->getCurMolds(), GameData::kFullMolds);
    }
    for (int i = 0; i < missing; ++i) {
        if (TitleMold* mold = addWaitingMold(data->getMoldType()))
            addSpawnEffect(mold->getSprite()->getPosition());
    }
    MoldType* special = data->getWaitSpecialMold();
    // specialMold stays set from growth until the pick-up is confirmed, which keeps a second
    // special mold from growing each second in the meantime.
    if (special && !specialMold) {
        specialMold = addWaitingMold(special);
        if (specialMold) {
            specialMold->setIsSpecial(true);
            addSpawnEffect(specialMold->getSprite()->getPosition());
        }
    }
}

bool TitleScene::onTouch(engine::Touch* touch, engine::Event*) {
    engine::Point location = touch->getLocation();
    // The pick-up is tried first, because a special mold on the ground should answer a touch
    // before the tree does. Each path returns true, which claims the touch so that its moves reach
    // onTouchMove and a drag can harvest.
    if (pickUpSpecialMold(location)) return true;
    GameData* data = gameData();
    bool specialWaiting =
        specialMold && specialMold->getSprite() && specialMold->getSprite()->getTag() == kWaitingTag;
    // The prompt is for a touch on a tree that has nothing left to give: no waiting mold, no
    // special one still hanging, and room in the hand. With a full hand the tree just shakes.
    if (tree && tree->getBoundingBox().containsPoint(convertToNodeSpace(location)) && !data->isFullMolds() &&
        data->getWaitMolds() == 0 && !specialWaiting) {
        openEmptyTreePrompt();
        return true;
    }
    shakeTree(location);
    return true;
}

void TitleScene::onTouchMove(engine::Touch* touch, engine::Event*) {
    shakeTree(touch->getLocation());
}

void TitleScene::shakeTreeChildren(const engine::Point& point) {
    if (!tree) return;
    engine::Point local = tree->convertToNodeSpace(point);
    for (engine::Node* child : tree->children()) {
        // A child that is already shaking is left alone, otherwise every move of a drag would
        // stack another action on it. Action tags and node tags are looked up separately, so
        // kShakeActionTag and kDancerTag can both be 100.
        if (!child->getBoundingBox().containsPoint(local) || child->getActionByTag(kShakeActionTag)) continue;
        engine::Action* action = nullptr;
        if (child->getTag() == kTreeTag)
            action = AnimationBuilder::shakeTree();
        else if (child->getTag() == kDancerTag)
            action = engine::JumpTo::create(0.5f, child->getPosition(), 100, 1);
        if (!action) continue;
        action->setTag(kShakeActionTag);
        child->runAction(action);
    }
}

void TitleScene::shakeTree(const engine::Point& point) {
    shakeTreeChildren(point);
    // A touch at (100, 200) gives a square from (75, 175) to (125, 225), and a mold is hit when
    // its bounding box overlaps it.
    engine::Rect square(point.x - kHarvestSquare / 2, point.y - kHarvestSquare / 2, kHarvestSquare,
                        kHarvestSquare);
    // The tree has already been shaken above, so it still moves during the cooldown, and only the
    // harvest is held back.
    if (dialogLayer->getChildByTag(kCooldownTag)) return;
    // Works on a copy that holds references, so the loop does not depend on the batch's child list
    // staying unchanged while the harvest runs event handlers and stories.
    std::vector<engine::RefPtr<engine::Node>> sprites;
    for (engine::Node* sprite : moldBatch->getChildren()) sprites.emplace_back(sprite);
    int harvested = 0;
    for (const auto& sprite : sprites) {
        if (sprite->getTag() != kWaitingTag || !sprite->getBoundingBox().intersectsRect(square)) continue;
        TitleMold* mold = sprite->getUserData() ? moldOfSprite(sprite.get()) : nullptr;
        if (!mold || !mold->getBody()) continue;
        b2Body* body = mold->getBody();
        body->SetEnabled(true);
        mold->removeLight();
        ++harvested;
        // The new tag keeps the mold from being harvested again, and for a special mold it also
        // opens the way to pickUpSpecialMold.
        sprite->setTag(kFallenTag);
        body->ApplyForceToCenter(b2Vec2(0, vask::rangerand(-60, -30)), true);
        body->SetAngularVelocity(vask::rangerand(-10, 10));
        // This must come before startHarvestStory, which asks whether the tree is empty:
        // harvesting the last mold takes the waiting count from 1 to 0 first. A special mold is
        // not part of that count, so it does not move one to the hand.
        if (gameData()->getWaitMolds() > 0 && !mold->getIsSpecial()) gameData()->moveMoldToCur(1);
        // A story ends the call at once: molds not yet reached stay on the tree, and no cooldown
        // is set.
        if (startHarvestStory(mold)) return;
        engine::Node* cooldown = engine::Node::create();
        cooldown->setTag(kCooldownTag);
        dialogLayer->addChild(cooldown);
        cooldown->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.05f), engine::RemoveSelf::create()));
        if (harvested >= kMostHarvestedPerCall) return;
    }
}

bool TitleScene::startHarvestStory(TitleMold* mold) {
    GameData* data = gameData();
    bool treeEmpty = data->getWaitMolds() == 0;
    // At most one branch runs per harvested mold, and its flag is set before the story starts, so
    // a story is not started twice. If the very first harvest is a special mold, the discovery
    // story waits for a later special one.
    if (!data->getFlag("flag_first_harvest")) {
        data->setFlag("flag_first_harvest", true);
        std::vector<std::string> stories = {"first_harvest"};
        // A first harvest that empties the tree is also the first full harvest: without its story and
        // flag the start button would never show.
        if (treeEmpty && !data->getFlag("flag_first_harvest_all")) {
            data->setFlag("flag_first_harvest_all", true);
            stories.push_back("first_harvest_all");
        }
        StoryHelper::startStory(stories, "flag_first_harvest", 0.3f, dialogLayer, this);
        return true;
    }
    if (!data->getFlag("flag_first_harvest_all") && treeEmpty) {
        data->setFlag("flag_first_harvest_all", true);
        StoryHelper::startStory("first_harvest_all", "flag_first_harvest_all", 0, dialogLayer, this);
        return true;
    }
    if (!data->getFlag("flag_first_discover_mold") && mold->getIsSpecial()) {
        data->setFlag("flag_first_discover_mold", true);
        StoryHelper::startStory("first_discover_mold", "flag_first_discover_mold", 0, dialogLayer, this);
        return true;
    }
    return false;
}

bool TitleScene::pickUpSpecialMold(const engine::Point& location) {
    if (!specialMold) return false;
    engine::Node* sprite = specialMold->getSprite();
    if (!sprite || sprite->getTag() != kFallenTag || !specialMold->getParent() || !sprite->getParent())
        return false;
    engine::Point local = sprite->getParent()->convertToNodeSpace(location);
    // The touch is converted into the space of the sprite's parent, where the sprite's position is
    // measured. A distance of exactly 24 points is already a miss.
    if (local.distance(sprite->getPosition()) >= kPickUpRadius) return false;
    GameData* data = gameData();
    // A player with a single mold type gets a dialog of its own, followed by the story in
    // onGotMoldOK. The mold is not removed here but only once the dialog is confirmed.
    if (data->getAllMoldType().size() < 2) {
        DlgBuilder::makeNewMoldFirst("new_mold_first", data->getWaitSpecialMold())->open(dialogLayer);
        listen("new_mold_first/ok", [this](engine::EventCustom* event) { onNewMoldFirstOK(event); });
    } else {
        DlgBuilder::makeNewMold("new_mold", data->getWaitSpecialMold())->open(dialogLayer);
        // The type is looked up when the dialog opens and handed to the answer, because
        // onNewMoldOK needs it for the message. It may be null, in which case nothing is shared.
        MoldType* type = MoldTypeHolder::getInstance()->getTypeByID(data->getWaitSpecialMoldID());
        listen("new_mold/ok", [this, type](engine::EventCustom*) { onNewMoldOK(type); });
    }
    return true;
}

void TitleScene::onNewMoldFirstOK(engine::EventCustom*) {
    dispatcher()->removeCustomEventListeners("new_mold_first/ok");
    gameData()->getSpecialMold();
    if (specialMold) specialMold->destroy();
    specialMold = nullptr;
    openGotMoldAlert();
    listen("got_mold/ok", [this](engine::EventCustom* event) { onGotMoldOK(event); });
}

void TitleScene::onGotMoldOK(engine::EventCustom*) {
    GameData* data = gameData();
    // This listener is not removed after the answer, so the flag is what makes later "got_mold/ok"
    // events do nothing.
    if (data->getFlag("flag_first_get_special")) return;
    data->setFlag("flag_first_get_special", true);
    StoryHelper::startStory("first_get_special_mold", "flag_first_get_special", 0, dialogLayer, this);
}

void TitleScene::onNewMoldOK(MoldType* type) {
    // Every listener of the name: the answer runs once even when the dialog was opened again.
    dispatcher()->removeCustomEventListeners("new_mold/ok");
    if (type) tweetSpecialMold(type);
    gameData()->getSpecialMold();
    if (specialMold) specialMold->destroy();
    specialMold = nullptr;
    scheduleOnce([this](float) { openGotMoldAlert(); }, 0.02f, "openGotMoldAlert");
}

void TitleScene::openGotMoldAlert() {
    DlgBuilder::makeAlert("got_mold", text("complete_got_new_mold_title"),
                          text("complete_got_new_mold_content"))
        ->open(dialogLayer);
}

void TitleScene::tweetSpecialMold(MoldType* type) {
    // The separator is a full-width space (U+3000), and the link and the hash tag follow the text.
    std::string message = type->getTweetText() + "\u3000" + kShareLink + " " + text("tweet_hash_tag");
    bool japanese = engine::Device::getLanguage() == engine::Language::Japanese;
    std::string pictureFile = "s_" + type->getName() + (japanese ? "_jp" : "_en") + ".png";
    engine::Sprite* picture = engine::Sprite::create(pictureFile);
    float width = picture ? picture->getContentSize().width : 0;
    // This covers a picture that failed to load as well as an empty one, and it keeps the division
    // by width below from dividing by zero.
    if (width <= 0) {
        engine::logError("game", "share: no picture %s; sharing the text alone", pictureFile.c_str());
        NativeService::sendTweet(message);
        return;
    }
    engine::RenderTexture* target = engine::RenderTexture::create(200, 200);
    bool saved = false;
    if (target) {
        // Scales by width alone and keeps the proportions: a picture 400 wide is halved to fill
        // the 200 point target, centred at (100, 100).
        picture->setScale(200 / width);
        picture->setPosition(100, 100);
        target->beginWithClear(255, 255, 255, 255);
        target->visitNode(picture);
        target->end();
        saved = target->saveToFile(kShareFile);
    }
    if (!saved) {
        NativeService::sendTweet(message);
        return;
    }
    std::string path = engine::FileUtils::getInstance()->getWritablePath() + kShareFile;
    // The callback runs after this method has returned, so message and path are captured by value.
    // The send is due at 0.01 s, ahead of the alert that onNewMoldOK schedules for 0.02 s.
    scheduleOnce([message, path](float) { NativeService::sendTweetWithImage(message, path); }, 0.01f,
                 "sendTweetWithImage");
}
