/*
 * Turns one joint entry of a scene into a Box2D joint. createJoint picks a builder by the entry's
 * type and hands it the two connected bodies; the builder fills a definition, checking values as
 * it reads, and passes it to create as its last step, so a rejected entry leaves the world
 * unchanged. Gears take their bodies from two joints that already exist, hence their separate
 * entry point. Bodies should have their fixtures and positions before any joint is made, because
 * spring constants are derived from their masses and a default mouse target from their placement.
 */
#include "rube/JointReader.h"

#include <box2d/b2_common.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_friction_joint.h>
#include <box2d/b2_gear_joint.h>
#include <box2d/b2_motor_joint.h>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_pulley_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_wheel_joint.h>

#include <string>
#include <string_view>

#include "rube/FormatError.h"

namespace rube {
namespace {

using json::Value;

// The two bodies a joint connects and what every joint type says about them.
struct Ends {
    // The world owns both bodies; these pointers only borrow them while the joint is built.
    b2Body* bodyA;
    b2Body* bodyB;
    b2Vec2 anchorA;  // in bodyA's frame
    b2Vec2 anchorB;  // in bodyB's frame
    bool collideConnected;
};

std::string typeOf(const Value& joint) {
    if (!json::find(joint, "type")) throw FormatError("needs a \"type\"");
    return json::getString(joint, "type");
}

// The index counts from 0 in file order: with three bodies the accepted range is 0..2.
b2Body* bodyAt(const Value& joint, const char* key, const std::vector<b2Body*>& bodies) {
    const Value* index = json::find(joint, key);
    if (!index) throw FormatError(std::string("needs \"") + key + "\"");
    // With no bodies the range below would be 0..-1, which no index can meet, so this case gets
    // its own message.
    if (bodies.empty()) throw FormatError(std::string("\"") + key + "\": the scene has no bodies");
    return bodies[json::toInt(*index, key, 0, static_cast<int>(bodies.size()) - 1)];
}

Ends readEnds(const Value& joint, const std::vector<b2Body*>& bodies) {
    Ends ends{bodyAt(joint, "bodyA", bodies), bodyAt(joint, "bodyB", bodies),
              json::getVector(joint, "anchorA", b2Vec2_zero), json::getVector(joint, "anchorB", b2Vec2_zero),
              json::getBool(joint, "collideConnected", false)};
    // Box2D asserts that a joint's two bodies differ.
    if (ends.bodyA == ends.bodyB) throw FormatError("\"bodyA\" and \"bodyB\" are the same body");
    return ends;
}

float nonNegative(const Value& joint, std::string_view key) {
    return json::getFloatAtLeast(joint, key, 0.0f, 0.0f);
}

// Takes the axis in bodyA's frame under either of two keys, "localAxisA" first. If both are
// missing, the zero vector fails the length test and the error names "localAxis1".
b2Vec2 readAxis(const Value& joint) {
    const char* key = json::find(joint, "localAxisA") ? "localAxisA" : "localAxis1";
    b2Vec2 axis = json::getVector(joint, key, b2Vec2_zero);
    // Normalize scales the axis in place and returns its former length: (3, 4) becomes (0.6, 0.8)
    // and gives 5. A near-zero vector cannot be scaled to a direction.
    if (axis.Normalize() < b2_epsilon) throw FormatError(std::string("\"") + key + "\" has no direction");
    return axis;
}

// Checks the order even when the limit is disabled, since both values go into the definition
// regardless. Equal limits are accepted and leave no play. The unit depends on the caller: radians
// for a revolute joint, length along the axis for a prismatic one.
void readLimits(const Value& joint, float& lower, float& upper) {
    lower = json::getFloat(joint, "lowerLimit", 0.0f);
    upper = json::getFloat(joint, "upperLimit", 0.0f);
    if (lower > upper) throw FormatError("\"lowerLimit\" is above \"upperLimit\"");
}

// Fills in what the definitions have in common and creates the joint, so the type's own fields
// must be set before the call. The world owns the result.
template <class Def>
b2Joint* create(b2World& world, Def& def, const Ends& ends) {
    def.bodyA = ends.bodyA;
    def.bodyB = ends.bodyB;
    def.collideConnected = ends.collideConnected;
    return world.CreateJoint(&def);
}

b2Joint* revolute(const Value& joint, const Ends& ends, b2World& world) {
    b2RevoluteJointDef def;
    def.localAnchorA = ends.anchorA;
    def.localAnchorB = ends.anchorB;
    def.referenceAngle = json::getFloat(joint, "refAngle", 0.0f);
    def.enableLimit = json::getBool(joint, "enableLimit", false);
    readLimits(joint, def.lowerAngle, def.upperAngle);
    def.enableMotor = json::getBool(joint, "enableMotor", false);
    // The sign of the speed gives the direction of turning, so it may be negative; the torque is
    // only a cap on the effort and may not.
    def.motorSpeed = json::getFloat(joint, "motorSpeed", 0.0f);
    def.maxMotorTorque = nonNegative(joint, "maxMotorTorque");
    return create(world, def, ends);
}

b2Joint* prismatic(const Value& joint, const Ends& ends, b2World& world) {
    b2PrismaticJointDef def;
    def.localAnchorA = ends.anchorA;
    def.localAnchorB = ends.anchorB;
    // Limits and motor speed are both measured along this axis, which turns with bodyA.
    def.localAxisA = readAxis(joint);
    def.referenceAngle = json::getFloat(joint, "refAngle", 0.0f);
    def.enableLimit = json::getBool(joint, "enableLimit", false);
    readLimits(joint, def.lowerTranslation, def.upperTranslation);
    def.enableMotor = json::getBool(joint, "enableMotor", false);
    def.maxMotorForce = nonNegative(joint, "maxMotorForce");
    def.motorSpeed = json::getFloat(joint, "motorSpeed", 0.0f);
    return create(world, def, ends);
}

// Without a frequency the joint holds its length rigidly; with one it is a spring of that rest length.
b2Joint* distance(const Value& joint, const Ends& ends, b2World& world) {
    b2DistanceJointDef def;
    def.localAnchorA = ends.anchorA;
    def.localAnchorB = ends.anchorB;
    def.length = json::getLength(joint, "length", 0.0f);
    float frequency = nonNegative(joint, "frequency");
    float dampingRatio = nonNegative(joint, "dampingRatio");
    if (frequency > 0.0f) {
        // Box2D wants stiffness and damping, which depend on the bodies' masses. Two bodies of
        // mass 2 have an effective mass of 1, so 1 Hz gives a stiffness of about (2 * pi)^2 =
        // 39.5. The result is not updated if a mass changes later.
        b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, ends.bodyA, ends.bodyB);
        // The range is opened fully so that only the spring acts on the length.
        def.minLength = 0.0f;
        def.maxLength = b2_maxFloat;
    } else {
        // Equal bounds make Box2D solve the length as a rigid constraint; the stiffness stays at
        // its default of 0.
        def.minLength = def.length;
        def.maxLength = def.length;
    }
    return create(world, def, ends);
}

// Box2D 2.4 has no rope joint; a distance joint that may shorten freely but not stretch past maxLength
// behaves the same.
b2Joint* rope(const Value& joint, const Ends& ends, b2World& world) {
    b2DistanceJointDef def;
    def.localAnchorA = ends.anchorA;
    def.localAnchorB = ends.anchorB;
    def.maxLength = json::getLength(joint, "maxLength", 0.0f);
    // The stiffness stays 0, so this rest length exerts no pull. With maxLength 3, anchors 2 apart
    // move freely and the joint acts only once they reach 3.
    def.length = def.maxLength;
    def.minLength = 0.0f;
    return create(world, def, ends);
}

b2Joint* wheel(const Value& joint, const Ends& ends, b2World& world) {
    b2WheelJointDef def;
    def.localAnchorA = ends.anchorA;
    def.localAnchorB = ends.anchorB;
    def.localAxisA = readAxis(joint);
    def.enableMotor = json::getBool(joint, "enableMotor", false);
    def.motorSpeed = json::getFloat(joint, "motorSpeed", 0.0f);
    def.maxMotorTorque = nonNegative(joint, "maxMotorTorque");
    float frequency = nonNegative(joint, "springFrequency");
    float dampingRatio = nonNegative(joint, "springDampingRatio");
    // The spring works along the axis. Unlike in distance, a frequency of 0 does not mean rigid:
    // the stiffness is 0 and the wheel slides along the axis unsprung.
    b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, ends.bodyA, ends.bodyB);
    return create(world, def, ends);
}

b2Joint* motor(const Value& joint, const Ends& ends, b2World& world) {
    b2MotorJointDef def;
    // Files exported before the editor's 1.7 keep the offset under "anchorA".
    const char* offsetKey = json::find(joint, "linearOffset") ? "linearOffset" : "anchorA";
    // The offset is the position wanted for bodyB's origin in bodyA's frame. This joint type has
    // no anchors, so those in `ends` go unused.
    def.linearOffset = json::getVector(joint, offsetKey, b2Vec2_zero);
    def.angularOffset = json::getFloat(joint, "refAngle", 0.0f);
    def.maxForce = nonNegative(joint, "maxForce");
    def.maxTorque = nonNegative(joint, "maxTorque");
    // The share of the position error corrected in each step. At 0, also the value when the key is
    // missing, the joint only resists relative motion and does not steer towards the offset.
    def.correctionFactor = json::getFloat(joint, "correctionFactor", 0.0f);
    if (def.correctionFactor < 0.0f || def.correctionFactor > 1.0f) {
        throw FormatError("\"correctionFactor\": " + std::to_string(def.correctionFactor) +
                          " is outside 0..1");
    }
    return create(world, def, ends);
}

b2Joint* weld(const Value& joint, const Ends& ends, b2World& world) {
    b2WeldJointDef def;
    def.localAnchorA = ends.anchorA;
    def.localAnchorB = ends.anchorB;
    def.referenceAngle = json::getFloat(joint, "refAngle", 0.0f);
    float frequency = nonNegative(joint, "frequency");
    float dampingRatio = nonNegative(joint, "dampingRatio");
    // Derived from the bodies' rotational inertia, so only the angle becomes springy while the
    // anchors stay pinned together. A frequency of 0 gives stiffness 0, which Box2D treats as a
    // fully rigid weld.
    b2AngularStiffness(def.stiffness, def.damping, frequency, dampingRatio, ends.bodyA, ends.bodyB);
    return create(world, def, ends);
}

b2Joint* friction(const Value& joint, const Ends& ends, b2World& world) {
    b2FrictionJointDef def;
    def.localAnchorA = ends.anchorA;
    def.localAnchorB = ends.anchorB;
    // These caps are the whole strength of the joint: with both at 0 it has no effect.
    def.maxForce = nonNegative(joint, "maxForce");
    def.maxTorque = nonNegative(joint, "maxTorque");
    return create(world, def, ends);
}

// The target is a world point; a file without one aims at bodyB's anchor.
b2Joint* mouse(const Value& joint, const Ends& ends, b2World& world) {
    b2MouseJointDef def;
    // The default depends on where bodyB stands now: unrotated at (5, 2) with anchor (1, 0), it
    // aims at (6, 2).
    def.target = json::getVector(joint, "target", ends.bodyB->GetWorldPoint(ends.anchorB));
    def.maxForce = nonNegative(joint, "maxForce");
    float frequency = nonNegative(joint, "frequency");
    float dampingRatio = nonNegative(joint, "dampingRatio");
    b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, ends.bodyA, ends.bodyB);
    return create(world, def, ends);
}

b2Joint* pulley(const Value& joint, const Ends& ends, b2World& world) {
    b2PulleyJointDef def;
    // Ground anchors are fixed world points, unlike the local anchors below, which move with their
    // bodies.
    def.groundAnchorA = json::getVector(joint, "groundAnchorA", b2Vec2_zero);
    def.groundAnchorB = json::getVector(joint, "groundAnchorB", b2Vec2_zero);
    def.localAnchorA = ends.anchorA;
    def.localAnchorB = ends.anchorB;
    def.lengthA = json::getLength(joint, "lengthA", 0.0f);
    def.lengthB = json::getLength(joint, "lengthB", 0.0f);
    // The pulley keeps lengthA + ratio * lengthB constant. With lengths 3 and 4 and ratio 2 the
    // sum is 11, so when side A grows to 5, side B shrinks to 3. A missing ratio reads as 0 and is
    // refused, as it would uncouple side B.
    def.ratio = json::getFloat(joint, "ratio", 0.0f);
    if (!(def.ratio > b2_epsilon))
        throw FormatError("\"ratio\": " + std::to_string(def.ratio) + " must be above 0");
    return create(world, def, ends);
}

b2Joint* jointAt(const Value& gear, const char* key, const std::vector<b2Joint*>& joints) {
    const Value* index = json::find(gear, key);
    if (!index) throw FormatError(std::string("needs \"") + key + "\"");
    int at = json::toInt(*index, key, 0, static_cast<int>(joints.size()) - 1);
    b2Joint* joint = joints[at];
    // Gears are null in the list, so a gear coupled to another gear is refused here too, before
    // the pointer is used.
    if (!joint || (joint->GetType() != e_revoluteJoint && joint->GetType() != e_prismaticJoint)) {
        throw FormatError(std::string("\"") + key + "\": joint " + std::to_string(at) +
                          " is not a revolute or prismatic joint");
    }
    // Box2D steps a gear with the islands of its own two bodies, which leave out disabled bodies: a
    // disabled body on a coupled joint would be read from outside the island.
    if (!joint->GetBodyA()->IsEnabled() || !joint->GetBodyB()->IsEnabled()) {
        throw FormatError(std::string("\"") + key + "\": joint " + std::to_string(at) +
                          " has an inactive body");
    }
    // The gear acts on the bodyB of each coupled joint, so that one must be able to respond to
    // forces; bodyA may be static.
    if (joint->GetBodyB()->GetType() != b2_dynamicBody) {
        throw FormatError(std::string("\"") + key + "\": joint " + std::to_string(at) +
                          " moves a body that is not dynamic");
    }
    return joint;
}

}  // namespace

// Answers false for an entry that is not an object, leaving createJoint to report it, but throws
// FormatError itself when an object has no "type".
bool isGearJoint(const Value& joint) {
    return joint.IsObject() && typeOf(joint) == "gear";
}

b2Joint* createJoint(const Value& joint, const std::vector<b2Body*>& bodies, b2World& world) {
    if (!joint.IsObject()) throw FormatError("is not an object");
    struct Kind {
        std::string_view type;
        b2Joint* (*create)(const Value&, const Ends&, b2World&);
    };
    static const Kind kinds[] = {{"revolute", revolute}, {"prismatic", prismatic}, {"distance", distance},
                                 {"rope", rope},         {"wheel", wheel},         {"motor", motor},
                                 {"weld", weld},         {"friction", friction},   {"mouse", mouse},
                                 {"pulley", pulley}};
    std::string type = typeOf(joint);
    for (const Kind& kind : kinds) {
        // The ends are read only once the type is known, so an unknown type is reported ahead of a
        // bad body index. "gear" is not in the table and would be reported as unknown: callers
        // must sort gears out with isGearJoint first.
        if (kind.type == type) return kind.create(joint, readEnds(joint, bodies), world);
    }
    throw FormatError("\"type\": unknown joint type \"" + type + "\"");
}

// Expects an entry that isGearJoint accepted. The gear keeps pointers to both coupled joints, so
// it must be destroyed before either of them.
b2Joint* createGearJoint(const Value& joint, const std::vector<b2Joint*>& joints, b2World& world) {
    b2GearJointDef def;
    def.joint1 = jointAt(joint, "joint1", joints);
    def.joint2 = jointAt(joint, "joint2", joints);
    if (def.joint1 == def.joint2) throw FormatError("\"joint1\" and \"joint2\" are the same joint");
    // Box2D keeps coordinate1 + ratio * coordinate2 constant: with ratio 2, joint2 turning by 0.5
    // rad turns joint1 by -1 rad.
    def.ratio = json::getFloat(joint, "ratio", 0.0f);
    // The gear's own bodies are the moving bodies of the coupled joints, not read from the entry.
    Ends ends{def.joint1->GetBodyB(), def.joint2->GetBodyB(), b2Vec2_zero, b2Vec2_zero,
              json::getBool(joint, "collideConnected", false)};
    if (ends.bodyA == ends.bodyB) throw FormatError("the two joints move the same body");
    return create(world, def, ends);
}

}  // namespace rube
