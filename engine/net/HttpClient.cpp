/*
 * Runs HTTP GETs one at a time on a worker thread and hands each outcome to the main thread. send
 * checks the URL against the allowed host, queues a Job and starts the worker if none runs; the
 * worker takes jobs in order, drives each through the curl multi handle and gives its Outcome to
 * answer, which posts the callback. mutex_ guards queue_ and abandoned_, while stopping_ is atomic
 * because a running transfer reads it without the lock. shutdown must join the worker before it
 * frees the multi handle.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/detail/MainThreadQueue.h"
#include "engine/net/HttpResponse.h"

namespace engine {
namespace {

// tolower is undefined for negative values, so each char passes through unsigned char first.
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct UrlParts {
    std::string scheme;
    std::string host;
    std::string port;  // empty when the URL names none
};

bool parseUrl(const std::string& url, UrlParts& parts) {
    CURLU* handle = curl_url();
    bool ok = curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    auto part = [&](CURLUPart which, std::string& out) {
        char* value = nullptr;
        if (curl_url_get(handle, which, &value, 0) != CURLUE_OK) return false;
        out = lowercase(value);
        curl_free(value);
        return true;
    };
    ok = ok && part(CURLUPART_SCHEME, parts.scheme) && part(CURLUPART_HOST, parts.host);
    // curl reports an error when the URL names no port; that is no failure, port just stays empty.
    if (ok) part(CURLUPART_PORT, parts.port);
    curl_url_cleanup(handle);
    return ok;
}

// "host", "host:port", "[v6]" or "[v6]:port"; the host keeps its brackets, as curl reports it.
void splitAllowedHost(const std::string& allowed, std::string& host, std::string& port) {
    // Needs a non-empty string because of front(). In "[::1]:8080" the search finds "]:" at 4 and
    // the step to 5 lands on the colon, giving host "[::1]" and port "8080".
    size_t colon = allowed.front() == '[' ? allowed.find("]:") : allowed.find(':');
    if (colon != std::string::npos && allowed.front() == '[') ++colon;
    // A second colon means a bare v6 address: "::1" is taken whole as the host.
    bool hasPort = colon != std::string::npos && allowed.find(':', colon + 1) == std::string::npos;
    host = lowercase(hasPort ? allowed.substr(0, colon) : allowed);
    port = hasPort ? allowed.substr(colon + 1) : std::string();
}

struct BodySink {
    std::vector<char> bytes;
    size_t limit;
    bool overLimit = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* userData) {
    auto* sink = static_cast<BodySink*>(userData);
    size_t length = size * count;
    // The limit itself still fits: with 8 of 10 bytes held, a chunk of 2 is kept and one of 3
    // aborts.
    if (sink->bytes.size() + length > sink->limit) {
        sink->overLimit = true;
        return 0;  // curl aborts the transfer with a write error
    }
    sink->bytes.insert(sink->bytes.end(), data, data + length);
    return length;
}

// Without lines the list is null, which adds no headers. The caller frees the list once the
// transfer is over.
curl_slist* headerList(const std::vector<std::string>& lines) {
    curl_slist* list = nullptr;
    for (const auto& line : lines) list = curl_slist_append(list, line.c_str());
    return list;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    static HttpClient client;
    return &client;
}

HttpClient::HttpClient() {
    // Answers go through the queue, so it must outlive this client at exit.
    MainThreadQueue::getInstance();
}

HttpClient::~HttpClient() {
    // The worker and its multi handle must be gone before curl's global state is torn down.
    shutdown();
    if (curlStarted_) curl_global_cleanup();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    // Started with the first request: its TLS libraries' set-up costs a few MiB a game that sends
    // nothing need not hold.
    if (!curlStarted_) curlStarted_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    std::string reason = refusal(request->getUrl());
    if (!reason.empty()) {
        logWarning("http", "request to %s not sent: %s", request->getUrl().c_str(), reason.c_str());
        // A refusal takes the queue too, so the callback does not run inside send.
        answer(RefPtr<HttpRequest>(request), Outcome{HttpResponse::kNoStatus, {}, reason});
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(
            Job{RefPtr<HttpRequest>(request), request->getUrl(), request->getHeaders(), settings_});
    }
    // The job is already queued, so a fresh worker finds it without waiting, even if the notify
    // comes too early.
    if (!worker_.joinable()) startWorker();
    wake_.notify_one();
}

std::string HttpClient::refusal(const std::string& url) const {
    // Has to come first: splitAllowedHost cannot take an empty string.
    if (allowedHost_.empty()) return "no host is allowed";
    UrlParts parts;
    if (!parseUrl(url, parts)) return "not a valid URL";
    if (parts.scheme != "http" && parts.scheme != "https") return "only http and https are allowed";
    std::string host, port;
    splitAllowedHost(allowedHost_, host, port);
    if (parts.host != host || (!port.empty() && parts.port != port)) return "host not allowed";
    return {};
}

void HttpClient::startWorker() {
    // Reset before the thread starts, or a worker started after a shutdown would quit at once.
    stopping_ = false;
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { workerLoop(); });
}

void HttpClient::shutdown() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so that it cannot fall between the worker's check and its sleep,
        // which would lose the wake-up.
        stopping_ = true;
    }
    wake_.notify_one();
    // Ends the worker's other wait, the poll inside perform.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
    // Filled under the lock but destroyed after it, so requests are released on this thread while
    // mutex_ is free.
    std::deque<Job> dropped;
    std::vector<Job> abandoned;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(queue_);
        abandoned.swap(abandoned_);
    }
}

bool HttpClient::nextJob(Job& job) {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Stopping wins over a filled queue; the waiting jobs stay for shutdown to drop.
    if (stopping_) return false;
    // Moving keeps the reference count untouched: it is only ever changed on the main thread.
    job = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

void HttpClient::workerLoop() {
    Job job;
    while (nextJob(job)) {
        Outcome outcome;
        if (perform(job, outcome)) {
            if (!outcome.error.empty()) {
                logDebug("http", "%s failed: %s", job.url.c_str(), outcome.error.c_str());
            }
            answer(std::move(job.request), std::move(outcome));
        } else {
            // Parked rather than destroyed here, so that the request's reference is not released
            // on the worker.
            std::lock_guard<std::mutex> lock(mutex_);
            abandoned_.push_back(std::move(job));
            return;
        }
    }
}

// curl holds pointers to the sink, the error buffer and the header list, so all three must outlive
// the easy handle.
bool HttpClient::perform(const Job& job, Outcome& outcome) {
    auto* multi = static_cast<CURLM*>(multi_);
    CURL* easy = curl_easy_init();
    char errorText[CURL_ERROR_SIZE] = {};
    BodySink sink{{}, job.settings.maxBodyBytes};
    curl_slist* headers = headerList(job.headers);
    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // a redirect could lead to another host
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job.settings.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(job.settings.totalTimeout.count()));
    // Fails early when the server announces a larger size; writeBody catches bodies of unannounced
    // length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.settings.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_multi_add_handle(multi, easy);

    // Starting at 1 makes a stop before the first pass count as unfinished.
    int running = 1;
    while (running > 0 && !stopping_) {
        curl_multi_perform(multi, &running);
        if (running > 0) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    bool finished = running == 0;
    if (finished) {
        int left = 0;
        CURLcode result = CURLE_OK;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) result = message->data.result;
        }
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // Tested before the general case, as a refusing sink would otherwise show up as a mere
        // write error.
        if (sink.overLimit || result == CURLE_FILESIZE_EXCEEDED) {
            outcome = {HttpResponse::kNoStatus,
                       {},
                       formatString("body larger than %zu bytes", job.settings.maxBodyBytes)};
        } else if (result != CURLE_OK) {
            outcome = {HttpResponse::kNoStatus, {}, errorText[0] ? errorText : curl_easy_strerror(result)};
        } else {
            // Any HTTP status ends here: a 404 arrives with its body and an empty error.
            outcome = {status, std::move(sink.bytes), {}};
        }
    }
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    return finished;
}

// The lambda owns the request until the callback returns, which keeps the response's borrowed
// pointer valid. The callback is read at delivery, not copied at send like the URL and headers.
void HttpClient::answer(RefPtr<HttpRequest> request, Outcome outcome) {
    MainThreadQueue::getInstance().post(
        [this, request = std::move(request), outcome = std::move(outcome)]() mutable {
            HttpResponse response(request.get(), outcome.responseCode, std::move(outcome.body),
                                  std::move(outcome.error));
            if (const auto& callback = request->getResponseCallback()) callback(this, &response);
        });
}

}  // namespace engine
