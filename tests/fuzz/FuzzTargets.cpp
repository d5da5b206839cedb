/*
 * Feeds arbitrary bytes to each loader and checks what it promises about the outcome: typically a
 * result within stated bounds, or an error message and nothing half-built. A caller picks an entry
 * from the table at the end, by name or by walking it, and calls its run function once per input.
 * A broken promise aborts the process, which a fuzzer records as a finding. Many inputs share one
 * process, so targets that use singletons or the scratch directory clear them to keep one input
 * from affecting the next.
 */
#include "tests/fuzz/FuzzTargets.h"

#include <box2d/box2d.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Classes/GB2ShapeCache.h"
#include "desktop/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/Settings.h"
#include "engine/media/ArmatureFileReader.h"
#include "engine/media/ParticleConfig.h"
#include "engine/media/UILayout.h"
#include "engine/render/BitmapFontDescription.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/detail/PictureDecoding.h"
#include "engine/testing/HeadlessHarness.h"
#include "rube/SceneLoader.h"

namespace zorvel::fuzz {
namespace {

// Aborts directly instead of using assert, which disappears when NDEBUG is defined.
void require(bool promise) {
    if (!promise) std::abort();
}

// Millions of inputs would flood stderr with the loaders' (wanted) complaints.
void silenceLog() {
    // The initialiser of a local static runs once, so repeated calls install the sink a single
    // time.
    static const bool silenced = [] {
        engine::Log::setSink([](const engine::LogLine&) {});
        return true;
    }();
    (void)silenced;
}

// A private writable directory for the targets that read files, removed at exit.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorvel-fuzz-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place and so needs the string's writable buffer. The name
        // it picks is unique, which keeps parallel fuzzing processes out of each other's files.
        require(mkdtemp(pattern.data()) != nullptr);
        // The trailing slash lets callers append a file name directly.
        path = pattern + "/";
    }
    // Runs at a normal exit. std::abort calls no destructors, so after a broken promise the
    // directory stays behind.
    ~ScratchDirectory() { std::filesystem::remove_all(path); }
    // A copy would delete the same directory a second time, possibly while the other object still
    // uses it.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::string path;
};

const std::string& scratchDirectory() {
    // Made on first use, so targets that work purely in memory create no directory.
    static const ScratchDirectory directory;
    return directory.path;
}

std::string writeScratchFile(const std::string& name, std::string_view input) {
    std::string path = scratchDirectory() + name;
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete when its path is returned. Truncation keeps the tail of a longer earlier
    // input out of it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(input.data(), std::streamsize(input.size()));
    return path;
}

// Accepts either kind of container, since a plist read without a required root may yield a map or
// a vector.
bool emptyContainer(const engine::PropertyValue& value) {
    return (value.isMap() && value.asMap().empty()) || (value.isVector() && value.asVector().empty());
}

void fuzzPlist(std::string_view input) {
    engine::PlistReadResult read = engine::readPlistText(input, "fuzz.plist");
    if (!read.ok()) require(!read.error.empty() && emptyContainer(read.value));
}

// The reader's own error is not checked here; a failed read simply hands its value on, and the
// sheet parser must cope with that. On failure no frames may remain in the sheet.
void fuzzSpriteSheet(std::string_view input) {
    engine::PlistReadResult read = engine::readPlistText(input, "fuzz.plist", engine::PlistRoot::Map);
    engine::SpriteSheet sheet;
    std::string error;
    if (!engine::parseSpriteSheet(read.value.asMap(), sheet, error))
        require(!error.empty() && sheet.frames.empty());
}

void fuzzBitmapFont(std::string_view input) {
    engine::BitmapFontDescription font;
    std::string error;
    if (!engine::parseBitmapFont(std::string(input), "fuzz.fnt", font, error)) {
        require(!error.empty());
        return;
    }
    require(font.lineHeight > 0 && !font.pages.empty());
    // A glyph naming an absent page would send later drawing code to a texture that does not
    // exist.
    for (const auto& [code, glyph] : font.glyphs) require(font.pages.count(glyph.page) != 0);
}

// Both parts count, because a finite value with an infinite or NaN variance still gives unusable
// results once they are combined.
bool finite(engine::Varied varied) {
    return std::isfinite(varied.value) && std::isfinite(varied.variance);
}

void fuzzParticles(std::string_view input) {
    engine::PlistReadResult read = engine::readPlistText(input, "fuzz.plist", engine::PlistRoot::Map);
    engine::ParticleConfig config = engine::readParticleConfig(read.value.asMap(), "fuzz.plist");
    require(config.maxParticles >= 0 && config.maxParticles <= engine::ParticleConfig::kMaxParticles);
    // Finiteness is tested as well as the sign because positive infinity would pass the second
    // comparison.
    require(std::isfinite(config.emissionRate()) && config.emissionRate() >= 0);
    require(finite(config.life) && finite(config.startSize) && finite(config.speed));
}

// The cache is a singleton that loads from a path, so the input goes through a scratch file.
// Shapes are cleared before loading and again at the end, so none carry over between inputs.
void fuzzPhysicsEditor(std::string_view input) {
    const std::string path = writeScratchFile("parts.plist", input);
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    cache->removeAllShapes();
    cache->addShapesWithFile(path);
    // Every stored shape must build fixtures Box2D accepts (its own assertions are findings).
    engine::PlistReadResult read = engine::readPlistText(input, path, engine::PlistRoot::Map);
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // The names come from a second, independent reading of the same text. The cache is thus also
    // asked about bodies it may have declined to store.
    for (const auto& [name, body] : read.value.asMap().get("bodies").asMap()) {
        b2Body* created = world.CreateBody(&def);
        cache->addFixturesToBody(created, name);
        cache->anchorPointForShape(name);
    }
    // One step makes Box2D work with the fixtures as well as accept them.
    world.Step(1.0f / 60.0f, 8, 3);
    cache->removeAllShapes();
}

// Any text either loads into a world that Box2D can step, or fails cleanly leaving the world empty.
void fuzzRubeScene(std::string_view input) {
    b2World world(b2Vec2(0.0f, -10.0f));
    rube::SceneLoader loader(false);
    std::string error;
    if (!loader.readFromString(input, error, &world)) {
        require(!error.empty() && world.GetBodyCount() == 0 && world.GetJointCount() == 0);
        return;
    }
    // The returned strings are ignored; the lookups are there to exercise the loader's stored
    // properties for every body.
    for (b2Body* body : loader.getAllBodies()) loader.getCustomString(body, "type", "");
    world.Step(1.0f / 60.0f, 8, 3);
}

void fuzzArmature(std::string_view input) {
    std::vector<engine::ArmatureData> armatures;
    std::string error;
    if (!engine::readArmatureText(std::string(input), armatures, error))
        require(!error.empty() && armatures.empty());
}

void fuzzLayout(std::string_view input) {
    // Static, so the headless engine is set up once and serves all later inputs instead of being
    // rebuilt for each.
    static engine::HeadlessHarness harness;
    engine::RefPtr<engine::UILayout> layout =
        engine::UILayout::createWithText(std::string(input), "fuzz.json");
    // A null layout is an accepted outcome for bad text. For a built one, the lookups exercise the
    // finished tree and their results do not matter.
    if (layout) {
        layout->findByTag(-1);
        layout->findByName("");
    }
}

void fuzzInputScript(std::string_view input) {
    desktop::InputScript script = desktop::parseInputScript(std::string(input));
    if (!script.error.empty()) return;
    // Frames must not decrease, though several touches may share one. Starting at 1 compares
    // neighbours and lets empty and single-entry lists pass.
    for (size_t i = 1; i < script.touches.size(); ++i)
        require(script.touches[i - 1].frame <= script.touches[i].frame);
    for (size_t i = 1; i < script.lifecycle.size(); ++i)
        require(script.lifecycle[i - 1].frame <= script.lifecycle[i].frame);
}

// Whatever the store file holds, the game starts, and a value set and flushed afterwards reads back
// after a restart (a damaged file is kept aside, never in the way).
void fuzzSettings(std::string_view input) {
    const std::string& directory = scratchDirectory();
    // Empties the directory first, so files left by the previous input, including a damaged store
    // set aside, cannot influence this one. The directory must exist again before the store file
    // is written.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directory(directory);
    writeScratchFile(engine::Settings::kFileName, input);
    engine::FileUtils::getInstance()->setWritablePath(directory);
    engine::Settings* settings = engine::Settings::getInstance();
    // The singleton may still hold the previous input's values; resetting it makes the next read
    // start from the file just written.
    settings->resetForTesting();
    settings->getStringForKey("moldTypes");
    settings->setIntegerForKey("fuzzProbe", 4242);
    // Must succeed before the reset below, which plays the part of the restart: the value can then
    // come back from disk alone.
    require(settings->flush());
    settings->resetForTesting();
    require(settings->getIntegerForKey("fuzzProbe") == 4242);
    settings->resetForTesting();
}

// Any PNG file's bytes give a whole picture in the textures' format, or none and a reason: the PNG
// decoding reads nothing beyond what it was given and leaves no row unwritten.
void fuzzPicture(std::string_view input) {
    // Files of other kinds go to SDL_image's own loaders, which are not this target's subject.
    if (input.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return;
    std::string error;
    SDL_Surface* picture = engine::decodePicture(input.data(), input.size(), error);
    if (!picture) {
        require(!error.empty());
        return;
    }
    // Each pixel takes 4 bytes, so a picture 3 pixels wide needs a pitch of at least 12. A larger
    // pitch is allowed, since rows may carry padding.
    require(picture->format->format == engine::kPictureFormat && picture->w > 0 && picture->h > 0 &&
            picture->pitch >= picture->w * 4);
    // Reading every pixel lets the sanitizers see any row left unwritten or short.
    uint32_t sum = 0;
    // Rows are located by pitch, not width, because of that padding. Widening to size_t before
    // multiplying matters for big pictures: row 30000 at a pitch of 120000 is 3.6 billion bytes
    // in, beyond a 32-bit int.
    for (int row = 0; row < picture->h; ++row) {
        const auto* pixels = reinterpret_cast<const uint32_t*>(
            static_cast<const unsigned char*>(picture->pixels) + size_t(row) * size_t(picture->pitch));
        for (int x = 0; x < picture->w; ++x) sum += pixels[x];
    }
    // The decoded surface belongs to the caller; without this, memory would grow with every
    // picture.
    SDL_FreeSurface(picture);
    (void)sum;
}

}  // namespace

// The table is built on first use and stays unchanged until exit, so pointers to its entries can
// be kept, as the libFuzzer entry does. A new target needs a row here to be reachable by name and
// to be replayed by the corpus test.
const std::vector<FuzzTarget>& fuzzTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"plist", fuzzPlist},
        {"spritesheet", fuzzSpriteSheet},
        {"bmfont", fuzzBitmapFont},
        {"particles", fuzzParticles},
        {"physicseditor", fuzzPhysicsEditor},
        {"rube", fuzzRubeScene},
        {"armature", fuzzArmature},
        {"layout", fuzzLayout},
        {"inputscript", fuzzInputScript},
        {"settings", fuzzSettings},
        {"picture", fuzzPicture},
    };
    return targets;
}

// The match is exact and an unknown name gives null. Looking up a target also silences the log, so
// callers should come through here before running one.
const FuzzTarget* findFuzzTarget(std::string_view name) {
    silenceLog();
    for (const FuzzTarget& target : fuzzTargets())
        if (name == target.name) return &target;
    return nullptr;
}

}  // namespace zorvel::fuzz
