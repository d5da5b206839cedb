/*
 * Gives each progress test its own save directory and one catalog folder, then puts the
 * process-wide file settings back. SetUp remembers the resource root and search paths before
 * useCatalogFolder replaces them, and TearDown restores them last. Tests plant save files and
 * settings first and fetch the store afterwards. The file helpers resolve names inside the
 * harness's writable directory, so a test can read back what the store saved.
 */
#include "ProgressFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"
#include "engine/io/Settings.h"
#include "vaskel/GameData.h"

namespace progress_test {

void ProgressTest::SetUp() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    savedRoot_ = files->getResourceRoot();
    savedSearchPaths_ = files->getSearchPaths();
    harness_ = std::make_unique<engine::HeadlessHarness>();
    useCatalogFolder("catalog");
}

void ProgressTest::TearDown() {
    // Catalogs and store are reset while the harness they worked under still exists.
    resetCatalogsAndStore();
    harness_.reset();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(savedRoot_);
    files->setSearchPaths(savedSearchPaths_);
}

void ProgressTest::useCatalogFolder(const std::string& folder) {
    resetCatalogsAndStore();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ZORVEL_TEST_DATA "/progress/");
    files->setSearchPaths({folder});
}

void ProgressTest::restartStore() {
    // Files on disk stay, so a test that wants empty settings deletes settings.plist before
    // calling this.
    GameData::resetForTesting();
    engine::Settings::getInstance()->resetForTesting();
}

std::string ProgressTest::writablePath(const std::string& name) const {
    return harness_->writableDir() + name;
}

void ProgressTest::writeFile(const std::string& name, const std::string& contents) const {
    // The temporary stream closes at the end of the statement, so the contents are written out on
    // return.
    std::ofstream(writablePath(name), std::ios::binary) << contents;
}

std::string ProgressTest::readFile(const std::string& name) const {
    std::ifstream in(writablePath(name), std::ios::binary);
    std::stringstream text;
    // A missing file gives an empty string, just as an empty one does; fileExists tells them
    // apart.
    text << in.rdbuf();
    return text.str();
}

bool ProgressTest::fileExists(const std::string& name) const {
    return std::filesystem::exists(writablePath(name));
}

void ProgressTest::removeFile(const std::string& name) const {
    std::filesystem::remove(writablePath(name));
}

engine::PropertyMap ProgressTest::readPlist(const std::string& name) const {
    return engine::readPlistFile(writablePath(name), engine::PlistRoot::Map).value.takeMap();
}

void ProgressTest::writePlist(const std::string& name, const engine::PropertyMap& map) const {
    // A failed ASSERT leaves only this helper: the calling test is marked failed but carries on.
    ASSERT_TRUE(engine::writeMapToFile(map, writablePath(name)));
}

size_t ProgressTest::logged(const std::string& tag, const std::string& part) {
    size_t count = 0;
    for (const std::string& message : harness_->log().messages(tag)) {
        if (message.find(part) != std::string::npos) ++count;
    }
    return count;
}

std::vector<std::string> ProgressTest::errors(const std::string& tag) {
    std::vector<std::string> found;
    for (const engine::LogLine& line : harness_->log().lines()) {
        if (line.tag == tag && line.level == engine::LogLevel::Error) found.push_back(line.message);
    }
    return found;
}

}  // namespace progress_test
