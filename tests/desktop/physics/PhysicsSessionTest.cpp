// The physics scene for level designers driven in process on the game's own content: its keys act on
// the real stage screen, and the frame-time overlay reads the real counters.
#include <gtest/gtest.h>

#include <SDL.h>
#include <box2d/b2_world.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "FixtureStage.h"
#include "GameScene.h"
#include "GameStateBeforeShoot.h"
#include "GameStateExplain.h"
#include "desktop/FrameStatsOverlay.h"
#include "desktop/PhysicsDebugLayer.h"
#include "desktop/PhysicsSession.h"
#include "desktop/RunningWorld.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SdlFrameRenderer.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessHarness.h"
#include "tests/engine/render/OffscreenVideo.h"
#include "tests/game/ContentHarness.h"

namespace desktop {
namespace {

using stagetest::FixtureBody;

// A robot standing on a floor, and a box that falls from high up onto the floor's far end.
std::vector<FixtureBody> fallingBoxStage() {
    FixtureBody box = stagetest::wall("box", 2.6f, 3.5f, 0.1f, 0.1f);
    // Type 2 is Box2D's dynamic body, which makes the box fall.
    box.type = 2;
    box.strings.clear();
    return {stagetest::wall("floor", 1.6f, 1.0f, 1.4f, 0.1f), stagetest::robot("robot", 1.0f, 1.3f), box};
}

// Runs a PhysicsSession inside the test process on a stage file that the test can rewrite. SetUp
// writes the falling box stage, start() opens it and plays on to aiming, and then tests press keys
// with handleKey() and let frames() pass before looking at the world. The files' search paths and
// the loaded content are shared by the whole process, so TearDown puts them back.
class PhysicsSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness_ = std::make_unique<engine::HeadlessHarness>();
        gametest::forgetContent();
        engine::Director::getInstance()->setContentScaleFactor(1);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(std::string(ZORVEL_SOURCE_DIR) + "/assets");
        files->setSearchPaths({"SD", "physics", "gamedata", "stages", "share_mold"});
        // The harness must exist by now, as the file lives in its writable folder.
        file_ = harness_->writableDir() + "edited.json";
        writeStage(fallingBoxStage());
    }

    void TearDown() override {
        // The session goes before the harness whose frames drive it.
        session_.reset();
        harness_.reset();
        gametest::forgetContent();
        engine::FileUtils::getInstance()->setResourceRoot("");
        engine::FileUtils::getInstance()->setSearchPaths({});
    }

    void writeStage(const std::vector<FixtureBody>& bodies) { writeFile(stagetest::stageJson(bodies)); }
    // The old text is cut away first, and the temporary stream closes at the end of the statement,
    // so the new text is complete on disk before the next key is pressed.
    void writeFile(const std::string& text) { std::ofstream(file_, std::ios::trunc) << text; }

    // Opens the edited file in the frame of a stage without a tutorial and plays on to aiming.
    void start() {
        session_ = std::make_unique<PhysicsSession>("area1-4", file_);
        std::string error;
        ASSERT_TRUE(session_->start(error)) << error;
        frames(2);
        toAiming();
    }

    void toAiming() {
        // Ten frames are played in any case. Whenever the explanation is the current state it is
        // told to start the game, and by the end the state must be the one before a shot.
        for (int i = 0; i < 10; ++i) {
            if (auto* explain = dynamic_cast<GameStateExplain*>(session_->game()->getCurrentState()))
                explain->startGame();
            frames(1);
        }
        ASSERT_NE(dynamic_cast<GameStateBeforeShoot*>(session_->game()->getCurrentState()), nullptr);
    }

    // Frames as the runner makes them.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            harness_->step();
            // The session is told after each step, so tests must make frames here and not by
            // stepping the harness alone.
            session_->afterFrame();
        }
    }

    // Asked for anew on each call, because a restart or reload builds the world again; do not keep
    // the reference across one.
    b2World& world() { return *session_->game()->world; }
    // The box is the dynamic body right of x = 2.5: it starts at 2.6 and the robot at 1.0. A stage
    // with another dynamic body over there would make this ambiguous.
    float boxHeight() {
        for (b2Body* body = world().GetBodyList(); body; body = body->GetNext())
            if (body->GetType() == b2_dynamicBody && body->GetPosition().x > 2.5f)
                return body->GetPosition().y;
        ADD_FAILURE() << "no falling box";
        return 0;
    }

    std::unique_ptr<engine::HeadlessHarness> harness_;
    std::unique_ptr<PhysicsSession> session_;
    std::string file_;
};

TEST_F(PhysicsSessionTest, LaysTheDebugViewOverTheStage) {
    start();
    int debugLayers = 0;
    for (engine::Node* child : session_->game()->gameLayer->getChildren())
        debugLayers += dynamic_cast<PhysicsDebugLayer*>(child) != nullptr;
    EXPECT_EQ(debugLayers, 1);
    // The file's three bodies and the spike bar.
    EXPECT_EQ(world().GetBodyCount(), 4);
}

TEST_F(PhysicsSessionTest, PauseHoldsTheWorldAndStepLetsOneFrameThrough) {
    start();
    ASSERT_TRUE(session_->handleKey("space"));
    // Equality without a tolerance is right here: a world that is not stepped leaves its positions
    // exactly as they were.
    float held = boxHeight();
    frames(5);
    EXPECT_EQ(boxHeight(), held) << "paused";

    ASSERT_TRUE(session_->handleKey("N"));
    frames(1);
    float stepped = boxHeight();
    EXPECT_LT(stepped, held) << "one frame went through";
    // Five more frames show that the step was used up by the first one and the pause holds again.
    frames(5);
    EXPECT_EQ(boxHeight(), stepped) << "and only one";

    ASSERT_TRUE(session_->handleKey("Space"));
    frames(1);
    EXPECT_LT(boxHeight(), stepped) << "running again";
}

TEST_F(PhysicsSessionTest, StepWhileRunningPauses) {
    start();
    ASSERT_TRUE(session_->handleKey("N"));
    // Read right after the key with no frame between, so the three frames below show that this
    // first N only pauses and lets nothing through.
    float held = boxHeight();
    frames(3);
    EXPECT_EQ(boxHeight(), held);
}

TEST_F(PhysicsSessionTest, RestartKeepsTheTextLastReadAndReloadReadsTheEditedFile) {
    start();
    // Lets the box drop, so that a height above this one later proves a fresh start.
    frames(30);
    float fallen = boxHeight();
    std::vector<FixtureBody> edited = fallingBoxStage();
    edited.push_back(stagetest::wall("shelf", 0.5f, 2.5f, 0.3f, 0.05f));
    // The file on disk now has a shelf that the session has not read yet, which is what tells R
    // from F5 below.
    writeStage(edited);

    ASSERT_TRUE(session_->handleKey("R"));
    // The rebuilt stage begins before aiming, so the way there is played again before the world is
    // checked.
    frames(2);
    toAiming();
    EXPECT_EQ(world().GetBodyCount(), 4) << "restart builds from the text already read";
    EXPECT_GT(boxHeight(), fallen) << "the box starts again from the top";

    ASSERT_TRUE(session_->handleKey("F5"));
    frames(2);
    toAiming();
    // The file's four bodies with the shelf, and the spike bar.
    EXPECT_EQ(world().GetBodyCount(), 5) << "reload reads the file again";
}

TEST_F(PhysicsSessionTest, ReloadOfABrokenFileKeepsTheLastGoodOneRunning) {
    start();
    // Well-formed JSON with a density below 0, so it is the scene's content that is refused.
    writeFile(R"({"body": [{"type": 2, "fixture": [{"density": -1, "circle": {"radius": 1}}]}]})");
    ASSERT_TRUE(session_->handleKey("F5"));
    frames(2);
    // The file's three bodies and the spike bar of the stage opened at the start.
    EXPECT_EQ(world().GetBodyCount(), 4);
    std::vector<std::string> errors = harness_->log().messages("physics");
    ASSERT_FALSE(errors.empty());
    // The last message must name both the file and the cause, so a designer can find the mistake.
    EXPECT_NE(errors.back().find(file_ + ": "), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("density"), std::string::npos) << errors.back();
}

TEST_F(PhysicsSessionTest, OtherKeysAreLeftToTheRunner) {
    start();
    // False means the session did not take the key.
    EXPECT_FALSE(session_->handleKey("F3"));
    EXPECT_FALSE(session_->handleKey("L"));
}

// The overlay between the director and a real renderer, drawing the physics scene.
class FrameStatsOverlayTest : public engine::test::WithOffscreenVideo<PhysicsSessionTest> {
protected:
    void SetUp() override {
        // The base comes first because it makes the harness and the stage file; the overlay is
        // then put in as the director's renderer.
        PhysicsSessionTest::SetUp();
        engine::RendererOptions options;
        options.framePixels = engine::Size(640, 1136);
        options.hidden = true;
        options.backend = "software";
        renderer_ = engine::SdlFrameRenderer::create(options);
        ASSERT_TRUE(renderer_);
        // The overlay passes the scene on to the real renderer and gets the function runningWorld
        // to find the world for its physics figures.
        overlay_ = std::make_unique<FrameStatsOverlay>(*renderer_, runningWorld);
        engine::Director::getInstance()->setFrameRenderer(overlay_.get());
    }

    void TearDown() override {
        PhysicsSessionTest::TearDown();
        // The director must let go of the overlay before it is destroyed, and the overlay goes
        // before the renderer it was built on.
        engine::Director::getInstance()->setFrameRenderer(nullptr);
        overlay_.reset();
        renderer_.reset();
    }

    std::unique_ptr<engine::SdlFrameRenderer> renderer_;
    std::unique_ptr<FrameStatsOverlay> overlay_;
};

TEST_F(FrameStatsOverlayTest, FiguresComeFromTheRendererAndTheWorld) {
    start();
    frames(1);
    EXPECT_FALSE(overlay_->isShown());
    EXPECT_GT(overlay_->stats().drawCalls, 0u);
    EXPECT_EQ(overlay_->stats().drawCalls, renderer_->getFrameDrawCalls()) << "hidden, it draws nothing";
    EXPECT_EQ(overlay_->stats().bodies, world().GetBodyCount());
    // Both sides are the same measured value, so they must be equal and not just close.
    EXPECT_EQ(overlay_->stats().physicsMs, world().GetProfile().step);
    // Given in seconds and shown in milliseconds: 0.004 becomes 4.0 once the next frame has been
    // drawn.
    overlay_->setFrameTime(0.004);
    frames(1);
    EXPECT_DOUBLE_EQ(overlay_->stats().frameMs, 4.0);
    EXPECT_NE(overlay_->text().find("bodies 4"), std::string::npos) << overlay_->text();
}

TEST_F(FrameStatsOverlayTest, ShownItDrawsOverTheSceneWithoutCountingItself) {
    start();
    frames(1);
    // Taken while the overlay is hidden, so this is the count of the scene alone.
    uint64_t sceneCalls = renderer_->getFrameDrawCalls();
    overlay_->toggle();
    frames(1);
    EXPECT_TRUE(overlay_->isShown());
    // The renderer's count includes the overlay's own drawing, while the overlay's figure must
    // stay at the scene's.
    EXPECT_GT(renderer_->getFrameDrawCalls(), overlay_->stats().drawCalls);
    EXPECT_EQ(overlay_->stats().drawCalls, sceneCalls);
    overlay_->toggle();
    frames(1);
    EXPECT_EQ(renderer_->getFrameDrawCalls(), overlay_->stats().drawCalls);
}

}  // namespace
}  // namespace desktop
