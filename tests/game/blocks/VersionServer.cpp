/*
 * Answers HTTP requests on a loopback port from a background thread while the test sets the answer
 * and reads the recorded heads. The constructor opens the listener and starts the thread, which
 * serves one client at a time until the destructor raises the stop flag and joins it. The mutex
 * guards the answer and the request list, which both sides touch.
 */
#include "VersionServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace blockstest {

VersionServer::VersionServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The address still has port 0, so the system picks a free port, which getsockname reads back.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0) {
        throw std::runtime_error("cannot listen on a loopback socket");
    }
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

VersionServer::~VersionServer() {
    stopping_ = true;
    // The thread must end before the listener it polls is closed.
    thread_.join();
    close(listener_);
}

void VersionServer::answerWith(const std::string& status, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
    body_ = body;
}

std::vector<std::string> VersionServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void VersionServer::serve() {
    while (!stopping_) {
        pollfd watch{listener_, POLLIN, 0};
        // The 20 ms limit lets the loop notice the stop flag when no client comes.
        if (poll(&watch, 1, 20) <= 0) continue;
        int client = accept(listener_, nullptr, nullptr);
        if (client >= 0) handle(client);
    }
}

void VersionServer::handle(int client) {
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
        ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        head.append(buffer, static_cast<size_t>(got));
    }
    std::string answer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(head);
        answer = "HTTP/1.1 " + status_ +
                 "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                 std::to_string(body_.size()) + "\r\n\r\n" + body_;
    }
    size_t sent = 0;
    while (sent < answer.size()) {
        // MSG_NOSIGNAL turns a client that hung up into an error return instead of a SIGPIPE.
        ssize_t done = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (done <= 0) break;
        sent += static_cast<size_t>(done);
    }
    close(client);
}

}  // namespace blockstest
