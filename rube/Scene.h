#pragma once
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>

#include <string>
#include <vector>

#include "rube/CustomProperties.h"
#include "rube/NamedItems.h"
#include "rube/SceneImage.h"
#include "rube/WorldSettings.h"

namespace rube {

// What a loaded scene file says beyond the Box2D objects it created: names, custom properties, world
// settings and images.
struct Scene {
    WorldSettings settings;
    CustomProperties worldProperties;
    NamedItems<b2Body> bodies;
    NamedItems<b2Fixture> fixtures;
    NamedItems<b2Joint> joints;
    std::vector<SceneImage> images;
    std::vector<std::string> warnings;  // what was skipped (malformed images), one line each
};

}  // namespace rube
