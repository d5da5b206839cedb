#include <cstdio>
#include <string>
#include <vector>

#include "desktop/Runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    desktop::ParseResult parsed = desktop::parseRunnerOptions(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zorvel: %s\n%s", parsed.error.c_str(), desktop::runnerUsage().c_str());
        return 2;
    }
    if (parsed.options.showHelp) {
        std::fputs(desktop::runnerUsage().c_str(), stdout);
        return 0;
    }
    desktop::Runner runner(parsed.options);
    return runner.run();
}
