/*
 * Builds a fixed screen of sprites, labels, a batch, a panel, shapes and a render texture, with a
 * mark that follows touches. init() loads the atlas first, because later steps look up sprites by
 * frame name, and then adds one group after another. The groups are stacked by z order: background
 * at -10, panel at -1, labels and sprites at the default, shapes and render texture at 1, touch
 * mark at 10. The upper groups are placed down from the visible height, the lower ones at fixed
 * points from the bottom.
 */
#include "desktop/RenderDemoScene.h"

#include "engine/actions/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/BitmapLabel.h"
#include "engine/render/DrawNode.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Director.h"

namespace desktop {

using engine::Color3B;
using engine::Color4F;
using engine::Point;
using engine::Rect;
using engine::Size;

namespace {

constexpr const char* kAtlas = "friend.plist";
// addAtlasSprites uses the first three names and addBatch all five; their loops count to 3 and 5
// by hand, so a shorter list would be read past its end.
constexpr const char* kMolds[] = {"mold.png", "mold_pink.png", "mold_sky.png", "mold_grape.png",
                                  "mold_sunny.png"};

}  // namespace

// On success the caller gets an autoreleased scene and must retain it, or pass it to the director,
// to keep it. A scene whose init fails was never put in the pool, so it is deleted directly.
RenderDemoScene* RenderDemoScene::create() {
    auto* scene = new RenderDemoScene();
    if (scene->init()) return static_cast<RenderDemoScene*>(scene->autorelease());
    delete scene;
    return nullptr;
}

bool RenderDemoScene::init() {
    if (!Scene::init()) return false;
    // Must come before the steps below: createWithSpriteFrameName finds only frames that are
    // already in the cache.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kAtlas);
    addBackground();
    addLabels();
    addAtlasSprites();
    addBatch();
    addPanel();
    addShapes();
    addRenderTexture();
    followTouches();
    return true;
}

void RenderDemoScene::addBackground() {
    Size visible = engine::Director::getInstance()->getVisibleSize();
    // A sprite without a picture; the texture rect gives it the size of the visible area and
    // setColor its flat colour.
    engine::Sprite* background = engine::Sprite::create();
    background->setTextureRect(Rect(0, 0, visible.width, visible.height));
    // Anchored at its corner, so the rectangle starts at the origin and no position has to be set.
    background->setAnchorPoint(Point(0, 0));
    background->setColor(Color3B{40, 60, 110});
    addChild(background, -10);
}

void RenderDemoScene::addLabels() {
    Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::TextStyle style;
    style.fontFile = "fonts/rounded-mplus-1c-black.ttf";
    style.size = 22;
    style.width = 300;
    style.hAlign = engine::HAlign::Center;
    style.color = Color3B{255, 230, 90};
    style.outline = 2;
    style.outlineColor = Color3B{60, 30, 0};
    engine::TextLabel* title = engine::TextLabel::create("カビを育てよう! Render demo", style);
    // Placed from the top edge: with a visible height of 568 the title is at y 528 and the score
    // below at 478.
    title->setPosition(visible.width / 2, visible.height - 40);
    addChild(title);

    engine::BitmapLabel* score =
        engine::BitmapLabel::create("x 12  0:12:34", "RM_32_WH_BK.fnt", 0, engine::HAlign::Center);
    score->setPosition(visible.width / 2, visible.height - 90);
    addChild(score);
}

void RenderDemoScene::addAtlasSprites() {
    Size visible = engine::Director::getInstance()->getVisibleSize();
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* mold = engine::Sprite::createWithSpriteFrameName(kMolds[i]);
        // The three sprites are at x 70, 160 and 250, turned by -20, 0 and 20 degrees, so the row
        // is symmetric about the middle of a 320-point-wide screen.
        mold->setPosition(70 + 90 * i, visible.height - 160);
        mold->setRotation(-20.0f + 20.0f * i);
        addChild(mold);
    }
    engine::Sprite* spinning = engine::Sprite::createWithSpriteFrameName("mold_king.png");
    spinning->setPosition(visible.width / 2, visible.height - 250);
    // One turn takes two seconds and ends at the angle it began with, so the repeat shows no jump.
    // The angle in a captured picture depends on the time played until then.
    spinning->runAction(engine::RepeatForever::create(engine::RotateBy::create(2, 360)));
    addChild(spinning);
}

void RenderDemoScene::addBatch() {
    // A batch draws its sprites from one texture, so the frames put into it have to come from this
    // same atlas picture.
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create("friend.png");
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* mold = engine::Sprite::createWithSpriteFrameName(kMolds[i]);
        mold->setPosition(40 + 60 * i, 200);
        mold->setScale(0.7f);
        // The sprites with odd index, 1 and 3, are tinted; the others keep their own colours.
        mold->setColor(i % 2 ? Color3B{255, 200, 200} : Color3B::white());
        batch->addChild(mold);
        if (i == 2) {
            engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("peke.png");
            // A child's position counts from its parent's lower left corner in the parent's
            // unscaled size, so half the content size is the centre. The parent's scale of 0.7
            // shrinks the mark too.
            mark->setPosition(mold->getContentSize().width / 2, mold->getContentSize().height / 2);
            mold->addChild(mark);
        }
    }
    addChild(batch);
}

void RenderDemoScene::addPanel() {
    engine::Scale9Sprite* panel = engine::Scale9Sprite::create("bg_cmn_dlg.png");
    Size original = panel->getOriginalSize();
    // The insets mark the middle part that stretches, which leaves a border of 10 on each side at
    // its original size. At 280 x 90 the middle is drawn 260 x 70.
    panel->setCapInsets(Rect(10, 10, original.width - 20, original.height - 20));
    panel->setContentSize(Size(280, 90));
    panel->setPosition(160, 100);
    addChild(panel, -1);
}

void RenderDemoScene::addShapes() {
    engine::DrawNode* shapes = engine::DrawNode::create();
    shapes->drawDot(Point(30, 40), 12, Color4F(1, 0.4f, 0.4f, 1));
    const Point triangle[] = {Point(60, 25), Point(110, 25), Point(85, 65)};
    shapes->drawPolygon(triangle, 3, Color4F(0.3f, 0.9f, 0.5f, 1), 2, Color4F(1, 1, 1, 1));
    shapes->drawSegment(Point(130, 30), Point(200, 60), 4, Color4F(0.9f, 0.8f, 0.2f, 1));
    // Above the panel, which reaches into the same lower part of the screen.
    addChild(shapes, 1);
}

void RenderDemoScene::addRenderTexture() {
    engine::RenderTexture* canvas = engine::RenderTexture::create(100, 100);
    // Without a render texture the demo goes on and just lacks this picture; init still succeeds.
    if (!canvas) return;
    // The stamp is never added to the scene, so this reference is what keeps it alive while it is
    // drawn. Only its picture remains, in the canvas.
    engine::RefPtr<engine::Sprite> stamp(engine::Sprite::createWithSpriteFrameName("mold_star.png"));
    stamp->setPosition(50, 50);
    stamp->setScale(1.2f);
    // What is visited between this call and end() goes into the canvas instead of the screen. The
    // clear colour is a translucent white, so the background shows through around the stamp.
    canvas->beginWithClear(1, 1, 1, 0.35f);
    canvas->visitNode(stamp.get());
    canvas->end();
    canvas->setPosition(260, 50);
    addChild(canvas, 1);
}

void RenderDemoScene::followTouches() {
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("peke.png");
    // Hidden until the first touch gives it a place.
    mark->setVisible(false);
    addChild(mark, 10);
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // The lambdas hold a bare pointer to the mark. Both the mark and the listener are tied to this
    // scene, the mark as its child and the listener by its scene-graph priority.
    listener->onTouchBegan = [mark](engine::Touch* touch, engine::Event*) {
        mark->setPosition(touch->getLocation());
        mark->setVisible(true);
        // Returning true claims the touch; a one-by-one listener gets the moves only of touches it
        // has claimed. There is no handler for the end, so the mark stays where the finger left.
        return true;
    };
    listener->onTouchMoved = [mark](engine::Touch* touch, engine::Event*) {
        mark->setPosition(touch->getLocation());
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

}  // namespace desktop
