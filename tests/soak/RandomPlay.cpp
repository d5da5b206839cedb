/*
 * Drives the running game through the harness and tallies what came up. playOneAction draws a
 * weighted action; the action sends its touches or changes and lets frames pass through step,
 * which then credits those frames to the layer, state and dialog it finds. Random choices all come
 * from between and its one seeded generator, so adding, dropping or reordering a draw changes the
 * rest of the play for a given seed.
 */
#include "RandomPlay.h"

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>

#include "AreaHolder.h"
#include "GameApplication.h"
#include "LoadingScene.h"
#include "StageLaunch.h"
#include "StageSelectScene.h"
#include "TitleScene.h"
#include "VaskDialog.h"
#include "VaskelGameState.h"
#include "VaskelScene.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessHarness.h"

namespace soaktest {
namespace {

std::string className(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it is released with free, not delete. If it
    // fails, the status is not 0 and the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? name.get() : type.name();
}

engine::Node* runningLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The first child of the scene counts as its layer; with no running scene, or one without
    // children, the answer is null and callers must check for it.
    return scene && !scene->children().empty() ? scene->children().front() : nullptr;
}

bool holdsDialog(const engine::Node* node) {
    if (dynamic_cast<const VaskDialog*>(node)) return true;
    for (const engine::Node* child : node->children())
        if (holdsDialog(child)) return true;
    return false;
}

// Shown: visible all the way up, not see-through, with an area to touch.
void collectShownCentres(const engine::Node* node, std::vector<engine::Point>& centres) {
    // An invisible node hides its whole subtree, so the walk stops here. A node that fails the
    // size or opacity test below is only left out itself; its children are still visited.
    if (!node->isVisible()) return;
    const engine::Size& size = node->getContentSize();
    if (node->getParent() && size.width > 0 && size.height > 0 && node->getDisplayedOpacity() > 0) {
        // The bounding box is in the parent's coordinates, so it is the parent that converts its
        // centre to world space. The scene at the root has no parent and is never a target.
        engine::Rect box = node->getBoundingBox();
        centres.push_back(
            node->getParent()->convertToWorldSpace(engine::Point(box.getMidX(), box.getMidY())));
    }
    for (const engine::Node* child : node->children()) collectShownCentres(child, centres);
}

}  // namespace

RandomPlay::RandomPlay(engine::HeadlessHarness& harness, GameApplication& app, uint32_t seed)
    : harness_(harness), app_(app), random_(seed) {
    for (AreaData* area : AreaHolder::getInstance()->getAreas())
        for (StageData* stage : area->getStages()) stages_.push_back(stage);
}

void RandomPlay::playOneAction() {
    struct Action {
        const char* name;
        int weight;
        void (RandomPlay::*play)();
    };
    // Mostly touching what is shown, as a player does; now and then everything else.
    static const std::vector<Action> kActions = {
        {"tap shown", 36, &RandomPlay::tapSomethingShown},
        {"tap anywhere", 10, &RandomPlay::tapAnywhere},
        {"drag", 16, &RandomPlay::drag},
        {"hold", 5, &RandomPlay::hold},
        {"wait", 18, &RandomPlay::wait},
        {"background", 4, &RandomPlay::goToBackgroundAndBack},
        {"language", 3, &RandomPlay::switchLanguage},
        {"change screen", 4, &RandomPlay::changeScreen},
    };
    int total = 0;
    for (const Action& action : kActions) total += action.weight;
    // The weights add up to 96, so pick runs from 0 to 95. A pick of 50 passes "tap shown" (50 -
    // 36 = 14) and "tap anywhere" (14 - 10 = 4), then 4 < 16 chooses "drag".
    int pick = between(0, total - 1);
    const Action* chosen = &kActions.back();
    for (const Action& action : kActions) {
        if (pick < action.weight) {
            chosen = &action;
            break;
        }
        pick -= action.weight;
    }
    (this->*chosen->play)();
    // Counted under the action drawn, even when it fell back to another: a "change screen" that
    // could only wait still counts as "change screen".
    ++actionCounts_[chosen->name];
    ++actions_;
}

void RandomPlay::step(int frames) {
    harness_.step(frames);
    frames_ += uint64_t(frames);
    // Looks once, after the frames have run: if the screen changes during a step of 300 frames,
    // all 300 go to the screen showing at the end.
    noteWhatIsShown(frames);
}

void RandomPlay::noteWhatIsShown(int frames) {
    engine::Node* layer = runningLayer();
    if (!layer) return;
    screens_[className(typeid(*layer))] += uint64_t(frames);
    VaskelGameState* state = nullptr;
    if (auto* screen = dynamic_cast<VaskelScene*>(layer)) state = screen->getCurrentState();
    if (state) states_[className(typeid(*state))] += uint64_t(frames);
    if (holdsDialog(layer)) framesWithDialog_ += uint64_t(frames);
}

void RandomPlay::tapSomethingShown() {
    // Points are kept, not nodes, so the touch can still end at the same place if the screen is
    // torn down while the frames run.
    std::vector<engine::Point> centres = shownNodeCentres();
    if (centres.empty()) return tapAnywhere();
    engine::Point target = centres[size_t(between(0, int(centres.size()) - 1))];
    harness_.touchBegan(target);
    step(between(1, 8));
    harness_.touchEnded(target);
    step(between(1, 30));
}

void RandomPlay::tapAnywhere() {
    engine::Point target = anywhere();
    harness_.touchBegan(target);
    step();
    harness_.touchEnded(target);
    step(between(1, 30));
}

void RandomPlay::drag() {
    // A rub across the tree, a pull of the gun, a swipe over a list: half of them start on something
    // shown (the gun's mold, a tree, an icon).
    std::vector<engine::Point> centres = shownNodeCentres();
    engine::Point from = centres.empty() || between(0, 1) == 0
                             ? anywhere()
                             : centres[size_t(between(0, int(centres.size()) - 1))];
    engine::Point to = anywhere();
    int moves = between(2, 40);
    harness_.touchBegan(from);
    step();
    for (int i = 1; i <= moves; ++i) {
        // t goes from 1/moves to 1, so the last move lands exactly on the end point: from x 0 to x
        // 100 in 4 moves gives 25, 50, 75, 100.
        float t = float(i) / float(moves);
        harness_.touchMoved(engine::Point(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
        step();
    }
    // Now and then the system takes the touch away instead of the finger lifting.
    if (between(0, 9) == 0)
        harness_.touchCancelled(to);
    else
        harness_.touchEnded(to);
    step(between(1, 60));
}

void RandomPlay::hold() {
    engine::Point target = anywhere();
    harness_.touchBegan(target);
    step(between(20, 120));
    harness_.touchEnded(target);
    step();
}

void RandomPlay::wait() {
    // Long enough for shots to fly, enemies to fall and dialogs to animate.
    step(between(10, 300));
}

void RandomPlay::goToBackgroundAndBack() {
    // The runner makes no frames in the background; the clock goes on (seconds, or hours in a
    // pocket, so the tree grows).
    app_.applicationDidEnterBackground();
    // One time in four the clock jumps 10 minutes to 6 hours, otherwise 1 to 30 seconds.
    engine::Clock::advance(between(0, 3) == 0 ? between(600, 6 * 3600) : between(1, 30));
    app_.applicationWillEnterForeground();
    step(between(1, 30));
}

void RandomPlay::switchLanguage() {
    engine::Device::setLanguage(engine::Device::getLanguage() == engine::Language::Japanese
                                    ? engine::Language::English
                                    : engine::Language::Japanese);
    step();
}

void RandomPlay::changeScreen() {
    // As the game's own buttons change screen: from a screen that is up, never in the middle of a
    // change.
    engine::Director* director = engine::Director::getInstance();
    // The cast gives null both for a missing layer and for one that is not a VaskelScene; either
    // way the action becomes a wait.
    auto* leaving = dynamic_cast<VaskelScene*>(runningLayer());
    if (!leaving || director->isFading() || stages_.empty()) return wait();
    // 0 is the title and 1 the stage select; 2 and 3 both open a stage, so half of the changes do.
    int where = between(0, 3);
    if (where == 0)
        LoadingScene::changeScreen(leaving, TitleScene::createScene());
    else if (where == 1)
        LoadingScene::changeScreen(leaving, StageSelectScene::createScene());
    else
        StageLaunch::open(stages_[size_t(between(0, int(stages_.size()) - 1))], leaving);
    step(between(3, 60));
}

engine::Point RandomPlay::anywhere() {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return engine::Point(float(between(0, int(visible.width))), float(between(0, int(visible.height))));
}

int RandomPlay::between(int low, int high) {
    // Both ends are included and low must not exceed high. Picks from a list therefore check for
    // an empty one first, since its size - 1 would be -1.
    return std::uniform_int_distribution<int>(low, high)(random_);
}

std::vector<engine::Point> RandomPlay::shownNodeCentres() const {
    std::vector<engine::Point> centres;
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        collectShownCentres(scene, centres);
    std::vector<engine::Point> onScreen;
    // Nodes may lie outside the visible area, as in a scrolled list; only centres inside it or on
    // its edge can be touched.
    for (const engine::Point& centre : centres)
        if (centre.x >= 0 && centre.y >= 0 && centre.x <= visible.width && centre.y <= visible.height)
            onScreen.push_back(centre);
    return onScreen;
}

}  // namespace soaktest
