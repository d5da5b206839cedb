#pragma once
#include <string>

#include "VASKCommand.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace vaskcommand {

// Throws out a decoration piece: a dynamic body with the catalog shape `fixName`, tied to `sprite`,
// added to `parentNode` at `pos` (the parent's points), colliding with nothing (category 0) and pushed
// by `force` (newtons, for one step). The node's type stays empty. The command keeps the sprite and
// the parent alive until it runs; without either it does nothing.
class AddSprite : public VASKCommand {
public:
    static AddSprite* create(b2World* world);
    void execute() override;

    virtual const b2Vec2& getForce() const { return force; }
    virtual void setForce(const b2Vec2& newForce) { force = newForce; }
    virtual const std::string& getFixName() const { return fixName; }
    virtual void setFixName(const std::string& name) { fixName = name; }
    virtual engine::Sprite* getSprite() const { return sprite.get(); }
    virtual void setSprite(engine::Sprite* newSprite) { sprite = newSprite; }
    virtual engine::Node* getParentNode() const { return parentNode.get(); }
    virtual void setParentNode(engine::Node* node) { parentNode = node; }
    virtual const engine::Point& getPos() const { return pos; }
    virtual void setPos(const engine::Point& newPos) { pos = newPos; }

private:
    explicit AddSprite(b2World* world) : VASKCommand(world) {}

    b2Vec2 force{0, 0};
    std::string fixName;
    engine::RefPtr<engine::Sprite> sprite;
    engine::RefPtr<engine::Node> parentNode;
    engine::Point pos;
};

}  // namespace vaskcommand
