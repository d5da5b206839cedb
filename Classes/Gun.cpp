/*
 * Builds the gun from a fixed base and two turning sprites, the barrel and the aiming mark, which
 * the other methods find again by tag. init must have added them before those methods are called.
 */
#include "Gun.h"

#include "Vask.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"

Gun* Gun::create() {
    auto* gun = new Gun();
    if (gun->init()) {
        gun->autorelease();
        return gun;
    }
    gun->release();
    return nullptr;
}

bool Gun::init() {
    if (!Node::init()) return false;
    engine::Sprite* base = vask::makeSprite("gun_base.png");
    base->setPosition(0, 0);
    addChild(base);
    engine::Sprite* barrel = vask::makeSprite("gun.png");
    // The anchor is the pivot: the barrel turns about a point 70 % up its height, the aiming mark
    // about its top edge.
    barrel->setAnchorPoint(engine::Point(0.5f, 0.7f));
    barrel->setPosition(1, -25);
    addChild(barrel, 0, kBarrelTag);
    engine::Sprite* target = vask::makeSprite("target.png");
    target->setAnchorPoint(engine::Point(0.5f, 1));
    target->setPosition(0, -25);
    addChild(target, 0, kTargetTag);
    return true;
}

void Gun::setGunDirection(float degrees) {
    gunDirection = degrees;
    getChildByTag(kBarrelTag)->setRotation(degrees);
    getChildByTag(kTargetTag)->setRotation(degrees);
}

void Gun::playShootAnimation() {
    getChildByTag(kBarrelTag)
        ->runAction(engine::Sequence::create(engine::ScaleTo::create(0.05f, 1.2f, 0.3f),
                                             engine::ScaleTo::create(0.05f, 0.7f, 1.2f),
                                             engine::ScaleTo::create(0.05f, 1.0f, 1.0f)));
}

// With the gun at (160, 400) the result is (161, 375). The gun's own rotation and scale are not
// taken into account.
engine::Point Gun::getSpawnPoint() const {
    return getChildByTag(kBarrelTag)->getPosition() + getPosition();
}

void Gun::setTargetVisible(bool visible) {
    getChildByTag(kTargetTag)->setVisible(visible);
}
