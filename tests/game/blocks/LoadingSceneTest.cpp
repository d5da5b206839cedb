/*
 * Drives whole changes of screen through the loading scene and checks what they load, unload, keep
 * and ask of a server. A test hands a list of resources to goTo, which builds a screen needing
 * them, starts the change and steps enough frames to finish it; the test then reads the "game"
 * log, the caches and the reference counts. Those counts live in a singleton and outlast a test,
 * so each teardown changes to a screen that needs nothing. The version tests add a local HTTP
 * server and must wait for its answer in real time before they step frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BlocksTest.h"
#include "LoadingScene.h"
#include "LocalHttpServer.h"
#include "ResourceManager.h"
#include "ResourceRequest.h"
#include "VaskButton.h"
#include "VaskelScene.h"
#include "engine/core/detail/MainThreadQueue.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace blockstest {
namespace {

using namespace std::chrono_literals;
using Entries = std::vector<ResourceRequestEachTag>;

const ResourceRequestEachTag kBlocksAtlas{ResourceType::SpriteFrame, "blocks.plist"};
const ResourceRequestEachTag kBlocksImage{ResourceType::Image, "blocks.png"};
const ResourceRequestEachTag kOtherAtlas{ResourceType::SpriteFrame, "other.plist"};

// A screen that needs the given resources.
class ListScreen : public VaskelScene {
public:
    // The constructor is private, so this is the way to get a screen: init() runs first, then
    // autorelease() gives up the reference that came with new, and sceneWith() wraps the layer in
    // a scene.
    static engine::Scene* createScene(Entries entries) {
        auto* layer = new ListScreen(std::move(entries));
        layer->init();
        layer->autorelease();
        return sceneWith(layer);
    }
    ResourceRequest* getResource() override {
        // The entries go into the inherited request before the base class returns it. Calling this
        // again adds nothing, since add() drops an entry of the same type and name.
        for (const ResourceRequestEachTag& entry : entries) resourceRequest->add(entry.type, entry.name);
        return VaskelScene::getResource();
    }

private:
    explicit ListScreen(Entries e) : entries(std::move(e)) {}
    Entries entries;
};

class LoadingSceneTest : public BlocksTest {
protected:
    void SetUp() override {
        BlocksTest::SetUp();
        // Gives the director a running scene that the first change can replace.
        runEmptyScene();
    }
    void TearDown() override {
        // Leave for a screen that needs nothing, so the counts of this test do not reach the next.
        goTo({});
        // The order matters: the change above may itself have sent a version request, so the
        // client is stopped first and what it had queued for the main thread is run afterwards.
        // Otherwise an answer belonging to this test could still be waiting in the shared queue
        // when the next one starts.
        engine::HttpClient::getInstance()->shutdown();
        engine::HttpClient::getInstance()->setAllowedHost("");
        engine::MainThreadQueue::getInstance().runPending();
        BlocksTest::TearDown();
    }

    // Starts the change of screen; the loading scene shows from the next frame on.
    engine::Scene* startChange(const Entries& entries) {
        engine::Scene* next = ListScreen::createScene(entries);
        // On the first change of a test current is still null, so changeScreen must accept having
        // no screen to leave. current moves to the new layer only after the call, because the call
        // needs the old one.
        LoadingScene::changeScreen(current, next);
        current = VaskelScene::layerOf<VaskelScene>(next);
        return next;
    }
    // A whole change: the loading frame and the fade.
    void goTo(const Entries& entries) {
        startChange(entries);
        // The loading scene takes about 2 frames and the fade about 18, so 25 frames finish the
        // change with some to spare.
        harness().step(25);
    }

    // The "game" lines since the last clear.
    std::vector<std::string> lines() { return log().messages("game"); }
    // The resource dump: each "Resource:..." line with its "Ref a=>b" line, for the given names only.
    std::multiset<std::string> dumpOf(const std::vector<std::string>& names) {
        // A multiset leaves the order of the dump open but still notices a resource that is listed
        // twice.
        std::multiset<std::string> dump;
        std::vector<std::string> all = lines();
        // A dump entry is a pair of neighbouring lines, so the loop stops one short of the end.
        // Writing i + 1 < size() also keeps an empty log from wrapping around, as size() - 1
        // would.
        for (size_t i = 0; i + 1 < all.size(); ++i) {
            // Tests for a prefix. The capital R matters: the request lines start with "resource:"
            // and must not be taken for dump lines.
            if (all[i].rfind("Resource:", 0) != 0) continue;
            // The name is what follows the first space: "Resource:SpriteFrame blocks.plist" gives
            // "blocks.plist". If the next line is "Ref 0=>1", the entry becomes
            // "Resource:SpriteFrame blocks.plist Ref 0=>1".
            std::string name = all[i].substr(all[i].find(' ') + 1);
            if (std::find(names.begin(), names.end(), name) != names.end())
                dump.insert(all[i] + " " + all[i + 1]);
        }
        return dump;
    }

    // The layer of the screen changed to last. It is a plain pointer that holds no reference, so
    // it must not be used for a screen that has already been left.
    VaskelScene* current = nullptr;
};

TEST_F(LoadingSceneTest, DuplicateEntriesAreKeptOnceButTheOtherTypeIsAnotherEntry) {
    ResourceRequest request;
    request.add(ResourceType::SpriteFrame, "friend.plist");
    request.add(ResourceType::SpriteFrame, "friend.plist");
    request.add(ResourceType::Image, "friend.plist");
    ASSERT_EQ(request.getRequests().size(), 2u);
    // The key is the number of the type, a colon and the name, so one name under two types gives
    // two keys. ResourceManager::find takes the same form.
    EXPECT_EQ(request.getRequests()[0].getKey(), "1:friend.plist");
    EXPECT_EQ(request.getRequests()[1].getKey(), "0:friend.plist");

    ResourceRequest copy;
    // Two copies of 2 entries each make 4, where add() would have stopped at 2.
    request.copyTo(&copy);
    request.copyTo(&copy);
    EXPECT_EQ(copy.getRequests().size(), 4u) << "copies do not check for duplicates";
}

TEST_F(LoadingSceneTest, FirstScreenLogsItsRequestsCountsAndLoads) {
    log().clear();
    goTo({kBlocksAtlas, kBlocksImage});
    std::vector<std::string> all = lines();
    ASSERT_GE(all.size(), 2u);
    // The requests must be the very first lines after the clear, in the order in which the screen
    // added them.
    EXPECT_EQ(all[0], "resource:1:blocks.plist request");
    EXPECT_EQ(all[1], "resource:0:blocks.png request");
    EXPECT_EQ(dumpOf({"blocks.plist", "blocks.png"}),
              (std::multiset<std::string>{"Resource:SpriteFrame blocks.plist Ref 0=>1",
                                          "Resource:Image blocks.png Ref 0=>1"}));
    EXPECT_EQ(std::count(all.begin(), all.end(), "Load SpriteFrame: blocks.plist"), 1);
    // The dump comes before any load.
    auto load = std::find(all.begin(), all.end(), "Load SpriteFrame: blocks.plist");
    auto dump = std::find(all.begin(), all.end(), "Resource:SpriteFrame blocks.plist");
    // Compares positions in the log. A missing dump line would be found at end() and fail here,
    // while a missing load line is caught by the count above.
    EXPECT_LT(dump, load);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("gun.png"));
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), current->getParent());
}

TEST_F(LoadingSceneTest, SharedAtlasStaysLoadedAcrossTheChange) {
    goTo({kBlocksAtlas, kBlocksImage});
    log().clear();
    goTo({kBlocksAtlas, kBlocksImage, kOtherAtlas});

    std::vector<std::string> all = lines();
    // The count goes from 1 to 1, so the atlas must be neither loaded nor unloaded. Dropping the
    // old screen's references before counting the new one's would show up here as an unload and a
    // load.
    EXPECT_EQ(std::count(all.begin(), all.end(), "Load SpriteFrame: blocks.plist"), 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), "Unload SpriteFrame: blocks.plist"), 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), "Load SpriteFrame: other.plist"), 1);
    EXPECT_EQ(dumpOf({"blocks.plist", "other.plist"}),
              (std::multiset<std::string>{"Resource:SpriteFrame blocks.plist Ref 1=>1",
                                          "Resource:SpriteFrame other.plist Ref 0=>1"}));
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("gun.png"));
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("dot.png"));
}

TEST_F(LoadingSceneTest, GoingBackToAnUnloadedAtlasLoadsItAgain) {
    goTo({kBlocksAtlas, kOtherAtlas});
    log().clear();
    goTo({kBlocksAtlas});
    std::vector<std::string> away = lines();
    // Only the atlas that the new screen no longer lists goes, and its frames go with it.
    EXPECT_EQ(std::count(away.begin(), away.end(), "Unload SpriteFrame: other.plist"), 1);
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("dot.png"));
    EXPECT_EQ(ResourceManager::getInstance()->find("1:other.plist")->getAppliedRef(), 0)
        << "an unloaded resource stays known with its counts at 0";

    log().clear();
    goTo({kBlocksAtlas, kOtherAtlas});
    std::vector<std::string> back = lines();
    EXPECT_EQ(std::count(back.begin(), back.end(), "Load SpriteFrame: other.plist"), 1);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("dot.png"));
}

// A picture one screen shows by file and the next requests: the purge between them keeps it, so it is
// not decoded again; once no screen requests it, it goes.
TEST_F(LoadingSceneTest, RequestedImageIsHeldThroughThePurgeAndGoesWhenNoLongerRequested) {
    const ResourceRequestEachTag otherImage{ResourceType::Image, "other.png"};
    // Starts from a screen without requests, so that nothing but the reference below holds the
    // picture.
    goTo({});
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    engine::RefPtr<engine::Texture> shown(textures->addImage("other.png"));  // as a screen's sprite
    ASSERT_TRUE(shown);
    // Kept for comparing addresses only; being a plain pointer, it does not keep the texture
    // alive.
    engine::Texture* decoded = shown.get();
    startChange({otherImage});
    // Must be dropped before the frames are stepped. If it were still held, the texture would
    // survive the purge because of this reference, and the test would say nothing about the
    // request.
    shown = nullptr;  // the screen being left has gone by the loading frame
    harness().step(25);
    EXPECT_EQ(textures->getTextureForKey("other.png"), decoded) << "the same texture, not decoded again";

    goTo({otherImage, kBlocksAtlas});
    EXPECT_EQ(textures->getTextureForKey("other.png"), decoded) << "still requested";

    goTo({});
    EXPECT_EQ(textures->getTextureForKey("other.png"), nullptr);
}

// Bad content is reported by name and the counts go on as if it had loaded: leaving the screen unloads
// it like any other atlas, and the game keeps running.
TEST_F(LoadingSceneTest, MissingAtlasIsReportedAndCountedAsLoaded) {
    const ResourceRequestEachTag missing{ResourceType::SpriteFrame, "missing.plist"};
    log().clear();
    // The good atlas comes after the missing one, so its frames also show that one failed load
    // does not stop the rest.
    goTo({missing, kBlocksAtlas});
    std::vector<std::string> there = lines();
    EXPECT_EQ(std::count(there.begin(), there.end(), "Load SpriteFrame: missing.plist"), 1);
    EXPECT_TRUE(log().contains("cannot add sprite frames from missing.plist: file not found"));
    EXPECT_EQ(ResourceManager::getInstance()->find("1:missing.plist")->getAppliedRef(), 1);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("gun.png"));
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), current->getParent());

    log().clear();
    goTo({});
    std::vector<std::string> away = lines();
    EXPECT_EQ(std::count(away.begin(), away.end(), "Unload SpriteFrame: missing.plist"), 1);
    // The count was raised to 1 despite the failed load, so leaving takes it from 1 to 0 rather
    // than below zero.
    EXPECT_EQ(dumpOf({"missing.plist"}),
              (std::multiset<std::string>{"Resource:SpriteFrame missing.plist Ref 1=>0"}));
    EXPECT_EQ(ResourceManager::getInstance()->find("1:missing.plist")->getAppliedRef(), 0);
}

TEST_F(LoadingSceneTest, ScreenWithoutResourcesRequestsNothing) {
    log().clear();
    goTo({});
    for (const std::string& line : lines()) EXPECT_EQ(line.find("request"), std::string::npos) << line;
}

TEST_F(LoadingSceneTest, LoadingFrameRemovesEveryListenerAndFadesInThreeTenthsOfASecond) {
    goTo({});
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The reference keeps the listener alive after the dispatcher has let go of it, so that it can
    // still be asked whether it is registered.
    engine::RefPtr<engine::EventListenerCustom> listener =
        dispatcher->addCustomEventListener("ping", [](engine::EventCustom*) {});
    engine::Scene* next = startChange({});
    harness().step(2);  // the loading scene is shown, then runs its load step
    EXPECT_FALSE(listener->isRegistered());
    ASSERT_TRUE(engine::Director::getInstance()->isFading());
    int frames = 0;
    // The limit of 60 frames ends the loop if the fade never finishes; the check on the count then
    // fails instead of the test hanging.
    while (engine::Director::getInstance()->isFading() && frames < 60) {
        harness().step();
        ++frames;
    }
    EXPECT_NEAR(frames, 18, 1);  // 0.3 s at 60 frames a second
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), next);
}

// The change of screen removes every listener, a button's too; the button, destroyed later, must not
// stumble over its listener being gone.
TEST_F(LoadingSceneTest, ButtonOutlivesTheRemovalOfEveryListener) {
    goTo({});
    // Held here so that the button outlasts the screen it is added to and can be destroyed after
    // its listener has been removed.
    engine::RefPtr<VaskButton> button = VaskButton::create();
    int hits = 0;
    button->setTouchFunc([&] { ++hits; });
    current->addChild(button.get());
    button->setPosition(100, 100);
    harness().tap(engine::Point(100, 100));
    // Proves that the button did react before the change; without this, the unchanged count at the
    // end would mean nothing.
    ASSERT_EQ(hits, 1);

    goTo({});
    EXPECT_FALSE(button->getTouchListener()->isRegistered());
    button->removeFromParent();
    // Gives up the reference held by the test, after the parent's has gone.
    button = nullptr;
    harness().tap(engine::Point(100, 100));
    EXPECT_EQ(hits, 1);
}

class VersionCheckTest : public LoadingSceneTest {
protected:
    void SetUp() override {
        LoadingSceneTest::SetUp();
        // Comes after the base setup and before any change of screen. The server is a member, so
        // it is still running while TearDown makes its last change and shuts the client down.
        engine::HttpClient::getInstance()->setAllowedHost(server.host());
    }

    // A change of screen whose version request gets its answer within it.
    void changeWithAnswer(size_t requestsBefore) {
        // No frame is stepped until both waits are over, so the request has to leave during the
        // call itself. The first wait sees it reach the server, the second sees the answer queued
        // for the main thread, and the frames after that run the queued work and finish the
        // change. requestsBefore must be read before the call.
        startChange({});
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(waitFor([&] { return server.requests().size() > requestsBefore; }));
        ASSERT_TRUE(waitFor([] { return !engine::MainThreadQueue::getInstance().empty(); }));
        harness().step(25);
    }
    // A change of screen that must send nothing: long enough for a request to have arrived.
    void changeWithoutRequest() {
        goTo({});
        std::this_thread::sleep_for(200ms);
    }
    static bool waitFor(const std::function<bool()>& condition) {
        // A steady clock is not moved by changes to the system time. After 10 s the result is
        // false, so the caller's ASSERT fails instead of waiting forever.
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    static float storedVersion() {
        // The fallback of -7 is a value no test stores or expects, so a missing entry cannot pass
        // for a stored one.
        return engine::Settings::getInstance()->getFloatForKey("releaseVersion", -7);
    }

    enginetest::LocalHttpServer server;
};

TEST_F(VersionCheckTest, RequestAsksForTheVersionFileWithARandomQuery) {
    changeWithAnswer(0);
    ASSERT_EQ(server.requests().size(), 1u);
    std::string head = server.requests()[0];
    const std::string start = "GET /zorvel/appver.txt?";
    ASSERT_EQ(head.rfind(start, 0), 0u) << head;
    // Cuts out what lies between the question mark and the next space: a head starting "GET
    // /zorvel/appver.txt?1234567 HTTP/1.1" gives "1234567".
    std::string query = head.substr(start.size(), head.find(' ', start.size()) - start.size());
    EXPECT_TRUE(!query.empty() && query.size() <= 7 &&
                query.find_first_not_of("0123456789") == std::string::npos)
        << "a number below 10000000: " << query;
    // The 11 characters are the space, the 8 of "HTTP/1.1" and the line end, so nothing else may
    // stand in the request line.
    EXPECT_EQ(head.substr(start.size() + query.size(), 11), " HTTP/1.1\r\n") << head;
    // Searching with the line breaks on both sides matches a complete header line, not a part of a
    // longer one.
    EXPECT_NE(head.find("\r\nContent-Type: text/plain\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nHost: " + server.host() + "\r\n"), std::string::npos) << head;
}

TEST_F(VersionCheckTest, StoredOneMakesNoRequest) {
    engine::Settings::getInstance()->setFloatForKey("releaseVersion", 1.0f);
    changeWithoutRequest();
    changeWithoutRequest();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(VersionCheckTest, OtherStoredValuesAskAtEveryChange) {
    // Neither 0 nor a number above 1 may stop the check; only exactly 1 does.
    for (float stored : {0.0f, 2.5f}) {
        SCOPED_TRACE(stored);
        engine::Settings::getInstance()->setFloatForKey("releaseVersion", stored);
        size_t before = server.requests().size();
        changeWithAnswer(before);
        changeWithAnswer(before + 1);
        // Exactly one request for each change, not just at least one.
        EXPECT_EQ(server.requests().size(), before + 2);
        EXPECT_EQ(storedVersion(), stored) << "a 404 answer stores nothing";
    }
}

TEST_F(VersionCheckTest, AnswerOneIsStoredFlushedAndStopsLaterChecks) {
    server.answerWith("200 OK", "1");
    changeWithAnswer(0);
    EXPECT_EQ(storedVersion(), 1.0f);
    EXPECT_TRUE(log().contains("通信成功。サーバーバージョンアップデート"));
    // Reads the file itself, since asking Settings could be answered from memory. The directory
    // and the name are joined as they are, so writableDir() has to end with a separator.
    std::ifstream file(harness().writableDir() + engine::Settings::kFileName);
    std::stringstream stored;
    stored << file.rdbuf();
    EXPECT_NE(stored.str().find("releaseVersion"), std::string::npos) << "flushed to storage";

    changeWithoutRequest();
    EXPECT_EQ(server.requests().size(), 1u);
}

struct AnswerCase {
    const char* status;
    const char* body;
    // The value expected after the change; 0.5 means that the one stored beforehand was left
    // alone.
    float stored;
};

// Only a plain decimal number is stored; anything else leaves the stored value alone, with one line.
TEST_F(VersionCheckTest, OnlyAPlainNumberIsStored) {
    // Spaces and line ends around the number are dropped, but "1 2" shows that a space inside is
    // refused. The 16 characters of "1234567890.12345" still pass, while 17 digits do not. As a
    // float that number is 1234567936, and the expected literal rounds the same way, so the exact
    // comparison holds.
    const AnswerCase cases[] = {
        {"200 OK", "2.5\n", 2.5f},
        {"200 OK", "  3 \r\n", 3.0f},
        {"200 OK", "0", 0.0f},
        {"200 OK", "1234567890.12345", 1234567890.12345f},
        {"200 OK", "no number", 0.5f},
        {"200 OK", "1.0<html>garbage", 0.5f},
        {"200 OK", "1e39", 0.5f},
        {"200 OK", "-1", 0.5f},
        {"200 OK", "+1", 0.5f},
        {"200 OK", "abc", 0.5f},
        {"200 OK", "", 0.5f},
        {"200 OK", ".5", 0.5f},
        {"200 OK", "1.", 0.5f},
        {"200 OK", "1 2", 0.5f},
        {"200 OK", "12345678901234567", 0.5f},
        {"200 OK", "nan", 0.5f},
        {"200 OK", "inf", 0.5f},
        {"404 Not Found", "1", 0.5f},
        {"500 Internal Server Error", "1", 0.5f},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.status + std::string(" \"") + c.body + "\"");
        // Set again for each case, because an accepted answer in the case before has replaced it.
        // No accepted case yields 0.5, so finding it afterwards means nothing was stored.
        engine::Settings::getInstance()->setFloatForKey("releaseVersion", 0.5f);
        server.answerWith(c.status, c.body);
        log().clear();
        // The server keeps its requests over all the cases, so the count is read afresh each time.
        changeWithAnswer(server.requests().size());
        EXPECT_EQ(storedVersion(), c.stored);
        bool answered = std::string(c.status) == "200 OK";
        // There are three outcomes: a 200 with a good number logs the success line, a 200 with
        // anything else logs the refusal once, and an error status logs neither, even with a body
        // of "1".
        bool refused = answered && c.stored == 0.5f;
        std::string refusal =
            std::string("the version answer \"") + c.body + "\" is not a plain number; nothing stored";
        EXPECT_EQ(log().count(refusal), refused ? 1u : 0u);
        EXPECT_EQ(log().contains("通信成功。サーバーバージョンアップデート"), answered && !refused);
    }
}

TEST_F(VersionCheckTest, NoHostMeansNoRequest) {
    // Takes back the host that SetUp allowed. The server keeps running, so a request sent all the
    // same would be recorded.
    engine::HttpClient::getInstance()->setAllowedHost("");
    changeWithoutRequest();
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace blockstest
