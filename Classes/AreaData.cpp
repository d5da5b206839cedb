#include "AreaData.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "CatalogReader.h"
#include "Vask.h"

namespace {

// The whole text as a non-negative int, or -1.
int parseStarCount(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    errno = 0;
    long value = std::strtol(text.c_str(), nullptr, 10);
    return errno == 0 && value <= INT_MAX ? static_cast<int>(value) : -1;
}

}  // namespace

AreaData::AreaData() : areaName(std::make_unique<BundleString>()) {}

AreaData::~AreaData() = default;

std::vector<StageData*> AreaData::getStages() const {
    std::vector<StageData*> copy;
    for (const auto& stage : stages) copy.push_back(stage.get());
    return copy;
}

void AreaData::init(const engine::PropertyMap& map, const std::string& fileName) {
    CatalogReader reader(map, fileName);
    areaName->setStringForJP(reader.requireString("areaName_jp"));
    areaName->setStringForEN(reader.requireString("areaName_en"));
    bgName = reader.requireString("bgName");
    const engine::PropertyVector& levels = reader.requireVector("levels");
    readLockCondition(reader);
    for (size_t i = 0; i < levels.size(); ++i) {
        std::string where = fileName + ": levels[" + std::to_string(i) + "]";
        if (!levels[i].isMap()) CatalogReader::reportIn(where, "not a dictionary");
        auto stage = std::make_unique<StageData>();
        stage->init(levels[i].asMap(), where);
        addStage(std::move(stage));
    }
}

// "" opens the area at once; otherwise "<area ID>/<stars>", split on "/" with empty pieces dropped
// (pieces after the stars are not read). A condition without an area and a star count is reported and
// leaves the area open rather than locked for good.
void AreaData::readLockCondition(const CatalogReader& reader) {
    std::string condition = reader.requireString("unlockCondition");
    hasLockCondition = false;
    if (condition.empty()) return;
    std::vector<std::string> parts = vask::split(condition, "/");
    int stars = parts.size() >= 2 ? parseStarCount(parts[1]) : -1;
    if (stars < 0) {
        reader.report("\"unlockCondition\" \"" + condition + "\" is not <area ID>/<stars>");
        return;
    }
    hasLockCondition = true;
    lockAreaID = parts[0];
    lockStars = stars;
}

void AreaData::addStage(std::unique_ptr<StageData> stage) {
    stage->area = this;
    if (!stages.empty()) {
        stage->prev = stages.back().get();
        stages.back()->next = stage.get();
    }
    stages.push_back(std::move(stage));
}

int AreaData::getAllAreaStars() const {
    int total = 0;
    for (const auto& stage : stages) total += stage->numAllStar();
    return total;
}
