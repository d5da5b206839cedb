/*
 * Tests armature playback, the registry of armature files and the file reader. ArmatureTest
 * registers the probe file and records each callback with the number of the update that delivered
 * it, so both the order and the timing of events can be compared. Most tests call update directly
 * with a chosen time step. ArmatureRemovalTest runs armatures in a live scene instead, to check
 * callbacks that remove the very nodes being updated.
 */
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/media/Armature.h"
#include "engine/media/ArmatureDataManager.h"
#include "engine/media/ArmatureFileReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/engine/media/MediaTestSupport.h"

namespace engine::test {
namespace {

// One frame of a 60 fps animation, and half a frame of a 30 fps one.
constexpr float kDt = 1.0f / 60;

// What the callbacks heard, with the number of the update that delivered it.
struct Heard {
    // Counted from 1; see run().
    int update;
    std::string what;
    bool operator==(const Heard&) const = default;
};

// Lets googletest print a readable list when two recordings differ. It has to stay in the
// namespace of Heard to be found.
std::ostream& operator<<(std::ostream& out, const Heard& h) {
    return out << h.update << ":" << h.what;
}

class ArmatureTest : public MediaTest {
protected:
    // Only the body and glow parts get a sprite frame; the ghost bone names one that is left out
    // on purpose. The check is an EXPECT because fatal assertions can't be used in a constructor.
    ArmatureTest() {
        addSolidFrame("probe_body.png", 20, 10);
        addSolidFrame("probe_glow.png", 8, 8);
        EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("probe.ExportJson"));
    }

    // An armature playing `animation` whose callbacks record into `heard`.
    RefPtr<Armature> recording(const std::string& animation, int loop = -1) {
        // A loop of -1 leaves the file's own setting in force, 0 plays once and 1 repeats. The
        // callbacks capture the fixture and read update at the moment they fire, so the armature
        // must not be updated after the fixture is gone.
        RefPtr<Armature> armature = Armature::create("Probe");
        ArmatureAnimation* player = armature->getAnimation();
        player->setFrameEventCallFunc([this](const FrameEvent& e) {
            // Events tied to a bone are recorded as "name@bone", the others by name alone.
            heard.push_back({update, e.name + (e.bone.empty() ? "" : "@" + e.bone)});
        });
        player->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string& name) {
            heard.push_back({update, (type == MovementEventType::Complete ? "complete " : "loop ") + name});
        });
        EXPECT_TRUE(player->play(animation, -1, loop));
        return armature;
    }

    void run(Armature& armature, int updates, float dt) {
        for (int i = 0; i < updates; ++i) {
            // Raised before the call, so that callbacks fired inside the first update record 1.
            ++update;
            armature.update(dt);
        }
    }

    std::vector<Heard> heard;
    int update = 0;
};

// At 0.25 s an update covers 15 frames: the first passes the events at 5 and 12, the second
// reaches 30. Three seconds pass the whole animation at once, and the order must still hold. Every
// case runs more updates than it needs, which shows that nothing fires after the end.
TEST_F(ArmatureTest, FrameEventsFireOnceInFrameOrderAtTheirFrames) {
    struct Case {
        const char* name;
        float dt;
        int updates;
        std::vector<Heard> expected;
    };
    // "once": 30 frames at 60 fps; events at 5 ("first"), 12 ("second" on bone body, "third"), 30.
    const Case cases[] = {
        {"one frame per update",
         kDt,
         40,
         {{5, "first"}, {12, "second@body"}, {12, "third"}, {30, "last"}, {30, "complete once"}}},
        {"a quarter second per update",
         0.25f,
         4,
         {{1, "first"}, {1, "second@body"}, {1, "third"}, {2, "last"}, {2, "complete once"}}},
        {"one long update",
         3.0f,
         2,
         {{1, "first"}, {1, "second@body"}, {1, "third"}, {1, "last"}, {1, "complete once"}}},
    };
    for (const Case& c : cases) {
        // The fixture is shared by all cases, so the recording and the numbering have to start
        // afresh.
        heard.clear();
        update = 0;
        RefPtr<Armature> armature = recording("once");
        run(*armature, c.updates, c.dt);
        EXPECT_EQ(heard, c.expected) << c.name;
        EXPECT_TRUE(armature->getAnimation()->isComplete()) << c.name;
    }
}

TEST_F(ArmatureTest, LoopsRepeatTheirEventsEveryRoundAlsoInOneLongUpdate) {
    // "cycle": 10 frames at 30 fps, looping; events at 0 ("start") and 5 ("middle").
    RefPtr<Armature> stepped = recording("cycle");
    run(*stepped, 40, kDt);
    // A round is 10 frames at 30 fps, or 20 updates. Its middle event falls on update 10, and at
    // update 20 the end of the round is reported before the start of the next.
    const std::vector<Heard> steppedExpected = {{1, "start"},  {10, "middle"}, {20, "loop cycle"},
                                                {20, "start"}, {30, "middle"}, {40, "loop cycle"},
                                                {40, "start"}};
    EXPECT_EQ(heard, steppedExpected);

    heard.clear();
    update = 0;
    RefPtr<Armature> jumped = recording("cycle");
    run(*jumped, 1, 1.0f);  // three rounds at once
    std::vector<Heard> jumpedExpected;
    // One second is 30 frames, or three full rounds. The playhead then stands on frame 0 again, so
    // a fourth "start" follows.
    for (int round = 0; round < 3; ++round) {
        jumpedExpected.insert(jumpedExpected.end(), {{1, "start"}, {1, "middle"}, {1, "loop cycle"}});
    }
    jumpedExpected.push_back({1, "start"});
    EXPECT_EQ(heard, jumpedExpected);
}

TEST_F(ArmatureTest, PlayCanOverrideTheFilesLoopSetting) {
    RefPtr<Armature> once = recording("cycle", 0);
    run(*once, 30, kDt);
    // Ten updates beyond the end bring no new "start", so the override really stopped the loop.
    EXPECT_EQ(heard, (std::vector<Heard>{{1, "start"}, {10, "middle"}, {20, "complete cycle"}}));

    heard.clear();
    update = 0;
    RefPtr<Armature> looping = recording("once", 1);
    run(*looping, 30, kDt);
    // "once" has no event at frame 0, so the loop report is the last entry.
    EXPECT_EQ(heard.back(), (Heard{30, "loop once"}));
    EXPECT_TRUE(looping->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, BonesFollowTheirKeysAndOnlyTrackedBonesShow) {
    RefPtr<Armature> armature = recording("once");
    EXPECT_EQ(armature->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(armature->getContentSize(), Size(100, 60));
    run(*armature, 5, kDt);
    BonePose pose;
    // Fails on an unknown bone or a missing pose, before the values are looked at.
    ASSERT_TRUE(armature->getBonePose("body", pose));
    EXPECT_NEAR(pose.position.x, 10, 1e-3);
    EXPECT_NEAR(pose.position.y, -5, 1e-3);
    EXPECT_NEAR(pose.scaleX, 1.5, 1e-4);
    EXPECT_NEAR(pose.rotation, 45, 1e-3);
    EXPECT_NEAR(pose.opacity, 155, 1e-2);
    run(*armature, 20, kDt);  // frame 25: the key at 20 does not tween, it holds
    ASSERT_TRUE(armature->getBonePose("body", pose));
    EXPECT_NEAR(pose.position.x, 40, 1e-3);
    EXPECT_NEAR(pose.scaleX, 2, 1e-4) << "a key keeps what it does not name";
    EXPECT_TRUE(armature->isBoneShown("glow"));
    EXPECT_FALSE(armature->isBoneShown("ghost"));

    armature->getAnimation()->play("cycle");
    // Asked without an update in between: play() itself has to switch to the new animation's
    // bones.
    EXPECT_FALSE(armature->isBoneShown("body"));
    EXPECT_TRUE(armature->isBoneShown("glow"));
}

TEST_F(ArmatureTest, BlendFramesCrossFadeFromThePreviousPose) {
    RefPtr<Armature> armature = recording("once");
    run(*armature, 10, kDt);                    // body at x 20
    armature->getAnimation()->play("haunted");  // body at x 10, blended over 2 frames
    run(*armature, 1, kDt);
    BonePose pose;
    ASSERT_TRUE(armature->getBonePose("body", pose));
    // Halfway through the two blend frames: 20 + (10 - 20) / 2 = 15. After the second frame only
    // the new animation counts.
    EXPECT_NEAR(pose.position.x, 15, 1e-3);
    run(*armature, 1, kDt);
    ASSERT_TRUE(armature->getBonePose("body", pose));
    EXPECT_NEAR(pose.position.x, 10, 1e-3);
}

TEST_F(ArmatureTest, AMissingFrameIsLoggedOnceAndItsPartIsNotDrawn) {
    RefPtr<Armature> armature = Armature::create("Probe");
    armature->getAnimation()->play("haunted");
    // Played a second time to show that the message isn't repeated.
    armature->getAnimation()->play("haunted");
    EXPECT_EQ(logLinesWith("armature", "Probe: bone ghost: no sprite frame \"probe_nowhere.png\"").size(),
              1u);
    EXPECT_FALSE(armature->isBoneShown("ghost"));
    // A missing frame hides just its own part; the other bones stay visible.
    EXPECT_TRUE(armature->isBoneShown("body"));
}

TEST_F(ArmatureTest, UnknownArmaturesAndAnimationsAreReported) {
    // An unknown name gives a null armature, whereas an unknown animation makes play() return
    // false and leaves the armature usable.
    EXPECT_FALSE(Armature::create("Nobody"));
    EXPECT_EQ(logLinesWith("armature", "no registered file has the armature \"Nobody\"").size(), 1u);
    RefPtr<Armature> armature = Armature::create("Probe");
    EXPECT_FALSE(armature->getAnimation()->play("dance"));
    EXPECT_EQ(logLinesWith("armature", "Probe: no animation \"dance\"").size(), 1u);
}

TEST_F(ArmatureTest, RegisteringAFileAgainDoesNothing) {
    // Builds a minimal valid file in which only the width varies, so the width shows which version
    // of the file was read.
    auto text = [](int width) {
        return R"({"format": "zorvel-armature", "version": 1, "armatures": [{"name": "Again", "size": [)" +
               std::to_string(width) +
               R"(, 10], "bones": [], "animations": [{"name": "a", "length": 1, "tracks": {}}]}]})";
    };
    std::string path = writeFile("again.ExportJson", text(10));
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    ASSERT_TRUE(manager->addArmatureFileInfo(path));
    writeFile("again.ExportJson", text(99));
    // Registering again succeeds without reading the file, so the width is still 10 although the
    // file now says 99. Only removing the path first makes the manager read it anew.
    EXPECT_TRUE(manager->addArmatureFileInfo(path));
    EXPECT_EQ(manager->getArmatureData("Again")->size.width, 10);

    manager->removeArmatureFileInfo(path);
    EXPECT_FALSE(manager->getArmatureData("Again"));
    ASSERT_TRUE(manager->addArmatureFileInfo(path));
    EXPECT_EQ(manager->getArmatureData("Again")->size.width, 99);
    // The manager is a singleton and would carry "Again" over to later tests.
    manager->removeArmatureFileInfo(path);
}

TEST_F(ArmatureTest, MalformedFilesAreRefusedWithTheKeyAndTheReason) {
    // Ends inside the open armature object, so each case that uses it has to close the object, the
    // list and the root itself.
    const std::string head = R"({"format": "zorvel-armature", "version": 1, "armatures": [{"name": "M", )";
    const std::string bones = R"("bones": [{"name": "b", "frame": "f.png"}], )";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"{\"format\": ", "key (root): not valid JSON"},
        {"[1, 2]", "key (root): the root is not an object"},
        {R"({"format": "other", "version": 1, "armatures": []})", "key format: must be \"zorvel-armature\""},
        {R"({"format": "zorvel-armature", "version": 1})", "key armatures: missing"},
        {head + R"("bones": [{"name": "b"}], "animations": []}]})",
         "key armatures[0].bones[0].frame: missing"},
        {head +
             R"("bones": [{"name": "b", "frame": "f.png"}, {"name": "b", "frame": "g.png"}], "animations": []}]})",
         "key armatures[0].bones[1].name: appears twice"},
        {head + bones + R"("animations": [{"name": "a", "length": 0, "tracks": {}}]}]})",
         "key armatures[0].animations[0].length: must be an integer from 1"},
        {head + bones + R"("animations": [{"name": "a", "length": 5, "fps": -3, "tracks": {}}]}]})",
         "key armatures[0].animations[0].fps: must be positive"},
        {head + bones + R"("animations": [{"name": "a", "length": 5, "tracks": {"x": [{"frame": 0}]}}]}]})",
         "key armatures[0].animations[0].tracks.x: names no bone"},
        {head + bones + R"("animations": [{"name": "a", "length": 5, "tracks": {"b": [{"frame": 9}]}}]}]})",
         "key armatures[0].animations[0].tracks.b[0].frame: must be an integer from 0 to 5"},
        {head + bones +
             R"("animations": [{"name": "a", "length": 5, "tracks": {"b": [{"frame": 2}, {"frame": 2}]}}]}]})",
         "key armatures[0].animations[0].tracks.b[1].frame: must come after"},
        {head + bones +
             R"("animations": [{"name": "a", "length": 5, "tracks": {"b": [{"frame": 0, "x": "left"}]}}]}]})",
         "key armatures[0].animations[0].tracks.b[0].x: must be a number"},
        {head + bones +
             R"("animations": [{"name": "a", "length": 5, "tracks": {}, "events": [{"frame": 1}]}]}]})",
         "key armatures[0].animations[0].events[0].name: missing"},
    };
    for (const Case& c : cases) {
        std::vector<ArmatureData> armatures;
        std::string error;
        EXPECT_FALSE(readArmatureText(c.text, armatures, error)) << c.text;
        // Searching backwards from position 0 tests for a prefix. The key and the start of the
        // reason are fixed; any text after them is free.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error << "\nwanted: " << c.error;
        // A refused file must hand over no armatures, not even those read before the error.
        EXPECT_TRUE(armatures.empty());
    }

    // Picks the case with length 0 by its index, so a case inserted before it would shift this. It
    // shows that the manager logs the reader's error with the path and doesn't count the file as
    // registered.
    std::string path = writeFile("broken.ExportJson", cases[6].text);
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo(path));
    EXPECT_EQ(logLinesWith("armature", path + ": key armatures[0].animations[0].length").size(), 1u);
    EXPECT_FALSE(ArmatureDataManager::getInstance()->isArmatureFileInfoAdded(path));
}

// Callbacks that tear down what the armature hangs in, in a running scene.
class ArmatureRemovalTest : public ArmatureTest {
protected:
    // The scene holds the parent, and the members are plain pointers. Once a test removes the
    // parent from the scene, it should ask the scene for the result and leave parent alone.
    ArmatureRemovalTest() {
        scene = Scene::create();
        harness.runScene(scene);
        parent = Node::create();
        scene->addChild(parent);
    }

    Scene* scene;
    Node* parent;
};

// "third" lies on the same frame as "second", so it must be dropped in the middle of delivering
// that frame's events, and "last" and the end report must not come either. Sixty steps run well
// past the 30 frames.
TEST_F(ArmatureRemovalTest, AFrameEventRemovingTheParentStopsFurtherCallbacks) {
    Armature* armature = Armature::create("Probe");
    std::vector<std::string> names;
    armature->getAnimation()->setFrameEventCallFunc([&](const FrameEvent& e) {
        names.push_back(e.name);
        if (e.name == "second") scene->removeChild(parent);  // the parent (and the armature) go
    });
    armature->getAnimation()->play("once");
    parent->addChild(armature);
    harness.step(60);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ArmatureRemovalTest, ALongFrameStopsAtTheEventThatRemovedTheArmature) {
    Armature* armature = Armature::create("Probe");
    std::vector<std::string> names;
    armature->getAnimation()->setFrameEventCallFunc([&](const FrameEvent& e) {
        names.push_back(e.name);
        e.armature->removeFromParent();
    });
    armature->getAnimation()->setMovementEventCallFunc(
        [&](Armature*, MovementEventType, const std::string&) { names.push_back("end"); });
    armature->getAnimation()->play("once");
    parent->addChild(armature);
    harness.step();  // the armature's first update is in the next frame
    // One second would pass all events and the end of the animation in a single update. The
    // removal at "first" has to stop that walk at once, though the armature is still inside its
    // own update.
    Director::getInstance()->mainLoop(1.0f);
    EXPECT_EQ(names, (std::vector<std::string>{"first"}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// Runs both kinds of end callback side by side in one scene, so removing one subtree during the
// update must not disturb its neighbour.
TEST_F(ArmatureRemovalTest, EndCallbacksMayRemoveTheArmatureOrPlayAgain) {
    Armature* remover = Armature::create("Probe");
    remover->getAnimation()->setMovementEventCallFunc(
        [](Armature* a, MovementEventType, const std::string&) { a->getParent()->removeFromParent(); });
    remover->getAnimation()->play("cycle");
    parent->addChild(remover);

    Node* other = Node::create();
    scene->addChild(other);
    Armature* replayer = Armature::create("Probe");
    int loops = 0;
    replayer->getAnimation()->setMovementEventCallFunc(
        [&](Armature* a, MovementEventType, const std::string&) {
            ++loops;
            // Starts a new run from inside the report that the old one ended. With a loop of 0,
            // each further round exists only because of this call.
            a->getAnimation()->play("cycle", -1, 0);
        });
    replayer->getAnimation()->play("cycle", -1, 0);
    other->addChild(replayer);
    // A round of "cycle" takes 20 steps, so 70 hold three ends with about 10 steps to spare, too
    // few for a fourth.
    harness.step(70);
    ASSERT_EQ(scene->getChildrenCount(), 1u);  // the remover's parent is gone
    EXPECT_EQ(scene->children()[0], other);
    EXPECT_EQ(loops, 3);
}

}  // namespace
}  // namespace engine::test
