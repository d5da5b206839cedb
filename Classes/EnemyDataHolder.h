#pragma once
#include <map>
#include <memory>
#include <string>

#include "EnemyData.h"

// The robot kinds of "enemyData.plist", loaded on first use and kept for the process.
class EnemyDataHolder {
public:
    static constexpr const char* kFileName = "enemyData.plist";

    static EnemyDataHolder* getInstance();
    // Drops the catalog so that the next getInstance loads it again. Tests only.
    static void resetForTesting();

    // The kind stored under the name. Every enemy a stage names must be in the catalog; a name that
    // is not is a content error, logged with the name, and null is returned.
    EnemyData* getDataByName(const std::string& name) const;

private:
    EnemyDataHolder();

    std::map<std::string, std::unique_ptr<EnemyData>> enemies;
};
