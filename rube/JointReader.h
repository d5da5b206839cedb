#pragma once
#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include <vector>

#include "rube/JsonRead.h"

namespace rube {

// Whether `joint` (one entry of the "joint" array) is a gear joint, which needs the joints it couples
// and so is created after all the others.
bool isGearJoint(const json::Value& joint);

// Creates the joint that a non-gear entry describes between two of `bodies` (the scene's bodies in file
// order). Throws FormatError, creating nothing, when the entry is unusable.
b2Joint* createJoint(const json::Value& joint, const std::vector<b2Body*>& bodies, b2World& world);

// Creates a gear joint coupling two of `joints` (the scene's joints in file order, null for gears),
// which must be revolute or prismatic joints between active bodies whose bodyB is dynamic.
b2Joint* createGearJoint(const json::Value& joint, const std::vector<b2Joint*>& joints, b2World& world);

}  // namespace rube
