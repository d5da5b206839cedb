/*
 * Collects world changes and runs them later as one batch.
 */
#include "CommandStack.h"

#include <utility>

void CommandStack::addStack(vaskcommand::VASKCommand* command) {
    if (command) commands.emplace_back(command);
}

void CommandStack::execute() {
    // Moved out first, since a command that adds another would otherwise grow the vector being
    // looped over.
    std::vector<std::unique_ptr<vaskcommand::VASKCommand>> running = std::move(commands);
    commands.clear();
    for (std::unique_ptr<vaskcommand::VASKCommand>& command : running) {
        command->execute();
        command.reset();
    }
}
