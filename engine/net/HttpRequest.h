#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace engine {

class HttpClient;
class HttpResponse;

// One asynchronous GET. Configure it on the main thread and hand it to `HttpClient::send`, which
// takes a copy of its URL and headers: changing it afterwards does not change what is sent.
class HttpRequest : public Ref {
public:
    // Called on the main thread with the answer; the response lives for the duration of the call.
    using ResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

    // An autoreleased request.
    static HttpRequest* create();

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }

    // Whole header lines, such as "Content-Type: text/plain".
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    void addHeader(const std::string& line) { headers_.push_back(line); }
    const std::vector<std::string>& getHeaders() const { return headers_; }

    void setResponseCallback(ResponseCallback callback) { callback_ = std::move(callback); }
    const ResponseCallback& getResponseCallback() const { return callback_; }

    // The object the callback works on: the request keeps it alive until the answer has been handled.
    void setHolder(Ref* holder) { holder_ = holder; }
    Ref* getHolder() const { return holder_.get(); }

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

private:
    HttpRequest() = default;

    std::string url_;
    std::vector<std::string> headers_;
    ResponseCallback callback_;
    RefPtr<Ref> holder_;
    std::string tag_;
};

}  // namespace engine
