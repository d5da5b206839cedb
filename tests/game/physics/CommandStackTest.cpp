/*
 * Checks the queue that holds back changes to the physics world until they can be made outside a
 * step, together with the commands that go into it. A command is created for a world and its
 * bodies, handed to the stack, which then owns it, and takes effect when execute() runs the queue
 * in order. The tests look at the world straight after execute() and again after stepWorld,
 * because forces show up in the velocity just with the next step.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AddSprite.h"
#include "ApplyLinearVelocity.h"
#include "B2BodyNode.h"
#include "Box2DUtil.h"
#include "CommandStack.h"
#include "DestroyJointForBody.h"
#include "GB2ShapeCache.h"
#include "PhysicsTestWorld.h"
#include "RevoluteJointCreate.h"
#include "SetCategoryBits.h"
#include "SetLinearVelocity.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"

namespace {

using namespace vaskcommand;

// Has to equal the time stepWorld advances, as the expected velocities are worked out from it.
constexpr float kStep = 1.0f / 60;

// Records its runs and its deletion.
class Probe : public VASKCommand {
public:
    // The journal is held by reference and written to by the destructor too, so it has to outlive
    // the probe and any stack that owns it.
    Probe(std::vector<std::string>& journal, std::string name, std::function<void()> action = {})
        : VASKCommand(nullptr), journal(journal), name(std::move(name)), action(std::move(action)) {}
    ~Probe() override { journal.push_back("~" + name); }
    void execute() override {
        journal.push_back(name);
        if (action) action();
    }

private:
    std::vector<std::string>& journal;
    std::string name;
    std::function<void()> action;
};

class CommandStackTest : public PhysicsTestWorld {
protected:
    B2BodyNode* makeNode(b2BodyType type, const b2Vec2& position) {
        b2Body* body = makeBody(type, position);
        addBox(body, 0.1f, 0.1f);
        B2BodyNode* node = B2BodyNode::create(body, engine::Sprite::create());
        // The scene keeps the node, and with it the sprite, alive once the release pool lets go.
        node->addTo(scene);
        return node;
    }
    void join(b2Body* a, b2Body* b) {
        b2RevoluteJointDef def;
        def.Initialize(a, b, a->GetPosition());
        world->CreateJoint(&def);
    }

    CommandStack stack;
};

TEST_F(CommandStackTest, RunsInOrderDeletingEachAfterItsRun) {
    std::vector<std::string> journal;
    // Hides the fixture's stack on purpose of lifetime: the probe "late" is still queued at the
    // end, and this stack deletes it while `journal`, declared earlier, is alive. The fixture's
    // stack would go later than the journal.
    CommandStack stack;
    stack.execute();
    EXPECT_TRUE(journal.empty());

    stack.addStack(new Probe(journal, "a"));
    stack.addStack(new Probe(journal, "b", [&] { stack.addStack(new Probe(journal, "late")); }));
    stack.execute();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "~a", "b", "~b"}));
    EXPECT_EQ(stack.size(), 1u);  // added during the run: waits for the next one
    journal.clear();
    {
        // A stack that goes away deletes its commands without running them, so the journal gets
        // "~never" but not "never".
        CommandStack dropped;
        dropped.addStack(new Probe(journal, "never"));
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"~never"}));
}

TEST_F(CommandStackTest, DyingMoldComesLooseStopsGetsOnePushAndFallsThroughEverything) {
    Box2DUtil::makeStaticRect(world.get(), engine::Rect(0, 0, 1000, 10));
    B2BodyNode* mold = makeNode(b2_dynamicBody, b2Vec2(0, 1));
    B2BodyNode* robot = makeNode(b2_dynamicBody, b2Vec2(0.3f, 1));
    B2BodyNode* other = makeNode(b2_dynamicBody, b2Vec2(-0.3f, 1));
    // The mold is body A of one joint and body B of the other, so both ends have to be searched.
    join(mold->getBody(), robot->getBody());
    join(other->getBody(), mold->getBody());
    b2Body* body = mold->getBody();
    body->SetLinearVelocity(b2Vec2(3, 4));

    stack.addStack(DestroyJointForBody::create(world.get(), body));
    stack.addStack(SetLinearVelocity::create(world.get(), body, b2Vec2(0, 0)));
    stack.addStack(ApplyLinearVelocity::create(world.get(), body, b2Vec2(0, 2)));
    stack.addStack(SetCategoryBits::create(world.get(), body, 0));
    // By now the body has no joints left; a second removal has to be harmless.
    stack.addStack(DestroyJointForBody::create(world.get(), body));
    stack.execute();

    EXPECT_EQ(body->GetJointList(), nullptr);
    EXPECT_EQ(world->GetJointCount(), 0);
    // Still zero although the push has run: it is a force, which Box2D adds to the velocity during
    // the next step.
    EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().categoryBits, 0);
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().maskBits, 0xFFFF);

    // The push acts during the next step only; gravity goes on.
    const float mass = body->GetMass();
    stepWorld();
    const float afterPush = body->GetLinearVelocity().y;
    // Force over mass plus gravity, times the step. With a mass of 0.04, for example, (50 - 10) /
    // 60 gives about 0.67 m/s. In the second step the force has been cleared and gravity alone
    // takes off 10 / 60, about 0.17 m/s.
    EXPECT_NEAR(afterPush, (2 / mass - 10) * kStep, 1e-4);
    stepWorld();
    EXPECT_NEAR(body->GetLinearVelocity().y - afterPush, -10 * kStep, 1e-4);

    for (int i = 0; i < 120; ++i) stepWorld();
    EXPECT_LT(body->GetPosition().y, -1.0f);  // through the floor and the other bodies
}

TEST_F(CommandStackTest, VelocityCommandsLeaveStaticBodiesAlone) {
    enum class Command { Apply, Set };
    struct Case {
        Command command;
        b2BodyType type;
        bool moves;
    };
    // Box2D applies forces to dynamic bodies alone, while a set velocity also carries kinematic
    // ones. Static bodies ignore both.
    const Case cases[] = {
        {Command::Apply, b2_dynamicBody, true},    {Command::Set, b2_dynamicBody, true},
        {Command::Apply, b2_kinematicBody, false}, {Command::Set, b2_kinematicBody, true},
        {Command::Apply, b2_staticBody, false},    {Command::Set, b2_staticBody, false},
    };
    world->SetGravity(b2Vec2(0, 0));
    for (const Case& c : cases) {
        // Command and body type in one number: Set on a kinematic body is 1 * 10 + 1, so 11.
        SCOPED_TRACE(static_cast<int>(c.command) * 10 + static_cast<int>(c.type));
        b2Body* body = makeBody(c.type, b2Vec2(0, 0));
        addBox(body, 0.1f, 0.1f);
        // Asleep beforehand, so that the awake check below tells whether the command woke the
        // body.
        body->SetAwake(false);
        if (c.command == Command::Apply)
            stack.addStack(ApplyLinearVelocity::create(world.get(), body, b2Vec2(50, 0)));
        else
            stack.addStack(SetLinearVelocity::create(world.get(), body, b2Vec2(5, 0)));
        stack.execute();
        stepWorld();
        EXPECT_EQ(body->GetPosition().x > 0, c.moves);
        EXPECT_EQ(body->IsAwake(), c.moves);
        // Each round starts at the origin, where a body left over from the last one would push the
        // new one away.
        world->DestroyBody(body);
    }
}

TEST_F(CommandStackTest, FilterAndJointCommandsActOnAnyBody) {
    B2BodyNode* wall = makeNode(b2_staticBody, b2Vec2(0, 0));
    B2BodyNode* mold = makeNode(b2_dynamicBody, b2Vec2(0.2f, 0));
    // The wall is body B here, so its joint has to be found from the static side.
    join(mold->getBody(), wall->getBody());
    stack.addStack(SetCategoryBits::create(world.get(), wall->getBody(), 0x0004));
    stack.addStack(DestroyJointForBody::create(world.get(), wall->getBody()));
    stack.execute();
    EXPECT_EQ(wall->getBody()->GetFixtureList()->GetFilterData().categoryBits, 0x0004);
    EXPECT_EQ(world->GetJointCount(), 0);
}

TEST_F(CommandStackTest, RevoluteJointPinsTwoBodiesFreeToTurn) {
    B2BodyNode* robot = makeNode(b2_dynamicBody, b2Vec2(0, 0));
    B2BodyNode* mold = makeNode(b2_dynamicBody, b2Vec2(0.2f, 0));
    stack.addStack(
        RevoluteJointCreate::create(world.get(), robot->getBody(), mold->getBody(), b2Vec2(0.1f, 0)));
    // A joint from a body to itself is not allowed in Box2D; the command has to add nothing, which
    // the count of 1 confirms.
    stack.addStack(RevoluteJointCreate::create(world.get(), mold->getBody(), mold->getBody(), b2Vec2(0, 0)));
    stack.execute();
    ASSERT_EQ(world->GetJointCount(), 1);
    auto* joint = static_cast<b2RevoluteJoint*>(world->GetJointList());
    EXPECT_EQ(joint->GetType(), e_revoluteJoint);
    EXPECT_EQ(joint->GetBodyA(), robot->getBody());
    EXPECT_EQ(joint->GetBodyB(), mold->getBody());
    EXPECT_NEAR(joint->GetAnchorA().x, 0.1f, 1e-6);
    EXPECT_TRUE(joint->GetCollideConnected());
    EXPECT_FALSE(joint->IsMotorEnabled());
    EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 0);
    EXPECT_FALSE(joint->IsLimitEnabled());
    EXPECT_FLOAT_EQ(joint->GetLowerLimit(), 0);
    // A full turn, 2 pi. It has no effect while the limit is switched off.
    EXPECT_FLOAT_EQ(joint->GetUpperLimit(), 6.2831855f);
}

// Every command of a body that the stage destroys between the step and the run is skipped, even when
// a body made since sits at the same address.
TEST_F(CommandStackTest, CommandsOfABodyDestroyedBeforeTheRunAreSkipped) {
    using Make = std::function<VASKCommand*(b2World*, b2Body * gone, b2Body * alive)>;
    struct Case {
        const char* name;
        Make make;
    };
    const Case cases[] = {
        {"ApplyLinearVelocity", [](b2World* w, b2Body* gone,
                                   b2Body*) { return ApplyLinearVelocity::create(w, gone, b2Vec2(0, 500)); }},
        {"SetLinearVelocity",
         [](b2World* w, b2Body* gone, b2Body*) { return SetLinearVelocity::create(w, gone, b2Vec2(0, 5)); }},
        {"SetCategoryBits",
         [](b2World* w, b2Body* gone, b2Body*) { return SetCategoryBits::create(w, gone, 0); }},
        {"DestroyJointForBody",
         [](b2World* w, b2Body* gone, b2Body*) { return DestroyJointForBody::create(w, gone); }},
        {"RevoluteJointCreate A",
         [](b2World* w, b2Body* gone, b2Body* alive) {
             // Either end of the joint may be the one that is gone, so this command gets a case
             // for each.
             return RevoluteJointCreate::create(w, gone, alive, b2Vec2(0, 0));
         }},
        {"RevoluteJointCreate B",
         [](b2World* w, b2Body* gone, b2Body* alive) {
             return RevoluteJointCreate::create(w, alive, gone, b2Vec2(0, 0));
         }},
    };
    world->SetGravity(b2Vec2(0, 0));
    // Gives every successor a joint to lose, which a misdirected DestroyJointForBody would remove.
    B2BodyNode* anchor = makeNode(b2_staticBody, b2Vec2(5, 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        B2BodyNode* doomed = makeNode(b2_dynamicBody, b2Vec2(0, 0));
        B2BodyNode* partner = makeNode(b2_dynamicBody, b2Vec2(1, 0));
        // The command is made while the body still exists; what follows has to happen before
        // execute() for the case to mean anything.
        stack.addStack(c.make(world.get(), doomed->getBody(), partner->getBody()));
        doomed->destroy();
        stepFrames();  // the release pool lets go; the command keeps the node

        // Box2D's block allocator tends to reuse a slot just freed, so the new body may well have
        // the old address. Comparing body pointers would not tell the two apart.
        B2BodyNode* successor = makeNode(b2_dynamicBody, b2Vec2(0, 0));
        join(successor->getBody(), anchor->getBody());
        const int joints = world->GetJointCount();
        stack.execute();
        stepWorld();
        // Each check catches some of the commands: the velocity the two velocity ones, the
        // category SetCategoryBits, and the joint count both joint removal and joint creation.
        EXPECT_EQ(successor->getBody()->GetLinearVelocity(), b2Vec2(0, 0));
        EXPECT_EQ(successor->getBody()->GetFixtureList()->GetFilterData().categoryBits, 0x0001);
        EXPECT_EQ(world->GetJointCount(), joints);
        successor->destroy();
        partner->destroy();
    }
}

TEST_F(CommandStackTest, AddSpriteThrowsOutAPieceThatCollidesWithNothing) {
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    // The cache is shared by the whole process, so it is emptied before and after to keep shapes
    // from leaking between tests.
    cache->removeAllShapes();
    cache->addShapesWithFile(std::string(ZORVEL_SOURCE_DIR) + "/assets/physics/parts.plist");
    engine::RefPtr<engine::Texture> texture = engine::Texture::createWithSurface(
        SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
    engine::SpriteBatchNode* effects = engine::SpriteBatchNode::createWithTexture(texture.get());
    engine::Node* stage = engine::Node::create();
    scene->addChild(effects);
    scene->addChild(stage);
    Box2DUtil::makeStaticRect(world.get(), engine::Rect(0, 0, 1000, 10));

    engine::Sprite* piece = engine::Sprite::createWithTexture(texture.get());
    // Already in a batch, so the new node goes under `stage` while the sprite stays where the
    // batch draws it.
    effects->addChild(piece);
    AddSprite* command = AddSprite::create(world.get());
    command->setFixName("mold");
    command->setSprite(piece);
    command->setParentNode(stage);
    // In points, unlike the force: (150, 50) has to put the body at (1.5, 0.5) metres.
    command->setPos(engine::Point(150, 50));
    command->setForce(b2Vec2(-1, 1));
    const int bodies = world->GetBodyCount();
    stack.addStack(command);
    stack.execute();

    ASSERT_EQ(world->GetBodyCount(), bodies + 1);
    b2Body* body = world->GetBodyList();  // the newest
    B2BodyNode* node = B2BodyNode::fromBody(body);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), stage);
    EXPECT_EQ(piece->getParent(), effects);
    EXPECT_TRUE(node->getType().empty());
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(piece->getPositionX(), 150);
    ASSERT_NE(body->GetFixtureList(), nullptr);
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().categoryBits, 0);
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().maskBits, 0xFFFF);
    EXPECT_TRUE(body->IsAwake());

    const float mass = body->GetMass();
    stepWorld();
    // The value given to setForce acts as a force for one step, so the speed gained is -1 / mass /
    // 60. Gravity has no part in x.
    EXPECT_NEAR(body->GetLinearVelocity().x, -1 / mass * kStep, 1e-4);
    for (int i = 0; i < 120; ++i) stepWorld();
    EXPECT_LT(body->GetPosition().y, -1.0f);
    cache->removeAllShapes();
}

TEST_F(CommandStackTest, AddSpriteWithoutASpriteAddsNothing) {
    AddSprite* command = AddSprite::create(world.get());
    // The parent is set so that the missing sprite is the one reason to refuse; no body may be
    // left in the world without a node.
    command->setParentNode(scene);
    stack.addStack(command);
    stack.execute();
    EXPECT_EQ(world->GetBodyCount(), 0);
    EXPECT_TRUE(log().contains("AddSprite without a sprite; nothing added"));
}

}  // namespace
