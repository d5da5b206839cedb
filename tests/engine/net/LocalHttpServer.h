#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace enginetest {

// A tiny HTTP/1.1 server on 127.0.0.1 and a free port, each connection served on its own thread,
// answering by path:
//   /ok         200 with the body "1.5"
//   /missing    404 with the body "not here"
//   /big        200 declaring and sending bigBodyBytes bytes
//   /bigstream  200 sending bigBodyBytes bytes with no length, ended by closing the connection
//   /silent     Behaviour::Silent       /drip     Behaviour::Drip
//   /endless    Behaviour::Endless      /reset    Behaviour::Reset
//   /nothttp    Behaviour::NotHttp
//   any other   what behaveAs or answerWith set (404 "not here" until then)
class LocalHttpServer {
public:
    static constexpr size_t bigBodyBytes = 600 * 1024;
    // The body Drip sends: a version number, then padding that keeps it coming.
    static constexpr const char* dripBody =
        "1                                                               ";

    enum class Behaviour {
        Answer,   // the status and body of answerWith
        Silent,   // reads the request and never answers; lets go when the client hangs up
        Drip,     // a 200 head declaring dripBody, then the body one byte every drip interval
        Endless,  // a 200 head with no length, then a body that never ends while the client reads
        Reset,    // the head of a 200 answer "1.5" and its first byte, then a reset (RST)
        NotHttp,  // bytes that are no HTTP answer at all, then close
    };

    LocalHttpServer();
    ~LocalHttpServer();

    int port() const { return port_; }
    // "127.0.0.1:port", as the HTTP client's allowed host.
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    // Paths without an answer of their own get this answer, for example "200 OK" and "1".
    void answerWith(const std::string& status, const std::string& body);
    // Paths without an answer of their own get this behaviour (Answer: the one answerWith set).
    void behaveAs(Behaviour behaviour);
    // The pause between two bytes of Drip (default 50 ms).
    void setDripInterval(std::chrono::milliseconds interval) { dripInterval_ = interval; }
    // The request heads received so far, in order.
    std::vector<std::string> requests() const;
    int connectionCount() const { return connections_; }

    // A port on 127.0.0.1 where nothing listens.
    static int closedPort();

private:
    void serve();
    void handle(int client);
    void reply(int client, Behaviour behaviour);
    // Sends everything unless the client goes or the server stops; whether it all went.
    bool sendAll(int client, const std::string& bytes) const;
    // Until the client hangs up or the server stops.
    void waitForHangUp(int client) const;
    Behaviour behaviourFor(const std::string& path) const;

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<std::chrono::milliseconds> dripInterval_{std::chrono::milliseconds(50)};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    Behaviour otherBehaviour_ = Behaviour::Answer;
    std::string otherStatus_ = "404 Not Found";
    std::string otherBody_ = "not here";
    // Connections being served, on detached threads (a program that exits without destroying the
    // server leaves none unjoined); the destructor waits for them.
    int activeHandlers_ = 0;
    std::condition_variable handlersDone_;
    std::thread thread_;
};

}  // namespace enginetest
