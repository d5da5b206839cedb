/*
 * Plays a stage without a player by stepping the director one frame at a time and queueing touches
 * between frames. start() resets the process-wide state, sets up the engine and taps through to
 * aiming; play() then fires one shot at a time and watches the type of the scene's current state
 * to see how the flight goes. `frame_` ties it together: it counts the frames run, stamps the
 * recorded touches and measures holds, jets and caps. Failures go through fail(), and the
 * destructor undoes the process-wide setup.
 */
#include "tools/autoplay/StageAutoplay.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <SDL.h>

#include "AreaHolder.h"
#include "BundleStringHolder.h"
#include "DirectionUpdater.h"
#include "EnemyDataHolder.h"
#include "GB2ShapeCache.h"
#include "GameScene.h"
#include "GameStateBeforeShoot.h"
#include "GameStateClear.h"
#include "GameStateSecondShoot.h"
#include "GameStateShooting.h"
#include "GameStateTutorial.h"
#include "MoldTypeHolder.h"
#include "ResourceManager.h"
#include "StageLaunch.h"
#include "TutorialHelper.h"
#include "VaskTextButton.h"
#include "engine/app/GLView.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/media/ArmatureDataManager.h"
#include "engine/render/SdlFrameRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "vaskel/GameData.h"

namespace autoplay {
namespace {

constexpr float kFrameTime = 1.0f / 60;
// 600 passes, ten seconds of game time at one frame a pass. It bounds the waits for aiming and for
// a degree, so neither can loop forever.
constexpr int kWaitFrames = 60 * 10;

// These stores are per process and outlive a StageAutoplay, so both start() and the destructor
// clear them. A new store that carries state from one stage to the next belongs in this list, or a
// run would depend on the one before it.
void forgetProcessState() {
    GameData::resetForTesting();
    AreaHolder::resetForTesting();
    MoldTypeHolder::resetForTesting();
    EnemyDataHolder::resetForTesting();
    BundleStringHolder::resetForTesting();
    TutorialHelper::resetForTesting();
    GB2ShapeCache::sharedGB2ShapeCache()->removeAllShapes();
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo("ZorvelAnimations.ExportJson");
    ResourceManager::getInstance()->forgetForTesting();  // its counts would keep the next run from loading
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    GameStateShooting::resetTrailCountdownForTesting();
}

const char* phaseName(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            return "began";
        case engine::TouchPhase::Moved:
            return "moved";
        case engine::TouchPhase::Ended:
            return "ended";
        case engine::TouchPhase::Cancelled:
            return "cancelled";
    }
    return "";
}

// Searches depth first: the node itself, then its children in order, each with its whole subtree.
// Null when there is no text button.
VaskTextButton* firstTextButton(engine::Node* node) {
    if (auto* button = dynamic_cast<VaskTextButton*>(node)) return button;
    for (engine::Node* child : node->children()) {
        if (VaskTextButton* found = firstTextButton(child)) return found;
    }
    return nullptr;
}

}  // namespace

bool StageAutoplay::prepareDataDir(const std::string& dir, int molds, int64_t clock) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string previous = files->getWritablePath();
    // Settings are written beneath the current writable path, so the path is switched for the
    // flush and put back afterwards. The resets on either side keep the values of the two
    // directories apart.
    files->setWritablePath(dir);
    engine::Settings* settings = engine::Settings::getInstance();
    settings->resetForTesting();
    settings->setIntegerForKey("curMolds", molds);
    settings->setIntegerForKey("waitMolds", 0);
    settings->setInteger64ForKey("lastUpdate", clock);
    bool written = settings->flush();
    settings->resetForTesting();
    files->setWritablePath(previous);
    return written;
}

StageAutoplay::StageAutoplay(AutoplayOptions options)
    : options_(std::move(options)), log_(std::make_unique<engine::LogCapture>()) {}

// The order matters. The director ends while its renderer still exists, then lets go of the raw
// pointer before the renderer is destroyed, and SDL's video goes last because the renderer depends
// on it.
StageAutoplay::~StageAutoplay() {
    engine::Director::getInstance()->end();
    if (renderer_) engine::Director::getInstance()->setFrameRenderer(nullptr);
    renderer_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    engine::Clock::useSystemTime();
    engine::Device::setLanguageProvider(nullptr);
    forgetProcessState();
    engine::Settings::getInstance()->resetForTesting();
}

// Keeps the first reason, since later failures tend to follow from it. Returns false so that
// callers can write `return fail(...)`.
bool StageAutoplay::fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
}

bool StageAutoplay::startDrawing() {
    // As the runner starts headless: SDL's offscreen driver, a hidden frame of the run's size.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("SDL cannot start: ") + SDL_GetError());
    // Noted before the renderer is created, so that the destructor shuts video down even if that
    // creation fails.
    videoStarted_ = true;
    engine::RendererOptions rendererOptions;
    rendererOptions.framePixels = options_.frame;
    rendererOptions.hidden = true;
    rendererOptions.backend = options_.renderer;
    renderer_ = engine::SdlFrameRenderer::create(rendererOptions);
    if (!renderer_) return fail("no renderer could be started");
    engine::Director::getInstance()->setFrameRenderer(renderer_.get());
    return true;
}

bool StageAutoplay::start() {
    // What the runner does for `zorvel --headless --lang en --stage ...`, in the same order.
    engine::Director* director = engine::Director::getInstance();
    director->end();
    forgetProcessState();
    if (!options_.renderer.empty() && !renderer_ && !startDrawing()) return false;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(options_.assetsDir);
    files->setWritablePath(options_.dataDir);
    engine::Settings::getInstance()->resetForTesting();
    engine::Device::setLanguage(engine::Language::English);
    // A fixed seed and a manual clock take chance and real time out of the run, which a replay of
    // the recorded touches relies on.
    engine::Random::seed(options_.seed);
    engine::Clock::setManual(options_.clock);
    engine::GLView* view = engine::GLView::createWithFrameSize("Zorvel", options_.frame);
    view->setDesignResolutionSize(320, 568, engine::ResolutionPolicy::FixedWidth);
    director->setOpenGLView(view);
    // A frame 640 wide gives 2 and takes the HD folder at scale 2; 320 gives 1 and takes SD at
    // scale 1. A width of 480 is not above the limit and stays SD. Folder and scale factor must
    // change together.
    bool hd = options_.frame.width / 320 > 1.5f;
    files->setSearchPaths({hd ? "HD" : "SD", "physics", "gamedata", "stages", "share_mold"});
    director->setContentScaleFactor(hd ? 2.0f : 1.0f);
    director->runWithScene(engine::Scene::create());
    if (!StageLaunch::open(options_.stage)) return fail("no stage " + options_.stage);
    return passIntroduction();
}

GameScene* StageAutoplay::scene() const {
    return VaskelScene::layerOf<GameScene>(engine::Director::getInstance()->getRunningScene());
}

void StageAutoplay::step() {
    // Each frame is kept, so that whichever frame turns out the last can be saved.
    if (renderer_) renderer_->captureNextFrame();
    engine::Director::getInstance()->mainLoop(kFrameTime);
    ++frame_;
}

// Tests the state before stepping, so it returns without running a frame when the gun already aims
// or the clear has begun.
bool StageAutoplay::awaitAiming() {
    while (frame_ < options_.frameCap) {
        VaskelGameState* state = scene()->getCurrentState();
        if (dynamic_cast<GameStateBeforeShoot*>(state) || dynamic_cast<GameStateClear*>(state)) return true;
        step();
    }
    return fail("the frame cap came first");
}

bool StageAutoplay::savePicture(const std::string& path) {
    if (!renderer_) return fail("nothing is drawn in this run");
    if (!renderer_->saveCapture(path)) return fail("cannot write " + path);
    return true;
}

void StageAutoplay::touch(engine::TouchPhase phase, const engine::Point& at) {
    // Queued before the frame `frame_` runs, as the runner plays a script line of that frame.
    engine::Director::getInstance()->queueTouch(phase, 0, at);
    std::ostringstream line;
    line << frame_ << ' ' << phaseName(phase) << ' ' << at.x << ' ' << at.y;
    script_.push_back(line.str());
}

// Press and release fall in successive frames. Called at frame 100, it records "100 began" and
// "101 ended" and leaves `frame_` at 102.
void StageAutoplay::tap(const engine::Point& at) {
    touch(engine::TouchPhase::Began, at);
    step();
    touch(engine::TouchPhase::Ended, at);
    step();
}

// Looks at the state once a pass and does one thing: returns at aiming, presses a dialog's button,
// taps for the tutorial or just steps. While the director fades it presses no dialog button and
// does not accept aiming yet.
bool StageAutoplay::passIntroduction() {
    for (int i = 0; i < kWaitFrames; ++i) {
        GameScene* stage = scene();
        VaskelGameState* state = stage ? stage->getCurrentState() : nullptr;
        bool fading = engine::Director::getInstance()->isFading();
        if (!fading && dynamic_cast<GameStateBeforeShoot*>(state)) return true;
        if (!fading && state && !dynamic_cast<GameStateTutorial*>(state)) {
            // The explanation's start button, a message's ok: the first text button shown.
            if (VaskTextButton* button = firstTextButton(stage->dialogNode)) {
                step();  // let it settle, as a player would
                // The button's position is relative to its parent, so the parent converts it to
                // the world coordinates that touches use.
                tap(button->getParent()->convertToWorldSpace(button->getPosition()));
                continue;
            }
        }
        // One tap in every 60 passes, at `i` = 59, 119 and so on, which gives the tutorial about a
        // second between taps.
        if (dynamic_cast<GameStateTutorial*>(state) && i % 60 == 59) {
            tap(engine::Point(160, 300));
            continue;
        }
        step();
    }
    return fail("the stage did not reach aiming");
}

// Compares the degree rounded to the nearest whole number, so 29.6 counts as 30. It returns
// without stepping once the degree shows, so the caller's tap is queued for the very next frame.
// With `arrow`, the updater is fetched anew each pass and the wait ends in failure if the jet's
// state is gone.
bool StageAutoplay::waitForDegree(int degree, bool arrow) {
    for (int i = 0; i < kWaitFrames; ++i) {
        GameScene* stage = scene();
        DirectionUpdater* updater = stage->directionUpdater;
        if (arrow) {
            auto* jet = dynamic_cast<GameStateSecondShoot*>(stage->getCurrentState());
            if (!jet) return fail("the jet is not open");
            updater = jet->getArrowUpdater();
        }
        if (std::lround(updater->getDegree()) == degree) return true;
        step();
    }
    return fail("the direction never showed " + std::to_string(degree) + " degrees");
}

bool StageAutoplay::play(const Shot& shot) {
    // Checked up front, because a degree the sweep never shows would otherwise cost the whole wait
    // before failing.
    if (shot.degree % 2 != 0 || shot.degree < -90 || shot.degree > 90) {
        return fail("the gun shows even degrees from -90 to 90, not " + std::to_string(shot.degree));
    }
    if (!dynamic_cast<GameStateBeforeShoot*>(scene()->getCurrentState())) return fail("not aiming");
    for (int i = 0; i < shot.delayFrames; ++i) step();
    // Asked again because the stage went on during the delay and may have left aiming.
    if (!dynamic_cast<GameStateBeforeShoot*>(scene()->getCurrentState())) return fail("not aiming");
    if (!waitForDegree(shot.degree, false)) return false;
    tap(engine::Point(160, 300));
    // Taken after the tap's two frames: with the press in frame 100, `fired` is 102 and `into`
    // starts at 0 there.
    uint64_t fired = frame_;
    bool holding = false;
    bool jetOpened = false;
    // The earlier of the two caps. Fired at 102 with a limit of 300, the shot ends at frame 402 at
    // the latest as this loop counts it. The cap stays put when the jet moves `fired`.
    uint64_t cap = shot.frameLimit ? std::min(options_.frameCap, fired + shot.frameLimit) : options_.frameCap;
    while (frame_ < cap) {
        GameScene* stage = scene();
        VaskelGameState* state = stage->getCurrentState();
        uint64_t into = frame_ - fired;
        if (dynamic_cast<GameStateClear*>(state)) {
            flightEnds_.push_back({frame_, "clear"});
            return true;
        }
        if (dynamic_cast<GameStateBeforeShoot*>(state)) {
            // Lifts a finger still held when the flight ends early, so that it is not down when
            // the next shot begins. The release is queued and takes effect with the next step.
            if (holding) touch(engine::TouchPhase::Ended, engine::Point(160, 300));
            flightEnds_.push_back({frame_, "aiming"});
            return true;
        }
        // At least, not exactly, `jetAfterFrames`: if the state is not yet shooting at that frame,
        // the jet opens at the first later frame where it is. The first tap opens the jet, the
        // second fires it at the wanted degree.
        if (shot.jetDegree && !jetOpened && into >= static_cast<uint64_t>(shot.jetAfterFrames) &&
            dynamic_cast<GameStateShooting*>(state)) {
            jetOpened = true;
            tap(engine::Point(160, 300));
            if (!waitForDegree(*shot.jetDegree, true)) return false;
            tap(engine::Point(160, 300));
            fired = frame_;  // a hold counts from the jet
            continue;
        }
        // Reached when a hold's touch opened the jet by itself. Going on would play something
        // other than the shot asked for.
        if (dynamic_cast<GameStateSecondShoot*>(state) && !jetOpened) {
            return fail("a touch opened the jet, which this shot does not use");
        }
        // Exact matches make each end of the hold happen once. With a hold of 40 to 400 and
        // `fired` at 150, the finger goes down at frame 190 and up at 550, unless the flight ends
        // first.
        if (shot.holdFrames && !holding && into == static_cast<uint64_t>(shot.holdFrames->first)) {
            touch(engine::TouchPhase::Began, engine::Point(160, 300));
            holding = true;
        } else if (holding && into == static_cast<uint64_t>(shot.holdFrames->second)) {
            touch(engine::TouchPhase::Ended, engine::Point(160, 300));
            holding = false;
        }
        step();
    }
    // The cut-off flight is listed as well, so flightEnds() also shows where a capped shot
    // stopped.
    flightEnds_.push_back({frame_, "frame cap"});
    return fail("the frame cap came first");
}

// This and the two getters below answer false or 0 when no game scene is running, so they can be
// called after a failed start().
bool StageAutoplay::cleared() const {
    GameScene* stage = scene();
    return stage && dynamic_cast<GameStateClear*>(stage->getCurrentState());
}

int StageAutoplay::moldsUsed() const {
    GameScene* stage = scene();
    return stage ? stage->shootMoldCount : 0;
}

double StageAutoplay::playTime() const {
    GameScene* stage = scene();
    return stage ? stage->playTime : 0;
}

// Ends every line with a newline, the last one too; empty when nothing was touched.
std::string StageAutoplay::inputScript() const {
    std::string text;
    for (const std::string& line : script_) text += line + "\n";
    return text;
}

}  // namespace autoplay
