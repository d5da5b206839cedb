/*
 * Keeps the player's progress in memory and carries it to and from the engine settings and two
 * files. The constructor runs the loaders, which replace, clamp or skip bad values and log them;
 * afterwards queries answer from memory. Changes reach storage by different routes: flags, newly
 * gained types and the notification setting are written as they change, while mold counts wait for
 * updateMold and stage records for saveStageUdata. updateMold ties the parts together, since its
 * special mold judgement depends on a flag, the total stars and the collection.
 */
#include "vaskel/GameData.h"

#include <algorithm>
#include <climits>

#include "AreaHolder.h"
#include "BundleString.h"
#include "MoldTypeHolder.h"
#include "Vask.h"
#include "engine/core/Assert.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlayerDataFile.h"
#include "engine/io/PlistWriter.h"
#include "engine/io/Settings.h"
#include "engine/scene/Director.h"

namespace {

constexpr const char* kTag = "gamedata";
// Judgements beyond this many minutes of one growth call are not made.
constexpr int64_t kMaxJudgements = 100;
constexpr int kSpecialGuaranteeHarvest = 50;

std::unique_ptr<GameData> instance;

engine::Settings* settings() {
    return engine::Settings::getInstance();
}

const char* kindName(engine::PropertyValue::Type type) {
    using Type = engine::PropertyValue::Type;
    switch (type) {
        case Type::Null:
            return "nothing";
        case Type::Integer:
            return "a whole number";
        case Type::Float:
        case Type::Double:
            return "a real number";
        case Type::Bool:
            return "a boolean";
        case Type::String:
            return "a string";
        case Type::Vector:
            return "an array";
        case Type::Map:
            return "a dictionary";
    }
    return "an unknown value";
}

}  // namespace

// The constructor is private, so make_unique cannot be used here. The pointer stays null until the
// constructor has returned, so a loader must not call getInstance: that would start another
// construction inside the first.
GameData* GameData::getInstance() {
    if (!instance) instance.reset(new GameData());
    return instance.get();
}

// Every GameData and StageUData pointer handed out before this call dangles afterwards.
void GameData::resetForTesting() {
    instance.reset();
}

GameData::GameData() {
    loadMolds();
    loadStageUdata();
    loadFlags();
    loadGetMoldTypes();
    loadSetting();
}

// Whether the setting holds a value of the kind the store writes under the key. An absent key is not;
// a value of another kind is not either and is logged, once per key, since the default is used
// instead (and written over it at the next save).
bool GameData::isSavedAs(const char* key, engine::PropertyValue::Type kind) {
    engine::PropertyValue::Type saved = settings()->getTypeForKey(key);
    // Absent and matching kinds both end here without a log: the comparison is false for an absent
    // key and true for a match.
    if (saved == kind || saved == engine::PropertyValue::Type::Null) return saved == kind;
    if (reportedKinds.insert(key).second) {
        engine::logError(kTag, "setting \"%s\" holds %s, not %s; using the default", key, kindName(saved),
                         kindName(kind));
    }
    return false;
}

// A saved whole number in [low, high]: a value of another kind gives the default, one out of range is
// clamped; both are logged.
int64_t GameData::readWholeNumber(const char* key, int64_t fallback, int64_t low, int64_t high) {
    if (!isSavedAs(key, engine::PropertyValue::Type::Integer)) return fallback;
    int64_t value = settings()->getInteger64ForKey(key, fallback);
    int64_t clamped = std::clamp(value, low, high);
    if (clamped != value) {
        engine::logError(kTag, "setting \"%s\" is %lld, out of range; using %lld", key,
                         static_cast<long long>(value), static_cast<long long>(clamped));
    }
    return clamped;
}

int GameData::readCount(const char* key, int fallback) {
    // The range ends at INT_MAX, so the cast loses nothing; a saved -3 becomes 0.
    return static_cast<int>(readWholeNumber(key, fallback, 0, INT_MAX));
}

// With nothing saved, a player starts with an empty hand and 50 molds on the tree. The two IDs are
// read over the full int range, so that a bad one reaches the catalog checks unchanged instead of
// being clamped into another type's ID.
void GameData::loadMolds() {
    curMolds = readCount("curMolds", 0);
    waitMolds = readCount("waitMolds", kFullMolds);
    harvestMoldTotal = readCount("harvestMoldTotal", 0);
    clampMoldCounts();
    useSavedMoldType(static_cast<int>(readWholeNumber("useMoldType", 0, INT_MIN, INT_MAX)));
    waitSpecialMoldID = static_cast<int>(readWholeNumber("waitSpecialMoldID", -1, INT_MIN, INT_MAX));
    checkWaitingSpecialMold();
}

// Growth never lifts hand and tree above 50 together; a saved sum above it is damage.
void GameData::clampMoldCounts() {
    // Summed in 64 bits, because each count alone may be as large as INT_MAX.
    if (curMolds + static_cast<int64_t>(waitMolds) <= kFullMolds) return;
    int oldCur = curMolds;
    int oldWait = waitMolds;
    // The hand is kept first and the tree gets what is left: 30 and 40 become 30 and 20, while 60
    // and 10 become 50 and 0.
    curMolds = std::min(curMolds, kFullMolds);
    waitMolds = std::min(waitMolds, kFullMolds - curMolds);
    engine::logError(kTag, "saved molds %d in hand and %d on the tree exceed %d; using %d and %d", oldCur,
                     oldWait, kFullMolds, curMolds, waitMolds);
}

// The type in use is drawn and fired everywhere, so it must never be null while the catalog has types.
void GameData::useSavedMoldType(int id) {
    MoldTypeHolder* holder = MoldTypeHolder::getInstance();
    moldType = holder->getTypeByID(id);
    if (moldType) return;
    // Falls back to type 0, then to the first type in the catalog's own order. Only memory changes
    // here; the setting keeps the bad ID until setMoldType writes another.
    moldType = holder->getTypeByID(0);
    if (!moldType && !holder->getTypes().empty()) moldType = holder->getTypes().begin()->second;
    engine::logError(kTag, "saved \"useMoldType\" %d names no mold type; using %s", id,
                     moldType ? moldType->getName().c_str() : "none");
}

// A waiting ID that names no type would block every later special mold.
void GameData::checkWaitingSpecialMold() {
    if (waitSpecialMoldID == -1 || MoldTypeHolder::getInstance()->getTypeByID(waitSpecialMoldID)) return;
    engine::logError(kTag, "saved \"waitSpecialMoldID\" %d names no mold type; none waits",
                     waitSpecialMoldID);
    waitSpecialMoldID = -1;
}

void GameData::updateMold() {
    int64_t now = engine::Clock::now();
    int64_t last = readWholeNumber("lastUpdate", now, 0, INT64_MAX);
    // With the device clock set back, growth would otherwise stand still until the old time was
    // passed again, so the growth clock restarts from now.
    if (now < last) {
        saveMolds(now);
        return;
    }
    int64_t minutes = (now - last) / 60;
    // Molds grow only while the sum is at most 49 and judgements stop after 100 minutes, and a
    // judgement does not depend on the counts: so the growth of all minutes is added at once and
    // only the judged minutes are walked, with the results and random draws of a minute-by-minute walk.
    int64_t missing = kFullMolds - (static_cast<int64_t>(curMolds) + waitMolds);
    // Growth is the smaller of the free room and the minutes, never below 0: with 45 molds, 10
    // minutes add 5 and 3 minutes add 3.
    waitMolds += static_cast<int>(std::clamp<int64_t>(missing, 0, minutes));
    for (int64_t minute = 0; minute < std::min(minutes, kMaxJudgements); ++minute) {
        // Once a type with a positive ID waits, judgeGetSpecialMold returns before drawing, so the
        // remaining minutes change neither the choice nor the random sequence.
        if (MoldType* special = judgeGetSpecialMold()) waitSpecialMoldID = special->getID();
    }
    // Only whole minutes are used up: after 200 seconds the clock moves on by 180 and the other 20
    // count towards the next mold. Minutes that found no room for growth are used up too.
    saveMolds(last + minutes * 60);
}

// Clock and counts are written together: a saved clock without its counts would lose grown molds,
// and counts without the clock would grow the same minutes again.
void GameData::saveMolds(int64_t growthClock) {
    settings()->setInteger64ForKey("lastUpdate", growthClock);
    settings()->setIntegerForKey("curMolds", curMolds);
    settings()->setIntegerForKey("waitMolds", waitMolds);
    settings()->setIntegerForKey("harvestMoldTotal", harvestMoldTotal);
    settings()->setIntegerForKey("waitSpecialMoldID", waitSpecialMoldID);
    settings()->flush();
}

void GameData::moveMoldToCur(int n) {
    ENGINE_ASSERT(n <= waitMolds, "OverMolds");
    waitMolds -= n;
    curMolds += n;
    // Saturates: a total read back at the largest count must not wrap round to a negative one.
    harvestMoldTotal = static_cast<int>(std::min<int64_t>(INT_MAX, int64_t{harvestMoldTotal} + n));
    // Raised last, so that listeners read the counts after the move.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("gamedata_moldchanged");
}

void GameData::decMolds(int n) {
    curMolds -= n;
}

bool GameData::isFullMolds() const {
    return curMolds + waitMolds == kFullMolds;
}

void GameData::setMoldType(MoldType* type) {
    if (!type) {
        ENGINE_ASSERT(false, "setMoldType without a type");
        return;
    }
    moldType = type;
    settings()->setIntegerForKey("useMoldType", type->getID());
}

bool GameData::isMoldTypeGet(MoldType* type) const {
    return std::find(gotMoldTypes.begin(), gotMoldTypes.end(), type) != gotMoldTypes.end();
}

std::vector<MoldType*> GameData::getAllMoldType() {
    std::stable_sort(gotMoldTypes.begin(), gotMoldTypes.end(),
                     [](MoldType* a, MoldType* b) { return a->getID() < b->getID(); });
    return gotMoldTypes;
}

void GameData::setMoldTypeGet(MoldType* type) {
    gotMoldTypes.push_back(type);
    saveGetMoldTypes();
}

void GameData::loadGetMoldTypes() {
    gotMoldTypes.clear();
    std::string saved = isSavedAs("moldTypes", engine::PropertyValue::Type::String)
                            ? settings()->getStringForKey("moldTypes")
                            : "mold";
    for (const std::string& key : vask::split(saved, ",")) {
        MoldType* type = MoldTypeHolder::getInstance()->getTypeByKey(key);
        if (!type) {
            engine::logError(kTag, "saved \"moldTypes\" names \"%s\", which is no mold type; skipped",
                             key.c_str());
        } else if (isMoldTypeGet(type)) {
            engine::logError(kTag, "saved \"moldTypes\" names \"%s\" twice; read once", key.c_str());
        } else {
            gotMoldTypes.push_back(type);
        }
    }
}

// Writes names that loadGetMoldTypes looks up as catalog keys, so a type's name must match its key
// and contain no comma to be found again.
void GameData::saveGetMoldTypes() {
    std::string keys;
    for (MoldType* type : gotMoldTypes) {
        if (!keys.empty()) keys += ",";
        keys += type->getName();
    }
    settings()->setStringForKey("moldTypes", keys);
    settings()->flush();
}

MoldType* GameData::getWaitSpecialMold() const {
    return MoldTypeHolder::getInstance()->getTypeByID(waitSpecialMoldID);
}

void GameData::getSpecialMold() {
    MoldType* waiting = getWaitSpecialMold();
    if (!waiting) {
        engine::logError(kTag, "getSpecialMold: no special mold is waiting");
        return;
    }
    // Only a damaged save waits for a type already held: the wait ends without a second copy.
    if (isMoldTypeGet(waiting)) {
        engine::logError(kTag, "getSpecialMold: %s is already held; the wait ends and nothing is added",
                         waiting->getName().c_str());
    } else {
        setMoldTypeGet(waiting);
    }
    // The collection has already been flushed by setMoldTypeGet. If the program stops before the
    // wait is cleared, the type is both held and waiting, which the branch above settles at the
    // next call; the other order could lose the mold.
    waitSpecialMoldID = -1;
    settings()->setIntegerForKey("waitSpecialMoldID", waitSpecialMoldID);
    settings()->flush();
}

MoldType* GameData::judgeGetSpecialMold() {
    if (!getFlag("flag_first_game")) return nullptr;
    if (waitSpecialMoldID > 0) return nullptr;
    std::vector<MoldType*> candidates;
    addSpecialMoldCandidates(candidates);
    // Also keeps the remainder below from dividing by zero. With 3 candidates, a draw of 7 picks
    // index 1.
    if (candidates.empty()) return nullptr;
    return candidates[engine::Random::next() % candidates.size()];
}

// One draw per type of the catalog, held or not, so the sequence of draws never depends on the
// collection.
void GameData::addSpecialMoldCandidates(std::vector<MoldType*>& candidates) {
    int stars = getAllStars();
    // With fewer than two types held and at least 50 molds harvested in total, each type not yet
    // held whose getRare() is 1 becomes a candidate whatever its draw. With two held, or only 49
    // harvested, judgeGet alone decides.
    bool guaranteed = gotMoldTypes.size() < 2 && harvestMoldTotal >= kSpecialGuaranteeHarvest;
    for (const auto& [key, type] : MoldTypeHolder::getInstance()->getTypes()) {
        float r = vask::rand();
        if (isMoldTypeGet(type)) continue;
        if ((guaranteed && type->getRare() == 1) || type->judgeGet(r, stars)) candidates.push_back(type);
    }
}

int GameData::getAllStars() const {
    int stars = 0;
    for (const auto& [id, record] : stageUdataMap) stars += record->getStarNum();
    return stars;
}

int GameData::getAreaStars(AreaData* area) const {
    if (!area) return 0;
    int stars = 0;
    for (StageData* stage : area->getStages()) {
        // Looks up without creating, so that counting stars adds no empty records to the next
        // save.
        auto found = stageUdataMap.find(stage->getID());
        if (found != stageUdataMap.end()) stars += found->second->getStarNum();
    }
    return stars;
}

std::string GameData::getAreaStarInfo(AreaData* area) const {
    return std::to_string(getAreaStars(area)) + "/" + std::to_string(area->getAllAreaStars());
}

// A condition naming an area the catalog lacks was reported when the catalog loaded; such an area
// stays open rather than locked for good.
bool GameData::isAreaUnlock(AreaData* area) const {
    if (!area->getHasLockCondition()) return true;
    auto [requiredID, stars] = area->getLockCondition();
    AreaData* required = AreaHolder::getInstance()->getAreaByID(requiredID);
    // Reaching the number is enough: a condition of 20 stars is unmet at 19 and met at 20.
    return !required || getAreaStars(required) >= stars;
}

std::string GameData::getAreaUnlockString(AreaData* area) const {
    if (!area->getHasLockCondition()) return {};
    auto [requiredID, stars] = area->getLockCondition();
    AreaData* required = AreaHolder::getInstance()->getAreaByID(requiredID);
    if (!required) return {};
    std::string name = required->getAreaName()->getString();
    std::string count = std::to_string(stars);
    BundleString text;
    text.setStringForJP(name + "のスター" + count + "コでロック解除!");
    text.setStringForEN("You need " + count + "stars in " + name + " to play this area.");
    return text.getString();
}

// The slot made by operator[] is filled at once, so loops over the map do not meet a null record.
// The map owns the record, and the pointer stays valid when other records are added.
StageUData* GameData::getOrCreate(StageData* stage) {
    std::unique_ptr<StageUData>& record = stageUdataMap[stage->getID()];
    if (!record) record = std::make_unique<StageUData>(stage);
    return record.get();
}

void GameData::loadStageUdata() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::logDebug(kTag, "%s", files->getWritablePath().c_str());
    engine::PlayerDataLoad load = engine::loadPlayerData(files->writableFilePath(kUserDataFile), kTag);
    userDataWritable = load.mayOverwrite;
    engine::PropertyMap saved = std::move(load.values);
    for (AreaData* area : AreaHolder::getInstance()->getAreas()) {
        for (StageData* stage : area->getStages()) {
            std::string id = stage->getID();
            auto found = saved.find(id);
            if (found == saved.end()) continue;
            if (found->second.isMap()) {
                auto record = std::make_unique<StageUData>(stage);
                record->loadFromValueMap(&found->second.asMap());
                stageUdataMap[id] = std::move(record);
            } else {
                engine::logError(kTag, "%s: the record of %s is not a dictionary; skipped", kUserDataFile,
                                 id.c_str());
            }
            // Malformed records are removed as well, so what remains belongs to IDs the catalog
            // does not list.
            saved.erase(id);
        }
    }
    unlistedRecords = std::move(saved);
}

void GameData::saveStageUdata() {
    engine::logDebug(kTag, "%s", engine::FileUtils::getInstance()->getWritablePath().c_str());
    // Starts from the unlisted records and lays the current ones over them, so a current record
    // wins where both have the same ID.
    engine::PropertyMap map = unlistedRecords;
    for (const auto& [id, record] : stageUdataMap) map[record->getID()] = record->getMap();
    writeProgressFile(kUserDataFile, map, userDataWritable);
}

void GameData::saveAll() {
    saveStageUdata();
}

bool GameData::writeProgressFile(const char* name, const engine::PropertyMap& map, bool mayOverwrite) {
    std::string path = engine::FileUtils::getInstance()->writableFilePath(name);
    if (!mayOverwrite) {
        engine::logError(kTag, "not writing %s: the damaged file there could not be kept aside",
                         path.c_str());
        return false;
    }
    // The path is tested first, so the writer is not called with an empty one; the caller gets
    // false for that as for a refused write.
    return !path.empty() && engine::writeMapToFile(map, path);
}

bool GameData::getFlag(const std::string& name) const {
    return flags.get(name).asBool();
}

void GameData::setFlag(const std::string& name, bool value) {
    flags[name] = value;
    saveFlags();
}

void GameData::loadFlags() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::logDebug(kTag, "%s", files->getWritablePath().c_str());
    engine::PlayerDataLoad load = engine::loadPlayerData(files->writableFilePath(kFlagsFile), kTag);
    flagsWritable = load.mayOverwrite;
    // Cleared so that a second load drops flags the file no longer has.
    flags.clear();
    for (auto& [name, value] : load.values) {
        if (value.isBool()) {
            flags[name] = value;
        } else {
            engine::logError(kTag, "%s: flag \"%s\" is not a boolean; skipped", kFlagsFile, name.c_str());
        }
    }
}

// Writes the whole map, so entries that loadFlags skipped are absent from the new file.
void GameData::saveFlags() {
    writeProgressFile(kFlagsFile, flags, flagsWritable);
}

void GameData::setNotifyEnabled(bool value) {
    notifyEnabled = value;
    saveSetting();
}

void GameData::loadSetting() {
    // An absent value or one of another kind gives false without being read.
    notifyEnabled = isSavedAs("notifyEnabled", engine::PropertyValue::Type::Bool) &&
                    settings()->getBoolForKey("notifyEnabled");
}

void GameData::saveSetting() {
    settings()->setBoolForKey("notifyEnabled", notifyEnabled);
    settings()->flush();
}
