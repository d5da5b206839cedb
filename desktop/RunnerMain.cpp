/*
 * Parses the command line, then either exits early or hands the options to a Runner, whose result
 * becomes the exit code.
 */
#include "desktop/RunnerMain.h"

#include <cstdio>
#include <string>
#include <vector>

#include "desktop/Runner.h"

namespace desktop {

int runFromCommandLine(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    ParseResult parsed = parseRunnerOptions(arguments);
    // Errors are checked before help, so "--help --bogus" returns 2.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zorvel: %s\n%s", parsed.error.c_str(), runnerUsage().c_str());
        return 2;
    }
    if (parsed.options.showHelp) {
        std::fputs(runnerUsage().c_str(), stdout);
        return 0;
    }
    Runner runner(parsed.options);
    return runner.run();
}

}  // namespace desktop
