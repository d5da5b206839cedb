/*
 * Checks the look of a full stage select grid at two frame sizes, once by comparing a rendered
 * picture with a recorded one and once by comparing rectangles. Both tests begin with
 * enterTheGrid(), which builds the same screen from the test parameter; shoot() then renders the
 * running scene to a file, while the geometry test reads the nodes directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "AreaIcon.h"
#include "GoldenPicture.h"
#include "StageIcon.h"
#include "StageSelectFixture.h"
#include "engine/scene/Director.h"

namespace stageselect_test {
namespace {

struct GoldenCase {
    // Also part of the recorded picture's file name: 640x1136 reads golden-640x1136.png.
    const char* name;
    engine::Size frame;  // pixels
    bool hd;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.name;
}

// The rectangle a child covers in world points (its anchor at the centre).
engine::Rect worldRect(engine::Node* child) {
    // Only the child's own scale is applied to its size, so the result holds for parents at scale
    // 1.
    engine::Point centre = child->getParent()->convertToWorldSpace(child->getPosition());
    engine::Size size = child->getContentSize();
    float w = size.width * child->getScaleX();
    float h = size.height * child->getScaleY();
    return engine::Rect(centre.x - w / 2, centre.y - h / 2, w, h);
}

class StageSelectGoldenTest : public StageSelectTest, public ::testing::WithParamInterface<GoldenCase> {
protected:
    // Sixteen stages: three with all stars, two with 2, two with 1, three not cleared, six locked;
    // the second area stays locked. No prompt opens.
    void enterTheGrid() {
        const GoldenCase& c = GetParam();
        start(engine::Language::English, c.frame, "grid", c.hd);
        setQuietFlags();
        const int molds[] = {5, 5, 5, 15, 15, 30, 30};
        for (int i = 0; i < 7; ++i) setRecord("area1/" + std::to_string(i + 1), molds[i]);
        enter();
        harness().step();
    }
    std::string shoot() {
        std::string shot = harness().writableDir() + "stage-select.png";
        bool saved = saveNodePicture(engine::Director::getInstance()->getRunningScene(),
                                     engine::Director::getInstance()->getVisibleSize(),
                                     engine::Color4F(0, 0, 0, 1), shot);
        // An empty path tells the caller that nothing was saved.
        return saved ? shot : "";
    }
};

TEST_P(StageSelectGoldenTest, MatchesTheRecordedPicture) {
    enterTheGrid();
    std::string shot = shoot();
    ASSERT_FALSE(shot.empty());
    std::string golden = std::string(ZORVEL_TEST_DATA) + "/stageselect/golden-" + GetParam().name + ".png";
    expectGoldenPicture(shot, golden);
}

// Rows hang from the top and area icons stand on the bottom, so the shorter frame is the tight
// case: its fourth row is at y 480 - 105 - 3 x 65 = 180, against 268 on the taller one.
TEST_P(StageSelectGoldenTest, FourthRowStaysClearOfTheAreaIcons) {
    enterTheGrid();
    std::vector<engine::Rect> areaParts;
    for (engine::Node* icon : tagged(scene->getUiLayer(), StageSelectScene::kAreaIconTag)) {
        for (engine::Node* part : icon->getChildren()) areaParts.push_back(worldRect(part));
    }
    std::vector<engine::Node*> stages = tagged(scene->getUiLayer(), StageSelectScene::kStageIconTag);
    ASSERT_EQ(stages.size(), 16u);
    for (engine::Node* stage : stages) {
        for (engine::Node* part : stage->getChildren()) {
            engine::Rect covered = worldRect(part);
            for (const engine::Rect& area : areaParts) {
                EXPECT_FALSE(covered.intersectsRect(area))
                    << static_cast<StageIcon*>(stage)->getStageData()->getID() << " at y "
                    << covered.getMinY();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StageSelect, StageSelectGoldenTest,
                         ::testing::Values(GoldenCase{"640x1136", engine::Size(640, 1136), true},
                                           GoldenCase{"320x480", engine::Size(320, 480), false}));

}  // namespace
}  // namespace stageselect_test
