/*
 * Brings the game up without a window and steps it to the point where a test wants to start.
 * boot() creates the harness that nearly every other helper uses, so it comes first; fixture files
 * follow, then openStage or openStageFirstFrame, which set the `scene` pointer that the node and
 * state helpers read. The log helpers read the harness's log, so tests can check what the game
 * reported as well as what it did.
 */
#include "StageTest.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <typeinfo>

#include <box2d/b2_world.h>

#include "GameStateBeforeShoot.h"
#include "GameStateDialog.h"
#include "GameStateEnemyDestroy.h"
#include "GameStateExplain.h"
#include "GameStateShooting.h"
#include "GameStateTutorial.h"
#include "StageLaunch.h"
#include "VaskelScene.h"
#include "engine/scene/Director.h"
#include "tests/game/ContentHarness.h"

namespace stagetest {

void StageTest::SetUp() {
    // The countdown belongs to the class, not to one state object, so it would otherwise carry
    // over from the test before.
    GameStateShooting::resetTrailCountdownForTesting();
}

void StageTest::TearDown() {
    // The pointer doesn't own the scene, so it's dropped before the content is shut down.
    scene = nullptr;
    gametest::endOnContent(harness_);
}

std::string StageTest::contentRoot() const {
    return std::string(ZORVEL_SOURCE_DIR) + "/assets";
}

std::string StageTest::fixtureDir() const {
    return harness_->writableDir() + "fixture/";
}

void StageTest::writeFixture(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(fixtureDir());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // stage is opened. An existing file of that name is replaced.
    std::ofstream(fixtureDir() + name) << text;
}

void StageTest::writeStage(const std::string& name, const std::vector<FixtureBody>& bodies) {
    writeFixture(name + ".json", stageJson(bodies));
}

void StageTest::holdStates() {
    auto* idle = VaskelGameState::create();
    scene->setState(idle);
}

std::vector<B2BodyNode*> StageTest::nodesOfType(const std::string& type) const {
    std::vector<B2BodyNode*> nodes;
    // Box2D puts a new body at the head of its list, so the result runs from newest to oldest.
    // Bodies without a node are left out.
    for (b2Body* body = scene->world->GetBodyList(); body; body = body->GetNext()) {
        B2BodyNode* node = B2BodyNode::fromBody(body);
        if (node && node->getType() == type) nodes.push_back(node);
    }
    return nodes;
}

B2BodyNode* StageTest::nodeAtX(float x) const {
    for (b2Body* body = scene->world->GetBodyList(); body; body = body->GetNext()) {
        // The first body within 0.1 mm wins, so fixture bodies need distinct x values. The result
        // is null as well when that body has no node.
        if (std::abs(body->GetPosition().x - x) < 1e-4f) return B2BodyNode::fromBody(body);
    }
    return nullptr;
}

void StageTest::boot(const engine::Size& frame, int molds) {
    engine::HarnessOptions options;
    options.frameSize = frame;
    harness_ = std::make_unique<engine::HeadlessHarness>(options);
    // fixtureDir() asks the harness for its writable folder, so the harness has to be created
    // before this call.
    gametest::startOnContent(*harness_, contentRoot(), {fixtureDir()}, molds);
}

GameScene* StageTest::openStage(const std::string& name) {
    if (!StageLaunch::open(name)) return nullptr;
    // The loading scene's frame, then the fade during which no touch reaches any scene.
    harness_->step(2);
    scene = VaskelScene::layerOf<GameScene>(engine::Director::getInstance()->getRunningScene());
    while (engine::Director::getInstance()->isFading()) harness_->step();
    // Fetched again because the running scene may have changed during the fade.
    scene = VaskelScene::layerOf<GameScene>(engine::Director::getInstance()->getRunningScene());
    // On failure the caller gets null but `scene` stays set, so stateName() can still tell where
    // the introduction got stuck.
    if (!passIntroduction()) return nullptr;
    return scene;
}

GameScene* StageTest::openStageFirstFrame(const std::string& name) {
    if (!StageLaunch::open(name)) return nullptr;
    // Polls frame by frame and stops as soon as the game layer exists, without waiting for the
    // fade or passing the introduction.
    for (int frame = 0; frame < 10; ++frame) {
        harness_->step();
        scene = VaskelScene::layerOf<GameScene>(engine::Director::getInstance()->getRunningScene());
        if (scene && scene->gameLayer) return scene;
    }
    return nullptr;
}

bool StageTest::passIntroduction() {
    // Closing a panel or message uses up a turn without a step, and the next turn looks at the new
    // state. The limit of 600 turns thus also ends a chain that never reaches aiming. Tutorial
    // taps fall on turns 59, 119 and so on, about a second apart.
    for (int frame = 0; frame < 600 && scene; ++frame) {
        VaskelGameState* current = scene->getCurrentState();
        // Aiming, or already past it (a robot that falls at once is being destroyed).
        if (dynamic_cast<GameStateBeforeShoot*>(current) || dynamic_cast<GameStateEnemyDestroy*>(current))
            return true;
        if (auto* explain = dynamic_cast<GameStateExplain*>(current)) {
            explain->startGame();
            continue;
        }
        if (auto* message = dynamic_cast<GameStateDialog*>(current)) {
            message->returnGame();
            continue;
        }
        // The tutorial's story and help picture go on with a touch once they have settled.
        if (dynamic_cast<GameStateTutorial*>(current) && frame % 60 == 59)
            harness_->tap(engine::Point(160, 300));
        harness_->step();
    }
    return false;
}

const char* StageTest::stateName() const {
    // Static so that the returned pointer outlives the call. It holds only until the next call,
    // which overwrites the text.
    static std::string name;
    VaskelGameState* state = scene ? scene->getCurrentState() : nullptr;
    if (!state) return "none";
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence the free below, which does nothing on
    // null. If demangling fails, the raw type name is used.
    char* demangled = abi::__cxa_demangle(typeid(*state).name(), nullptr, nullptr, &status);
    name = status == 0 && demangled ? demangled : typeid(*state).name();
    std::free(demangled);
    return name.c_str();
}

std::vector<std::string> StageTest::problems() const {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : harness_->log().lines()) {
        if (line.level != engine::LogLevel::Debug) lines.push_back(line.tag + ": " + line.message);
    }
    return lines;
}

std::vector<std::string> StageTest::stageLines() const {
    return harness_->log().messages("stage");
}

size_t StageTest::stageLinesContaining(const std::string& part) const {
    size_t count = 0;
    // Counts lines, not occurrences: a line that holds the text twice still adds 1.
    for (const std::string& line : stageLines()) count += line.find(part) != std::string::npos;
    return count;
}

}  // namespace stagetest
