#pragma once

// Every benchmark program takes `--brief` (CI runs each once, quickly, so they never rot). Removes it
// from the arguments before Google Benchmark reads them, and says whether it was there.
bool takeBriefFlag(int& argc, char** argv);
