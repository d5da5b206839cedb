#include "DirectionUpdater.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"

DirectionUpdater* DirectionUpdater::create() {
    auto* updater = new DirectionUpdater();
    if (updater->init()) {
        updater->autorelease();
        return updater;
    }
    updater->release();
    return nullptr;
}

bool DirectionUpdater::init() {
    if (!Node::init()) return false;
    isTurn = true;
    maxAngle = 270;
    minAngle = 90;
    speedScale = 1.0f;
    degree = 0.0f;
    return true;
}

void DirectionUpdater::update(float dt) {
    elapsed += dt;
    int lo = std::min(minAngle, maxAngle);
    int hi = std::max(minAngle, maxAngle);
    int64_t range = static_cast<int64_t>(hi) - lo;
    // 64 bits: a long stage at a high speed scale must not wrap the count.
    auto steps = static_cast<int64_t>(elapsed * 120.0 * static_cast<double>(speedScale));
    float p = 0;
    if (range == 0) {
        // Both ends equal: nothing to sweep over, the gun holds the one angle there is.
        if (!reportedEmptyRange) {
            engine::logError("game", "gun: min and max angle are both %d; the direction stays put", lo);
            reportedEmptyRange = true;
        }
    } else if (isTurn) {
        p = static_cast<float>(steps % (2 * range));
        if (p > static_cast<float>(range)) p = static_cast<float>(2 * range) - p;
    } else {
        p = static_cast<float>(steps % range);
    }
    degree = p - static_cast<float>(lo);
}
