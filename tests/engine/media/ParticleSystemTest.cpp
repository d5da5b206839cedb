/*
 * Tests particle systems from reading a list to drawing the result. A test either creates a system
 * from a list in the test data or builds a ParticleConfig in code where it needs exact positions.
 * It then advances time itself, through update() with chosen steps or through the harness, and
 * compares counts, positions, pixels or captured log lines. Since the steps are fixed, the
 * expected numbers follow from the rate, duration and life in the list or config.
 */
#include <SDL_image.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/media/ParticleSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "tests/engine/media/MediaTestSupport.h"

namespace engine::test {
namespace {

// One frame at 60 frames a second, so run(system, 60) is one second and a duration of 0.5 s is 30
// frames.
constexpr float kDt = 1.0f / 60;

class ParticleSystemTest : public MediaTest {
protected:
    // Fixes the seed so that the random spread is the same in each run. Returns null when the list
    // cannot be loaded, which callers check before they use the system.
    RefPtr<ParticleSystem> make(const std::string& file, uint64_t seed = 42) {
        RefPtr<ParticleSystem> system = ParticleSystem::create(file);
        if (system) system->setRandomSeed(seed);
        return system;
    }

    static void run(ParticleSystem& system, int frames) {
        for (int i = 0; i < frames; ++i) system.update(kDt);
    }

    // The pixels of a system left to its own seed (as the game's effects are), after a second.
    static std::vector<uint8_t> pictureOf(ParticleSystem& system) {
        // Places the emitter in the middle of the 64 x 64 target, so that particles flying in any
        // direction can show up.
        system.setPosition(Point(32, 32));
        run(system, 60);
        RenderTexture* target = RenderTexture::create(64, 64);
        target->beginWithClear(0, 0, 0, 1);
        target->visitNode(&system);
        target->end();
        // The surface belongs to this function, which copies the bytes out and then frees it. A
        // failed read gives an empty vector, which the caller must rule out, or two failures would
        // compare as equal pictures.
        SDL_Surface* image = target->newImage();
        if (!image) return {};
        const auto* pixels = static_cast<const uint8_t*>(image->pixels);
        // Copies whole rows as they lie in memory, pitch times height: at 4 bytes a pixel and no
        // padding that is 256 * 64 = 16384 bytes.
        std::vector<uint8_t> bytes(pixels, pixels + image->pitch * image->h);
        SDL_FreeSurface(image);
        return bytes;
    }
};

TEST_F(ParticleSystemTest, SeededSystemRepeatsItsParticlesExactly) {
    std::vector<Point> first, second, otherSeed;
    // Each pair holds a seed and the list its positions go to: seed 42 runs twice and seed 7 once,
    // for the same 90 frames.
    for (auto [seed, out] : {std::pair{42, &first}, std::pair{42, &second}, std::pair{7, &otherSeed}}) {
        RefPtr<ParticleSystem> system = make("gravity.plist", seed);
        ASSERT_TRUE(system);
        run(*system, 90);
        *out = system->getParticlePositions();
    }
    // Without a minimum count, two empty lists would pass as an exact repeat.
    ASSERT_GT(first.size(), 20u);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i], second[i]) << "particle " << i;
    }
    // Another seed must give other positions; otherwise a system that ignores its seed would pass
    // the comparison above.
    EXPECT_NE(first, otherSeed);
}

// Starting a harness has to bring default seeding back to the same state, however many systems
// were created before it. The picture taken first is the reference, and the one taken after extra
// systems and a second harness must match it byte for byte.
TEST_F(ParticleSystemTest, UnseededPictureIsTheSameAloneAndAfterOtherTests) {
    std::vector<uint8_t> alone = pictureOf(*ParticleSystem::create("gravity.plist"));
    ASSERT_FALSE(alone.empty());
    RefPtr<ParticleSystem> reseeded = ParticleSystem::create("gravity.plist");
    reseeded->setRandomSeed(999);
    ASSERT_NE(pictureOf(*reseeded), alone) << "the picture shows the seed";

    for (int i = 0; i < 3; ++i) ParticleSystem::create("radial.plist");  // what earlier tests leave
    HeadlessHarness next;                                                // the next test starts
    EXPECT_EQ(pictureOf(*ParticleSystem::create("gravity.plist")), alone);
}

TEST_F(ParticleSystemTest, EmitsMaxParticlesOverLifespanPerSecondAndNeverMore) {
    RefPtr<ParticleSystem> system = make("minimal.plist");  // 10 particles, 2 s: 5 a second
    ASSERT_TRUE(system);
    EXPECT_FLOAT_EQ(system->getConfig().emissionRate(), 5);
    // After one second at 5 a second there are 5 particles, and none has reached its life of 2 s
    // yet.
    run(*system, 60);
    EXPECT_EQ(system->getParticleCount(), 5u);
    // Ten more seconds go far past the point where births and deaths balance at 5 * 2 = 10, so a
    // system that exceeded its maximum would show it here.
    run(*system, 600);
    EXPECT_EQ(system->getParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, StopSystemEndsEmissionAndTheSystemEmptiesAfterTheLongestLife) {
    RefPtr<ParticleSystem> system = make("gravity.plist");  // life 1 +- 0.5 s
    ASSERT_TRUE(system);
    // Half a second is shorter than the shortest life of 0.5 s plus any emission delay, so there
    // are living particles when emission is stopped.
    run(*system, 30);
    system->stopSystem();
    size_t living = system->getParticleCount();
    ASSERT_GT(living, 0u);
    EXPECT_FALSE(system->isActive());
    int frames = 0;
    // Counts frames from the stop, so the longest life of 1.5 s is 90 frames and the mean of 1 s
    // is 60. The bound of 1000 only keeps a system that never finishes from hanging the test.
    while (!system->isFinished() && frames < 1000) {
        size_t before = system->getParticleCount();
        system->update(kDt);
        ++frames;
        ASSERT_LE(system->getParticleCount(), before) << "emitted after stopSystem, frame " << frames;
    }
    // The last particle lived at most the longest life, 1.5 s, and some lived past the mean.
    EXPECT_LE(frames, 90);
    EXPECT_GT(frames, 60);
    EXPECT_TRUE(system->isFinished());

    // A reset also undoes stopSystem(), so the same object can emit again after it has finished.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    run(*system, 10);
    EXPECT_GT(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, PositiveDurationStopsEmissionByItself) {
    RefPtr<ParticleSystem> system = make("radial.plist");  // duration 0.5 s, life 0.8 +- 0.2 s
    ASSERT_TRUE(system);
    // 29 frames are about 0.483 s, just short of the duration of 0.5 s; the next frame reaches it
    // and ends emission.
    run(*system, 29);
    EXPECT_TRUE(system->isActive());
    run(*system, 1);
    EXPECT_FALSE(system->isActive());
    // The longest life is 0.8 + 0.2 = 1 s, or 60 frames, so 61 frames outlast even a particle born
    // in the last emitting frame.
    run(*system, 61);
    EXPECT_TRUE(system->isFinished());
}

TEST_F(ParticleSystemTest, AutoRemoveOnFinishTakesTheSystemOutOfTheScene) {
    Scene* scene = Scene::create();
    harness.runScene(scene);
    // The RefPtr keeps the system alive after the scene has let go of it, so that its parent can
    // still be read at the end.
    RefPtr<ParticleSystem> system = make("radial.plist");
    ASSERT_TRUE(system);
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system.get());
    // Emission lasts 0.5 s and a life 0.6 to 1 s. Particles born last are therefore still alive
    // after one second, and none can be left after 1.5 s, so the two checks lie on either side of
    // the removal.
    harness.step(60);
    EXPECT_EQ(system->getParent(), scene);
    harness.step(60);
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, ParticlesStartAtTheNodeAndFollowTheirEmitterMode) {
    // The second number of each pair is the random spread. With all of them at 0, the path of the
    // particle can be computed exactly.
    ParticleConfig gravity;
    gravity.maxParticles = 1;
    gravity.life = {10, 0};
    gravity.angle = {90, 0};
    gravity.speed = {60, 0};
    RefPtr<ParticleSystem> up = ParticleSystem::createWithConfig(gravity, nullptr);
    // One particle over a life of 10 s is a rate of 0.1 a second, so a step of 10 s owes exactly
    // one. It has not moved or aged yet when the step ends.
    up->update(10);  // the owed particle appears where the emitter is
    ASSERT_EQ(up->getParticleCount(), 1u);
    EXPECT_EQ(up->getParticlePositions()[0], Point(0, 0));
    up->update(0.5f);
    Point p = up->getParticlePositions()[0];
    // Compared with a tolerance, because the cosine of 90 degrees does not come out as exactly
    // zero in floating point.
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 30, 1e-3);

    // Starts from the gravity config, so the maximum of one particle and the life of 10 s still
    // hold here.
    ParticleConfig radial = gravity;
    radial.mode = EmitterMode::Radial;
    radial.maxRadius = {60, 0};
    radial.minRadius = {0, 0};
    radial.angle = {0, 0};
    radial.rotatePerSecond = {90, 0};
    RefPtr<ParticleSystem> circle = ParticleSystem::createWithConfig(radial, nullptr);
    circle->update(10);
    EXPECT_EQ(circle->getParticlePositions()[0], Point(60, 0));
    // The radius falls from 60 to 0 over the life of 10 s, which is 6 a second, while 90 degrees a
    // second turns the particle from the x axis to the y axis: (60, 0) becomes (0, 54).
    circle->update(1);  // a quarter turn, 6 points inwards
    p = circle->getParticlePositions()[0];
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.y, 54, 1e-3);
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhetherLivingParticlesFollowTheNode) {
    struct Case {
        ParticlePositionType type;
        Point afterNodeMoves;    // the particle in node space after the system moves by (+50, 0)
        Point afterParentMoves;  // ... and then its parent by (0, +20)
    };
    // A Free particle keeps its place in the world, so moving the system 50 right puts it at -50
    // in node space, and moving the parent 20 up puts it at -20. A Relative one is fixed to the
    // parent's space and reacts only to the system's own move. A Grouped one goes along with the
    // node in both cases.
    const Case cases[] = {
        {ParticlePositionType::Free, {-50, 0}, {-50, -20}},
        {ParticlePositionType::Relative, {-50, 0}, {-50, 0}},
        {ParticlePositionType::Grouped, {0, 0}, {0, 0}},
    };
    ParticleConfig still;
    still.maxParticles = 1;
    still.life = {10, 0};
    for (const Case& c : cases) {
        // The RefPtr holds the parent, and the parent holds the system once it has been added, so
        // a plain pointer is enough for the system.
        RefPtr<Node> parent = Node::create();
        parent->setPosition(100, 100);
        ParticleSystem* system = ParticleSystem::createWithConfig(still, nullptr);
        system->setPositionType(c.type);
        parent->addChild(system);
        system->update(10);
        // No update() follows either move, so getParticlePositions() itself must take the current
        // node and parent positions into account.
        system->setPosition(50, 0);
        EXPECT_EQ(system->getParticlePositions().at(0), c.afterNodeMoves) << int(c.type);
        parent->setPosition(100, 120);
        EXPECT_EQ(system->getParticlePositions().at(0), c.afterParentMoves) << int(c.type);
    }
}

TEST_F(ParticleSystemTest, MissingKeysTakeTheDefaults) {
    RefPtr<ParticleSystem> system = make("minimal.plist");
    ASSERT_TRUE(system);
    const ParticleConfig& c = system->getConfig();
    EXPECT_EQ(c.mode, EmitterMode::Gravity);
    EXPECT_EQ(c.duration, -1);
    EXPECT_EQ(c.startSize.value, 8);
    EXPECT_EQ(c.finishSize.value, -1);
    EXPECT_EQ(c.startColor.value, Color4F(1, 1, 1, 1));
    EXPECT_EQ(c.finishColor.value, Color4F(1, 1, 1, 1));
    EXPECT_EQ(c.blend, BlendMode::Alpha);
    EXPECT_EQ(c.speed.value, 0);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 32);  // the white dot
    // Falling back to the dot is not silent: the missing picture is reported, and only once.
    EXPECT_EQ(logLinesWith("particle", "no textureFileName and no textureImageData").size(), 1u);
}

TEST_F(ParticleSystemTest, BlendFunctionsMapToBlendModes) {
    using F = BlendFactor;
    // The factors are doubles because a list can hold numbers that are fractional or too large for
    // an int, as some cases below do.
    struct Case {
        double source, destination;
        BlendMode expected;
        const char* logged;  // the start of the line naming the unusable key, or null
    };
    // One unusable key turns the whole mode into Alpha, even when the other key is fine: 776 with
    // 1 gives Alpha, although 770 with 1 gives Additive. The log shows the number in decimal, so
    // 0x8001 appears as 32769.
    const Case cases[] = {
        {770, 771, BlendMode::Alpha, nullptr},
        {770, 1, BlendMode::Additive, nullptr},
        {1, 771, BlendMode::Alpha, nullptr},
        {1, 1, BlendMode::Additive, nullptr},
        {1, 772, BlendMode{F::One, F::DestinationAlpha}, nullptr},
        {774, 0, BlendMode{F::DestinationColor, F::Zero}, nullptr},
        {0, 0, BlendMode{F::Zero, F::Zero}, nullptr},
        {768, 775, BlendMode{F::SourceColor, F::OneMinusDestinationColor}, nullptr},
        {776, 1, BlendMode::Alpha, "key blendFuncSource: 776 is not"},
        {1, 0x8001, BlendMode::Alpha, "key blendFuncDestination: 32769 is not"},
        {8888888881.0, 771, BlendMode::Alpha, "key blendFuncSource: 8.88889e+09 is not"},
        {770, -8888888881.0, BlendMode::Alpha, "key blendFuncDestination: -8.88889e+09 is not"},
        {770.5, 771, BlendMode::Alpha, "key blendFuncSource: 770.5 is not"},
        {-1, 771, BlendMode::Alpha, "key blendFuncSource: -1 is not"},
    };
    for (const Case& c : cases) {
        harness.log().clear();
        PropertyMap map{{"blendFuncSource", c.source}, {"blendFuncDestination", c.destination}};
        // The map is passed in directly, so no such file is needed; the name only has to appear in
        // the log lines.
        BlendMode blend = readParticleConfig(map, "blend.plist").blend;
        EXPECT_EQ(blend, c.expected) << c.source << "/" << c.destination;
        // This count covers both keys and the next one the exact key, so together they show that a
        // bad value is reported once and under the right name.
        EXPECT_EQ(logLinesWith("particle", "blend.plist: key blendFunc").size(), c.logged ? 1u : 0u)
            << c.source << "/" << c.destination;
        if (c.logged) {
            EXPECT_EQ(logLinesWith("particle", std::string("blend.plist: ") + c.logged).size(), 1u);
        }
    }
}

TEST_F(ParticleSystemTest, EmbeddedGzipPngIsUsedWhenTheNamedFileIsMissing) {
    RefPtr<ParticleSystem> system = make("embedded_png.plist");
    ASSERT_TRUE(system);
    ASSERT_NE(system->getTexture(), nullptr);
    // The embedded picture is 3 x 2 pixels and the dot is 32 wide, so the size tells which one was
    // used.
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 3);
    EXPECT_EQ(system->getTexture()->getPixelsHigh(), 2);
    EXPECT_TRUE(logLinesWith("particle", "white dot").empty());
}

TEST_F(ParticleSystemTest, EmbeddedTiffDecodesOrFallsBackToTheDotWithAClearLine) {
    RefPtr<ParticleSystem> system = make("embedded_tiff.plist");
    ASSERT_TRUE(system);
    ASSERT_NE(system->getTexture(), nullptr);
    // IMG_Init() returns the formats it could start, and TIFF support depends on how SDL_image was
    // built. Both outcomes are accepted, but the one without a decoder must leave a log line.
    if (IMG_Init(IMG_INIT_TIF) & IMG_INIT_TIF) {
        EXPECT_EQ(system->getTexture()->getPixelsWide(), 2);
    } else {
        EXPECT_EQ(system->getTexture()->getPixelsWide(), 32);
        EXPECT_EQ(logLinesWith("particle", "cannot decode the embedded TIFF image").size(), 1u);
    }
}

TEST_F(ParticleSystemTest, UnusableEmbeddedDataFallsBackToTheDot) {
    RefPtr<ParticleSystem> system = make("embedded_garbage.plist");
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 32);
    EXPECT_EQ(
        logLinesWith("particle", "embedded_garbage.plist: key textureImageData: the data is neither").size(),
        1u);
}

TEST_F(ParticleSystemTest, NamedTextureFileIsFoundBesideTheList) {
    RefPtr<ParticleSystem> system = make("gravity.plist");
    ASSERT_TRUE(system);
    // The named file is 8 pixels wide; a width of 32 would mean the dot was used instead.
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 8);
    EXPECT_EQ(system->getConfig().blend, BlendMode::Additive);
}

TEST_F(ParticleSystemTest, UnusableValuesAreReportedWithFileAndKey) {
    RefPtr<ParticleSystem> system = make("bad_values.plist");
    ASSERT_TRUE(system);
    // Unusable values do not stop the load: the text becomes 0 and the unknown emitter type
    // becomes Gravity.
    EXPECT_EQ(system->getConfig().maxParticles, 0);
    EXPECT_EQ(system->getConfig().mode, EmitterMode::Gravity);
    EXPECT_EQ(logLinesWith("particle", "bad_values.plist: key maxParticles: \"lots\" is not a number").size(),
              1u);
    EXPECT_EQ(logLinesWith("particle", "bad_values.plist: key emitterType: 7").size(), 1u);
    // With a maximum of 0 the system must get through a second of updates without emitting
    // anything.
    run(*system, 60);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, MalformedOrMissingListsGiveNoSystemAndSayWhy) {
    EXPECT_FALSE(ParticleSystem::create("malformed.plist"));
    EXPECT_EQ(logLinesWith("particle", "malformed.plist: cannot read the particle list").size(), 1u);
    EXPECT_FALSE(ParticleSystem::create("no_such_list.plist"));
    EXPECT_EQ(logLinesWith("particle", "no_such_list.plist: the particle list is missing").size(), 1u);
}

TEST_F(ParticleSystemTest, AllParticlesOfASystemGoOutInOneDrawCall) {
    RefPtr<ParticleSystem> system = make("gravity.plist");
    run(*system, 30);
    ASSERT_GT(system->getParticleCount(), 10u);
    RenderContext& context = RenderDevice::getInstance().getContext();
    // The first flush sends out draws already queued, so that they are not counted. The one after
    // visit() forces the batch out before the counter is read again.
    context.flush();
    uint64_t before = context.getDrawCalls();
    system->visit(context, AffineTransform::identity());
    context.flush();
    EXPECT_EQ(context.getDrawCalls() - before, 1u);
}

}  // namespace
}  // namespace engine::test
