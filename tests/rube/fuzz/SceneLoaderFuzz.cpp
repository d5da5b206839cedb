// libFuzzer entry: any text either loads into a world that Box2D can step, or fails cleanly leaving the
// world empty. Box2D's own assertions (enabled in Debian's build) count as findings.
#include <box2d/box2d.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rube/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    b2World world(b2Vec2(0.0f, -10.0f));
    rube::SceneLoader loader(false);
    std::string error;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!loader.readFromString(text, error, &world)) {
        if (error.empty() || world.GetBodyCount() != 0 || world.GetJointCount() != 0) std::abort();
        return 0;
    }
    for (b2Body* body : loader.getAllBodies()) loader.getCustomString(body, "type", "");
    world.Step(1.0f / 60.0f, 8, 3);
    return 0;
}
