/*
 * Keeps one list of faults, which add() fills directly or by way of addLogLine(), and treats two
 * faults as equal when their printed lines are equal.
 */
#include "Report.h"

#include <algorithm>

namespace validate {

void Report::add(const std::string& file, const std::string& entry, const std::string& reason) {
    Fault fault{file, entry.empty() ? "-" : entry, reason};
    if (!contains(fault.line())) faults_.push_back(std::move(fault));
}

void Report::addLogLine(const std::string& message, const std::string& file) {
    // The first two ": " marks do the splitting, so "a.plist: key: bad: x" keeps "bad: x" as its
    // reason. With a single mark the text before it is the file and the entry becomes "-".
    size_t first = message.find(": ");
    if (first == std::string::npos) {
        add(file, "-", message);
        return;
    }
    std::string rest = message.substr(first + 2);
    size_t second = rest.find(": ");
    if (second == std::string::npos) {
        add(message.substr(0, first), "-", rest);
    } else {
        add(message.substr(0, first), rest.substr(0, second), rest.substr(second + 2));
    }
}

bool Report::contains(const std::string& line) const {
    return std::any_of(faults_.begin(), faults_.end(), [&](const Fault& f) { return f.line() == line; });
}

void Report::print(std::ostream& out) const {
    for (const Fault& fault : faults_) out << fault.line() << "\n";
    if (faults_.empty()) {
        out << "content is clean\n";
    } else {
        out << faults_.size() << (faults_.size() == 1 ? " fault" : " faults") << " in the content\n";
    }
}

}  // namespace validate
