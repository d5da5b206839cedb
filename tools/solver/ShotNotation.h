#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/autoplay/StageAutoplay.h"

namespace solver {

// Shots as short words, for command lines, summaries and job messages:
//   "-28"         a plain shot at -28 degrees
//   "-28h"        the finger held through the flight, so the mold sticks to what it hits
//   "-28j24@30"   the jet opened 30 frames into the flight, fired at 24 degrees
//   "-28j24@30h"  the same, the finger held from the jet's touch on (the jet's mold sticks)
//   "-28/90h"     90 frames waited before the gun is watched for -28 degrees (for moving parts)
std::string shotText(const autoplay::Shot& shot);
std::optional<autoplay::Shot> parseShot(const std::string& text);

// A held shot holds the finger from this frame of the flight (or of the jet) to the flight's end.
constexpr int kHoldFrom = 1;
// After the jet's touch the mold waits 0.6 s before it flies: the finger goes down as it leaves.
constexpr int kHoldAfterJet = 40;
constexpr int kHoldTo = 900;

autoplay::Shot plainShot(int degree);
autoplay::Shot heldShot(int degree);
autoplay::Shot jetShot(int degree, int jetDegree, int jetAfterFrames, bool held);

std::string joinShots(const std::vector<autoplay::Shot>& shots);
std::optional<std::vector<autoplay::Shot>> parseShots(const std::string& words);

}  // namespace solver
