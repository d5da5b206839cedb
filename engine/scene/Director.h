#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/app/GLView.h"
#include "engine/core/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class FrameRenderer;
class Scheduler;

// Runs the game one frame at a time. A frame, in this order: deliver queued platform events
// (main-thread work such as HTTP answers, then touches), run per-frame updates and scheduled
// callbacks, step actions, draw, apply a requested scene change, drain the release pool.
//
// Scene changes requested during a frame take effect between frames, so the calling scene stays
// intact until its callback returns; of several requests in one frame the last wins (the others are
// logged). A null scene is refused with an assertion line and changes nothing. With a fade, the incoming
// scene enters (and starts updating) when the fade starts and the outgoing one exits when it ends; no scene
// gets touches meanwhile.
class Director {
public:
    static Director* getInstance();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_.get(); }
    Size getVisibleSize() const;
    // Texture pixels per design point of the loaded content ("HD" content is 2).
    void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }
    float getContentScaleFactor() const { return contentScaleFactor_; }

    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }
    // Seconds between frames; the runner paces the loop by it.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void replaceSceneWithFade(Scene* scene, float seconds);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return runningScene_.get(); }
    bool isFading() const { return outgoingScene_ != nullptr; }

    // Pause freezes updates, timers and actions; frames are still drawn.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // A stopped director produces no frames at all.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Queues a platform touch for the next frame's event phase.
    void queueTouch(TouchPhase phase, int touchId, const Point& designLocation);

    // The single entry of the loop; `dt` is the frame time in seconds.
    void mainLoop(float dt);
    uint64_t getTotalFrames() const { return totalFrames_; }

    // True when callbacks, actions and listeners of the node may run: it is running, not paused, and
    // belongs to the scene shown (not a covered scene, not the scene fading out).
    bool isNodeActive(const Node* node) const;

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    // Not owned; the runner keeps it alive while it is installed.
    void setFrameRenderer(FrameRenderer* renderer) { frameRenderer_ = renderer; }
    FrameRenderer* getFrameRenderer() const { return frameRenderer_; }

    // Ends every scene and clears every service, so that a new scene can be run from scratch (the
    // runner at exit, tests between cases).
    void end();

private:
    enum class SceneChange { None, Replace, Fade, Push, Pop };
    struct QueuedTouch {
        TouchPhase phase;
        int id;
        Point location;
    };

    Director();
    void requestSceneChange(SceneChange change, Scene* scene);
    std::string describePendingChange() const;
    void deliverEvents();
    void advanceFade(float dt);
    void finishFade();
    void drawFrame();
    void applySceneChange();
    void enterScene(Scene* scene);
    void exitScene(Scene* scene);

    RefPtr<GLView> view_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    FrameRenderer* frameRenderer_ = nullptr;

    RefPtr<Scene> runningScene_;
    std::vector<RefPtr<Scene>> coveredScenes_;
    SceneChange pendingChange_ = SceneChange::None;
    RefPtr<Scene> pendingScene_;
    float pendingFadeSeconds_ = 0;
    RefPtr<Scene> outgoingScene_;
    float fadeElapsed_ = 0;
    float fadeSeconds_ = 0;

    std::vector<QueuedTouch> touches_;
    float contentScaleFactor_ = 1;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    bool paused_ = false;
    bool animating_ = true;
    uint64_t totalFrames_ = 0;
};

}  // namespace engine
