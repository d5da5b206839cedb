#pragma once
#include <map>
#include <string>

#include <box2d/b2_math.h>

class b2Body;
class GameScene;

namespace solver {

// How far a stage is from its clear, read from the world between shots. Robots fall onto the spike bar
// when molds stuck to them tip them over, so a robot moved, turned or carrying molds is closer to it.
struct Progress {
    int robotsLeft = 0;
    double advance = 0;  // metres moved (capped) + tilt + stuck molds, summed over the robots left
    std::string key;     // the robots' places, rounded: equal keys are the same position for the search
};

class StageProgress {
public:
    // Remembers where the robots stand; call at the start of the stage.
    void recordStart(GameScene* scene);
    Progress measure(GameScene* scene) const;
    // True when no robot moves any more (asleep, or slower than Box2D's sleep tolerances).
    static bool robotsAtRest(GameScene* scene);
    // Kinematic bodies and joints with a motor: parts that move by themselves.
    static int movers(GameScene* scene);

private:
    std::map<const b2Body*, b2Vec2> start_;
};

}  // namespace solver
