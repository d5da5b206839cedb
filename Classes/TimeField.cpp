/*
 * Shows a play time on a label and redraws the text only when the value changes. create runs init,
 * which makes the label, so setTime can rely on it; setTime passes new values through formatTime.
 */
#include "TimeField.h"

#include <cmath>
#include <string>

#include "HudFieldLayout.h"

TimeField* TimeField::create() {
    auto* field = new TimeField();
    if (field->init()) {
        field->autorelease();
        return field;
    }
    field->release();
    return nullptr;
}

bool TimeField::init() {
    if (!Node::init()) return false;
    label = layOutHudField(this, "icon_time.png", "RM_32_WH_BK.fnt");
    label->enableOutline(engine::Color4B(0, 0, 0, 255), -1);
    return true;
}

void TimeField::setTime(double ms) {
    // The stage sets its time every frame, also while the clock stands still.
    if (shownMs && *shownMs == ms) return;
    shownMs = ms;
    label->setString(formatTime(ms));
}

std::string TimeField::formatTime(double t) {
    constexpr double kNoRecord = -1.0;
    // Beyond this the whole minutes no longer fit an int.
    constexpr double kLongest = 60000.0 * 2147483647.0;
    if (!std::isfinite(t) || std::fabs(t) >= kLongest) t = kNoRecord;
    // Flooring instead of truncating keeps the remainders positive: 125340 ms gives 2, 5 and 34,
    // and the -1 ms record gives "-1:59:99".
    int minutes = static_cast<int>(std::floor(t / 60000));
    int seconds = static_cast<int>(std::floor((t - 60000.0 * minutes) / 1000));
    int hundredths = static_cast<int>(std::floor((t - 60000.0 * minutes - 1000.0 * seconds) / 10));
    return std::to_string(minutes) + ":" + std::to_string(seconds) + ":" + std::to_string(hundredths);
}
