#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace enginetest {

// A tiny HTTP/1.1 server on 127.0.0.1 and a free port, answering by path:
//   /ok         200 with the body "1.5"
//   /missing    404 with the body "not here"
//   /big        200 declaring and sending bigBodyBytes bytes
//   /bigstream  200 sending bigBodyBytes bytes with no length, ended by closing the connection
//   /silent     reads the request and never answers
//   any other   the answer set with answerWith (404 "not here" until then)
class LocalHttpServer {
public:
    static constexpr size_t bigBodyBytes = 600 * 1024;

    LocalHttpServer();
    ~LocalHttpServer();

    int port() const { return port_; }
    // "127.0.0.1:port", as the HTTP client's allowed host.
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    // The answer to paths without an answer of their own, for example "200 OK" and "1".
    void answerWith(const std::string& status, const std::string& body);
    // The request heads received so far, in order.
    std::vector<std::string> requests() const;
    int connectionCount() const { return connections_; }

    // A port on 127.0.0.1 where nothing listens.
    static int closedPort();

private:
    void serve();
    void handle(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::string otherStatus_ = "404 Not Found";
    std::string otherBody_ = "not here";
    std::vector<int> silentClients_;
    std::thread thread_;
};

}  // namespace enginetest
