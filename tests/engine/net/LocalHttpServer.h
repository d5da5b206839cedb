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
class LocalHttpServer {
public:
    static constexpr size_t bigBodyBytes = 600 * 1024;

    LocalHttpServer();
    ~LocalHttpServer();

    int port() const { return port_; }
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
    std::vector<int> silentClients_;
    std::thread thread_;
};

}  // namespace enginetest
