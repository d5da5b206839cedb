#pragma once
#include <string>
#include <string_view>

namespace engine {

// Replaces the file at `path` with `contents` so that a crash or power loss leaves either the old
// file or the complete new one, never a mix: the bytes go to a temporary file in the same directory
// (".<name>.tmp.<pid>.<n>"), which is flushed to disk and renamed over `path`; then the directory is
// flushed. On failure the previous file is untouched, the temporary file is removed, and false is
// returned with a log line naming the path and the system's reason. A process killed mid-write may
// leave its temporary file behind; the target is never affected.
bool writeFileAtomically(const std::string& path, std::string_view contents);

// Deletes the temporary files that writes of `path` by a process that was killed left behind. Call
// it when no write of `path` is under way (when the file is first loaded).
void removeLeftoverTemporaries(const std::string& path);

}  // namespace engine
