// The version check at launch against a server that fails in every usual way (error statuses, no
// answer, an answer that trickles or never ends, bytes that are not HTTP, a refused or reset
// connection): the game plays on at its frame rate, so no frame waits on the network, and nothing
// it was not told plainly is stored.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "LoadingScene.h"
#include "LocalHttpServer.h"
#include "TitleFixture.h"
#include "engine/core/detail/MainThreadQueue.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"

namespace titletest {
namespace {

using namespace std::chrono_literals;
using Behaviour = enginetest::LocalHttpServer::Behaviour;
using Clock = std::chrono::steady_clock;

// Shorter than the game's own limit, to keep the run short; a frame that waited on the network would
// still wait this long.
constexpr std::chrono::milliseconds kTotalTimeout = 1500ms;
// Launch, the title, and a second beyond the time limit for the answer to arrive.
constexpr int kFrames = 150;
constexpr auto kFrameTime = std::chrono::microseconds(1000000 / 60);

struct ServerFault {
    const char* name;
    Behaviour behaviour;
    const char* status;   // with Behaviour::Answer
    const char* body;     // with Behaviour::Answer
    bool closedPort;      // ask a port where nothing listens instead
    bool failedTransfer;  // the client reports the transfer as failed
    bool refusedAnswer;   // the game reports an answer it does not take
};

const ServerFault kFaults[] = {
    {"404", Behaviour::Answer, "404 Not Found", "1", false, false, false},
    {"500", Behaviour::Answer, "500 Internal Server Error", "1", false, false, false},
    {"garbage body", Behaviour::Answer, "200 OK", "1<html>\x01\xfe", false, false, true},
    {"no HTTP at all", Behaviour::NotHttp, "", "", false, true, false},
    {"hang", Behaviour::Silent, "", "", false, true, false},
    {"slow drip", Behaviour::Drip, "", "", false, true, false},
    {"huge body", Behaviour::Endless, "", "", false, true, false},
    {"reset", Behaviour::Reset, "", "", false, true, false},
    {"closed port", Behaviour::Answer, "", "", true, true, false},
};

struct Played {
    Clock::duration longestFrame{};
    int frames = 0;
};

class VersionServerFaultsTest : public TitleTest {
protected:
    void TearDown() override {
        stopClient();
        TitleTest::TearDown();
    }

    static void stopClient() {
        engine::HttpClient* client = engine::HttpClient::getInstance();
        client->shutdown();
        client->setAllowedHost("");
        client->setTotalTimeout(engine::HttpClient::kDefaultTotalTimeout);
        engine::MainThreadQueue::getInstance().runPending();
    }

    // A fresh game asking `host` (none: no check at all): launch, on from the logo as its timer would,
    // and the title, each frame at most once every 1/60 s as on a device.
    Played play(const std::string& host) {
        stopClient();
        boot(engine::Size(640, 1136));
        engine::HttpClient::getInstance()->setAllowedHost(host);
        engine::HttpClient::getInstance()->setTotalTimeout(kTotalTimeout);
        launch();
        auto* logo = runningLayer<LaunchScene>();
        Played run;
        for (; run.frames < kFrames; ++run.frames) {
            if (run.frames == 1 && logo) logo->nextScene(0);
            Clock::time_point start = Clock::now();
            harness().step();
            run.longestFrame = std::max(run.longestFrame, Clock::now() - start);
            std::this_thread::sleep_until(start + kFrameTime);
        }
        return run;
    }

    // Lines under `tag` that contain `part`.
    size_t linesWith(const std::string& tag, const std::string& part) {
        size_t count = 0;
        for (const std::string& line : messages(tag)) count += line.find(part) != std::string::npos;
        return count;
    }

    std::string storedFile() {
        std::ifstream file(harness().writableDir() + engine::Settings::kFileName);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

TEST_F(VersionServerFaultsTest, NoFrameWaitsOnAFaultyServerAndNothingIsStored) {
    play("");  // the first run reads every picture from disk; the runs compared read them from memory
    const Played quiet = play("");
    ASSERT_NE(runningLayer<TitleScene>(), nullptr) << "the run without a server reaches the title";
    // Twice the longest frame of a run that sends nothing, and a third of the time limit: a frame that
    // waited for the server would take the whole limit.
    const Clock::duration bound = 2 * quiet.longestFrame + kTotalTimeout / 3;

    enginetest::LocalHttpServer server;
    for (const ServerFault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        server.behaveAs(fault.behaviour);
        if (fault.behaviour == Behaviour::Answer) server.answerWith(fault.status, fault.body);
        std::string host = fault.closedPort
                               ? "127.0.0.1:" + std::to_string(enginetest::LocalHttpServer::closedPort())
                               : server.host();
        size_t requestsBefore = server.requests().size();

        Played run = play(host);
        std::printf("%-16s longest frame %6.1f ms (without a server %6.1f ms, bound %6.1f ms)\n", fault.name,
                    milliseconds(run.longestFrame), milliseconds(quiet.longestFrame), milliseconds(bound));

        EXPECT_NE(runningLayer<TitleScene>(), nullptr) << "the game went on to the title";
        EXPECT_LE(run.longestFrame, bound) << milliseconds(run.longestFrame) << " ms";
        EXPECT_EQ(server.requests().size(), requestsBefore + (fault.closedPort ? 0 : 1));
        EXPECT_EQ(linesWith("http", " failed: "), fault.failedTransfer ? 1u : 0u)
            << "the answer came in time";
        EXPECT_EQ(linesWith("game", "is not a plain number; nothing stored"), fault.refusedAnswer ? 1u : 0u);
        EXPECT_FALSE(harness().log().contains("通信成功。サーバーバージョンアップデート"));
        EXPECT_EQ(engine::Settings::getInstance()->getFloatForKey(LoadingScene::kReleaseVersionKey, -7), -7);
        EXPECT_EQ(storedFile().find(LoadingScene::kReleaseVersionKey), std::string::npos);
    }
}

}  // namespace
}  // namespace titletest
