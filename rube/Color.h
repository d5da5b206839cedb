#pragma once
#include <cstdint>

namespace rube {

// A colour as the editor writes it: four components of 0..255.
struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace rube
