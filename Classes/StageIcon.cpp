/*
 * Draws a stage's state as a small tree of sprites around the icon's own origin. setUData does the
 * work: it reads stars and lock from the record, picks the plate, then adds name, stars and crown.
 * The icon does not follow later changes of the record; call setUData again to show them.
 */
#include "StageIcon.h"

#include "Vask.h"
#include "engine/core/Assert.h"
#include "engine/render/BitmapLabel.h"
#include "engine/render/Sprite.h"

namespace {

const engine::Point kNamePosition(-3, 0);
constexpr float kNameScale = 0.7f;
const engine::Point kCrownPosition(0, 30);

}  // namespace

// The icon comes back autoreleased, so the caller must add it to a parent or retain it.
StageIcon* StageIcon::create() {
    auto* icon = new StageIcon();
    if (icon->init()) {
        icon->autorelease();
        return icon;
    }
    icon->release();
    return nullptr;
}

bool StageIcon::init() {
    return Node::init();
}

void StageIcon::setUData(StageUData* record) {
    if (!record) {
        ENGINE_ASSERT(false, "StageIcon::setUData: no record");
        return;
    }
    // Clearing first lets the icon be refilled without the old plate and stars staying underneath.
    removeAllChildren();
    stageData = record;
    int stars = record->getStarNum();
    bool locked = record->isLocked();
    // A stage without star conditions has all its stars from the start: gold whenever it is open.
    bool allStars = record->isGetAllStars();
    addChild(vask::makeSprite(plateFrame(locked, allStars, stars)), 0, kPlateTag);
    addName();
    addStars(stars);
    // A locked plate never wears the crown.
    if (allStars && !locked) {
        engine::Sprite* crown = vask::makeSprite("crown.png");
        crown->setPosition(kCrownPosition);
        addChild(crown, 0, kCrownTag);
    }
}

// The order of the tests matters: a locked stage looks locked even with all its stars, and gold
// wins over the plain cleared plate.
const char* StageIcon::plateFrame(bool locked, bool allStars, int stars) {
    if (locked) return "stage_icon_locked.png";
    if (allStars) return "stage_icon_gold.png";
    if (stars > 0) return "stage_icon_normal.png";
    return "stage_icon_notclear.png";
}

void StageIcon::addName() {
    engine::BitmapLabel* name =
        engine::BitmapLabel::create(stageData->getStage()->getName(), "RM_32_WH_BK.fnt");
    name->setScale(kNameScale);
    name->setColor(engine::Color3B::white());
    name->setPosition(kNamePosition);
    addChild(name, 0, kNameTag);
}

void StageIcon::addStars(int stars) {
    for (int i = 0; i < stars; ++i) {
        engine::Sprite* star = vask::makeSprite("stage_icon_star.png");
        // Stars run rightwards from x -20 in steps of 10: three stand at -20, -10 and 0.
        star->setPosition(10.0f * i - 20, -20);
        addChild(star, 0, kStarTag);
    }
}
