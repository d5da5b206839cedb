#pragma once
#include <memory>
#include <vector>

#include "VASKCommand.h"

// The stage's queue of world changes, run right after each world step. Owns its commands.
class CommandStack {
public:
    CommandStack() = default;
    CommandStack(const CommandStack&) = delete;
    CommandStack& operator=(const CommandStack&) = delete;
    // Commands still queued are deleted without running.
    ~CommandStack() = default;

    // Appends `command` and takes ownership of it.
    void addStack(vaskcommand::VASKCommand* command);
    // Runs every queued command in the order added, deleting each once it has run, and empties the
    // queue. Commands added while it runs wait for the next run.
    void execute();

    size_t size() const { return commands.size(); }

private:
    std::vector<std::unique_ptr<vaskcommand::VASKCommand>> commands;
};
