/*
 * Builds the lists of shots tried from one position: first a wide sweep over the gun's degrees,
 * later a close grid around one shot that did well. The grid passed in sets the spacing, and the
 * order of a list depends on nothing else but the two stage flags. ShotSearch breaks ties by that
 * order, so reordering the loops can change which sequence wins.
 */
#include "tools/solver/CandidateShots.h"

#include "tools/solver/ShotNotation.h"

namespace solver {
namespace {

constexpr int kGunLow = -90;
constexpr int kGunHigh = 90;
constexpr int kGunStep = 2;
constexpr int kArrowStep = 4;

// The % operator keeps the sign of its left side, so 360 is added before the second remainder: -4
// becomes 356.
int wrapArrow(int degree) {
    return ((degree % 360) + 360) % 360;
}

}  // namespace

bool sameShot(const autoplay::Shot& a, const autoplay::Shot& b) {
    return shotText(a) == shotText(b);
}

// With the default grid this gives 46 degrees, so 92 shots without a jet, or 46 plain and 23 * 2 *
// 15 = 690 jet shots with one; moving parts double the list.
std::vector<autoplay::Shot> coarseShots(bool jet, bool movers, const CandidateGrid& grid) {
    std::vector<autoplay::Shot> shots;
    for (int degree = kGunLow; degree <= kGunHigh; degree += grid.degreeStep) {
        shots.push_back(plainShot(degree));
        if (!jet) shots.push_back(heldShot(degree));
    }
    if (jet) {
        for (int degree = kGunLow; degree <= kGunHigh; degree += 2 * grid.degreeStep) {
            for (int after : grid.jetAfterFrames) {
                for (int arrow = 0; arrow < 360; arrow += grid.jetDegreeStep)
                    shots.push_back(jetShot(degree, arrow, after, true));
            }
        }
    }
    if (!movers || grid.moverDelay <= 0) return shots;
    // The count is taken before the loop, which appends to the vector it reads.
    size_t undelayed = shots.size();
    for (size_t i = 0; i < undelayed; ++i) {
        autoplay::Shot later = shots[i];
        later.delayFrames = grid.moverDelay;
        shots.push_back(later);
    }
    return shots;
}

std::vector<autoplay::Shot> neighbourShots(const autoplay::Shot& shot, const CandidateGrid& grid) {
    std::vector<autoplay::Shot> shots;
    // Half a coarse step either side: 2 degrees for a plain or held shot, 4 for a jet shot, whose
    // coarse degrees lie twice as far apart.
    int reach = shot.jetDegree ? grid.degreeStep : grid.degreeStep / 2;
    for (int dd = -reach; dd <= reach; dd += kGunStep) {
        int degree = shot.degree + dd;
        if (degree < kGunLow || degree > kGunHigh) continue;
        if (!shot.jetDegree) {
            autoplay::Shot near = shot;
            near.degree = degree;
            if (dd != 0) shots.push_back(near);
            continue;
        }
        // Rounded down to whole arrow steps so that da passes through 0: 24 / 3 = 8 gives -8, -4,
        // 0, 4, 8.
        int arrowReach = grid.jetDegreeStep / 3 / kArrowStep * kArrowStep;
        for (int da = -arrowReach; da <= arrowReach; da += kArrowStep) {
            if (dd == 0 && da == 0) continue;
            autoplay::Shot near = jetShot(degree, wrapArrow(*shot.jetDegree + da), shot.jetAfterFrames,
                                          shot.holdFrames.has_value());
            // jetShot starts from a fresh shot, so the wait has to be carried over by hand.
            near.delayFrames = shot.delayFrames;
            shots.push_back(near);
        }
    }
    return shots;
}

}  // namespace solver
