#pragma once
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Debug;
    std::string tag;
    std::string message;  // exactly the formatted text, no prefix or newline
};

// The one place every debug line goes through. Lines go to stderr (or the Android log) unless a sink
// is installed; tests install one through LogCapture. The sink may be called from any thread that
// logs, and is never called while the log holds its lock. A line the sink logs while it handles a
// line goes to stderr, never back into that sink.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void write(LogLevel level, const std::string& tag, const std::string& message);
    // Replaces the sink; an empty function restores the default output. Returns the previous sink.
    static Sink setSink(Sink sink);
};

std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A debug line under a tag ("main", "render", ...), printf-style.
void logDebug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logWarning(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logError(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace engine
