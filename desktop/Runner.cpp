/*
 * Starts the program from its options, drives the director frame by frame and takes everything
 * down again. run() checks the data folder and the input script before it opens video, then sets
 * up the renderer, the engine and the content, and stays in loop() until the frame limit or a quit
 * event. Real and scripted input meet in the same places: touches in the director's queue, keys in
 * handleKey. The loop's frame counter is the time base of the script. The destructor calls
 * shutDown, so a start that failed halfway is taken down the same way.
 */
#include "desktop/Runner.h"

#include <SDL.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "StageLaunch.h"
#include "desktop/DesktopBridge.h"
#include "desktop/DeveloperScenes.h"
#include "desktop/RunningWorld.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SdlFrameRenderer.h"
#include "engine/scene/Director.h"

namespace desktop {
namespace {

// Headless frames advance the game by this fixed step, whatever time they really take, so 600
// frames are ten seconds of game time on a slow and a fast machine alike.
constexpr float kHeadlessFrameTime = 1.0f / 60;
// isPhysicsScene catches this name before createDeveloperScene is asked, which is why
// startDeveloperScene adds it to the list of known names by hand.
constexpr const char* kPhysicsScene = "physics";
constexpr const char* kLanguageKey = "L";
constexpr const char* kFrameStatsKey = "F3";
// A frame that took longer (a breakpoint, a dragged window) counts as this long, so the game never
// jumps ahead by the time it was not running.
constexpr double kMaxFrameTime = 1.0 / 15;

using Seconds = std::chrono::duration<double>;

// The environment variable wins unless it is unset or empty. A missing slash is added, so
// "/data/assets" becomes "/data/assets/"; an empty path stays empty, since a slash alone would
// mean the root folder.
std::string assetsDirectory() {
    const char* overridden = std::getenv("ZORVEL_ASSETS");
    std::string dir = overridden && *overridden ? overridden : ZORVEL_ASSETS_DIR;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 && *x11) || (wayland && *wayland);
}

// The largest size of the frame's aspect ratio that fits the usable part of the screen.
engine::Size windowSizeFor(const engine::Size& frame) {
    // Starts out as the frame's own size, so there is something to fit to if SDL cannot report the
    // bounds.
    SDL_Rect usable{0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height)};
    SDL_GetDisplayUsableBounds(0, &usable);
    // The 1.0 keeps the window from growing past the frame. For a 640 x 1136 frame on a usable
    // 1920 x 1080, the width would allow 2.85 and the height 993.6 / 1136 = 0.87, so the window is
    // about 560 x 994.
    float scale = std::min({1.0f, usable.w * 0.95f / frame.width, usable.h * 0.92f / frame.height});
    return engine::Size(std::max(1.0f, frame.width * scale), std::max(1.0f, frame.height * scale));
}

}  // namespace

Runner::Runner(RunnerOptions options) : options_(std::move(options)) {}

Runner::~Runner() {
    shutDown();
}

int Runner::run() {
    // The steps run from left to right and stop at the first failure, which has already printed
    // its reason. The cheap checks come first, so a bad script ends the run before a window opens.
    if (!prepareDataFolder() || !loadInputScript() || !startVideo() || !startRenderer()) return 1;
    configureEngine();
    if (!startContent()) return 1;
    loop();
    // The last frame was captured inside loop(); a picture that cannot be written makes the exit
    // code 1 for whoever called the program.
    if (!options_.screenshotFile.empty() && !renderer_->saveCapture(options_.screenshotFile)) return 1;
    return 0;
}

bool Runner::prepareDataFolder() {
    // Checked before anything starts: a game that cannot save would lose everything the player does.
    if (options_.dataDir.empty() && isPhysicsScene() && !useScratchData()) return false;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // useScratchData stores its folder in options_.dataDir, so the temporary folder takes this
    // path too. With no folder given outside the physics scene, the default one is checked.
    if (!options_.dataDir.empty()) files->setWritablePath(options_.dataDir);
    std::string problem = files->checkWritablePath();
    if (problem.empty()) return true;
    std::fprintf(stderr, "zorvel: the data folder cannot be used: %s\n", problem.c_str());
    return false;
}

bool Runner::useScratchData() {
    // The physics scene fires molds from a full hand and saves as it goes: never into the player's own.
    options_.dataDir = scratchData_.create("zorvel-physics");
    // An empty name means that the folder could not be made.
    if (!options_.dataDir.empty()) return true;
    std::fprintf(stderr, "zorvel: no temporary data folder for the physics scene; give one with --data\n");
    return false;
}

bool Runner::loadInputScript() {
    // No script is not an error: script_ stays empty and the play functions find nothing to do.
    if (options_.inputFile.empty()) return true;
    std::string text;
    if (!engine::FileUtils::readFile(options_.inputFile, text)) {
        std::fprintf(stderr, "zorvel: cannot read the input script %s\n", options_.inputFile.c_str());
        return false;
    }
    script_ = parseInputScript(text);
    if (!script_.error.empty()) {
        std::fprintf(stderr, "zorvel: %s: %s\n", options_.inputFile.c_str(), script_.error.c_str());
        return false;
    }
    return true;
}

bool Runner::startVideo() {
    // Headless mode is also the fallback, reached when no display is announced or when SDL cannot
    // open the one that is. options_.headless is changed to match, because the renderer setup and
    // the loop read it later.
    if (!options_.headless && !hasDisplay()) {
        std::fprintf(stderr,
                     "zorvel: no display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless\n");
        options_.headless = true;
    }
    if (!options_.headless && SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "zorvel: the display cannot be used (%s); running headless\n", SDL_GetError());
        options_.headless = true;
    }
    if (options_.headless) {
        // SDL picks its drivers while it initialises, so the hints have to be set before SDL_Init.
        // The dummy audio driver needs no sound device.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "zorvel: SDL cannot start even headless: %s\n", SDL_GetError());
            return false;
        }
    }
    // Tells shutDown that there is an SDL to quit.
    videoStarted_ = true;
    return true;
}

bool Runner::startRenderer() {
    engine::RendererOptions rendererOptions;
    rendererOptions.framePixels = options_.frameSize;
    // Headless, the hidden window is as large as the frame; on a screen it is shrunk to fit, while
    // the frame keeps its pixel size.
    rendererOptions.windowPixels = options_.headless ? options_.frameSize : windowSizeFor(options_.frameSize);
    rendererOptions.hidden = options_.headless;
    rendererOptions.resizable = !options_.headless;
    rendererOptions.backend = options_.renderer;
    renderer_ = engine::SdlFrameRenderer::create(rendererOptions);
    if (!renderer_) {
        std::fprintf(stderr, "zorvel: no renderer could be started\n");
        return false;
    }
    // The overlay wraps the renderer, and the director draws through the overlay. Captures are
    // still asked of renderer_ directly. The overlay holds a reference to the renderer, so it has
    // to be destroyed first.
    frameStats_ = std::make_unique<FrameStatsOverlay>(*renderer_, runningWorld);
    engine::Director::getInstance()->setFrameRenderer(frameStats_.get());
    return true;
}

void Runner::configureEngine() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(assetsDirectory());

    // The device is asked before the provider below is installed; afterwards the same call would
    // just return language_ itself.
    language_ = options_.language.value_or(engine::Device::getLanguage());
    // The provider reads language_ at each call, so toggleLanguage needs only to change the
    // member. It captures this, and so shutDown has to remove it.
    engine::Device::setLanguageProvider([this] { return language_; });
    // The seed and the start time are set before any content exists, so what the first scene draws
    // from them can already be repeated.
    if (options_.seed) engine::Random::seed(*options_.seed);
    if (options_.clockStart) engine::Clock::setManual(*options_.clockStart);

    engine::HttpClient::getInstance()->setAllowedHost(options_.versionHost);
    DesktopBridge::install();
    // Names are looked up when a sound is asked for, so search paths set later by
    // useContentFolders still apply.
    engine::Audio::getInstance().setPathResolver(
        [](const std::string& name) { return engine::FileUtils::getInstance()->fullPathForFilename(name); });

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::createWithFrameSize("Zorvel", options_.frameSize);
    // The design width stays 320 and the height follows the frame's shape: 640 x 1136 gives 320 x
    // 568, and 640 x 960 gives 320 x 480.
    view->setDesignResolutionSize(320, 568, engine::ResolutionPolicy::FixedWidth);
    director->setOpenGLView(view);
}

bool Runner::startContent() {
    // The physics scene is checked first because it takes a stage name as well; a stage given
    // along with it goes to the session and not to startStage. A stage in turn wins over a
    // developer scene, and with none of them the game itself starts.
    if (isPhysicsScene()) return startPhysicsScene();
    if (!options_.stage.empty()) return startStage();
    return options_.scene.empty() ? startGame() : startDeveloperScene();
}

bool Runner::startGame() {
    // As on Android: the library's entry creates the application object, then the view exists and
    // the platform reports the launch.
    engine::applicationInit();
    engine::Application* app = engine::Application::getInstance();
    if (!app || !app->applicationDidFinishLaunching()) {
        std::fprintf(stderr, "zorvel: the game did not start\n");
        return false;
    }
    return true;
}

bool Runner::startDeveloperScene() {
    // Developer scenes load the same content folders as the game.
    useContentFolders();
    engine::Scene* scene = createDeveloperScene(options_.scene);
    // An unknown name ends the run with a list of the names that would have worked.
    if (!scene) {
        std::string known;
        for (const std::string& candidate : developerSceneNames()) known += " " + candidate;
        known += std::string(" ") + kPhysicsScene;
        std::fprintf(stderr, "zorvel: no developer scene \"%s\"; known:%s\n", options_.scene.c_str(),
                     known.c_str());
        return false;
    }
    engine::Director::getInstance()->runWithScene(scene);
    return true;
}

// A scene file alone is enough to ask for the physics scene. The answer depends on the options
// only, so prepareDataFolder can use it before anything has started.
bool Runner::isPhysicsScene() const {
    return options_.scene == kPhysicsScene || !options_.rubeFile.empty();
}

bool Runner::startPhysicsScene() {
    // Must come before start(), which looks for the stage's own file through these search paths.
    useContentFolders();
    physics_ = std::make_unique<PhysicsSession>(options_.stage, options_.rubeFile);
    std::string error;
    if (physics_->start(error)) return true;
    std::fprintf(stderr, "zorvel: %s\n", error.c_str());
    return false;
}

bool Runner::startStage() {
    useContentFolders();
    // The stage comes in through the loading scene, which replaces what runs.
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    if (StageLaunch::open(options_.stage)) return true;
    std::fprintf(stderr, "zorvel: no stage \"%s\" (expected <area ID>-<stage>, e.g. area1-3)\n",
                 options_.stage.c_str());
    return false;
}

void Runner::useContentFolders() {
    // A frame 640 wide gives 2 and takes the HD pictures with a content scale of 2; one 480 wide
    // gives exactly 1.5, which is not above the limit, and takes SD with 1. Folder and scale must
    // change together, or pictures would show at the wrong size.
    bool hd = options_.frameSize.width / 320 > 1.5f;
    engine::FileUtils::getInstance()->setSearchPaths(
        {hd ? "HD" : "SD", "physics", "gamedata", "stages", "share_mold"});
    engine::Director::getInstance()->setContentScaleFactor(hd ? 2.0f : 1.0f);
}

// One turn takes in window events, then scripted events, then makes the frame. The input comes
// before mainLoop, so that it is queued when the frame it belongs to is made.
void Runner::loop() {
    engine::Director* director = engine::Director::getInstance();
    auto last = std::chrono::steady_clock::now();
    uint64_t frame = 0;
    while (!options_.frames || frame < *options_.frames) {
        if (!pumpEvents()) {
            // A quit before the last planned frame has captured nothing yet, so one more frame is
            // made for the picture. Its step of 0 adds no game time.
            if (!options_.screenshotFile.empty()) {
                renderer_->captureNextFrame();
                director->mainLoop(0);
            }
            return;
        }
        // First among the scripted events, because going to the background or coming back decides
        // whether this turn makes a frame at all.
        playScriptedLifecycle(frame);
        if (!director->isAnimating()) {
            waitInBackground(frame, last);
            // Scripted touches and keys are not played in the background. Those whose frame has
            // passed by then come with the first frame after the return, since the play functions
            // take everything up to the current frame.
            continue;
        }
        auto now = std::chrono::steady_clock::now();
        double interval = director->getAnimationInterval();
        // In a window the real time since the last frame counts, up to the limit: a stall of half
        // a second moves the game by 1/15 s, about 0.067.
        float dt = options_.headless
                       ? kHeadlessFrameTime
                       : static_cast<float>(std::min(Seconds(now - last).count(), kMaxFrameTime));
        last = now;
        playScriptedTouches(frame);
        playScriptedKeys(frame);
        // Frames count from 0, so with a limit of 100 the last one is frame 99. The capture has to
        // be requested before mainLoop draws it.
        bool lastFrame = options_.frames && frame + 1 == *options_.frames;
        if (lastFrame && !options_.screenshotFile.empty()) renderer_->captureNextFrame();
        // Timed around mainLoop alone, so the overlay shows the cost of the frame without the
        // sleep that follows.
        auto work = std::chrono::steady_clock::now();
        director->mainLoop(dt);
        frameStats_->setFrameTime(Seconds(std::chrono::steady_clock::now() - work).count());
        // After the frame and before the next turn's keys: the session ends a single step here and
        // lays its debug view over a new stage.
        if (physics_) physics_->afterFrame();
        ++frame;
        // A headless run that is not paced goes on to the next frame at once, as fast as the
        // machine allows.
        if (!options_.headless || options_.paced) {
            // Counted from the start of the frame, so the work is part of the interval: at 1/60 s,
            // 5 ms of work leave about 11.7 ms of sleep. When the work took longer, the time has
            // already passed and there is no wait.
            auto next =
                now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(Seconds(interval));
            std::this_thread::sleep_until(next);
        }
    }
}

void Runner::waitInBackground(uint64_t& frame, std::chrono::steady_clock::time_point& last) {
    // The director makes no frames, but time passes as it does for a phone in a pocket: a headless
    // run counts its frames and moves the clock on by a frame each; a window waits in real time.
    double interval = engine::Director::getInstance()->getAnimationInterval();
    // Counting the frame here is what lets a scripted "foreground" come due in a headless run, and
    // what lets a frame limit end it.
    if (options_.headless) {
        engine::Clock::advance(kHeadlessFrameTime);
        ++frame;
        if (options_.paced) std::this_thread::sleep_for(Seconds(interval));
        return;
    }
    std::this_thread::sleep_for(Seconds(interval));
    auto now = std::chrono::steady_clock::now();
    engine::Clock::advance(Seconds(now - last).count());
    // The first frame after the restart gets a normal dt, never the time spent away.
    last = now;
}

void Runner::playScriptedLifecycle(uint64_t frame) {
    engine::Application* app = engine::Application::getInstance();
    // Compares with <=, so an event whose frame went by is still played. The index only moves
    // forward, which relies on the parser's sorting.
    while (nextLifecycle_ < script_.lifecycle.size() && script_.lifecycle[nextLifecycle_].frame <= frame) {
        bool background = script_.lifecycle[nextLifecycle_++].background;
        // Without an application object the event is used up and has no effect.
        if (!app) continue;
        if (background)
            app->applicationDidEnterBackground();
        else
            app->applicationWillEnterForeground();
    }
}

bool Runner::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                // Events still waiting behind the quit are left in the queue, as the loop ends
                // now.
                return false;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    handleMouse(event.button.x, event.button.y, engine::TouchPhase::Began);
                }
                break;
            case SDL_MOUSEMOTION:
                // Motion counts only while the left button is down, so a move always follows a
                // Began.
                if (mouseDown_) handleMouse(event.motion.x, event.motion.y, engine::TouchPhase::Moved);
                break;
            case SDL_MOUSEBUTTONUP:
                // A release without a press seen here is ignored, so no touch ends that never
                // began.
                if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    handleMouse(event.button.x, event.button.y, engine::TouchPhase::Ended);
                }
                break;
            case SDL_KEYDOWN:
                // Holding a key sends repeats; dropping them keeps a toggle such as pause from
                // flickering.
                if (!event.key.repeat) handleKey(SDL_GetKeyName(event.key.keysym.sym));
                break;
            case SDL_WINDOWEVENT:
                if (engine::Application* app = engine::Application::getInstance()) {
                    // Minimising the window stands for a phone app going to the background, and
                    // restoring it for coming back.
                    if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) app->applicationDidEnterBackground();
                    if (event.window.event == SDL_WINDOWEVENT_RESTORED) app->applicationWillEnterForeground();
                }
                break;
            default:
                break;
        }
    }
    return true;
}

void Runner::handleMouse(int windowX, int windowY, engine::TouchPhase phase) {
    // The frame is shown scaled to fit the window and centred; undo that to get frame pixels.
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(renderer_->getWindow(), &windowW, &windowH);
    engine::Size frame = options_.frameSize;
    // A 640 x 1136 frame in an 800 x 568 window has scale 0.5 and is shown 320 wide with 240 of
    // margin on the left, so a click at (400, 284) gives frame pixel (320, 568), its centre. A
    // click in the margin is not cut off and lies outside the frame.
    float scale = std::min(windowW / frame.width, windowH / frame.height);
    // A window with no width or height would lead to a division by zero below.
    if (scale <= 0) return;
    float offsetX = (windowW - frame.width * scale) / 2;
    float offsetY = (windowH - frame.height * scale) / 2;
    engine::Point framePixel((windowX - offsetX) / scale, (windowY - offsetY) / scale);
    engine::Director* director = engine::Director::getInstance();
    // Touch id 0, the same as for scripted touches: the mouse and the script act as one finger.
    director->queueTouch(phase, 0, director->getOpenGLView()->convertToDesign(framePixel));
}

void Runner::playScriptedTouches(uint64_t frame) {
    engine::Director* director = engine::Director::getInstance();
    while (nextScripted_ < script_.touches.size() && script_.touches[nextScripted_].frame <= frame) {
        const ScriptedTouch& touch = script_.touches[nextScripted_++];
        // Script locations are design points already, so they go in without the conversion
        // handleMouse does.
        director->queueTouch(touch.phase, 0, touch.location);
    }
}

// Goes through the same handler as the keyboard, so a scripted name works just like the real key.
void Runner::playScriptedKeys(uint64_t frame) {
    while (nextKey_ < script_.keys.size() && script_.keys[nextKey_].frame <= frame)
        handleKey(script_.keys[nextKey_++].name);
}

void Runner::handleKey(const std::string& name) {
    // The runner's own keys are compared first and work with any content; the rest reach the
    // physics session if there is one and are otherwise ignored. The session's answer is not
    // needed, as nothing comes after it.
    if (strcasecmp(name.c_str(), kLanguageKey) == 0)
        toggleLanguage();
    else if (strcasecmp(name.c_str(), kFrameStatsKey) == 0)
        toggleFrameStats();
    else if (physics_)
        physics_->handleKey(name);
}

void Runner::toggleFrameStats() {
    frameStats_->toggle();
    std::fprintf(stderr, "zorvel: frame-time overlay %s (%s)\n", frameStats_->isShown() ? "on" : "off",
                 frameStats_->text().c_str());
}

void Runner::toggleLanguage() {
    // Switches between two languages: from Japanese to English, and from any other to Japanese.
    language_ =
        language_ == engine::Language::Japanese ? engine::Language::English : engine::Language::Japanese;
    std::fprintf(stderr, "zorvel: language %s\n", language_ == engine::Language::Japanese ? "ja" : "en");
}

// The order follows who refers to whom. The session lets go of its scene before the director ends,
// the director forgets the overlay before the overlay is destroyed, and the overlay goes before
// the renderer it refers to. SDL is quit last, after the renderer and its window. After a failed
// start, the members never created are null and their resets do nothing.
void Runner::shutDown() {
    engine::Settings::getInstance()->flush();
    physics_.reset();
    engine::Director::getInstance()->end();
    engine::Director::getInstance()->setFrameRenderer(nullptr);
    frameStats_.reset();
    engine::HttpClient::getInstance()->shutdown();
    engine::Audio::getInstance().end();
    engine::Device::setLanguageProvider(nullptr);
    renderer_.reset();
    if (videoStarted_) SDL_Quit();
    // Keeps a second call from quitting SDL again.
    videoStarted_ = false;
}

}  // namespace desktop
