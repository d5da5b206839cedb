#pragma once

class b2World;

namespace desktop {

// The world of the screen shown (the stage screen's or the title's tree), or null when it has none.
b2World* runningWorld();

}  // namespace desktop
