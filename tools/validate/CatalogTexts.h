#pragma once
#include <string>
#include <vector>

namespace validate {

// Every text of the catalogs the player can read, in both languages: named texts, story pages, area
// and stage names, stage messages and share texts. Read through the search paths; files that cannot
// be read give nothing (the catalog check reports them).
std::vector<std::string> catalogTexts();

}  // namespace validate
