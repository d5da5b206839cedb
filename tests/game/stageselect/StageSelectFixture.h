#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StageSelectScene.h"
#include "VaskDialog.h"
#include "engine/core/Device.h"
#include "engine/testing/HeadlessHarness.h"

namespace stageselect_test {

// A headless harness (English, 320 x 568 unless a test starts another) whose catalogs come from one
// folder of tests/data/stageselect and whose art (atlases, backgrounds, the dialog frame, bitmap
// fonts) from tests/data/stageselect/art, loaded before each test. The TrueType font is the game's.
class StageSelectTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh harness, catalogs and store; the art is loaded again, from art/SD at one pixel a point
    // or, for `hd`, from art/HD at two.
    void start(engine::Language language, const engine::Size& frameSize = engine::Size(320, 568),
               const std::string& catalog = "areas", bool hd = false);
    // Progress, written through the game data store: a record of `molds` molds for the stage ID.
    void setRecord(const std::string& stageID, int molds);
    void setFlag(const std::string& name);
    // The flags that keep every prompt of the screen closed.
    void setQuietFlags();

    // Runs a new stage select (showing `areaID` when given), in place of the running scene if there is
    // one, up to its first frame.
    StageSelectScene* enter(const std::string& areaID = "");
    void tapNode(engine::Node* node);
    void tapAreaIcon(const std::string& areaID);

    // The dialogs open on the scene, bottom to top.
    std::vector<VaskDialog*> dialogs() const;
    std::vector<std::string> dialogNames() const;
    // Taps the dialog's button of that index (0: the first) once it has opened.
    void answer(VaskDialog* dialog, size_t button = 0);
    std::vector<engine::Node*> tagged(engine::Node* parent, int tag) const;

    static engine::Point worldOf(engine::Node* node);

    engine::HeadlessHarness& harness() { return *harness_; }
    StageSelectScene* scene = nullptr;

private:
    void loadArt();

    std::unique_ptr<engine::HeadlessHarness> harness_;
};

}  // namespace stageselect_test
