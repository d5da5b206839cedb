/*
 * Writes a trial result as one line of text and reads it back, so line() and parse() must keep the
 * same field order.
 */
#include "tools/solver/TrialResult.h"

#include <sstream>

namespace solver {

std::string TrialResult::line() const {
    std::ostringstream out;
    // Seventeen significant digits bring a double back unchanged.
    out.precision(17);
    // An empty key becomes "-", or parse() would take the next word for it; a key must not hold
    // spaces.
    out << "R " << index << ' ' << played << ' ' << cleared << ' ' << molds << ' ' << stars << ' ' << playTime
        << ' ' << frames << ' ' << robotsLeft << ' ' << advance << ' ' << (key.empty() ? "-" : key) << ' '
        << error;
    return out.str();
}

std::optional<TrialResult> TrialResult::parse(const std::string& line) {
    std::istringstream in(line);
    std::string tag;
    TrialResult result;
    if (!(in >> tag) || tag != "R") return std::nullopt;
    if (!(in >> result.index >> result.played >> result.cleared >> result.molds >> result.stars >>
          result.playTime >> result.frames >> result.robotsLeft >> result.advance >> result.key))
        return std::nullopt;
    if (result.key == "-") result.key.clear();
    // The error comes last because it may hold spaces; when there is none, the string stays empty.
    std::getline(in >> std::ws, result.error);
    return result;
}

}  // namespace solver
