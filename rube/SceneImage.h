#pragma once
#include <box2d/b2_body.h>

#include <string>
#include <vector>

#include "rube/Color.h"
#include "rube/CustomProperties.h"

namespace rube {

// One entry of a scene's "image" array, kept as plain data for callers that draw them. Lengths are in
// world units (metres), angles in radians.
struct SceneImage {
    b2Body* body = nullptr;  // the body it is attached to, null when none
    std::string name;
    std::string file;
    b2Vec2 center{0.0f, 0.0f};  // in the body's frame, or the world's when there is no body
    float angle = 0.0f;
    float scale = 0.0f;  // height of the image
    float aspectScale = 1.0f;
    bool flip = false;
    float opacity = 0.0f;
    int filter = 0;
    float renderOrder = 0.0f;
    Color colorTint{255, 255, 255, 255};
    std::vector<b2Vec2> corners;
    std::vector<float> glVertexPointer;
    std::vector<float> glTexCoordPointer;
    std::vector<int> glDrawElements;
    CustomProperties customProperties;
};

}  // namespace rube
