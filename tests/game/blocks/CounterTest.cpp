/*
 * Checks the texts, icons and fonts of the four counter fields and the time format behind one of
 * them. The format is tested as a plain static function, without a director; the fields need the
 * headless fixture, and the atlas only where icons are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "BlocksTest.h"
#include "HaveMoldField.h"
#include "HaveStarField.h"
#include "TimeField.h"
#include "UseMoldField.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace blockstest {
namespace {

struct TimeCase {
    double ms;
    const char* text;
};

TEST(TimeFormat, MinutesSecondsHundredthsWithoutLeadingZeros) {
    // The parts are cut, not rounded: 125340 ms is 2 minutes, 5 seconds and 340 ms, shown as 34,
    // and 59999 ms ends in 99. Minutes are not carried into hours. For -1 the minute is rounded
    // down to -1, which leaves 59999 ms for the rest; values that are not finite or far out of
    // range show that same text.
    const TimeCase cases[] = {
        {0, "0:0:0"},
        {61005, "1:1:0"},
        {125340, "2:5:34"},
        {59999, "0:59:99"},
        {-1.0, "-1:59:99"},  // a stored record with no time
        {3600000, "60:0:0"},
        {std::numeric_limits<double>::infinity(), "-1:59:99"},
        {-std::numeric_limits<double>::infinity(), "-1:59:99"},
        {std::nan(""), "-1:59:99"},
        {1e300, "-1:59:99"},  // a damaged record
        {-1e300, "-1:59:99"},
    };
    for (const TimeCase& c : cases) EXPECT_EQ(TimeField::formatTime(c.ms), c.text) << c.ms;
}

class CounterTest : public BlocksTest {};

TEST_F(CounterTest, CountersShowTheirNumbers) {
    // No atlas is loaded here, so the labels have to work without their icons' frames.
    HaveMoldField* molds = HaveMoldField::create();
    HaveStarField* stars = HaveStarField::create();
    UseMoldField* used = UseMoldField::create();
    TimeField* time = TimeField::create();
    for (engine::BitmapLabel* label :
         {molds->getLabel(), stars->getLabel(), used->getLabel(), time->getLabel()}) {
        EXPECT_EQ(label->getString(), "0");
    }
    molds->setNum(0);
    EXPECT_EQ(molds->getLabel()->getString(), "0/50");
    // The 50 after the slash is only shown: a larger number is not cut down to it.
    molds->setNum(73);
    EXPECT_EQ(molds->getLabel()->getString(), "73/50");
    stars->setNum(12);
    EXPECT_EQ(stars->getLabel()->getString(), "12");
    used->setNum(-1);
    EXPECT_EQ(used->getLabel()->getString(), "-1");
    time->setTime(125340);
    EXPECT_EQ(time->getLabel()->getString(), "2:5:34");
    time->setTime(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(time->getLabel()->getString(), "-1:59:99");
}

TEST_F(CounterTest, LabelStartsRightOfTheIconTwoPointsDown) {
    loadBlocksAtlas();
    HaveMoldField* field = HaveMoldField::create();
    ASSERT_EQ(field->getChildrenCount(), 2u);
    engine::Node* icon = field->getChildren()[0];
    engine::BitmapLabel* label = field->getLabel();
    // Both nodes are anchored at their top left corner, so the label's x is the icon's width and
    // its y of -2 puts its top two points below the icon's.
    EXPECT_EQ(icon->getAnchorPoint(), engine::Point(0, 1));
    EXPECT_EQ(icon->getPosition(), engine::Point(0, 0));
    EXPECT_EQ(label->getAnchorPoint(), engine::Point(0, 1));
    EXPECT_EQ(label->getPosition(), engine::Point(16, -2));  // the icon is 16 points wide
    EXPECT_FLOAT_EQ(label->getScale(), 0.7f);
    EXPECT_EQ(label->getFontFile(), "RM_32_WH_Y.fnt");
}

// One kind of counter with the picture and font it should have; `create` hides the concrete type
// so that the four fit into one table.
struct FieldCase {
    const char* name;
    std::function<engine::Node*()> create;
    const char* icon;
    const char* font;
};

template <typename Field>
FieldCase fieldCase(const char* name, const char* icon, const char* font) {
    // The lambda turns the field's own pointer type into a node pointer, which gives the rows a
    // common signature.
    return {name, [] { return Field::create(); }, icon, font};
}

TEST_F(CounterTest, EachCounterHasItsIconAndFont) {
    loadBlocksAtlas();
    const FieldCase cases[] = {
        fieldCase<HaveMoldField>("HaveMoldField", "icon_mold.png", "RM_32_WH_Y.fnt"),
        fieldCase<HaveStarField>("HaveStarField", "icon_star.png", "RM_32_WH_BK.fnt"),
        fieldCase<TimeField>("TimeField", "icon_time.png", "RM_32_WH_BK.fnt"),
        fieldCase<UseMoldField>("UseMoldField", "icon_mold_use.png", "RM_32_WH_R.fnt"),
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* field = c.create();
        // The list is indexed below, so a wrong count ends the test here, along with the cases not
        // yet run.
        ASSERT_EQ(field->getChildrenCount(), 2u);
        auto* icon = dynamic_cast<engine::Sprite*>(field->getChildren()[0]);
        auto* label = dynamic_cast<engine::BitmapLabel*>(field->getChildren()[1]);
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(label, nullptr);
        // A sprite reports a fresh frame of what it shows: compare the place in the atlas.
        EXPECT_EQ(icon->getSpriteFrame()->getRect(),
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.icon)->getRect());
        EXPECT_EQ(label->getFontFile(), c.font);
        // The expected x is measured from each icon, so the check holds for icons of different
        // widths.
        EXPECT_EQ(label->getPosition(), engine::Point(icon->getBoundingBox().size.width, -2));
    }
}

}  // namespace
}  // namespace blockstest
