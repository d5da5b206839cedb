/*
 * Drives the frame loop and the changes between scenes. Calls that change scenes mostly record a
 * request in pendingChange_ and pendingScene_, and applySceneChange carries it out near the end of
 * mainLoop; runWithScene enters a scene at once when none is running. runningScene_ is the scene
 * that counts as active, coveredScenes_ holds those under it, and outgoingScene_ is set during a
 * fade. That last pointer steers both touch delivery and drawing until finishFade clears it.
 */
#include "engine/scene/Director.h"

#include <cxxabi.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/actions/detail/ActionManager.h"
#include "engine/core/Assert.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/detail/MainThreadQueue.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/FrameRenderer.h"
#include "engine/scene/detail/Scheduler.h"

namespace engine {
namespace {

// A fade ends on the frame whose accumulated time reaches its length, as timers do.
constexpr float kFadeTolerance = 1e-5f;

std::string typeName(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer is given std::free as its
    // deleter.
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? readable.get() : mangled;
}

// How a log line names a scene: by its name, else by its type; a plain scene by what it holds, as
// the game's screens are layers in a plain scene.
std::string describeScene(const Scene* scene) {
    if (!scene->getName().empty()) return "\"" + scene->getName() + "\"";
    // The exact type is compared, so a class derived from Scene is named by its own type and not
    // by its first child.
    if (typeid(*scene) == typeid(Scene) && !scene->children().empty()) {
        return "a scene holding " + typeName(*scene->children().front());
    }
    return typeName(*scene);
}

}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes still alive at exit call back into it from their destructors.
    static Director* director = new Director();
    return director;
}

// The services exist from construction on, so nodes can reach them without null checks, even from
// their destructors.
Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

void Director::setOpenGLView(GLView* view) {
    view_ = view;
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size();
}

void Director::runWithScene(Scene* scene) {
    ENGINE_ASSERT(scene, "Director::runWithScene: no scene given; ignored");
    if (!scene) return;
    // With a scene already running the call becomes a replacement, put off like the others to the
    // end of the frame.
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    // Set before entering, so that isNodeActive already accepts the scene's running nodes while
    // its enter callbacks run.
    runningScene_ = scene;
    enterScene(scene);
}

void Director::replaceScene(Scene* scene) {
    ENGINE_ASSERT(scene, "Director::replaceScene: no scene given; ignored");
    if (scene) requestSceneChange(SceneChange::Replace, scene);
}

void Director::replaceSceneWithFade(Scene* scene, float seconds) {
    ENGINE_ASSERT(scene, "Director::replaceSceneWithFade: no scene given; ignored");
    if (!scene) return;
    // A length of zero or less turns into a plain replacement, which keeps fadeSeconds_ above zero
    // for the division in drawFrame.
    requestSceneChange(seconds > 0 ? SceneChange::Fade : SceneChange::Replace, scene);
    pendingFadeSeconds_ = seconds;
}

void Director::pushScene(Scene* scene) {
    ENGINE_ASSERT(scene, "Director::pushScene: no scene given; ignored");
    if (scene) requestSceneChange(SceneChange::Push, scene);
}

// Whether there is a covered scene is checked when the request is applied, not here. A pop
// therefore overrides an earlier request of the frame even if it is then ignored.
void Director::popScene() {
    requestSceneChange(SceneChange::Pop, nullptr);
}

void Director::requestSceneChange(SceneChange change, Scene* scene) {
    // The last request of a frame wins; the ones it overrides are said, so a lost change can be found.
    if (pendingChange_ != SceneChange::None) {
        // Logged before the fields below are overwritten, as the description is built from them.
        logWarning("director", "%s dropped: a later scene change in the same frame wins",
                   describePendingChange().c_str());
    }
    pendingChange_ = change;
    pendingScene_ = scene;
}

std::string Director::describePendingChange() const {
    switch (pendingChange_) {
        case SceneChange::Replace:
            return "replace with " + describeScene(pendingScene_.get());
        case SceneChange::Fade:
            return "fade to " + describeScene(pendingScene_.get());
        case SceneChange::Push:
            return "push of " + describeScene(pendingScene_.get());
        case SceneChange::Pop:
            return "pop";
        case SceneChange::None:
            break;
    }
    return "nothing";
}

void Director::queueTouch(TouchPhase phase, int touchId, const Point& designLocation) {
    touches_.push_back(QueuedTouch{phase, touchId, designLocation});
}

bool Director::isNodeActive(const Node* node) const {
    // The pause flag is asked of this node alone; a paused ancestor does not make it inactive.
    if (!node || !node->isRunning() || node->isPaused() || !runningScene_) return false;
    // Asked for every update, timer and action each frame: compare the root itself rather than
    // casting it to a scene (which getScene does), as only the running scene's tree counts.
    const Node* root = node;
    while (root->getParent()) root = root->getParent();
    return root == runningScene_.get();
}

void Director::mainLoop(float dt) {
    // While stopped, queued touches stay in touches_ and the release pool is not drained.
    if (!animating_) return;
    // Both services hear of the frame's start before events and of its end after the scene change,
    // so touch handlers and enter and exit callbacks run between the two calls.
    scheduler_->beginFrame();
    actionManager_->beginFrame();

    deliverEvents();
    // A pause also holds a running fade and the clock, while events, drawing and scene changes go
    // on.
    if (!paused_) {
        scheduler_->update(dt);
        actionManager_->update(dt);
        advanceFade(dt);
        Clock::advance(dt);
    }
    drawFrame();
    // Applied after drawing, so a new scene is first drawn in the next frame. The pool is drained
    // later still, which keeps objects autoreleased during the frame usable in the exit and enter
    // callbacks.
    applySceneChange();

    scheduler_->endFrame();
    actionManager_->endFrame();
    AutoreleasePool::getInstance().drain();
    ++totalFrames_;
}

void Director::deliverEvents() {
    MainThreadQueue::getInstance().runPending();
    std::vector<QueuedTouch> touches;
    // Taking the whole queue first means that a touch queued by a handler waits for the next frame
    // and cannot disturb the loop below.
    touches.swap(touches_);
    bool fading = isFading();
    for (const QueuedTouch& touch : touches) {
        if (!fading) {
            eventDispatcher_->handleTouch(touch.phase, touch.id, touch.location);
        } else if (touch.phase != TouchPhase::Began) {
            // Nobody may act on a scene that is half shown, but a touch that was down ends now for
            // whoever claimed it: a held button must not stay pressed through the change.
            eventDispatcher_->handleTouch(TouchPhase::Cancelled, touch.id, touch.location);
        }
    }
}

// A fade is applied after drawing, so its first drawn frame has already advanced by one dt. With
// 0.5 seconds and a dt of 0.25, the first frame shows progress 0.5 and the second ends the fade
// before drawing.
void Director::advanceFade(float dt) {
    if (!outgoingScene_) return;
    fadeElapsed_ += dt;
    if (fadeElapsed_ + kFadeTolerance >= fadeSeconds_) finishFade();
}

void Director::finishFade() {
    // Moved into a local first: the fade counts as over while the callbacks run, and the local
    // keeps the scene alive through them. Its onExitTransitionDidStart was already sent when the
    // fade began.
    RefPtr<Scene> outgoing = std::move(outgoingScene_);
    outgoing->onExit();
    outgoing->cleanup();
    if (runningScene_) runningScene_->onEnterTransitionDidFinish();
}

void Director::drawFrame() {
    if (!frameRenderer_) return;
    frameRenderer_->beginFrame();
    if (outgoingScene_) {
        // First half: the old scene darkens to black; second half: the new one comes out of it.
        float progress = std::clamp(fadeElapsed_ / fadeSeconds_, 0.0f, 1.0f);
        Scene* shown = progress < 0.5f ? outgoingScene_.get() : runningScene_.get();
        // Rises from 0 to 1 at the midpoint and falls back to 0. Progress 0.25 and 0.75 both give
        // 0.5, drawn as alpha 128 after rounding; at 0.5 the frame is fully black, which hides the
        // switch of scenes.
        float darkness = progress < 0.5f ? progress * 2 : (1 - progress) * 2;
        shown->visit(frameRenderer_->context(), AffineTransform::identity());
        frameRenderer_->drawOverlay(Color4B(0, 0, 0, static_cast<uint8_t>(darkness * 255 + 0.5f)));
    } else if (runningScene_) {
        runningScene_->visit(frameRenderer_->context(), AffineTransform::identity());
    }
    frameRenderer_->endFrame();
}

void Director::applySceneChange() {
    // The request is taken out before any callback runs, so a change requested from an enter or
    // exit callback is kept for the next frame.
    SceneChange change = std::exchange(pendingChange_, SceneChange::None);
    RefPtr<Scene> next = std::move(pendingScene_);
    if (change == SceneChange::None) return;
    // A change in the middle of a fade ends the fade first, so the incoming scene gets its
    // onEnterTransitionDidFinish before it is replaced or covered itself.
    if (outgoingScene_) finishFade();

    switch (change) {
        case SceneChange::Replace: {
            // The local reference keeps the old scene alive through its exit and until the new one
            // has entered.
            RefPtr<Scene> old = std::move(runningScene_);
            if (old) exitScene(old.get());
            runningScene_ = next;
            enterScene(next.get());
            break;
        }
        case SceneChange::Fade:
            outgoingScene_ = std::move(runningScene_);
            if (outgoingScene_) outgoingScene_->onExitTransitionDidStart();
            runningScene_ = next;
            fadeElapsed_ = 0;
            fadeSeconds_ = pendingFadeSeconds_;
            // Only the first half of entering happens here; finishFade sends the rest. With no
            // outgoing scene there is nothing to fade from, so the next line completes the entry
            // now.
            next->onEnter();
            if (!outgoingScene_) next->onEnterTransitionDidFinish();
            break;
        case SceneChange::Push:
            // The covered scene gets no exit callback and stays running, but isNodeActive turns
            // its nodes down because their root is no longer runningScene_.
            if (runningScene_) coveredScenes_.push_back(std::move(runningScene_));
            runningScene_ = next;
            enterScene(next.get());
            break;
        case SceneChange::Pop:
            if (coveredScenes_.empty()) {
                logWarning("director", "popScene with no covered scene; ignored");
                break;
            }
            exitScene(runningScene_.get());
            // The uncovered scene gets no enter callbacks, as it was never exited when it was
            // covered.
            runningScene_ = std::move(coveredScenes_.back());
            coveredScenes_.pop_back();
            break;
        case SceneChange::None:
            break;
    }
}

void Director::enterScene(Scene* scene) {
    if (!scene) return;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

// Cleanup comes after onExit, so timers and actions that the exit callbacks start on the scene's
// nodes are removed too.
void Director::exitScene(Scene* scene) {
    if (!scene) return;
    scene->onExitTransitionDidStart();
    scene->onExit();
    scene->cleanup();
}

void Director::end() {
    pendingChange_ = SceneChange::None;
    pendingScene_ = nullptr;
    touches_.clear();
    // The exchanged temporary keeps the scene alive until exitScene returns, with isFading already
    // false.
    if (outgoingScene_) exitScene(std::exchange(outgoingScene_, nullptr).get());
    if (runningScene_) exitScene(runningScene_.get());
    runningScene_ = nullptr;
    while (!coveredScenes_.empty()) {
        exitScene(coveredScenes_.back().get());
        coveredScenes_.pop_back();
    }
    // The services are cleared after the scenes have exited, since exit callbacks may still
    // register something. The view and the frame renderer stay installed.
    scheduler_->unscheduleEverything();
    actionManager_->removeAllActions();
    eventDispatcher_->removeAllEventListeners();
    AutoreleasePool::getInstance().drain();
    fadeElapsed_ = fadeSeconds_ = 0;
    contentScaleFactor_ = 1;
    animationInterval_ = 1.0 / 60;
    displayStats_ = false;
    paused_ = false;
    animating_ = true;
    totalFrames_ = 0;
}

}  // namespace engine
