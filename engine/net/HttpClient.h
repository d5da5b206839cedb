#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/net/HttpRequest.h"

namespace engine {

// Asynchronous HTTP GET on one worker thread (libcurl). Every request sent gets exactly one answer
// through its callback, delivered through MainThreadQueue, so on the main thread at the start of a
// frame. Requests reach only the allowed host; with none set, nothing goes out at all.
class HttpClient {
public:
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{5000};
    static constexpr std::chrono::milliseconds kDefaultTotalTimeout{10000};
    static constexpr size_t kDefaultMaxBodyBytes = 512 * 1024;

    static HttpClient* getInstance();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread only. Never blocks: the request is queued (or answered as failed at once when its
    // URL is not http(s) or names another host than the allowed one).
    void send(HttpRequest* request);

    // "host" or "host:port" (then the port must match too); compared without regard to case.
    void setAllowedHost(const std::string& host) { allowedHost_ = host; }
    const std::string& getAllowedHost() const { return allowedHost_; }

    // Apply to requests sent afterwards.
    void setConnectTimeout(std::chrono::milliseconds timeout) { settings_.connectTimeout = timeout; }
    void setTotalTimeout(std::chrono::milliseconds timeout) { settings_.totalTimeout = timeout; }
    // A longer body fails the request.
    void setMaxBodyBytes(size_t bytes) { settings_.maxBodyBytes = bytes; }

    // Stops the worker: a transfer in flight is aborted, it and the queued requests are dropped
    // without an answer. A later send starts the worker again. Main thread only.
    void shutdown();

private:
    struct Settings {
        std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout;
        std::chrono::milliseconds totalTimeout = kDefaultTotalTimeout;
        size_t maxBodyBytes = kDefaultMaxBodyBytes;
    };
    // What the worker needs, copied from the request when it is sent: the main thread may change or
    // reuse the request meanwhile. The worker only carries `request` back to the main thread.
    struct Job {
        RefPtr<HttpRequest> request;
        std::string url;
        std::vector<std::string> headers;
        Settings settings;
    };
    struct Outcome {
        long responseCode;
        std::vector<char> body;
        std::string error;
    };

    // Empty when the request may go out, otherwise the reason it may not.
    std::string refusal(const std::string& url) const;
    void startWorker();
    void workerLoop();
    bool nextJob(Job& job);
    // False when the transfer was aborted by shutdown.
    bool perform(const Job& job, Outcome& outcome);
    void answer(RefPtr<HttpRequest> request, Outcome outcome);

    std::string allowedHost_;
    Settings settings_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    // Jobs the worker gave up at shutdown; released by the shutting-down thread.
    std::vector<Job> abandoned_;
    std::atomic<bool> stopping_{false};
    bool curlStarted_ = false;  // curl_global_init done (main thread, first send)
    void* multi_ = nullptr;     // the worker's CURLM, woken by shutdown
    std::thread worker_;
};

}  // namespace engine
