#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <stdexcept>

namespace enginetest {
namespace {

int bindLoopback(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot bind a loopback socket");
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

std::string readHead(int client) {
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
        ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        head.append(buffer, static_cast<size_t>(got));
    }
    return head;
}

void sendAll(int client, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t done = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (done <= 0) return;
        sent += static_cast<size_t>(done);
    }
}

std::string answer(const std::string& status, const std::string& body, bool withLength) {
    std::string head = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nConnection: close\r\n";
    if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return head + "\r\n" + body;
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listener_ = bindLoopback(port_);
    listen(listener_, 16);
    thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    stopping_ = true;
    thread_.join();
    for (int client : silentClients_) close(client);
    close(listener_);
}

int LocalHttpServer::closedPort() {
    int port = 0;
    close(bindLoopback(port));
    return port;
}

void LocalHttpServer::answerWith(const std::string& status, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    otherStatus_ = status;
    otherBody_ = body;
}

std::vector<std::string> LocalHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LocalHttpServer::serve() {
    while (!stopping_) {
        pollfd watch{listener_, POLLIN, 0};
        if (poll(&watch, 1, 20) <= 0) continue;
        int client = accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        ++connections_;
        handle(client);
    }
}

void LocalHttpServer::handle(int client) {
    // A client that connects and sends nothing must not hold the server (and the test) for ever.
    timeval limit{5, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string head = readHead(client);
    // A client may hang up before it has sent a whole request line (one aborted at exit does).
    if (head.size() < 5 || head.find(' ', 4) == std::string::npos) {
        close(client);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(head);
    }
    std::string path = head.substr(4, head.find(' ', 4) - 4);
    path = path.substr(0, path.find('?'));
    if (path == "/silent") {
        silentClients_.push_back(client);
        return;
    }
    if (path == "/ok") {
        sendAll(client, answer("200 OK", "1.5", true));
    } else if (path == "/big" || path == "/bigstream") {
        sendAll(client, answer("200 OK", std::string(bigBodyBytes, 'x'), path == "/big"));
    } else {
        std::lock_guard<std::mutex> lock(mutex_);
        sendAll(client, answer(otherStatus_, otherBody_, true));
    }
    close(client);
}

}  // namespace enginetest
