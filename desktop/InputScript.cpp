/*
 * Turns the text of an input script into three event lists, one each for touches, lifecycle
 * changes and keys. Each line is tried as a lifecycle event, then as a key, then as a touch, and
 * the first line that fits none of them ends the parse with an error. The lists are sorted by
 * frame at the end, so a reader can walk each with one forward index.
 */
#include "desktop/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace desktop {
namespace {

bool parsePhase(const std::string& word, engine::TouchPhase& phase) {
    if (word == "began")
        phase = engine::TouchPhase::Began;
    else if (word == "moved")
        phase = engine::TouchPhase::Moved;
    else if (word == "ended")
        phase = engine::TouchPhase::Ended;
    else
        return false;
    return true;
}

}  // namespace

InputScript parseInputScript(const std::string& text) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // A file with CRLF line ends leaves '\r' here. Without the trim, a blank line would hold a
        // character other than space or tab and be reported as an error.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;

        std::istringstream fields(line);
        // Signed, so that "-3 began 1 2" is read as -3 and refused instead of wrapping to a huge
        // unsigned frame.
        int64_t frame = -1;
        std::string phaseWord, rest;
        float x = 0, y = 0;
        ScriptedTouch touch{};
        fields >> frame >> phaseWord;
        // The last read must fail: a further word, as in "5 background now", makes the line fall
        // through to the error below.
        if (fields && frame >= 0 && (phaseWord == "background" || phaseWord == "foreground") &&
            !(fields >> rest)) {
            script.lifecycle.push_back({static_cast<uint64_t>(frame), phaseWord == "background"});
            continue;
        }
        std::string key;
        if (fields && frame >= 0 && phaseWord == "key" && (fields >> key) && !(fields >> rest)) {
            script.keys.push_back({static_cast<uint64_t>(frame), key});
            continue;
        }
        if (!fields || !(fields >> x >> y) || (fields >> rest) || frame < 0 ||
            !parsePhase(phaseWord, touch.phase) || !std::isfinite(x) || !std::isfinite(y)) {
            script.error =
                "line " + std::to_string(number) +
                ": expected \"<frame> began|moved|ended <x> <y>\", \"<frame> background|foreground\" or "
                "\"<frame> key <name>\"";
            // A script with an error carries no events, not even those of the good lines before
            // it.
            script.touches.clear();
            script.lifecycle.clear();
            script.keys.clear();
            return script;
        }
        touch.frame = static_cast<uint64_t>(frame);
        touch.location = engine::Point(x, y);
        script.touches.push_back(touch);
    }
    // Stable, so events of one frame keep their order in the file: "10 began" written before "10
    // ended" stays before it.
    std::stable_sort(script.touches.begin(), script.touches.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
    std::stable_sort(
        script.lifecycle.begin(), script.lifecycle.end(),
        [](const ScriptedLifecycle& a, const ScriptedLifecycle& b) { return a.frame < b.frame; });
    std::stable_sort(script.keys.begin(), script.keys.end(),
                     [](const ScriptedKey& a, const ScriptedKey& b) { return a.frame < b.frame; });
    return script;
}

}  // namespace desktop
