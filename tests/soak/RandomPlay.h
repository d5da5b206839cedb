#pragma once
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

class GameApplication;
class StageData;

namespace engine {
class HeadlessHarness;
class Node;
}  // namespace engine

namespace soaktest {

// Plays the running game at random, one seeded action at a time, the way a restless player would:
// taps on whatever is on screen (buttons, icons, molds), taps anywhere, drags and holds (the tree, the
// gun), waits, leaves the game for the background and comes back (sometimes hours later), switches
// the language, and changes screen the way the game's own buttons do. Writes down every screen,
// stage state and dialog it has seen.
class RandomPlay {
public:
    RandomPlay(engine::HeadlessHarness& harness, GameApplication& app, uint32_t seed);

    void playOneAction();

    uint64_t frames() const { return frames_; }
    uint64_t actions() const { return actions_; }
    // Frames seen on each screen (the running scene's layer class) and in each stage state.
    const std::map<std::string, uint64_t>& screens() const { return screens_; }
    const std::map<std::string, uint64_t>& states() const { return states_; }
    uint64_t framesWithDialog() const { return framesWithDialog_; }
    // How often each kind of action was played.
    const std::map<std::string, uint64_t>& actionCounts() const { return actionCounts_; }

private:
    void step(int frames = 1);
    void noteWhatIsShown(int frames);

    void tapSomethingShown();
    void tapAnywhere();
    void drag();
    void hold();
    void wait();
    void goToBackgroundAndBack();
    void switchLanguage();
    void changeScreen();

    engine::Point anywhere();
    int between(int low, int high);
    std::vector<engine::Point> shownNodeCentres() const;

    engine::HeadlessHarness& harness_;
    GameApplication& app_;
    std::mt19937 random_;
    std::vector<StageData*> stages_;
    uint64_t frames_ = 0;
    uint64_t actions_ = 0;
    uint64_t framesWithDialog_ = 0;
    std::map<std::string, uint64_t> screens_;
    std::map<std::string, uint64_t> states_;
    std::map<std::string, uint64_t> actionCounts_;
};

}  // namespace soaktest
