#pragma once
#include <string>
#include <vector>

#include "Report.h"
#include "engine/core/LogCapture.h"

namespace validate {

// While it lives, the error and warning lines that the game and engine log under `tags` are caught;
// flush() (or the end of its life) files them in the report. Lines of other tags and debug lines are
// swallowed, so the validator's output holds faults only.
class LogFaults {
public:
    // `file` names the content for lines that do not name a file themselves.
    LogFaults(Report& report, std::string file, std::vector<std::string> tags);
    ~LogFaults();
    LogFaults(const LogFaults&) = delete;
    LogFaults& operator=(const LogFaults&) = delete;

    void flush();

private:
    Report& report_;
    std::string file_;
    std::vector<std::string> tags_;
    engine::LogCapture capture_;
};

}  // namespace validate
