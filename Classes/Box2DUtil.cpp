#include "Box2DUtil.h"

#include <box2d/b2_joint.h>
#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <vector>

namespace {

template <typename Change>
void changeFilters(b2Body* body, Change change) {
    if (!body) return;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        b2Filter filter = fixture->GetFilterData();
        change(filter);
        fixture->SetFilterData(filter);
    }
}

}  // namespace

b2Fixture* Box2DUtil::makeStaticRect(b2World* world, const engine::Rect& rect) {
    b2BodyDef bodyDef;
    bodyDef.type = b2_staticBody;
    bodyDef.position.Set(rect.origin.x / kPointsPerMetre, rect.origin.y / kPointsPerMetre);
    b2Body* body = world->CreateBody(&bodyDef);

    b2PolygonShape box;
    box.SetAsBox(rect.size.width / kPointsPerMetre, rect.size.height / kPointsPerMetre);
    b2FixtureDef fixtureDef;
    fixtureDef.shape = &box;
    fixtureDef.friction = 0.2f;
    fixtureDef.restitution = 0.2f;
    fixtureDef.density = 0.2f;
    fixtureDef.filter.categoryBits = 0x0001;
    fixtureDef.filter.maskBits = 0xFFFF;
    fixtureDef.filter.groupIndex = 0;
    fixtureDef.isSensor = false;
    return body->CreateFixture(&fixtureDef);
}

void Box2DUtil::setCategoryBit(b2Body* body, int bits) {
    changeFilters(body, [bits](b2Filter& filter) { filter.categoryBits = static_cast<uint16_t>(bits); });
}

void Box2DUtil::setMaskBit(b2Body* body, int bits) {
    changeFilters(body, [bits](b2Filter& filter) { filter.maskBits = static_cast<uint16_t>(bits); });
}

void Box2DUtil::destroyJoints(b2World* world, b2Body* body) {
    if (!world || !body) return;
    std::vector<b2Joint*> joints;
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) joints.push_back(edge->joint);
    for (b2Joint* joint : joints) world->DestroyJoint(joint);
}
