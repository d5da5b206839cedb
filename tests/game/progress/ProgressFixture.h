#pragma once
#include <gtest/gtest.h>
#include "tests/game/CatalogReset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/PropertyMap.h"
#include "engine/io/Settings.h"
#include "engine/testing/HeadlessHarness.h"

namespace progress_test {

// A headless harness (temporary writable directory, English, seeded random source, manual clock,
// empty settings) with the catalogs read from one folder of tests/data/progress, and every catalog
// and the game data store created afresh for each test.
class ProgressTest : public ::testing::Test {
protected:
    static constexpr int64_t kStart = 1767225600;  // the harness' clock start

    void SetUp() override;
    void TearDown() override;

    // Reads the catalogs from tests/data/progress/<folder> from now on.
    void useCatalogFolder(const std::string& folder);
    // What a new process would see: settings and store forgotten in memory and read again from disk.
    void restartStore();

    std::string writablePath(const std::string& name) const;
    void writeFile(const std::string& name, const std::string& contents) const;
    std::string readFile(const std::string& name) const;
    bool fileExists(const std::string& name) const;
    void removeFile(const std::string& name) const;
    // The dictionary a progress file holds now (empty when missing).
    engine::PropertyMap readPlist(const std::string& name) const;
    void writePlist(const std::string& name, const engine::PropertyMap& map) const;

    // Log messages under the tag that contain `part`.
    size_t logged(const std::string& tag, const std::string& part);
    std::vector<std::string> errors(const std::string& tag);

    engine::HeadlessHarness& harness() { return *harness_; }

private:
    std::unique_ptr<engine::HeadlessHarness> harness_;
    std::string savedRoot_;
    std::vector<std::string> savedSearchPaths_;
};

using gametest::resetCatalogsAndStore;

// The settings store, for short.
inline engine::Settings* settings() {
    return engine::Settings::getInstance();
}
// The catalogs' entries by key or id (null when there is none).
inline MoldType* type(const std::string& key) {
    return MoldTypeHolder::getInstance()->getTypeByKey(key);
}
inline AreaData* area(const std::string& id) {
    return AreaHolder::getInstance()->getAreaByID(id);
}
inline StageData* stage(const std::string& id) {
    return AreaHolder::getInstance()->getStageByID(id);
}

}  // namespace progress_test
