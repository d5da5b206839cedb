/*
 * Builds shots and converts them to and from their one-word notation. The parts of a word have a
 * fixed order: degree, then an optional wait, jet and hold. The writer and the parser must agree
 * on it, because sequences travel between the two as text. The parser goes through the same
 * constructors as other callers, so a held word gets the same hold frames as a shot built in code.
 */
#include "tools/solver/ShotNotation.h"

#include <sstream>

namespace solver {
namespace {

// Reads an integer at `at`, moving past it; nullopt when none is there.
std::optional<int> readInt(const std::string& text, size_t& at) {
    // At most six digits are accepted, which keeps stoi within the range of int. After a failure
    // `at` may have moved, so callers give up on the whole word.
    size_t start = at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == digits || at - digits > 6) return std::nullopt;
    return std::stoi(text.substr(start, at - start));
}

}  // namespace

autoplay::Shot plainShot(int degree) {
    autoplay::Shot shot;
    shot.degree = degree;
    return shot;
}

autoplay::Shot heldShot(int degree) {
    autoplay::Shot shot = plainShot(degree);
    shot.holdFrames = std::make_pair(kHoldFrom, kHoldTo);
    return shot;
}

// The hold of a jet shot begins at kHoldAfterJet, not at kHoldFrom as in heldShot.
autoplay::Shot jetShot(int degree, int jetDegree, int jetAfterFrames, bool held) {
    autoplay::Shot shot = plainShot(degree);
    shot.jetDegree = jetDegree;
    shot.jetAfterFrames = jetAfterFrames;
    if (held) shot.holdFrames = std::make_pair(kHoldAfterJet, kHoldTo);
    return shot;
}

// A zero wait is left out, while the jet's frame is written even when it equals the parser's
// default. The hold becomes a bare "h", so its frame range is not kept.
std::string shotText(const autoplay::Shot& shot) {
    std::string text = std::to_string(shot.degree);
    if (shot.delayFrames) text += "/" + std::to_string(shot.delayFrames);
    if (shot.jetDegree)
        text += "j" + std::to_string(*shot.jetDegree) + "@" + std::to_string(shot.jetAfterFrames);
    if (shot.holdFrames) text += "h";
    return text;
}

// "-28/90j24@30h" reads as degree -28, wait 90, arrow 24 opened after 30 frames, held. Degrees are
// not checked against the gun's range.
std::optional<autoplay::Shot> parseShot(const std::string& text) {
    size_t at = 0;
    std::optional<int> degree = readInt(text, at);
    if (!degree) return std::nullopt;
    std::optional<int> delay = 0;
    if (at < text.size() && text[at] == '/') {
        ++at;
        delay = readInt(text, at);
        if (!delay || *delay < 0) return std::nullopt;
    }
    std::optional<int> jetDegree;
    // Used when the word names an arrow without "@", as in "-28j24".
    int jetAfter = 10;
    if (at < text.size() && text[at] == 'j') {
        ++at;
        jetDegree = readInt(text, at);
        if (!jetDegree) return std::nullopt;
        if (at < text.size() && text[at] == '@') {
            ++at;
            std::optional<int> after = readInt(text, at);
            if (!after || *after < 0) return std::nullopt;
            jetAfter = *after;
        }
    }
    bool held = at < text.size() && text[at] == 'h';
    if (held) ++at;
    // Leftover text means a misspelt or misordered word: "-28h/90" fails because the wait must
    // come before the hold.
    if (at != text.size()) return std::nullopt;
    autoplay::Shot shot = jetDegree ? jetShot(*degree, *jetDegree, jetAfter, held)
                          : held    ? heldShot(*degree)
                                    : plainShot(*degree);
    shot.delayFrames = *delay;
    return shot;
}

std::string joinShots(const std::vector<autoplay::Shot>& shots) {
    std::string words;
    for (const autoplay::Shot& shot : shots) words += (words.empty() ? "" : " ") + shotText(shot);
    return words;
}

// One unreadable word rejects the whole list; text without words gives an empty list, not nullopt.
std::optional<std::vector<autoplay::Shot>> parseShots(const std::string& words) {
    std::vector<autoplay::Shot> shots;
    std::istringstream in(words);
    for (std::string word; in >> word;) {
        std::optional<autoplay::Shot> shot = parseShot(word);
        if (!shot) return std::nullopt;
        shots.push_back(*shot);
    }
    return shots;
}

}  // namespace solver
