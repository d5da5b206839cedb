/*
 * Builds the body first, then the node that ties it to the sprite, and pushes the body last.
 */
#include "AddSprite.h"

#include "B2BodyNode.h"
#include "GB2ShapeCache.h"
#include "engine/core/Log.h"

namespace vaskcommand {

AddSprite* AddSprite::create(b2World* world) {
    return new AddSprite(world);
}

void AddSprite::execute() {
    if (!world || !sprite || !parentNode) {
        engine::logError("physics", "AddSprite without a %s; nothing added",
                         !world    ? "world"
                         : !sprite ? "sprite"
                                   : "parent node");
        return;
    }
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world->CreateBody(&def);
    GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(body, fixName);

    B2BodyNode* node = B2BodyNode::create(body, sprite.get());
    node->addTo(parentNode.get());
    node->setTransform(pos, 0);
    // setTransform moves only the body, so the sprite is brought to `pos` here instead of waiting
    // for the next sync.
    node->syncPos();
    // Must come after addFixturesToBody, since the bits are written to fixtures the body already
    // has.
    node->setCategoryBit(0);
    body->ApplyForceToCenter(force, true);
}

}  // namespace vaskcommand
