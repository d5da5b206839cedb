// The level solver: plays stages headless through the real stage screen and searches for the clear with
// the fewest molds, or measures a naive player; see tools/README.md.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/solver/SolverCommands.h"
#include "tools/solver/SolverOptions.h"

int main(int argc, char** argv) {
    std::string error;
    std::optional<solver::SolverOptions> options = solver::SolverOptions::parse(
        std::vector<std::string>(argv + 1, argv + argc), ZORVEL_ASSETS_DIR, error);
    if (!options) {
        std::fprintf(stderr, "zorvel-solve: %s\n%s", error.c_str(), solver::SolverOptions::usage());
        return 2;
    }
    if (options->mode == "naive") return solver::naiveStages(*options);
    if (options->mode == "data") return solver::prepareDataFolders(*options);
    if (options->mode == "play") return solver::playStages(*options);
    return solver::solveStages(*options);
}
