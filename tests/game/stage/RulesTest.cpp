/*
 * Drops a mold onto a wall, a robot or another mold in an opened stage and checks what the contact
 * rules make of it. RuleRig takes over as the scene's state: its update runs the world, and its
 * postsolve callback passes each solved contact through the helper's rules. ContactRulesTest
 * builds the target from one row of kContacts, steps until the mold touches, then compares debris,
 * shock waves, hit stop and joints with that row. The rig must be the current state before the
 * mold is added, or the first contact would go unrecorded.
 */
#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include <string>

#include <box2d/b2_contact.h>
#include "B2BodyNode.h"
#include "GB2ShapeCache.h"
#include "GameContactListener.h"
#include "GameScene.h"
#include "GameSceneHelper.h"
#include "MoldType.h"
#include "StageTest.h"
#include "Vask.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "vaskel/GameData.h"

namespace stagetest {
namespace {

// Runs the world with the rules of aiming and flight (dying, hit effects, sticking, hit stop) and
// nothing else, so a test sets the scene up as it likes.
class RuleRig : public VaskelGameState {
public:
    static RuleRig* create(GameScene* scene) {
        auto* rig = new RuleRig(scene);
        rig->init();
        rig->autorelease();
        return rig;
    }
    void startUp() override {
        // The order of the calls counts. stickMold runs before calcHitStop, so a mold that sticks
        // in this contact gets no hit stop from it.
        scene->contactListener->setPostsolveFunc([this](b2Contact* contact, const b2ContactImpulse* impulse) {
            scene->helper->moldAlive(contact, impulse);
            scene->helper->effectContact(contact, impulse);
            scene->helper->stickMold(contact, impulse);
            // Postsolve runs for each contact in each solver step, so only the greatest value is
            // kept and a later, weaker contact can't hide the first blow.
            float h = scene->helper->calcHitStop(contact, impulse);
            if (h > hitStop) hitStop = h;
        });
        scheduleUpdate();
    }
    // The callback captures this rig, so it has to be taken off the listener when the state ends;
    // otherwise a later contact would call into a rig that may be gone.
    void endState() override { scene->contactListener->setPostsolveFunc(nullptr); }
    void update(float dt) override { scene->helper->updateNormal(dt, true); }

    // Stays at -1 until a contact yields something greater, so -1 in the table stands for no hit
    // stop at all.
    float hitStop = -1;

private:
    explicit RuleRig(GameScene* scene) : scene(scene) {}
    GameScene* scene;
};

enum class Target { Wall, Robot, Mold };

// One drop and its expected outcome. The pieces, shock waves and hit stop hold for the frame of
// the first touch, the joints for 30 frames later.
struct ContactCase {
    const char* what;
    Target target;
    float speed;  // metres per second, straight down onto the target
    bool fingerDown;
    bool isLatest;
    size_t pieces;
    size_t shockWaves;
    float hitStop;
    int joints;
};

const ContactCase kContacts[] = {
    {"hard hit on a wall", Target::Wall, 5, false, true, 10, 0, -1, 0},
    {"light touch on a wall", Target::Wall, 0.05f, false, true, 0, 0, -1, 0},
    {"hard hit on a robot", Target::Robot, 5, false, true, 10, 1, 0.03f, 0},
    {"light touch on a robot", Target::Robot, 0.05f, false, true, 0, 0, -1, 0},
    // It sticks first, and a mold that has stuck is no longer the one in flight: no hit stop.
    {"hard hit on a robot, finger down", Target::Robot, 5, true, true, 10, 1, -1, 1},
    {"light touch on a robot, finger down", Target::Robot, 0.05f, true, true, 0, 0, -1, 1},
    {"onto another mold, finger down", Target::Mold, 0.05f, true, true, 0, 0, -1, 1},
    {"onto a wall, finger down", Target::Wall, 0.05f, true, true, 0, 0, -1, 0},
    {"hard hit by a mold no longer in flight", Target::Robot, 5, true, false, 0, 0, -1, 0},
};

class ContactRulesTest : public StageTest, public ::testing::WithParamInterface<ContactCase> {
protected:
    // Builds a mold by hand instead of firing one. The sprite goes into the effect batch and the
    // node under the stage node; syncPos comes last, when body and sprite are both in place.
    B2BodyNode* addMold(const b2Vec2& at, b2BodyType type) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        b2Body* body = scene->world->CreateBody(&def);
        GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(body, "mold");
        engine::Sprite* sprite = vask::makeSprite(GameData::getInstance()->getMoldType()->getFileName());
        scene->effectBatch->addChild(sprite);
        B2BodyNode* node = B2BodyNode::create(body, sprite);
        node->addTo(scene->stageNode);
        node->setType("mold");
        node->syncPos();
        return node;
    }
    // Mold sprites share this batch, so waves are told apart by the frame they display. Children
    // that aren't sprites cast to null and add 0.
    size_t shockWaves() const {
        engine::SpriteFrame* wave =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("shock_wave.png");
        size_t count = 0;
        for (engine::Node* child : scene->effectBatch->children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            count += sprite && sprite->isFrameDisplayed(wave);
        }
        return count;
    }
};

TEST_P(ContactRulesTest, HitsAndSticking) {
    const ContactCase& c = GetParam();
    boot();
    // The keeper at x 0.4 is clear of the drop at x 1.6, so the stage holds a robot even when the
    // target is a wall or a mold.
    std::vector<FixtureBody> bodies = {standingRobot("keeper", 0.4f, 4.0f)};
    if (c.target == Target::Wall) bodies.push_back(wall("target", 1.6f, 2.0f, 0.5f, 0.1f));
    if (c.target == Target::Robot) bodies.push_back(standingRobot("target", 1.6f, 2.0f));
    writeStage("area1-4", bodies);
    ASSERT_NE(openStage("area1-4"), nullptr);
    auto* rig = RuleRig::create(scene);
    scene->setState(rig);
    if (c.target == Target::Mold) addMold(b2Vec2(1.6f, 2.0f), b2_staticBody);
    // Just above the target's top (a mold is 0.11 m across its flats), so a slow one arrives soon.
    float top = c.target == Target::Wall ? 2.1f : c.target == Target::Robot ? 2.175f : 2.11f;
    // Half of 0.11 m is 0.055 m, which leaves a gap of about 0.075 m over a wall. At 0.05 m/s that
    // takes 1.5 s, or 90 frames, well within the 300 allowed below.
    B2BodyNode* mold = addMold(b2Vec2(1.6f, top + 0.13f), b2_dynamicBody);
    mold->getBody()->SetGravityScale(0);
    mold->getBody()->SetLinearVelocity(b2Vec2(0, -c.speed));
    scene->latestMold = c.isLatest ? mold : nullptr;
    scene->touching = c.fingerDown;
    auto touches = [mold] {
        // Box2D lists a contact as soon as the bounding boxes overlap, so IsTouching is needed to
        // tell a real touch from a near one.
        for (b2ContactEdge* edge = mold->getBody()->GetContactList(); edge; edge = edge->next) {
            if (edge->contact->IsTouching()) return true;
        }
        return false;
    };
    for (int frame = 0; frame < 300 && !touches(); ++frame) harness().step();
    ASSERT_TRUE(touches());
    size_t pieces = 0;
    for (B2BodyNode* node : nodesOfType("")) pieces += node->getParent() == scene->stageNode;
    size_t waves = shockWaves();
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(waves, c.shockWaves);
    EXPECT_FLOAT_EQ(rig->hitStop, c.hitStop);
    // Box2D can't create a joint inside a contact callback, so sticking is checked some frames
    // later than the effects counted above.
    harness().step(30);
    int joints = 0;
    // Counts every joint in the world, so a stage with joints of its own would break the expected
    // numbers.
    for (b2Joint* joint = scene->world->GetJointList(); joint; joint = joint->GetNext()) ++joints;
    EXPECT_EQ(joints, c.joints);
    if (c.joints > 0) {
        EXPECT_EQ(scene->latestMold, nullptr);
    }
    EXPECT_EQ(stageLinesContaining("stick:"), static_cast<size_t>(c.joints));
}

// Cases are named by index because a test name may hold only letters, digits and underscores,
// which the texts in `what` don't keep to.
INSTANTIATE_TEST_SUITE_P(Contacts, ContactRulesTest, ::testing::ValuesIn(kContacts),
                         [](const ::testing::TestParamInfo<ContactCase>& info) {
                             return std::to_string(info.index);
                         });

}  // namespace
}  // namespace stagetest
