#pragma once

// The game's calls to the Java class "org/tarvik/cpp/NativeService". Fire and forget: nothing happens
// when the Java side is missing.
class NativeService {
public:
    static void navigateToReview();
};
