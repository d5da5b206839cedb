#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace validate {

// One thing wrong with the content: the file, the key or entry inside it ("-" for the file as a
// whole) and why it is wrong.
struct Fault {
    std::string file;
    std::string entry;
    std::string reason;

    std::string line() const { return file + ": " + entry + ": " + reason; }
};

// The faults the checks find, in the order found; the same fault reported twice is kept once.
class Report {
public:
    void add(const std::string& file, const std::string& entry, const std::string& reason);
    // A log line of the game or engine in their "<file>: <entry>: <reason>" form; a message without
    // that shape is filed under `file`.
    void addLogLine(const std::string& message, const std::string& file);

    const std::vector<Fault>& faults() const { return faults_; }
    bool clean() const { return faults_.empty(); }
    bool contains(const std::string& line) const;
    // One line per fault, then a summary line.
    void print(std::ostream& out) const;

private:
    std::vector<Fault> faults_;
};

}  // namespace validate
