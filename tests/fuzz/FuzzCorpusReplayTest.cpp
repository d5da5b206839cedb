// Replays every fuzz target's seeds and past findings (tests/data/fuzz/<target>/) in the ordinary
// builds, so a fixed finding stays fixed without clang or libFuzzer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzTargets.h"

namespace zorvel::fuzz {
namespace {

namespace fs = std::filesystem;

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The files a seed line names: "folder/*suffix" (every file under the folder ending so) or one file.
std::vector<fs::path> expandSeedLine(const std::string& line) {
    const fs::path root = ZORVEL_SOURCE_DIR;
    const size_t star = line.find("/*");
    if (star == std::string::npos) return {root / line};
    const std::string suffix = line.substr(star + 2);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / line.substr(0, star))) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            files.push_back(entry.path());
    }
    return files;
}

// Seeds listed in tests/fuzz/<target>.seeds, then the target's regression cases.
std::vector<fs::path> corpusOf(const std::string& target) {
    std::vector<fs::path> files;
    std::ifstream seeds(fs::path(ZORVEL_SOURCE_DIR) / "tests/fuzz" / (target + ".seeds"));
    for (std::string line; std::getline(seeds, line);)
        if (!line.empty() && line[0] != '#')
            for (const fs::path& file : expandSeedLine(line)) files.push_back(file);
    const fs::path findings = fs::path(ZORVEL_TEST_DATA) / "fuzz" / target;
    if (fs::is_directory(findings))
        for (const auto& entry : fs::directory_iterator(findings)) files.push_back(entry.path());
    return files;
}

}  // namespace

// Names the target in test names and failure lines.
void PrintTo(const FuzzTarget& target, std::ostream* out) {
    *out << target.name;
}

namespace {

class FuzzCorpusReplay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzCorpusReplay, EveryCaseLoadsOrFailsCleanly) {
    const FuzzTarget& target = GetParam();
    ASSERT_NE(findFuzzTarget(target.name), nullptr);
    const std::vector<fs::path> corpus = corpusOf(target.name);
    ASSERT_FALSE(corpus.empty()) << "no seeds for " << target.name;
    for (const fs::path& file : corpus) {
        ASSERT_TRUE(fs::is_regular_file(file)) << file << " is listed but missing";
        // Printed first: a broken promise aborts the process, and this line names the case.
        std::fprintf(stderr, "%s: %s\n", target.name, file.c_str());
        target.run(readWhole(file));
    }
}

INSTANTIATE_TEST_SUITE_P(Loaders, FuzzCorpusReplay, ::testing::ValuesIn(fuzzTargets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvel::fuzz
