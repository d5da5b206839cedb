#pragma once
#include <box2d/b2_body.h>

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/io/PropertyMap.h"
#include "engine/scene/Node.h"

// One Box2D body tied to one visible node (usually a sprite), with the body's game type ("mold",
// "enemy", "deadline", "gimic", "wall") and extra properties.
//
// Units: 100 points per metre on both axes; node rotation = -(body angle in degrees).
// User data: the body's user data is the visible node, the visible node's user data is this node, so
// contact code goes body -> visible node -> B2BodyNode (`fromBody`). A body whose user data is null has
// no node.
//
// The world owns the body: neither this node nor its destructor ever touches a body it was not asked to
// destroy (a scene deletes its world before its nodes go). `destroy()` is the one way to end a body
// together with its node; afterwards `getBody()` is null and every call on the node is harmless.
class B2BodyNode : public engine::Node {
public:
    // Null (logged) when the body or the sprite is missing.
    static B2BodyNode* create(b2Body* body, engine::Node* sprite);
    // The node of `body` by the user-data convention; null when the body has none.
    static B2BodyNode* fromBody(b2Body* body);

    bool initWithBodyAndSprite(b2Body* body, engine::Node* sprite);

    virtual b2Body* getBody() const { return body; }
    virtual void setBody(b2Body* newBody) { body = newBody; }
    virtual engine::Node* getSprite() const { return sprite.get(); }
    virtual void setSprite(engine::Node* newSprite) { sprite = newSprite; }
    virtual const std::string& getType() const { return type; }
    virtual void setType(const std::string& newType) { type = newType; }

    // Adds this node to `parent`, and the sprite too unless it sits in a sprite batch (which draws it
    // where it is). A sprite with another parent is moved to `parent`, keeping its running actions.
    void addTo(engine::Node* parent);
    // Sprite position = body position x 100, sprite rotation = -(body angle) in degrees.
    void syncPos();
    // Moves the body to `position` (points) at `degrees` (Box2D's sense, counter-clockwise); the sprite
    // follows at the next syncPos.
    void setTransform(const engine::Point& position, float degrees);
    // Category bits of every fixture; masks and groups kept.
    void setCategoryBit(int bits);
    // Destroys the body's joints and the body, removes this node and the sprite from their parents with
    // clean-up and clears `body`. A second call does nothing. Refused (logged) while the world steps.
    void destroy();

    engine::PropertyMap& getMap() { return map; }
    const engine::PropertyMap& getMap() const { return map; }

    // Syncing is the scene's job after each world step, so the scheduled update does nothing.
    void update(float dt) override;

protected:
    B2BodyNode() = default;
    ~B2BodyNode() override;

private:
    b2Body* body = nullptr;               // owned by the world
    engine::RefPtr<engine::Node> sprite;  // also in the scene graph; kept so its user data can be cleared
    std::string type;
    engine::PropertyMap map;
};
