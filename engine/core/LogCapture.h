#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Collects every log line while it lives (tests), restoring the previous sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    std::vector<std::string> messages() const;
    // Messages under one tag, in order.
    std::vector<std::string> messages(const std::string& tag) const;
    bool contains(const std::string& message) const;
    size_t count(const std::string& message) const;
    void clear();

private:
    // Shared with the installed sink: a worker thread may still be delivering a line after the
    // capture is gone.
    struct Lines {
        std::mutex mutex;
        std::vector<LogLine> lines;
    };

    std::shared_ptr<Lines> captured_ = std::make_shared<Lines>();
    Log::Sink previous_;
};

}  // namespace engine
