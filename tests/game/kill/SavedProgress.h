#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace killtest {

// The player's progress as the save files on disk hold it, read without the game's store (which
// a running game must not have touched under it): stars per stage record, flags that are set,
// molds harvested in all and mold types collected. Stars are worked out from the stage catalog,
// which must be loaded.
struct SavedProgress {
    std::map<std::string, int> stars;  // by stage ID, records with at least one star
    std::set<std::string> flags;
    int64_t harvestedMolds = 0;
    std::set<std::string> moldTypes;
    // "settings.plist: <reason>" for each save file that is there but does not parse.
    std::vector<std::string> unreadable;

    int totalStars() const;
    // What of this progress `later` lacks, one line each (empty: `later` holds it all).
    std::vector<std::string> lostIn(const SavedProgress& later) const;
    bool operator==(const SavedProgress& other) const;
    std::string describe() const;
};

// Reads the three save files of `dataDir` (ending with "/"); a missing file holds no progress.
SavedProgress readSavedProgress(const std::string& dataDir);

// What the game's own store reads from `dataDir` as a new process would, checked against
// `durable`: one line for each thing it does not give back.
std::vector<std::string> lostByTheGame(const std::string& dataDir, const SavedProgress& durable);

}  // namespace killtest
