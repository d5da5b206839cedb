#pragma once
#include <string>

struct PictureDifference {
    std::string error;          // set when a picture cannot be read or the sizes differ
    double differingShare = 0;  // share of pixels with a channel further apart than the threshold
    int largestChannelDifference = 0;
};

// Compares two PNG files pixel by pixel (RGBA).
PictureDifference comparePictures(const std::string& actualPath, const std::string& expectedPath,
                                  int threshold);

// Of the pixels `overlayPath` draws fully opaque, the share that `picturePath` shows in the same colour
// (each of R, G and B within `threshold`); -1 when a picture cannot be read, the sizes differ or the
// overlay has no opaque pixel.
double shareOfOpaqueShown(const std::string& picturePath, const std::string& overlayPath, int threshold);

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// One pixel of a PNG file (origin top left); all zero when the file cannot be read.
Rgba readPixel(const std::string& path, int x, int y);
