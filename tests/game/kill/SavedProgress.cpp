/*
 * Rebuilds a player's progress from the save files, compares two such snapshots, and checks what
 * the game's own store gives back for one. readSavedProgress parses the files itself and leaves
 * the store alone, taking just the stage catalog from AreaHolder. lostByTheGame instead points the
 * shared file utilities at the directory, resets the settings and GameData singletons, queries
 * them and then undoes the switch. Both comparisons report losses and pass over gains.
 */
#include "SavedProgress.h"

#include "AreaHolder.h"
#include "MoldTypeHolder.h"
#include "StageData.h"
#include "StageUData.h"
#include "Vask.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/Settings.h"
#include "vaskel/GameData.h"

namespace killtest {
namespace {

// The root dictionary of one save file; a file that is there but does not parse is noted.
engine::PropertyMap readSaveFile(const std::string& dataDir, const std::string& name,
                                 std::vector<std::string>& unreadable) {
    engine::PlistReadResult read = engine::readPlistFile(dataDir + name, engine::PlistRoot::Map);
    // Tested ahead of ok(), so that an absent file is not entered in `unreadable`.
    if (read.status == engine::PlistReadResult::Status::Missing) return {};
    if (!read.ok()) {
        unreadable.push_back(name + ": " + read.error);
        return {};
    }
    return read.value.asMap();
}

}  // namespace

int SavedProgress::totalStars() const {
    int total = 0;
    for (const auto& [id, count] : stars) total += count;
    return total;
}

std::vector<std::string> SavedProgress::lostIn(const SavedProgress& later) const {
    std::vector<std::string> lost;
    for (const auto& [id, count] : stars) {
        auto found = later.stars.find(id);
        // A record missing from `later` counts as 0 stars, so a stage that went from 3 stars to no
        // record is reported as "3 stars, now 0".
        int now = found == later.stars.end() ? 0 : found->second;
        if (now < count)
            lost.push_back(id + ": " + std::to_string(count) + " stars, now " + std::to_string(now));
    }
    for (const std::string& flag : flags)
        if (!later.flags.count(flag)) lost.push_back("flag " + flag);
    if (later.harvestedMolds < harvestedMolds)
        lost.push_back("molds harvested: " + std::to_string(harvestedMolds) + ", now " +
                       std::to_string(later.harvestedMolds));
    for (const std::string& type : moldTypes)
        if (!later.moldTypes.count(type)) lost.push_back("mold type " + type);
    return lost;
}

bool SavedProgress::operator==(const SavedProgress& other) const {
    // `unreadable` takes no part: two snapshots can be equal although a file failed to parse for
    // one of them, so a caller who cares has to look at that list too.
    return stars == other.stars && flags == other.flags && harvestedMolds == other.harvestedMolds &&
           moldTypes == other.moldTypes;
}

std::string SavedProgress::describe() const {
    return std::to_string(totalStars()) + " stars in " + std::to_string(stars.size()) + " records, " +
           std::to_string(flags.size()) + " flags, " + std::to_string(harvestedMolds) + " molds harvested, " +
           std::to_string(moldTypes.size()) + " mold types";
}

SavedProgress readSavedProgress(const std::string& dataDir) {
    SavedProgress progress;
    engine::PropertyMap settings = readSaveFile(dataDir, engine::Settings::kFileName, progress.unreadable);
    engine::PropertyMap records = readSaveFile(dataDir, GameData::kUserDataFile, progress.unreadable);
    engine::PropertyMap flags = readSaveFile(dataDir, GameData::kFlagsFile, progress.unreadable);

    for (const auto& [id, record] : records) {
        StageData* stage = AreaHolder::getInstance()->getStageByID(id);
        // Records of stages outside the catalog cannot be rated and are skipped. isMap() has to
        // come before asMap() here.
        if (!stage || !record.isMap() || !record.asMap().contains("bestMoldNum")) continue;
        int stars = stage->getStarByUseNum(record.asMap().get("bestMoldNum").asInt());
        // Leaving out zero keeps stars.size() equal to the number of starred records that
        // describe() prints.
        if (stars > 0) progress.stars[id] = stars;
    }
    // A flag stored as false, or as something other than a boolean, counts the same as an absent
    // one.
    for (const auto& [name, value] : flags)
        if (value.isBool() && value.asBool()) progress.flags.insert(name);
    if (settings.contains("harvestMoldTotal"))
        progress.harvestedMolds = settings.get("harvestMoldTotal").asInt64();
    if (settings.contains("moldTypes"))
        for (const std::string& type : vask::split(settings.get("moldTypes").asString(), ","))
            if (!type.empty()) progress.moldTypes.insert(type);
    return progress;
}

std::vector<std::string> lostByTheGame(const std::string& dataDir, const SavedProgress& durable) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string previous = files->getWritablePath();
    // The path changes before the resets, so that what the fresh singletons load afterwards comes
    // from `dataDir`.
    files->setWritablePath(dataDir);
    engine::Settings::getInstance()->resetForTesting();
    GameData::resetForTesting();
    GameData* data = GameData::getInstance();

    std::vector<std::string> lost;
    for (const auto& [id, count] : durable.stars) {
        StageData* stage = AreaHolder::getInstance()->getStageByID(id);
        // A stage the catalog does not know reads as 0 stars and is therefore reported as lost.
        int now = stage ? data->getOrCreate(stage)->getStarNum() : 0;
        if (now < count)
            lost.push_back(id + ": " + std::to_string(count) + " stars, the game reads " +
                           std::to_string(now));
    }
    for (const std::string& flag : durable.flags)
        if (!data->getFlag(flag)) lost.push_back("flag " + flag + ": the game reads it unset");
    int64_t harvested = engine::Settings::getInstance()->getInteger64ForKey("harvestMoldTotal");
    if (harvested < durable.harvestedMolds)
        lost.push_back("molds harvested: the game reads " + std::to_string(harvested));
    for (const std::string& key : durable.moldTypes) {
        MoldType* type = MoldTypeHolder::getInstance()->getTypeByKey(key);
        if (!type || !data->isMoldTypeGet(type)) lost.push_back("mold type " + key + ": the game lacks it");
    }

    // The singletons now hold the progress of `dataDir`. Resetting them again and restoring the
    // path keeps it from later callers, so an early return added above would have to do the same.
    GameData::resetForTesting();
    engine::Settings::getInstance()->resetForTesting();
    files->setWritablePath(previous);
    return lost;
}

}  // namespace killtest
