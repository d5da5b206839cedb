#pragma once

// The game's calls to the Java class "org/tarvik/cpp/ADController". Nothing happens when the Java
// side is missing.
class ADController {
public:
    static void showOfferWall();
};
