#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"
#include "tests/game/TouchesBeneath.h"

namespace dialogstest {

// A booted headless director at SD (320 x 568 points on a 320 x 568 frame) on the game's own assets,
// with the catalogs, the store and the caches fresh for each test and a running empty scene.
class RealContentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::HeadlessHarness& harness() { return *harness_; }
    engine::Scene* scene() { return scene_.get(); }
    void setLanguage(engine::Language language);
    // Adds an atlas of the search paths to the sprite-frame cache.
    void loadAtlas(const std::string& plist);
    // Pictures and the buttons' font from the building blocks' fixture (tests/data/blocks), the
    // catalogs, texts and the text font from the game's own content.
    void useFixtureArt();

    // Counts the custom events of each name from now on (a name already counted goes on as it is).
    void countEvents(const std::vector<std::string>& names);
    int eventCount(const std::string& name) const;
    // The counted events in the order they came.
    const std::vector<std::string>& eventOrder() const { return order_; }

    // A fixed-priority listener that claims every touch reaching it (what lies beneath).
    int* countTouchesBeneath();
    // Log messages under the tag "game" that contain `part`.
    size_t gameLogged(const std::string& part) const;

private:
    std::unique_ptr<engine::HeadlessHarness> harness_;
    engine::RefPtr<engine::Scene> scene_;
    std::vector<engine::RefPtr<engine::EventListenerCustom>> listeners_;
    std::map<std::string, int> counts_;
    std::vector<std::string> order_;
    gametest::TouchesBeneath beneath_;
};

}  // namespace dialogstest
