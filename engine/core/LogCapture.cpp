/*
 * Records log lines by installing a sink for as long as the object lives. The sink appends to a
 * buffer guarded by a mutex, and the queries work on a copy taken under that lock, so other
 * threads can keep logging meanwhile.
 */
#include "engine/core/LogCapture.h"

#include <algorithm>

namespace engine {

LogCapture::LogCapture() {
    previous_ = Log::setSink([captured = captured_](const LogLine& line) {
        std::lock_guard<std::mutex> lock(captured->mutex);
        captured->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // Nested captures must end in reverse order of creation: each puts back the sink it found, so
    // ending the outer one first would cut off the inner one.
    Log::setSink(std::move(previous_));
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(captured_->mutex);
    return captured_->lines;
}

std::vector<std::string> LogCapture::messages() const {
    std::vector<std::string> result;
    for (const LogLine& line : lines()) result.push_back(line.message);
    return result;
}

std::vector<std::string> LogCapture::messages(const std::string& tag) const {
    std::vector<std::string> result;
    for (const LogLine& line : lines()) {
        if (line.tag == tag) result.push_back(line.message);
    }
    return result;
}

bool LogCapture::contains(const std::string& message) const {
    return count(message) > 0;
}

size_t LogCapture::count(const std::string& message) const {
    std::vector<LogLine> all = lines();
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [&](const LogLine& line) { return line.message == message; }));
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(captured_->mutex);
    captured_->lines.clear();
}

}  // namespace engine
