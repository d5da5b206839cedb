#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

// Draws `node` and its children into a picture of `size` points cleared to `background` and saves it as
// a PNG at `path`; whether it worked (a failure is reported to the running test).
bool saveNodePicture(engine::Node* node, const engine::Size& size, const engine::Color4F& background,
                     const std::string& path);

// Expects `shot` to match the recorded `golden` picture (channels within 8, at most 0.2% of pixels
// apart). With ZORVEL_UPDATE_GOLDEN set, the shot is recorded as the golden picture first: for a
// deliberate change of what the picture shows.
void expectGoldenPicture(const std::string& shot, const std::string& golden);
