/*
 * Shows a background and a fading logo, then hands over to the title by way of the loading scene.
 * init loads the atlas, builds both sprites and starts two independent timers: the logo's action
 * sequence and the scheduled call to nextScene. onExit takes the atlas frames out of the cache
 * again.
 */
#include "LaunchScene.h"

#include "BundleStringHolder.h"
#include "LoadingScene.h"
#include "TitleScene.h"
#include "Vask.h"
#include "engine/actions/Actions.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

LaunchScene* LaunchScene::create() {
    auto* layer = new LaunchScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

engine::Scene* LaunchScene::createScene() {
    return sceneWith(create());
}

bool LaunchScene::init() {
    if (!VaskelScene::init()) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kAtlas);
    engine::Size centre = engine::Director::getInstance()->getVisibleSize() * 0.5f;

    engine::Sprite* background = vask::makeSprite("launch_bg.png");
    background->setAnchorPoint(engine::Point(0, 0));
    background->setPosition(0, 50);
    addChild(background);

    engine::Sprite* logo = vask::makeSprite(BundleStringHolder::getInstance()->getString("logo"));
    logo->setPosition(centre.width, centre.height + 80);
    // Starts transparent, so that the first FadeTo brings the logo in. The steps add up to 0.2 +
    // 1.5 + 0.3 + 0.3 = 2.3 seconds, which is kShowSeconds; change both together.
    logo->setOpacity(0);
    addChild(logo);
    logo->runAction(engine::Sequence::create(engine::FadeTo::create(0.2f, 255),
                                             engine::DelayTime::create(1.5f), engine::FadeTo::create(0.3f, 0),
                                             engine::DelayTime::create(0.3f)));

    scheduleOnce([this](float dt) { nextScene(dt); }, kShowSeconds, "nextScene");
    return true;
}

void LaunchScene::onExit() {
    VaskelScene::onExit();
    // Unused once the logo has gone, so the loading scene's purge frees the texture.
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kAtlas);
}

void LaunchScene::nextScene(float) {
    // With null for the current screen, the loading scene's old request stays empty and it has
    // nothing of this screen's to release.
    LoadingScene::changeScreen(nullptr, TitleScene::createScene());
}
