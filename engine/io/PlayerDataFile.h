#pragma once
#include <string>

#include "engine/io/PropertyMap.h"

namespace engine {

// What loading a player-data dictionary gave.
struct PlayerDataLoad {
    PropertyMap values;        // the file's dictionary; empty when it is missing, empty or damaged
    bool mayOverwrite = true;  // false when a damaged file is still in place: never write over it
    std::string keptAs;        // where a damaged file was moved, or empty
};

// Loads a dictionary of player data (settings, flags, records) from `path`, a full path in the
// writable directory, so that nothing the player earned is ever overwritten in silence:
// temporaries left by an interrupted write are removed; a missing or empty file gives an empty
// dictionary; a damaged one (a directory or other non-file, not a property list, unreadable, or not a
// dictionary) is logged with the
// file and the reason under `tag` and moved aside with keepDamagedFile, and the caller starts from
// its defaults.
PlayerDataLoad loadPlayerData(const std::string& path, const char* tag);

// Moves a damaged player-data file out of the way: `path` is renamed to the first free name of
// "<path>.bad", "<path>.bad.1", "<path>.bad.2", ... (an earlier kept file is never replaced).
// Returns the new path, or empty (with a log line) when the file could not be moved.
std::string keepDamagedFile(const std::string& path);

}  // namespace engine
