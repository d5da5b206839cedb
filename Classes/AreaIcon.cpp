/*
 * Assembles an icon from tagged child sprites: plate, picture, lock and arrow. No pointers to them
 * are kept; each change finds its child by tag and adds, alters or removes it. `selected` decides
 * which plate is shown.
 */
#include "AreaIcon.h"

#include "AnimationBuilder.h"
#include "Vask.h"
#include "engine/core/Assert.h"
#include "engine/render/Sprite.h"

namespace {

// Drawing order from back to front. These values are separate from the child tags in the header:
// the picture has z 1 but tag 0.
constexpr int kPlateZ = 0;
constexpr int kPictureZ = 1;
constexpr int kLockZ = 2;
constexpr int kArrowZ = 3;
constexpr float kPictureScale = 0.8f;
const engine::Point kArrowPosition(0, 30);
const engine::Color3B kDeselectedColor(200, 200, 200);

}  // namespace

AreaIcon* AreaIcon::create() {
    auto* icon = new AreaIcon();
    if (icon->init()) {
        icon->autorelease();
        return icon;
    }
    icon->release();
    return nullptr;
}

bool AreaIcon::init() {
    return Node::init();
}

void AreaIcon::setArea(AreaData* value) {
    if (!value) {
        ENGINE_ASSERT(false, "AreaIcon::setArea: no area");
        return;
    }
    // The old picture goes first so that only one child carries kPictureTag; otherwise lookups by
    // tag would be ambiguous.
    removeChildByTag(kPictureTag);
    engine::Sprite* picture = vask::makeSprite("stageicon_" + value->getID() + ".png");
    picture->setScale(kPictureScale);
    addChild(picture, kPictureZ, kPictureTag);
    area = value;
    // Called again, the icon keeps one plate, the one its selection calls for.
    replacePlate();
}

void AreaIcon::setSelected(bool value) {
    if (value == selected) return;
    engine::Node* picture = getChildByTag(kPictureTag);
    // Set before replacePlate(), which reads it to choose the image.
    selected = value;
    if (selected) {
        select(picture);
    } else {
        deselect(picture);
    }
    replacePlate();
}

void AreaIcon::select(engine::Node* picture) {
    if (picture) {
        engine::Action* bob = AnimationBuilder::activeAreaIcon();
        // The tag is how deselect() finds this endless action to stop it.
        bob->setTag(kActiveActionTag);
        picture->runAction(bob);
        picture->setColor(engine::Color3B::white());
    }
    engine::Sprite* arrow = vask::makeSprite("area_arrow.png");
    arrow->setPosition(kArrowPosition);
    addChild(arrow, kArrowZ, kArrowTag);
}

void AreaIcon::deselect(engine::Node* picture) {
    if (picture) {
        picture->stopActionByTag(kActiveActionTag);
        picture->setColor(kDeselectedColor);
        // The bob may be stopped up to 5 points off its start, so the picture is put back at the
        // origin.
        picture->setPosition(0, 0);
    }
    removeChildByTag(kArrowTag);
}

void AreaIcon::replacePlate() {
    removeChildByTag(kPlateTag);
    engine::Sprite* plate =
        vask::makeSprite(selected ? "area_icon_bg_selected.png" : "area_icon_bg_normal.png");
    addChild(plate, kPlateZ, kPlateTag);
}

void AreaIcon::setLocked(bool locked) {
    // The lock child itself is the state, so repeated calls with the same value neither stack
    // locks nor fail.
    engine::Node* lock = getChildByTag(kLockTag);
    if (locked && !lock) {
        addChild(vask::makeSprite("icon_lock.png"), kLockZ, kLockTag);
    } else if (!locked && lock) {
        lock->removeFromParent();
    }
}
