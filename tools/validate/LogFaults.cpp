/*
 * Files captured log lines in the report when their tag is one of the given ones and their level
 * is not Debug.
 */
#include "LogFaults.h"

#include <algorithm>

namespace validate {

LogFaults::LogFaults(Report& report, std::string file, std::vector<std::string> tags)
    : report_(report), file_(std::move(file)), tags_(std::move(tags)) {}

LogFaults::~LogFaults() {
    flush();
}

void LogFaults::flush() {
    for (const engine::LogLine& line : capture_.lines()) {
        if (line.level == engine::LogLevel::Debug) continue;
        if (std::find(tags_.begin(), tags_.end(), line.tag) == tags_.end()) continue;
        report_.addLogLine(line.message, file_);
    }
    // Without this, the destructor's flush would file the same lines again.
    capture_.clear();
}

}  // namespace validate
