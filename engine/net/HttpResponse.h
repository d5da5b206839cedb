#pragma once
#include <string>
#include <vector>

namespace engine {

class HttpRequest;

// The answer to one request, handed to its callback on the main thread.
class HttpResponse {
public:
    // The status of an answer that never got an HTTP status line (refused, timed out, not allowed,
    // body too large, cancelled).
    static constexpr long kNoStatus = -1;

    HttpResponse(HttpRequest* request, long responseCode, std::vector<char> body, std::string error)
        : request_(request), responseCode_(responseCode), body_(std::move(body)), error_(std::move(error)) {}

    // Borrowed: the request outlives the callback.
    HttpRequest* getHttpRequest() const { return request_; }
    // The HTTP status, or kNoStatus.
    long getResponseCode() const { return responseCode_; }
    const std::vector<char>& getResponseData() const { return body_; }
    std::string getResponseDataString() const { return std::string(body_.begin(), body_.end()); }
    // True for a completed transfer with a 2xx status.
    bool isSucceed() const { return error_.empty() && responseCode_ >= 200 && responseCode_ < 300; }
    // Why the transfer failed; empty when it completed (whatever its status).
    const std::string& getErrorBuffer() const { return error_; }

private:
    HttpRequest* request_;
    long responseCode_;
    std::vector<char> body_;
    std::string error_;
};

}  // namespace engine
