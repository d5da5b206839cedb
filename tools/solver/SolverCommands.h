#pragma once
#include "tools/solver/SolverOptions.h"

namespace solver {

// The modes of zorvel-solve; each returns the program's exit code (0: every stage ran; 1: a
// stage could not be played or its replay differed).
int solveStages(const SolverOptions& options);
int playStages(const SolverOptions& options);
int naiveStages(const SolverOptions& options);
int prepareDataFolders(const SolverOptions& options);

}  // namespace solver
