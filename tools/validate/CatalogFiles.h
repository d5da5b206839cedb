#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/io/PropertyMap.h"

// Catalog files read as plain property lists, for the checks that look at more than the game's
// holders show. Read through the search paths; a file that cannot be read gives an empty container
// (the catalog check reports it).
namespace validate {

engine::PropertyMap readCatalog(const std::string& file);

// The robot kinds of "enemyData.plist" and their "numBroken".
std::map<std::string, int> enemyKinds();

// Every text of the catalogs the player can read, in both languages: named texts, story pages, area
// and stage names, stage messages and share texts.
std::vector<std::string> catalogTexts();

}  // namespace validate
