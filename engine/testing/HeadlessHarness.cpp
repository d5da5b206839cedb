/*
 * Puts the engine's process-wide singletons into a repeatable state for a test: fixed design size,
 * seeded random numbers, manual clock and a temporary writable directory. Touches are only queued,
 * and step() runs the director's main loop with a constant frame time, so the test drives both
 * input and time. Because that state is shared, two harnesses must not be alive at once.
 */
#include "engine/testing/HeadlessHarness.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/app/GLView.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

std::string makeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvel-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs the string's own mutable buffer. On failure
    // it returns null, which becomes an empty path here.
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) + "/" : std::string();
}

}  // namespace

HeadlessHarness::HeadlessHarness(const HarnessOptions& options)
    : writableDir_(makeTemporaryDirectory()),
      log_(std::make_unique<LogCapture>()),
      bridge_(std::make_unique<BridgeRecorder>()) {
    Director* director = Director::getInstance();
    director->end();
    GLView* view = GLView::createWithFrameSize("test", options.frameSize);
    view->setDesignResolutionSize(320, 568, ResolutionPolicy::FixedWidth);
    director->setOpenGLView(view);
    Device::setLanguage(options.language);
    Random::seed(options.seed);
    ParticleSystem::resetCreationOrder();
    Clock::setManual(options.clockStart);
    FileUtils::getInstance()->setWritablePath(writableDir_);
    Settings::getInstance()->resetForTesting();
    // Sounds are found as the runner finds them, through the search paths; one not found keeps its
    // name, so the complaint names it.
    Audio::getInstance().setPathResolver([](const std::string& name) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(name);
        return path.empty() ? name : path;
    });
}

// The log capture and bridge recorder are members, destroyed after this body, so they still
// receive what the director's shutdown produces.
HeadlessHarness::~HeadlessHarness() {
    Director::getInstance()->end();
    Audio::getInstance().setPathResolver(nullptr);
    Device::setLanguageProvider(nullptr);
    Clock::useSystemTime();
    FileUtils::getInstance()->setWritablePath("");
    Settings::getInstance()->resetForTesting();
    std::error_code ignored;
    // An empty path means no directory was made. The error_code overload reports failures without
    // throwing a filesystem error out of the destructor.
    if (!writableDir_.empty()) std::filesystem::remove_all(writableDir_, ignored);
}

void HeadlessHarness::runScene(Scene* scene) {
    Director::getInstance()->runWithScene(scene);
}

void HeadlessHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(kFrameTime);
}

void HeadlessHarness::touchBegan(const Point& location, int id) {
    Director::getInstance()->queueTouch(TouchPhase::Began, id, location);
}

void HeadlessHarness::touchMoved(const Point& location, int id) {
    Director::getInstance()->queueTouch(TouchPhase::Moved, id, location);
}

void HeadlessHarness::touchEnded(const Point& location, int id) {
    Director::getInstance()->queueTouch(TouchPhase::Ended, id, location);
}

void HeadlessHarness::touchCancelled(const Point& location, int id) {
    Director::getInstance()->queueTouch(TouchPhase::Cancelled, id, location);
}

// The press and the release are queued in separate frames, so one tap advances the game by two
// frames.
void HeadlessHarness::tap(Point location, int id) {
    touchBegan(location, id);
    step();
    touchEnded(location, id);
    step();
}

}  // namespace engine
