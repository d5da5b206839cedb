/*
 * Fills in a robot kind's count of broken pieces from its catalog entry, reporting a negative
 * count and storing zero, and creates its outline sprite.
 */
#include "EnemyData.h"

#include "CatalogReader.h"
#include "Vask.h"
#include "engine/render/Sprite.h"

void EnemyData::init(const engine::PropertyMap& entry, const std::string& where) {
    CatalogReader reader(entry, where);
    numBroken = reader.requireInt("numBroken");
    if (numBroken < 0) {
        reader.report("\"numBroken\" is negative");
        numBroken = 0;
    }
}

engine::Sprite* EnemyData::makeShape() const {
    return vask::makeSprite(name + "_shape.png");
}
