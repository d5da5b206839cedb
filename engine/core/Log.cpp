#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

// Shared so that a line being delivered keeps its sink alive while another thread replaces it.
using SharedSink = std::shared_ptr<const Log::Sink>;

SharedSink& currentSink() {
    static SharedSink sink;
    return sink;
}

// The sink this thread is delivering a line to: a line that sink logs itself goes to the default
// output instead of calling it again (and again).
thread_local const Log::Sink* sinkInProgress = nullptr;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

void vwrite(LogLevel level, const char* tag, const char* format, va_list args) {
    Log::write(level, tag, vformat(format, args));
}

}  // namespace

void Log::write(LogLevel level, const std::string& tag, const std::string& message) {
    // Worker threads (HTTP) may log too. The sink is called outside the lock, so a sink may log,
    // assert or replace the sink without deadlocking.
    SharedSink sink;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        sink = currentSink();
    }
    if (sink && sink.get() != sinkInProgress) {
        const Sink* outer = std::exchange(sinkInProgress, sink.get());
        (*sink)(LogLine{level, tag, message});
        sinkInProgress = outer;
        return;
    }
    std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag.c_str(), message.c_str());
}

Log::Sink Log::setSink(Sink sink) {
    SharedSink installed = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    SharedSink previous;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        previous = std::exchange(currentSink(), std::move(installed));
    }
    return previous ? *previous : Sink();
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    return text;
}

void logDebug(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vwrite(LogLevel::Debug, tag, format, args);
    va_end(args);
}

void logWarning(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vwrite(LogLevel::Warning, tag, format, args);
    va_end(args);
}

void logError(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vwrite(LogLevel::Error, tag, format, args);
    va_end(args);
}

}  // namespace engine
