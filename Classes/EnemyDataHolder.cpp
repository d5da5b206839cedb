/*
 * Loads the enemy catalog once, on the first getInstance, and answers lookups by name from a map
 * that owns the records. A pointer it hands out stays good until resetForTesting.
 */
#include "EnemyDataHolder.h"

#include "CatalogReader.h"

namespace {

std::unique_ptr<EnemyDataHolder> instance;

}  // namespace

EnemyDataHolder* EnemyDataHolder::getInstance() {
    if (!instance) instance.reset(new EnemyDataHolder());
    return instance.get();
}

void EnemyDataHolder::resetForTesting() {
    instance.reset();
}

EnemyDataHolder::EnemyDataHolder() {
    engine::PropertyValue root;
    // A failed read leaves an empty catalog in place: it is not tried again, and each lookup then
    // reports and returns null.
    if (!CatalogReader::readFile(kFileName, engine::PlistRoot::Map, root)) return;
    int count = 0;
    for (const auto& [key, value] : root.asMap()) {
        std::string where = std::string(kFileName) + ": " + key;
        if (!value.isMap()) CatalogReader::reportIn(where, "not a dictionary");
        auto enemy = std::make_unique<EnemyData>();
        enemy->init(value.asMap(), where);
        // The first entry gets 1, not 0.
        enemy->setId(++count);
        enemy->setName(key);
        enemies[key] = std::move(enemy);
    }
}

EnemyData* EnemyDataHolder::getDataByName(const std::string& name) const {
    auto found = enemies.find(name);
    if (found != enemies.end()) return found->second.get();
    CatalogReader::reportIn(kFileName, "no enemy kind named \"" + name + "\"");
    return nullptr;
}
