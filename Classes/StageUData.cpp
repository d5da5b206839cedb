/*
 * Turns a stage's best run into stars, lock state and lock text, and converts that run to and from
 * a property map. Stars are worked out from the mold count on each call, so the cleared,
 * comparison and lock answers follow a changed count without a refresh. The lock check reads star
 * totals and the required stages' records from GameData, and the lock text explains the rule that
 * check reports.
 */
#include "StageUData.h"

#include <climits>
#include <cmath>

#include "AreaHolder.h"
#include "BundleString.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "vaskel/GameData.h"

namespace {

constexpr const char* kTag = "gamedata";

}  // namespace

StageUData::StageUData(StageData* stage) : stage(stage) {}

int StageUData::getStarNum() const {
    return stage->getStarByUseNum(moldNum);
}

bool StageUData::isCleared() const {
    return getStarNum() > 0;
}

bool StageUData::isGetAllStars() const {
    return getStarNum() >= stage->numAllStar();
}

// With equal stars, a stored time of 41000 gives way to 39000 but not to another 41000, so a tie
// keeps the stored record.
bool StageUData::isBetterScore(const StageUData* other) const {
    int stars = getStarNum();
    int otherStars = other->getStarNum();
    if (stars != otherStars) return stars < otherStars;
    if (time < 0) return true;
    return other->time < time;
}

void StageUData::copyFrom(const StageUData* other) {
    ENGINE_ASSERT(other->stage == stage, "StageData is Defferent!!");
    moldNum = other->moldNum;
    time = other->time;
}

// The first unmet rule wins: with 10 of 12 total stars the result is TotalStars, even if a
// required stage is uncleared too.
StageUData::LockRule StageUData::lockRule() const {
    GameData* data = GameData::getInstance();
    if (data->getAllStars() < stage->getUnlockTotalStars()) return LockRule::TotalStars;
    if (data->getAreaStars(stage->getArea()) < stage->getUnlockAreaStars()) return LockRule::AreaStars;
    for (const std::string& id : stage->getunlockLevel()) {
        StageData* required = AreaHolder::getInstance()->getStageByID(id);
        // An id that resolves to no stage counts as met, so it cannot keep this stage locked.
        if (required && !data->getOrCreate(required)->isCleared()) return LockRule::Levels;
    }
    return LockRule::None;
}

bool StageUData::isLocked() const {
    return lockRule() != LockRule::None;
}

// Lists each required stage that resolves, cleared or not; names A and B give "A,B".
std::string StageUData::requiredStageNames() const {
    std::string names;
    for (const std::string& id : stage->getunlockLevel()) {
        StageData* required = AreaHolder::getInstance()->getStageByID(id);
        if (!required) continue;
        if (!names.empty()) names += ",";
        names += required->getName();
    }
    return names;
}

std::string StageUData::getLockString() const {
    BundleString text;
    switch (lockRule()) {
        case LockRule::None:
            return {};
        case LockRule::TotalStars: {
            std::string stars = std::to_string(stage->getUnlockTotalStars());
            text.setStringForJP(stars + "コのスターでロック解除！");
            text.setStringForEN("You need " + stars + "Stars.");
            break;
        }
        case LockRule::AreaStars: {
            std::string stars = std::to_string(stage->getUnlockAreaStars());
            text.setStringForJP("このエリアのスター" + stars + "コをゲットでロック解除！");
            text.setStringForEN("You need " + stars + "Stars in this area.");
            break;
        }
        case LockRule::Levels: {
            std::string names = requiredStageNames();
            text.setStringForJP("ステージ" + names + "クリアでロック解除！");
            text.setStringForEN("You need to clear" + names + "in this area.");
            break;
        }
    }
    return text.getString();
}

void StageUData::loadFromValueMap(const engine::PropertyMap* map) {
    std::string id = getID();
    if (map->contains("bestMoldNum")) {
        const engine::PropertyValue& value = map->get("bestMoldNum");
        // -1 must pass because getMap writes it for a record without a run. The range is checked
        // on the 64-bit value before asInt narrows it.
        if (value.isInteger() && value.asInt64() >= -1 && value.asInt64() <= INT_MAX) {
            moldNum = value.asInt();
        } else {
            engine::logError(kTag, "record %s: \"bestMoldNum\" %s is not a count of molds; skipped",
                             id.c_str(), value.asString().c_str());
        }
    }
    if (map->contains("bestTime")) {
        const engine::PropertyValue& value = map->get("bestTime");
        // A NaN time would make both time comparisons in isBetterScore false, so no run with equal
        // stars could replace it.
        if (value.isNumber() && std::isfinite(value.asDouble())) {
            time = value.asDouble();
        } else {
            engine::logError(kTag, "record %s: \"bestTime\" %s is not a finite time; skipped", id.c_str(),
                             value.asString().c_str());
        }
    }
    engine::logDebug(kTag, "end");
}

engine::PropertyMap StageUData::getMap() const {
    engine::PropertyMap map;
    map["bestMoldNum"] = moldNum;
    map["bestTime"] = time;
    return map;
}
