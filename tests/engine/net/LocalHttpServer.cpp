/*
 * Runs a small HTTP server inside the test process and answers by path, with well-formed replies
 * or deliberately broken ones. The constructor binds and listens, then starts one thread in
 * serve(), which hands every accepted connection to a detached thread running handle(). That
 * thread reads the request head, records it, answers and closes the socket. The recorded requests,
 * the configurable answer and the count of running handlers are shared under mutex_, while
 * stopping_ is an atomic that the waiting loops look at so the destructor can end them.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace enginetest {
namespace {

// How often the serving threads look whether the server is stopping.
constexpr int kPollMilliseconds = 20;

// Port 0 lets the kernel pick a free port, and getsockname then reads which one it was. The caller
// owns the returned descriptor, which is bound but not yet listening.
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

// Ends at the blank line after the headers, or with whatever has arrived when the client closes,
// fails or exceeds the receive timeout, so the result may be partial or empty. Searching the whole
// text each time finds a separator split between two reads.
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

// Only the size of lengthOf is used: for "1.5" the header says 3. With null there is no
// Content-Length, and the client can tell the end of the body only by the connection closing.
std::string head(const std::string& status, const std::string* lengthOf) {
    std::string text = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nConnection: close\r\n";
    if (lengthOf) text += "Content-Length: " + std::to_string(lengthOf->size()) + "\r\n";
    return text + "\r\n";
}

std::string answer(const std::string& status, const std::string& body, bool withLength) {
    return head(status, withLength ? &body : nullptr) + body;
}

// With a zero linger time, closing sends a reset instead of the orderly end.
void resetOnClose(int client) {
    linger abort{1, 0};
    setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

constexpr char kNotHttp[] = "\x16\x03\x01\x00\xff garbage, not a status line\r\n\r\n\x01\x02";

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listener_ = bindLoopback(port_);
    listen(listener_, 16);
    thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // The order matters: once the flag is set and the serving thread joined, no new handler can be
    // counted, so a count of zero is final. Only then may the members that the detached threads
    // use be destroyed.
    stopping_ = true;
    thread_.join();
    std::unique_lock<std::mutex> lock(mutex_);
    handlersDone_.wait(lock, [this] { return activeHandlers_ == 0; });
    lock.unlock();
    close(listener_);
}

int LocalHttpServer::closedPort() {
    int port = 0;
    // The socket is closed without listen ever having been called on it, so only the number is
    // kept.
    close(bindLoopback(port));
    return port;
}

void LocalHttpServer::answerWith(const std::string& status, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    otherBehaviour_ = Behaviour::Answer;
    otherStatus_ = status;
    otherBody_ = body;
}

void LocalHttpServer::behaveAs(Behaviour behaviour) {
    std::lock_guard<std::mutex> lock(mutex_);
    otherBehaviour_ = behaviour;
}

std::vector<std::string> LocalHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LocalHttpServer::serve() {
    while (!stopping_) {
        // The poll timeout brings the loop back to look at stopping_; a plain accept would block
        // until the next client came.
        pollfd watch{listener_, POLLIN, 0};
        if (poll(&watch, 1, kPollMilliseconds) <= 0) continue;
        int client = accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        ++connections_;
        {
            // Counted here, before the thread exists, and not inside it: otherwise the destructor
            // could see zero while a handler was just starting.
            std::lock_guard<std::mutex> lock(mutex_);
            ++activeHandlers_;
        }
        std::thread([this, client] {
            handle(client);
            // Notifying with the mutex still held keeps the destructor from waking up and
            // destroying handlersDone_ before notify_all has returned.
            std::lock_guard<std::mutex> lock(mutex_);
            --activeHandlers_;
            handlersDone_.notify_all();
        }).detach();
    }
}

void LocalHttpServer::handle(int client) {
    // A client that connects and sends nothing must not hold the server (and the test) for ever; the
    // send limit lets a thread that feeds a slow reader notice that the server is stopping.
    timeval limit{5, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    // The field counts microseconds, so 20 * 1000 is 20 ms. A send that times out fails with
    // EAGAIN, and sendAll then goes round and looks at stopping_ again.
    timeval sendLimit{0, kPollMilliseconds * 1000};
    setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    std::string request = readHead(client);
    // A client may hang up before it has sent a whole request line (one aborted at exit does).
    if (request.size() < 5 || request.find(' ', 4) == std::string::npos) {
        close(client);
        return;
    }
    {
        // Recorded before the answer goes out, so a test that has received its answer will find
        // the request in requests().
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
    }
    // Offset 4 skips a three-letter method and its space. For "GET /ok?x=1 HTTP/1.1" the next
    // space is at 11, which gives "/ok?x=1", and cutting at the question mark leaves "/ok".
    std::string path = request.substr(4, request.find(' ', 4) - 4);
    path = path.substr(0, path.find('?'));
    if (path == "/ok") {
        sendAll(client, answer("200 OK", "1.5", true));
    } else if (path == "/missing") {
        sendAll(client, answer("404 Not Found", "not here", true));
    } else if (path == "/big" || path == "/bigstream") {
        sendAll(client, answer("200 OK", std::string(bigBodyBytes, 'x'), path == "/big"));
    } else {
        reply(client, behaviourFor(path));
    }
    close(client);
}

LocalHttpServer::Behaviour LocalHttpServer::behaviourFor(const std::string& path) const {
    if (path == "/silent") return Behaviour::Silent;
    if (path == "/drip") return Behaviour::Drip;
    if (path == "/endless") return Behaviour::Endless;
    if (path == "/reset") return Behaviour::Reset;
    if (path == "/nothttp") return Behaviour::NotHttp;
    // Only the configurable behaviour is shared, so the fixed paths above return without the lock.
    std::lock_guard<std::mutex> lock(mutex_);
    return otherBehaviour_;
}

void LocalHttpServer::reply(int client, Behaviour behaviour) {
    switch (behaviour) {
        case Behaviour::Answer: {
            // The text is built under the lock but sent after it is released, so a slow client
            // does not block answerWith, requests() or the other handlers.
            std::unique_lock<std::mutex> lock(mutex_);
            std::string text = answer(otherStatus_, otherBody_, true);
            lock.unlock();
            sendAll(client, text);
            break;
        }
        case Behaviour::Silent:
            waitForHangUp(client);
            break;
        case Behaviour::Drip: {
            const std::string body = dripBody;
            if (!sendAll(client, head("200 OK", &body))) break;
            for (char byte : body) {
                if (!sendAll(client, std::string(1, byte))) break;
                // The interval is loaded again for each byte, so a change applies from the next
                // pause. Sleeping in 1 ms steps lets a long pause end soon after the server begins
                // to stop.
                auto until = std::chrono::steady_clock::now() + dripInterval_.load();
                while (!stopping_ && std::chrono::steady_clock::now() < until) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            break;
        }
        case Behaviour::Endless: {
            const std::string chunk(16 * 1024, 'x');
            if (!sendAll(client, head("200 OK", nullptr))) break;
            while (sendAll(client, chunk)) {
            }
            break;
        }
        case Behaviour::Reset: {
            const std::string body = "1.5";
            // The head promises three bytes and only "1" follows, so the client is still waiting
            // for the rest when handle() closes the socket and the reset goes out.
            sendAll(client, head("200 OK", &body) + body.substr(0, 1));
            resetOnClose(client);
            break;
        }
        case Behaviour::NotHttp:
            // The array contains a zero byte, so the length comes from sizeof, less the
            // terminator; a string made from the pointer alone would stop short.
            sendAll(client, std::string(kNotHttp, sizeof kNotHttp - 1));
            break;
    }
}

bool LocalHttpServer::sendAll(int client, const std::string& bytes) const {
    size_t sent = 0;
    while (sent < bytes.size()) {
        if (stopping_) return false;
        // One send may take only part of the bytes, hence the running offset. MSG_NOSIGNAL turns
        // writing to a departed client into an error return instead of a SIGPIPE that would end
        // the test program.
        ssize_t done = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        if (done <= 0) return false;
        sent += static_cast<size_t>(done);
    }
    return true;
}

void LocalHttpServer::waitForHangUp(int client) const {
    char buffer[256];
    while (!stopping_) {
        pollfd watch{client, POLLIN, 0};
        if (poll(&watch, 1, kPollMilliseconds) <= 0) continue;
        // Whatever the client still sends is thrown away. Zero means it closed its side, and an
        // error other than "nothing to read yet" also counts as gone.
        ssize_t got = recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return;
    }
}

}  // namespace enginetest
