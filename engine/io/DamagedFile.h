#pragma once
#include <string>

namespace engine {

// Moves a damaged player-data file out of the way so that nothing overwrites it: `path` is renamed to
// the first free name of "<path>.bad", "<path>.bad.1", "<path>.bad.2", ... (an earlier kept file is
// never replaced). Returns the new path, or empty (with a log line) when the file could not be moved.
std::string keepDamagedFile(const std::string& path);

}  // namespace engine
