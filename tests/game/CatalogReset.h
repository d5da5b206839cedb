#pragma once
#include "AreaHolder.h"
#include "BundleStringHolder.h"
#include "EnemyDataHolder.h"
#include "MoldTypeHolder.h"
#include "TutorialHelper.h"
#include "vaskel/GameData.h"

namespace gametest {

// Forgets every catalog and the game data store, so the next use reads them afresh. The store refers
// to catalog objects, so it goes first.
inline void resetCatalogsAndStore() {
    GameData::resetForTesting();
    AreaHolder::resetForTesting();
    MoldTypeHolder::resetForTesting();
    EnemyDataHolder::resetForTesting();
    BundleStringHolder::resetForTesting();
    TutorialHelper::resetForTesting();
}

}  // namespace gametest
