/*
 * Ties an armature's shared data, its animation player and one sprite slot per bone into a scene
 * node. Starting an animation calls back into prepareParts, which fills the slots; update then
 * moves the play head, and draw samples a pose for each bone and applies it to that bone's sprite.
 * The slots and the data's bone list share their indices, so the two must stay the same length.
 */
#include "engine/media/Armature.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/media/ArmatureDataManager.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {
namespace {

constexpr const char* kTag = "armature";

}  // namespace

Armature* Armature::create(const std::string& name) {
    std::shared_ptr<const ArmatureData> data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data) {
        logError(kTag, "no registered file has the armature \"%s\"", name.c_str());
        return nullptr;
    }
    auto* armature = new Armature();
    if (armature->initWithData(std::move(data))) return static_cast<Armature*>(armature->autorelease());
    armature->release();
    return nullptr;
}

Armature::~Armature() = default;

// Needs non-null data, which create has checked. The data is stored before the animation is built,
// because the animation reads it through its owner.
bool Armature::initWithData(std::shared_ptr<const ArmatureData> data) {
    if (!Node::init()) return false;
    data_ = std::move(data);
    parts_.resize(data_->bones.size());
    animation_ = std::make_unique<ArmatureAnimation>(*this);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(data_->size);
    return true;
}

// Runs from ArmatureAnimation::play once the new animation is current. Sprites found earlier are
// kept, so a later play looks up only the bones still without one, including those whose frame was
// missing before.
void Armature::prepareParts() {
    const AnimationData* animation = data_->findAnimation(animation_->getCurrentMovementID());
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (size_t i = 0; i < parts_.size(); ++i) {
        const BoneData& bone = data_->bones[i];
        Part& part = parts_[i];
        if (part.sprite || !animation || !animation->tracks.count(bone.name)) continue;
        if (!frames->hasSpriteFrame(bone.frameName)) {
            if (!part.missingLogged) {
                logError(kTag, "%s: bone %s: no sprite frame \"%s\" in the cache, the part is not drawn",
                         data_->name.c_str(), bone.name.c_str(), bone.frameName.c_str());
                part.missingLogged = true;
            }
            continue;
        }
        part.sprite = Sprite::createWithSpriteFrame(frames->getSpriteFrameByName(bone.frameName));
        if (part.sprite) part.sprite->setBlendMode(bone.blend);
    }
}

int Armature::boneIndex(const std::string& bone) const {
    for (size_t i = 0; i < data_->bones.size(); ++i) {
        if (data_->bones[i].name == bone) return static_cast<int>(i);
    }
    return -1;
}

bool Armature::getBonePose(const std::string& bone, BonePose& pose) const {
    int index = boneIndex(bone);
    return index >= 0 && animation_->getBonePose(static_cast<size_t>(index), pose);
}

bool Armature::isBoneShown(const std::string& bone) const {
    BonePose pose;
    // The index cannot be -1 here: getBonePose has already failed for an unknown bone.
    return getBonePose(bone, pose) && parts_[static_cast<size_t>(boneIndex(bone))].sprite;
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::update(float dt) {
    // Callbacks may remove this armature or its parent; it stays alive until the update is done.
    RefPtr<Armature> keepAlive(this);
    animation_->update(dt);
}

void Armature::draw(RenderContext& context, const AffineTransform& transform) {
    Point origin = getAnchorPointInPoints();
    float opacity = getDisplayedOpacity() / 255.0f;
    Color3B color = getDisplayedColor();
    for (size_t i = 0; i < parts_.size(); ++i) {
        Sprite* sprite = parts_[i].sprite.get();
        BonePose pose;
        if (!sprite || !animation_->getBonePose(i, pose)) continue;
        // Bone positions are relative to the anchor, so its offset is added before the sprite is
        // drawn in the node's space.
        sprite->setPosition(origin + pose.position);
        sprite->setScale(pose.scaleX, pose.scaleY);
        sprite->setRotation(pose.rotation);
        // Adding 0.5 makes the cast round: a pose opacity of 128 under a displayed opacity of 51
        // gives 25.6, stored as 26. The clamp comes first, so the sum stays at or below 255.5 and
        // fits the byte.
        sprite->setOpacity(static_cast<uint8_t>(std::clamp(pose.opacity * opacity, 0.0f, 255.0f) + 0.5f));
        sprite->setColor(color);
        sprite->visit(context, transform);
    }
}

}  // namespace engine
