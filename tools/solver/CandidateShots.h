#pragma once
#include <vector>

#include "tools/autoplay/StageAutoplay.h"

namespace solver {

// The shots tried from one position, coarse to fine. The gun sweeps every even degree from -90 to 90
// (two a frame at 60 Hz) and the jet's arrow every fourth degree of the circle (four a frame).
struct CandidateGrid {
    int degreeStep = 4;      // coarse: every other degree the gun shows
    int jetDegreeStep = 24;  // coarse: every sixth direction the arrow shows
    std::vector<int> jetAfterFrames{10, 30};
    // Where parts move by themselves, each coarse shot is also tried this much later (half a sweep:
    // the gun shows the same degree, the parts stand elsewhere).
    int moverDelay = 90;
};

// Where the jet can be opened, a touch in flight opens it, so the finger sticks a mold only after a
// jet; elsewhere a shot is plain or held through its flight.
std::vector<autoplay::Shot> coarseShots(bool jet, bool movers, const CandidateGrid& grid);
// The shots next to `shot` on the finest grid, `shot` itself left out.
std::vector<autoplay::Shot> neighbourShots(const autoplay::Shot& shot, const CandidateGrid& grid);

bool sameShot(const autoplay::Shot& a, const autoplay::Shot& b);

}  // namespace solver
