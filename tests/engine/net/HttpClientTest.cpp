/*
 * Tests the HTTP client against a small server on the loopback address. send() hands a request to
 * a worker thread, which posts the outcome to MainThreadQueue; the response callback runs only
 * when the test calls runPending(). The fixture's fetch() makes this whole round trip and returns
 * what the callback stored in the shared answer. Tests that need to act between the steps, to
 * change the request, drop references or shut down, call them one by one instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "LocalHttpServer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/LogCapture.h"
#include "engine/core/detail/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::MainThreadQueue;
using engine::RefPtr;
using enginetest::LocalHttpServer;
using namespace std::chrono_literals;

// Holds copies of what the response said, so that tests can look at them after the callback has
// returned, and the thread the callback ran on.
struct Answer {
    long code = 0;
    std::string body;
    bool succeeded = false;
    std::string error;
    std::thread::id thread;
};

// Waits until `done` holds, at most `limit`, so that a failure fails the test instead of hanging it.
template <typename Condition>
bool waitUntil(Condition done, std::chrono::milliseconds limit = 15s) {
    // The steady clock is not affected by changes to the system time, so the limit stays true.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Waits until the worker has posted something, without running it.
bool waitForPostedWork() {
    return waitUntil([] { return !MainThreadQueue::getInstance().empty(); });
}

// A connection shows that the worker has taken up a request, so that it is in flight and not just
// queued.
bool waitForConnection(const LocalHttpServer& server) {
    return waitUntil([&server] { return server.connectionCount() > 0; });
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { client.setAllowedHost("127.0.0.1"); }
    // The order matters: the worker stops first so that it can post nothing more, then the queue
    // runs what was already posted, and the pool drops what is left. Callbacks hold a pointer to
    // this fixture, so none may be left to run after it is gone.
    void TearDown() override {
        client.shutdown();
        MainThreadQueue::getInstance().runPending();
        engine::AutoreleasePool::getInstance().drain();
    }

    // The callback stores its result in the fixture, and a later answer overwrites an earlier one.
    RefPtr<HttpRequest> makeRequest(const std::string& url) {
        RefPtr<HttpRequest> request = HttpRequest::create();
        request->setUrl(url);
        request->setResponseCallback([this](HttpClient* from, HttpResponse* response) {
            EXPECT_EQ(from, &client);
            answer = Answer{response->getResponseCode(), response->getResponseDataString(),
                            response->isSucceed(), response->getErrorBuffer(), std::this_thread::get_id()};
        });
        return request;
    }

    // Sends one request and returns its answer. Reset the stored answer before a second call, or
    // an old one could pass for the new one. If none arrives, the default Answer lets the test go
    // on to fail in its own checks instead of throwing.
    Answer fetch(const std::string& url) {
        // The RefPtr is a temporary that goes away at the end of this statement, so the client has
        // to hold its own reference.
        client.send(makeRequest(url).get());
        EXPECT_TRUE(waitForPostedWork()) << url;
        MainThreadQueue::getInstance().runPending();
        EXPECT_TRUE(answer.has_value()) << url;
        return answer.value_or(Answer{});
    }

    std::string local(int port, const std::string& path) {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    HttpClient client;
    LocalHttpServer server;
    std::optional<Answer> answer;
};

// A status of 404 is still a complete answer: it has a code, a body and no error text, but does
// not count as a success. A failed transfer has no status, no body and an error text.
struct ServedCase {
    const char* path;
    long code;
    const char* body;
    bool succeeded;
    bool failedTransfer;
};

TEST_F(HttpClientTest, AnswersCarryStatusBodyAndFailure) {
    const ServedCase cases[] = {
        {"/ok", 200, "1.5", true, false},
        {"/missing", 404, "not here", false, false},
        {"/big", HttpResponse::kNoStatus, "", false, true},
        {"/bigstream", HttpResponse::kNoStatus, "", false, true},
        {"/endless", HttpResponse::kNoStatus, "", false, true},
        {"/reset", HttpResponse::kNoStatus, "", false, true},
        {"/nothttp", HttpResponse::kNoStatus, "", false, true},
    };
    for (const auto& served : cases) {
        answer.reset();
        Answer got = fetch(local(server.port(), served.path));
        EXPECT_EQ(got.code, served.code) << served.path;
        EXPECT_EQ(got.body, served.body) << served.path;
        EXPECT_EQ(got.succeeded, served.succeeded) << served.path;
        EXPECT_EQ(!got.error.empty(), served.failedTransfer) << served.path << ": " << got.error;
    }
}

TEST_F(HttpClientTest, ServerThatNeverAnswersTimesOut) {
    // Far below the 15 s that fetch() waits, so the client's own limit ends the request first.
    client.setTotalTimeout(300ms);
    Answer got = fetch(local(server.port(), "/silent"));
    EXPECT_EQ(got.code, HttpResponse::kNoStatus);
    EXPECT_FALSE(got.succeeded);
    EXPECT_FALSE(got.error.empty());
}

// A body that keeps coming, a byte at a time, fails at the total time limit with none of it kept; the
// same body coming fast enough arrives whole.
TEST_F(HttpClientTest, SlowDripFailsAtTheTimeLimitAndAFastOneArrivesWhole) {
    client.setTotalTimeout(300ms);
    Answer dripped = fetch(local(server.port(), "/drip"));
    EXPECT_EQ(dripped.code, HttpResponse::kNoStatus);
    EXPECT_EQ(dripped.body, "");
    EXPECT_FALSE(dripped.error.empty());

    answer.reset();
    // The limit goes back to the default and the interval down to 1 ms, so that the same path can
    // now finish in time.
    client.setTotalTimeout(HttpClient::kDefaultTotalTimeout);
    server.setDripInterval(1ms);
    Answer whole = fetch(local(server.port(), "/drip"));
    EXPECT_EQ(whole.code, 200);
    EXPECT_EQ(whole.body, LocalHttpServer::dripBody);
}

TEST_F(HttpClientTest, ClosedPortFails) {
    Answer got = fetch(local(LocalHttpServer::closedPort(), "/ok"));
    EXPECT_EQ(got.code, HttpResponse::kNoStatus);
    EXPECT_FALSE(got.error.empty());
}

TEST_F(HttpClientTest, RefusedRequestsFailWithoutTraffic) {
    struct RefusedCase {
        const char* allowedHost;
        std::string url;
    };
    const std::string port = std::to_string(server.port());
    // In order: no allowed host at all, a host name that differs as text although it means the
    // same machine, a wrong port, a scheme other than HTTP, and text that is no URL.
    const RefusedCase cases[] = {
        {"", "http://127.0.0.1:" + port + "/ok"},
        {"127.0.0.1", "http://localhost:" + port + "/ok"},
        {"127.0.0.1:1", "http://127.0.0.1:" + port + "/ok"},
        {"127.0.0.1", "ftp://127.0.0.1:" + port + "/ok"},
        {"127.0.0.1", "not a url"},
    };
    for (const auto& refused : cases) {
        answer.reset();
        client.setAllowedHost(refused.allowedHost);
        // A new capture for each case, so that the comparison below sees only the line of this
        // request.
        engine::LogCapture log;
        Answer got = fetch(refused.url);
        EXPECT_EQ(got.code, HttpResponse::kNoStatus) << refused.url;
        EXPECT_FALSE(got.error.empty()) << refused.url;
        // The line's tag already says "http"; the message starts with what happened.
        EXPECT_EQ(log.messages("http"),
                  std::vector<std::string>{"request to " + refused.url + " not sent: " + got.error});
    }
    // Checked after all the cases: not one of them may have opened a connection.
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(HttpClientTest, AllowedHostWithMatchingPortIsServed) {
    // An allowed host with a port admits only that port; the other tests give the bare address,
    // which admits whichever port the server got.
    client.setAllowedHost("127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(fetch(local(server.port(), "/ok")).code, 200);
}

TEST_F(HttpClientTest, AnswerArrivesOnlyInsideTheFrameOnTheMainThread) {
    client.send(makeRequest(local(server.port(), "/ok")).get());
    ASSERT_TRUE(waitForPostedWork());
    // The outcome is already queued here. The pause gives a callback made from the wrong place
    // time to show itself before the check.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(answer.has_value());
    MainThreadQueue::getInstance().runPending();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, HeaderLinesReachTheServer) {
    RefPtr<HttpRequest> request = makeRequest(local(server.port(), "/ok?1234"));
    request->setHeaders({"Content-Type: text/plain", "X-Zorvel: 1"});
    client.send(request.get());
    ASSERT_TRUE(waitForPostedWork());
    MainThreadQueue::getInstance().runPending();
    auto heads = server.requests();
    ASSERT_EQ(heads.size(), 1u);
    // rfind() with position 0 tests whether the text starts with this line, query included.
    EXPECT_EQ(heads[0].rfind("GET /ok?1234 HTTP/1.1\r\n", 0), 0u) << heads[0];
    // The line breaks on both sides make this match a whole header line and not a part of a longer
    // one.
    EXPECT_NE(heads[0].find("\r\nContent-Type: text/plain\r\n"), std::string::npos) << heads[0];
    EXPECT_NE(heads[0].find("\r\nX-Zorvel: 1\r\n"), std::string::npos) << heads[0];
}

// The client sends what the request held when it was handed over; the main thread may go on changing
// the request (under ThreadSanitizer this also shows that the worker never reads it).
TEST_F(HttpClientTest, ChangesAfterSendingDoNotChangeWhatIsSent) {
    RefPtr<HttpRequest> request = makeRequest(local(server.port(), "/ok"));
    request->setHeaders({"X-Sent: 1"});
    client.send(request.get());
    // Many changes right after send() make it likely that some happen while the worker is busy
    // with the request.
    for (int i = 0; i < 200; ++i) {
        request->setUrl(local(server.port(), "/missing" + std::to_string(i)));
        request->setHeaders({"X-Changed: " + std::to_string(i)});
    }
    ASSERT_TRUE(waitForPostedWork());
    MainThreadQueue::getInstance().runPending();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->code, 200);
    auto heads = server.requests();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].rfind("GET /ok HTTP/1.1\r\n", 0), 0u) << heads[0];
    EXPECT_NE(heads[0].find("\r\nX-Sent: 1\r\n"), std::string::npos) << heads[0];
    EXPECT_EQ(heads[0].find("X-Changed"), std::string::npos) << heads[0];
}

// A counted object that reports its own end through a flag. It holds the flag by reference, so the
// flag has to outlive it.
class Watched : public engine::Ref {
public:
    explicit Watched(bool& destroyed) : destroyed_(destroyed) {}
    ~Watched() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

TEST_F(HttpClientTest, HolderLivesUntilTheAnswerIsHandled) {
    bool destroyed = false;
    bool holderAliveInCallback = false;
    auto* holder = new Watched(destroyed);
    {
        // The inner block ends the test's own reference to the request right after sending.
        RefPtr<HttpRequest> request = HttpRequest::create();
        request->setUrl(local(server.port(), "/ok"));
        request->setHolder(holder);
        request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
            holderAliveInCallback = !destroyed && response->getHttpRequest()->getHolder() == holder;
        });
        client.send(request.get());
    }
    // Gives up the reference that came with new. After the pool has been drained as well, only the
    // client's hold on the request keeps the holder alive.
    holder->release();
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_FALSE(destroyed);
    ASSERT_TRUE(waitForPostedWork());
    MainThreadQueue::getInstance().runPending();
    EXPECT_TRUE(holderAliveInCallback);
    // The last references go while the answer is handled, with no further drain needed.
    EXPECT_TRUE(destroyed);
}

TEST_F(HttpClientTest, ShutdownWithARequestInFlightDropsItCleanly) {
    bool destroyed = false;
    auto* holder = new Watched(destroyed);
    RefPtr<HttpRequest> request = makeRequest(local(server.port(), "/silent"));
    request->setHolder(holder);
    holder->release();
    client.send(request.get());
    // A second request is sent while the first gets no answer, so shutdown has to drop both
    // without running a callback.
    client.send(makeRequest(local(server.port(), "/ok")).get());
    request = nullptr;
    engine::AutoreleasePool::getInstance().drain();
    ASSERT_TRUE(waitForConnection(server)) << "the request never reached the server";

    client.shutdown();
    // The references are already released when shutdown() returns, not at some later frame.
    EXPECT_TRUE(destroyed);
    // Runs whatever may have been posted, to show that no late callback fills in an answer.
    MainThreadQueue::getInstance().runPending();
    EXPECT_FALSE(answer.has_value());

    EXPECT_EQ(fetch(local(server.port(), "/ok")).code, 200) << "a later send starts the worker again";
}

}  // namespace

namespace {

// The process-wide client is destroyed by the exit handlers while its worker waits on a server that
// never answers: the exit must still be clean.
TEST(HttpClientExitTest, ExitWithARequestInFlightIsClean) {
    // This style starts the test binary again for the child process instead of only forking, which
    // suits a test that uses threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit() runs the exit handlers but does not destroy local objects, so the server is
    // still there, silent, while the client is torn down. The other ways out use std::_Exit(),
    // which skips the handlers, with a code of their own: 3 if the callback ran, 4 if no
    // connection was made.
    EXPECT_EXIT(
        {
            LocalHttpServer server;
            HttpClient* client = HttpClient::getInstance();
            client->setAllowedHost("127.0.0.1");
            RefPtr<HttpRequest> request = HttpRequest::create();
            request->setUrl("http://127.0.0.1:" + std::to_string(server.port()) + "/silent");
            request->setResponseCallback([](HttpClient*, HttpResponse*) { std::_Exit(3); });
            client->send(request.get());
            if (!waitForConnection(server)) std::_Exit(4);  // the request never reached the server
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
