#pragma once
#include <box2d/b2_collision.h>
#include <box2d/b2_world.h>

#include <memory>
#include <string>
#include <vector>

#include "Report.h"
#include "rube/SceneLoader.h"

namespace validate {

// A body of a stage file with the custom properties the stage builder reads.
struct StageBody {
    std::string label;  // its name in the file, or "body[i]"
    b2Body* body = nullptr;
    std::string imageType;
    std::string imageName;
    std::string type;
    float imageScale = 0;
    std::string enemyName;
    b2AABB box;  // every fixture, in metres
};

// One stage file read the way the stage builder reads it: into a fresh world with gravity (0, -10),
// by the R.U.B.E. loader, plus the spike bar the builder adds under every stage.
class StageScene {
public:
    // `file` is the name the search paths find ("area1-1.json"); a file that is missing or that the
    // loader refuses is a fault, and then loaded() is false.
    StageScene(const std::string& file, Report& report);

    bool loaded() const { return loaded_; }
    const std::vector<StageBody>& bodies() const { return bodies_; }
    // The spike bar's fixtures in metres; false when the catalog has no "toge" shape.
    bool spikeBar(b2AABB& box) const;

private:
    void readBodies();

    std::unique_ptr<b2World> world_;
    rube::SceneLoader loader_{false};
    std::vector<StageBody> bodies_;
    b2Body* bar_ = nullptr;
    bool loaded_ = false;
};

// The box around every fixture of the body; a body without fixtures gets its position.
b2AABB bodyBox(const b2Body* body);

}  // namespace validate
