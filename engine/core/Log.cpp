#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}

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
    // Worker threads (HTTP) may log too; the sink itself is called under the lock.
    std::lock_guard<std::mutex> lock(sinkMutex());
    Sink& sink = currentSink();
    if (sink) {
        sink(LogLine{level, tag, message});
        return;
    }
    std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag.c_str(), message.c_str());
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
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
