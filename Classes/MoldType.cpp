/*
 * Fills a mold type from its catalog entry and decides whether it turns up.
 */
#include "MoldType.h"

#include "BundleString.h"
#include "CatalogReader.h"
#include "MoldTypeHolder.h"

void MoldType::init(const std::string& key, const engine::PropertyMap& entry) {
    CatalogReader reader(entry, std::string(MoldTypeHolder::kFileName) + ": " + key);
    id = reader.requireInt("id");
    fileName = reader.requireString("filename");
    rare = reader.requireInt("rare");
    needStar = reader.requireInt("needStar");
    name = key;
    BundleString shareText;
    if (reader.requireBundle("shareText", shareText)) tweetText = shareText.getString();
}

bool MoldType::judgeGet(float r, int stars) const {
    // Exactly needStar stars are enough. A draw of 0.0005 passes, while 0.001f widens to slightly
    // more than 0.001 and fails.
    return stars >= needStar && static_cast<double>(r) < 0.001;
}
