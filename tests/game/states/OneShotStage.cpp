#include "OneShotStage.h"

namespace stagetest {

std::vector<FixtureBody> oneShotStage() {
    FixtureBody balanced = robot("balanced", 2.95f, 2.3f);
    balanced.halfSize = b2Vec2(0.1f, 0.3f);
    return {spikes("bar", 2.2f, 0.4f, 2.2f, 0.05f), wall("pin", 2.95f, 1.7f, 0.02f, 0.3f), balanced};
}

}  // namespace stagetest
