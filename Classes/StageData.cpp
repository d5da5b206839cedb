/*
 * Loads one stage from its dictionary and answers questions about its star conditions. Those are
 * appended while reading, so init should run once per object. The links to the area and
 * neighbouring stages are not set here.
 */
#include "StageData.h"

#include "AreaData.h"
#include "CatalogReader.h"
#include "Vask.h"
#include "engine/core/Assert.h"

namespace {

constexpr int kAnyClear = 9999;

}  // namespace

void StageData::init(const engine::PropertyMap& map, const std::string& where) {
    CatalogReader reader(map, where);
    name = reader.requireString("name");
    isTutorial = reader.requireBool("tutorial");
    readStarConditions(reader);
    unlockAreaStars = reader.requireInt("unlockAreaStars");
    unlockTotalStars = reader.requireInt("unlockTotalStars");
    BundleString text;
    // Without a message the field stays empty, which is what existMessage tests.
    if (reader.optionalBundle("message", text)) message = text.getString();
    tutorialJet = reader.optionalBool("tutorialJet");
    tutorialSticky = reader.optionalBool("tutorialSticky");
    disableJet = reader.optionalBool("disableJet");
    unlockLevel = vask::split(reader.requireString("unlockLevel"), ",");
    enemies = vask::split(reader.requireString("enemies"), ",");
}

void StageData::readStarConditions(const CatalogReader& reader) {
    const engine::PropertyVector& conditions = reader.requireVector("starCondition");
    for (size_t i = 0; i < conditions.size(); ++i) {
        starConditions.push_back(
            reader.intElement(conditions[i], "starCondition[" + std::to_string(i) + "]"));
    }
}

std::string StageData::getID() const {
    // Until the area is linked, the stage named 3 answers "/3".
    return (area ? area->getID() : std::string()) + "/" + name;
}

int StageData::getStarByUseNum(int used) const {
    if (used < 0) return 0;
    int stars = 0;
    for (int condition : starConditions) {
        // With conditions 9999, 5 and 3, a clear with 4 molds meets the first two and earns 2
        // stars.
        if (condition >= used) ++stars;
    }
    return stars;
}

int StageData::numAllStar() const {
    return static_cast<int>(starConditions.size());
}

int StageData::getConditionNum() const {
    return static_cast<int>(starConditions.size());
}

bool StageData::existMessage() const {
    return !message.empty();
}

BundleString StageData::getConditonStr(int index) const {
    BundleString text;
    // A bad index asserts; if the program runs on, the caller gets a text with neither language
    // set.
    if (index < 0 || index >= getConditionNum()) {
        ENGINE_ASSERT(false, "star condition index out of range");
        return text;
    }
    int condition = starConditions[static_cast<size_t>(index)];
    // This threshold changes just the wording; getStarByUseNum compares 9999 like other numbers.
    if (condition >= kAnyClear) {
        text.setStringForJP("ステージをクリア");
        text.setStringForEN("Clear Stage");
    } else {
        std::string count = std::to_string(condition);
        text.setStringForJP("カビ" + count + "匹以内でクリア");
        text.setStringForEN("Clear Within " + count + "molds");
    }
    return text;
}
