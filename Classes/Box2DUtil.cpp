/*
 * Makes a static box and edits Box2D bodies that already exist: the filter bits of a whole body,
 * or the joints around it. Both filter setters share one loop that reads, changes and writes back
 * each fixture's filter, so the fields they leave alone survive. Box2D locks the world during a
 * step, so makeStaticRect and destroyJoints have to be called outside one.
 */
#include "Box2DUtil.h"

#include <box2d/b2_gear_joint.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

template <typename Change>
void changeFilters(b2Body* body, Change change) {
    if (!body) return;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        // GetFilterData gives read-only access, so a copy is edited. Writing it back through
        // SetFilterData also makes Box2D filter the existing contacts again.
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
    // CreateFixture clones the shape, so a local box is enough here.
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
    // The cast keeps the low 16 bits: 0x10002 becomes 0x0002.
    changeFilters(body, [bits](b2Filter& filter) { filter.categoryBits = static_cast<uint16_t>(bits); });
}

void Box2DUtil::setMaskBit(b2Body* body, int bits) {
    // Same cast as for categories, so -1 becomes 0xFFFF, which accepts every category.
    changeFilters(body, [bits](b2Filter& filter) { filter.maskBits = static_cast<uint16_t>(bits); });
}

void Box2DUtil::destroyJoints(b2World* world, b2Body* body) {
    if (!world || !body) return;
    std::vector<b2Joint*> joints;
    // Pointers are collected before anything is destroyed, because DestroyJoint also frees the
    // edge this loop would be standing on.
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) joints.push_back(edge->joint);
    // A gear joint keeps pointers to the two joints it couples and to their bodies without being
    // attached to all of them: it goes first, or it would be left pointing at what is destroyed here.
    std::vector<b2Joint*> gears;
    for (b2Joint* joint = world->GetJointList(); joint; joint = joint->GetNext()) {
        if (joint->GetType() != e_gearJoint) continue;
        auto* gear = static_cast<b2GearJoint*>(joint);
        auto couples = [&](b2Joint* j) { return std::find(joints.begin(), joints.end(), j) != joints.end(); };
        if (couples(gear->GetJoint1()) || couples(gear->GetJoint2())) gears.push_back(gear);
    }
    for (b2Joint* gear : gears) {
        // A gear attached to the body itself is in both lists; taking it out here keeps the last
        // loop from destroying it twice.
        joints.erase(std::remove(joints.begin(), joints.end(), gear), joints.end());
        world->DestroyJoint(gear);
    }
    for (b2Joint* joint : joints) world->DestroyJoint(joint);
}
