#pragma once
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "rube/JsonRead.h"
#include "rube/NamedItems.h"

namespace rube {

// Creates on `body` the fixture that `fixture` (one entry of a body's "fixture" array) describes, and
// records it in `fixtures` with its name and custom properties. Chains and loops give two fixtures (see
// SceneLoader), recorded as one entry whose mirror is the reversed winding. Throws FormatError before
// touching the body when the entry is unusable.
void readFixture(const json::Value& fixture, b2Body& body, NamedItems<b2Fixture>& fixtures);

}  // namespace rube
