#pragma once
#include <string>

namespace engine {
class BitmapLabel;
}

// The blinking hints of the stage screen's flight and jet ("Tap Again!", "Leave your finger!"): a
// bitmap-font label at the top centre of the screen, half size, blinking every 0.5 s for ever. Shown
// first when `startsVisible`, hidden first otherwise. The text is picked in the device language.
engine::BitmapLabel* makeStageHint(const std::string& japanese, const std::string& english, int tag,
                                   bool startsVisible);
