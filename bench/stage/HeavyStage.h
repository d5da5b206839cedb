#pragma once
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "tools/autoplay/StageAutoplay.h"

class b2World;

// A stage at its heaviest: many molds fired straight down onto the robots of a stage without jets,
// the finger held through each flight so that every mold sticks to what it hits, until the robots
// tip and fall. Seeded, so two runs with the same molds reach the same world. One per process at a
// time (the autoplay seam's rule). Past 50 molds (a full hand) the hand is refilled as a player would.
class HeavyStage {
public:
    static constexpr const char* kStage = "area1-6";

    // `frame` in pixels: 320 x 568 plays the SD content, 640 x 1136 the HD one.
    explicit HeavyStage(int molds, const engine::Size& frame = engine::Size(320, 568));
    ~HeavyStage();

    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    autoplay::StageAutoplay& run() { return *run_; }
    b2World* world() const;
    int molds() const;
    int bodies() const;
    int joints() const;
    int awakeBodies() const;

private:
    void refillHandBeforeTheLast();

    std::string dataDir_;
    std::unique_ptr<autoplay::StageAutoplay> run_;
    std::string error_;
};
