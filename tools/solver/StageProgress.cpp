/*
 * Reads the physics world between shots and turns it into numbers that positions can be compared
 * by. The robots' places are recorded once at the start, and later measurements take each robot's
 * movement from there, so recordStart has to come before the first shot. The other checks keep no
 * state: they tell whether the robots have come to rest and how many parts are driven.
 */
#include "tools/solver/StageProgress.h"

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_settings.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "B2BodyNode.h"
#include "GameScene.h"

namespace solver {
namespace {

constexpr double kMostCountedMove = 3.0;  // metres: beyond that a robot is simply gone far
constexpr double kTiltWeight = 0.5;       // per radian
constexpr double kStuckWeight = 0.1;      // per mold stuck to a robot

bool isRobot(b2Body* body) {
    B2BodyNode* node = B2BodyNode::fromBody(body);
    return node && node->getType() == "enemy";
}

// Counts the joints attached to the body, whatever their type or other end.
int stuckMolds(b2Body* robot) {
    int count = 0;
    for (b2JointEdge* edge = robot->GetJointList(); edge; edge = edge->next) ++count;
    return count;
}

}  // namespace

void StageProgress::recordStart(GameScene* scene) {
    start_.clear();
    for (b2Body* body = scene->world->GetBodyList(); body; body = body->GetNext())
        if (isRobot(body)) start_[body] = body->GetPosition();
}

// Robots no longer in the world add nothing, so `advance` compares best between positions with
// equal robotsLeft. One robot 5 m away, tilted by 1 radian, with 2 joints gives 3 + 0.5 + 0.2 =
// 3.7.
Progress StageProgress::measure(GameScene* scene) const {
    Progress progress;
    for (b2Body* body = scene->world->GetBodyList(); body; body = body->GetNext()) {
        if (!isRobot(body)) continue;
        ++progress.robotsLeft;
        auto start = start_.find(body);
        // A robot without a recorded start counts as not moved.
        b2Vec2 from = start == start_.end() ? body->GetPosition() : start->second;
        double moved = std::min(static_cast<double>((body->GetPosition() - from).Length()), kMostCountedMove);
        // The remainder drops full turns: an angle of 6.0 becomes about -0.28, a tilt of 0.28.
        // Lying on its side is already the most that counts.
        double tilt = std::min(std::fabs(std::remainder(body->GetAngle(), 2 * M_PI)), M_PI / 2);
        int stuck = stuckMolds(body);
        progress.advance += moved + kTiltWeight * tilt + kStuckWeight * stuck;
        char place[64];
        // The text must stay free of spaces, because StageTrial::parseFacts reads the key back as
        // a single word.
        std::snprintf(place, sizeof place, "%.2f,%.2f,%.1f,%d;", body->GetPosition().x, body->GetPosition().y,
                      tilt, stuck);
        progress.key += place;
    }
    return progress;
}

bool StageProgress::robotsAtRest(GameScene* scene) {
    for (b2Body* body = scene->world->GetBodyList(); body; body = body->GetNext()) {
        if (!isRobot(body) || !body->IsAwake()) continue;
        // Squared lengths are compared, which spares the square root; turning on the spot counts
        // as moving too.
        if (body->GetLinearVelocity().LengthSquared() > b2_linearSleepTolerance * b2_linearSleepTolerance ||
            std::fabs(body->GetAngularVelocity()) > b2_angularSleepTolerance)
            return false;
    }
    return true;
}

int StageProgress::movers(GameScene* scene) {
    int count = 0;
    for (b2Body* body = scene->world->GetBodyList(); body; body = body->GetNext())
        count += body->GetType() == b2_kinematicBody;
    // Only the motor's enabled flag is read, so a motor set to speed zero counts as well. The
    // joint's type decides which cast is valid.
    for (b2Joint* joint = scene->world->GetJointList(); joint; joint = joint->GetNext()) {
        switch (joint->GetType()) {
            case e_revoluteJoint:
                count += static_cast<b2RevoluteJoint*>(joint)->IsMotorEnabled();
                break;
            case e_prismaticJoint:
                count += static_cast<b2PrismaticJoint*>(joint)->IsMotorEnabled();
                break;
            case e_wheelJoint:
                count += static_cast<b2WheelJoint*>(joint)->IsMotorEnabled();
                break;
            default:
                break;
        }
    }
    return count;
}

}  // namespace solver
