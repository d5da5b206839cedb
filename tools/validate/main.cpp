// zorvel-validate [ASSETS]: checks the game's content folder (default: the repository's assets/) and
// prints one line per fault, "<file>: <key or entry>: <reason>", then a summary. Exit status 1 when
// anything is wrong, 0 when the content is clean, 2 for a wrong command line.
#include <filesystem>
#include <iostream>

#include "Checks.h"
#include "engine/core/LogCapture.h"

#ifndef ZORVEL_DEFAULT_ASSETS
#define ZORVEL_DEFAULT_ASSETS "assets"
#endif

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind("-", 0) == 0)) {
        std::cerr << "usage: zorvel-validate [ASSETS_FOLDER]\n";
        return 2;
    }
    std::string directory = argc == 2 ? argv[1] : ZORVEL_DEFAULT_ASSETS;
    if (!std::filesystem::is_directory(directory)) {
        std::cerr << "zorvel-validate: " << directory << " is no folder\n";
        return 2;
    }
    engine::LogCapture quiet;  // the engine's own log lines become faults or stay out of the output
    validate::Report report;
    validate::checkAll(validate::ContentFolder(std::filesystem::absolute(directory).string()), report);
    report.print(std::cout);
    return report.clean() ? 0 : 1;
}
