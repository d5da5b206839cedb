#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/media/ArmatureAnimation.h"
#include "engine/media/ArmatureData.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

// A skeletal animation node: the parts (bones) of an armature registered with ArmatureDataManager,
// posed by its ArmatureAnimation every frame while the node is in the running scene. Anchor
// (0.5, 0.5); the content size comes from the file and bone positions are measured from the anchor.
//
// Parts show sprite frames that are already in the sprite-frame cache when an animation starts; an
// armature never loads or unloads an atlas. A part whose frame is missing is logged once and not
// drawn. Parts are drawn in the file's bone order, after children with z < 0 and before the others.
class Armature : public Node {
public:
    // Null with a log line when no registered file has the armature.
    static Armature* create(const std::string& name);

    ArmatureAnimation* getAnimation() { return animation_.get(); }
    const ArmatureData& getArmatureData() const { return *data_; }

    // Whether a bone is drawn now (its animation shows it and its frame was found), and its pose.
    bool isBoneShown(const std::string& bone) const;
    bool getBonePose(const std::string& bone, BonePose& pose) const;

    void onEnter() override;
    void update(float dt) override;
    void draw(RenderContext& context, const AffineTransform& transform) override;

protected:
    Armature() = default;
    ~Armature() override;
    bool initWithData(std::shared_ptr<const ArmatureData> data);

private:
    friend class ArmatureAnimation;

    struct Part {
        RefPtr<Sprite> sprite;  // not a child: drawn by the armature with the bone's pose
        bool missingLogged = false;
    };

    // Finds the sprite frames of the bones the current animation shows.
    void prepareParts();
    int boneIndex(const std::string& bone) const;

    std::shared_ptr<const ArmatureData> data_;
    std::vector<Part> parts_;  // one per bone, in bone order
    std::unique_ptr<ArmatureAnimation> animation_;
};

}  // namespace engine
