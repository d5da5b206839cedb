#include "OfferWallScene.h"

#include "ADController.h"
#include "AnimationBuilder.h"
#include "Vask.h"
#include "VaskTextButton.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

engine::Scene* OfferWallScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (OfferWallScene* layer = create()) scene->addChild(layer);
    return scene;
}

OfferWallScene* OfferWallScene::create() {
    auto* layer = new OfferWallScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

OfferWallScene::~OfferWallScene() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
}

bool OfferWallScene::init() {
    if (!Layer::init()) return false;
    addChild(vask::makeOverlay(engine::Color3B::black()));
    addBackButton();
    swallowAllTouches();
    ADController::showOfferWall();
    return true;
}

void OfferWallScene::addBackButton() {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    VaskTextButton* button = VaskTextButton::create();
    button->setBGSprite(vask::makeSprite("btn_yellow.png"));
    button->setLabel("ゲームにもどる", "RM_32_WH_BK.fnt", 0.5f);
    button->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    // Two touches in one frame would pop twice, the second time the screen beneath: one pop only.
    button->setTouchFunc([button] {
        button->setTouchEnabled(false);
        engine::Director::getInstance()->popScene();
    });
    button->runAction(AnimationBuilder::waitStartBtn());
    addChild(button);
}

// The screen beneath keeps its listeners, and those not tied to a node (the title's) would still get
// touches beside the button; the button, in front of the layer, gets its own first.
void OfferWallScene::swallowAllTouches() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}
