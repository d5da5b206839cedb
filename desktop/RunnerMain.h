#pragma once

namespace desktop {

// What the `zorvel` program does with its command line (see runnerUsage): the exit code.
int runFromCommandLine(int argc, char** argv);

}  // namespace desktop
