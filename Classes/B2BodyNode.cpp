/*
 * Links a Box2D body and a visible node through their user data and converts between metres and
 * points. Positions flow from body to sprite in syncPos(); setTransform() goes the other way, into
 * the body alone. destroy() takes the pair apart, joints first.
 */
#include "B2BodyNode.h"

#include <box2d/b2_world.h>

#include <utility>

#include "Box2DUtil.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteBatchNode.h"

namespace {

constexpr float kPointsPerMetre = Box2DUtil::kPointsPerMetre;

}  // namespace

B2BodyNode* B2BodyNode::create(b2Body* body, engine::Node* sprite) {
    auto* node = new B2BodyNode();
    if (node->initWithBodyAndSprite(body, sprite)) {
        node->autorelease();
        return node;
    }
    node->release();
    return nullptr;
}

B2BodyNode* B2BodyNode::fromBody(b2Body* body) {
    if (!body) return nullptr;
    // The cast must name engine::Node, the pointer type that initWithBodyAndSprite stored as an
    // integer.
    auto* visible = reinterpret_cast<engine::Node*>(body->GetUserData().pointer);
    return visible ? static_cast<B2BodyNode*>(visible->getUserData()) : nullptr;
}

bool B2BodyNode::initWithBodyAndSprite(b2Body* newBody, engine::Node* newSprite) {
    if (!newBody || !newSprite) {
        engine::logError("physics", "B2BodyNode needs a body and a visible node (body %s, node %s)",
                         newBody ? "given" : "missing", newSprite ? "given" : "missing");
        return false;
    }
    bool ok = Node::init();
    body = newBody;
    sprite = newSprite;
    // Both links are needed: fromBody() goes from the body to the sprite and from there to this
    // node.
    sprite->setUserData(this);
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(sprite.get());
    syncPos();
    scheduleUpdate();
    return ok;
}

B2BodyNode::~B2BodyNode() {
    // The sprite may outlive this node (a holder, an action); it must not point back at a freed node.
    if (sprite && sprite->getUserData() == this) sprite->setUserData(nullptr);
}

void B2BodyNode::addTo(engine::Node* parent) {
    if (!parent) return;
    parent->addChild(this);
    engine::Node* current = sprite ? sprite->getParent() : nullptr;
    if (!sprite || current == parent || dynamic_cast<engine::SpriteBatchNode*>(current)) return;
    if (current) sprite->removeFromParentAndCleanup(false);
    parent->addChild(sprite.get());
}

void B2BodyNode::syncPos() {
    if (!body || !sprite) return;
    const b2Vec2& position = body->GetPosition();
    sprite->setPosition(position.x * kPointsPerMetre, position.y * kPointsPerMetre);
    // The sign flips because the two sides turn in opposite senses: a body angle of +90 degrees
    // gives a sprite rotation of -90.
    sprite->setRotation(-body->GetAngle() * Box2DUtil::kDegreesPerRadian);
}

// A position of (250, 100) points becomes (2.5, 1) metres.
void B2BodyNode::setTransform(const engine::Point& position, float degrees) {
    if (!body) return;
    body->SetTransform(b2Vec2(position.x / kPointsPerMetre, position.y / kPointsPerMetre),
                       degrees * Box2DUtil::kRadiansPerDegree);
}

void B2BodyNode::setCategoryBit(int bits) {
    if (body) Box2DUtil::setCategoryBit(body, bits);
}

void B2BodyNode::destroy() {
    // Removing this node from its parent may drop the last reference to it.
    engine::RefPtr<B2BodyNode> keepAlive(this);
    // On a second call `body` is already null, so only the removals below run again, with nothing
    // left to remove.
    if (body) {
        b2World* world = body->GetWorld();
        if (world->IsLocked()) {
            // Box2D would silently keep the body, leaving it pointing at a sprite about to go.
            engine::logError("physics", "B2BodyNode::destroy during a world step refused; queue a command");
            return;
        }
        Box2DUtil::destroyJoints(world, body);
        // The exchange clears the member before DestroyBody runs, so the node does not hold a
        // dangling pointer even during that call.
        world->DestroyBody(std::exchange(body, nullptr));
    }
    removeFromParentAndCleanup(true);
    if (sprite) sprite->removeFromParentAndCleanup(true);
}

void B2BodyNode::update(float) {}
