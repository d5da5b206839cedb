#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/testing/HeadlessHarness.h"

namespace engine::test {

// The headless director with tests/data/media as the only search path; restores the engine's
// file and cache state afterwards.
class MediaTest : public ::testing::Test {
protected:
    MediaTest();
    ~MediaTest() override;

    // A solid picture of `width` x `height` points as a cached sprite frame named `name`.
    static void addSolidFrame(const std::string& name, int width, int height);
    // Log messages under `tag` containing `part`.
    std::vector<std::string> logLinesWith(const std::string& tag, const std::string& part);
    // Writes `contents` to a file in the writable directory; returns its full path.
    std::string writeFile(const std::string& name, const std::string& contents);

    HeadlessHarness harness;
};

}  // namespace engine::test
