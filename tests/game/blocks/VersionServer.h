#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace blockstest {

// A tiny HTTP server on 127.0.0.1 and a free port that gives every request the same answer (status
// and body, both settable) and records the request heads.
class VersionServer {
public:
    VersionServer();
    ~VersionServer();
    VersionServer(const VersionServer&) = delete;
    VersionServer& operator=(const VersionServer&) = delete;

    // "host:port", as the HTTP client's allowed host.
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    // For example "200 OK" and "1".
    void answerWith(const std::string& status, const std::string& body);
    std::vector<std::string> requests() const;

private:
    void serve();
    void handle(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::string status_ = "404 Not Found";
    std::string body_ = "not here";
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace blockstest
