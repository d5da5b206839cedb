/*
 * Checks the node that ties a Box2D body to a sprite: unit conversion, the links between the three
 * objects, collision filters and, above all, destruction. The tests make bodies in the fixture's
 * world, wrap them with makeNode or B2BodyNode::create, and then advance the physics with
 * stepWorld or the engine with stepFrames. The latter also drains pending releases, which decides
 * who still owns a node in the lifetime tests. Raw node pointers stay valid just as long as the
 * scene graph, a RefPtr or the release pool holds the node.
 */
#include <SDL.h>

#include <cmath>
#include <numbers>

#include "B2BodyNode.h"
#include "Box2DUtil.h"
#include "PhysicsTestWorld.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

engine::Texture* makeTexture() {
    // The pixels do not matter; the test needs one texture that the sprites and the batch can
    // share.
    return engine::Texture::createWithSurface(
        SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
}

class B2BodyNodeTest : public PhysicsTestWorld {
protected:
    B2BodyNode* makeNode(const b2Vec2& position = b2Vec2(0, 0), float angle = 0) {
        b2Body* body = makeBody(b2_dynamicBody, position, angle);
        // The box gives the body mass and something to collide with. It reaches 0.1 m from the
        // centre each way, which the contact test further down relies on.
        addBox(body, 0.1f, 0.1f);
        return B2BodyNode::create(body, engine::Sprite::create());
    }
};

TEST_F(B2BodyNodeTest, SpriteFollowsTheBodyAtOneHundredPointsPerMetre) {
    struct Case {
        b2Vec2 position;
        float angle;
        engine::Point expected;
        float rotation;
    };
    // The sprite's degrees are the body's radians negated, since the engine turns clockwise and
    // Box2D counter-clockwise: pi/2 becomes -90 and -pi becomes 180. Positions are multiplied by
    // 100, so 1.5 m becomes 150 points.
    const Case cases[] = {
        {b2Vec2(1.5f, 2.0f), kPi / 2, engine::Point(150, 200), -90},
        {b2Vec2(0, 0), 0, engine::Point(0, 0), 0},
        {b2Vec2(-1, 0.25f), -kPi, engine::Point(-100, 25), 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        // No syncPos follows, so create itself has to place and turn the sprite.
        B2BodyNode* node = makeNode(c.position, c.angle);
        ASSERT_NE(node, nullptr);
        EXPECT_FLOAT_EQ(node->getSprite()->getPositionX(), c.expected.x);
        EXPECT_FLOAT_EQ(node->getSprite()->getPositionY(), c.expected.y);
        EXPECT_NEAR(node->getSprite()->getRotation(), c.rotation, 1e-4);
    }
}

TEST_F(B2BodyNodeTest, LinksBodySpriteAndNode) {
    B2BodyNode* node = makeNode();
    b2Body* body = node->getBody();
    // The body's user data holds the sprite and the sprite's holds the node, so getting from a
    // body to its node takes two hops. Code that stores something else in either slot breaks
    // fromBody.
    EXPECT_EQ(body->GetUserData().pointer, reinterpret_cast<uintptr_t>(node->getSprite()));
    EXPECT_EQ(node->getSprite()->getUserData(), node);
    EXPECT_EQ(B2BodyNode::fromBody(body), node);
    EXPECT_TRUE(node->getType().empty());
    node->setType("mold");
    EXPECT_EQ(node->getType(), "mold");
    // getMap() hands out the node's own map, so a write through it is there on the next call.
    node->getMap()["enemyName"] = "robo_box";
    EXPECT_EQ(node->getMap().get("enemyName").asString(), "robo_box");
}

TEST_F(B2BodyNodeTest, SetTransformTakesPointsAndDegrees) {
    struct Case {
        engine::Point position;
        float degrees;
        b2Vec2 metres;
        float radians;
    };
    // Unlike the sprite's rotation, these degrees run counter-clockwise like the body's angle: 90
    // becomes +pi/2, not -pi/2.
    const Case cases[] = {
        {engine::Point(0, -30), 0, b2Vec2(0, -0.3f), 0},
        {engine::Point(150, 200), 90, b2Vec2(1.5f, 2.0f), kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Starts away from every expected value, so that a setTransform that skipped the position
        // or the angle would show.
        B2BodyNode* node = makeNode(b2Vec2(3, 3), 1);
        engine::Point before = node->getSprite()->getPosition();
        node->setTransform(c.position, c.degrees);
        EXPECT_FLOAT_EQ(node->getBody()->GetPosition().x, c.metres.x);
        EXPECT_FLOAT_EQ(node->getBody()->GetPosition().y, c.metres.y);
        EXPECT_NEAR(node->getBody()->GetAngle(), c.radians, 1e-6);
        EXPECT_EQ(node->getSprite()->getPosition(), before);  // until the next syncPos
        node->syncPos();
        // A tolerance is needed because the value has gone from points to metres and back in
        // floats.
        EXPECT_NEAR(node->getSprite()->getPositionX(), c.position.x, 1e-4);
        EXPECT_NEAR(node->getSprite()->getPositionY(), c.position.y, 1e-4);
    }
}

TEST_F(B2BodyNodeTest, AddToPlacesTheSpriteUnlessABatchDrawsIt) {
    engine::Node* parent = engine::Node::create();
    scene->addChild(parent);
    engine::RefPtr<engine::Texture> texture = makeTexture();
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(texture.get());
    engine::Node* elsewhere = engine::Node::create();
    scene->addChild(batch);
    scene->addChild(elsewhere);

    enum class Start { NoParent, InBatch, InOtherNode };
    struct Case {
        Start start;
        engine::Node* expectedParent;
    };
    // A sprite inside a batch has to stay there, or the batch would no longer draw it. A sprite
    // under an ordinary node moves to the new parent.
    const Case cases[] = {
        {Start::NoParent, parent},
        {Start::InBatch, batch},
        {Start::InOtherNode, parent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.start));
        b2Body* body = makeBody(b2_dynamicBody, b2Vec2(1, 1));
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture.get());
        if (c.start == Start::InBatch) batch->addChild(sprite);
        if (c.start == Start::InOtherNode) elsewhere->addChild(sprite);
        // Ten seconds is long enough for the action to be still running at the check, so a count
        // of 0 would mean that the move cleaned the sprite up.
        sprite->runAction(engine::RotateBy::create(10, 360));

        B2BodyNode* node = B2BodyNode::create(body, sprite);
        node->addTo(parent);
        EXPECT_EQ(node->getParent(), parent);
        EXPECT_EQ(sprite->getParent(), c.expectedParent);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);  // a moved sprite keeps its actions
    }
    EXPECT_EQ(elsewhere->getChildrenCount(), 0u);
    EXPECT_EQ(batch->getChildrenCount(), 1u);
}

// Box2D lets two fixtures collide when each one's category meets the other's mask, so a category
// of 0 matches no mask at all. A shared non-zero group index would override this, but the circle's
// group is 3 and the floor's is 0, so the rule still holds here.
TEST_F(B2BodyNodeTest, CategoryZeroOnEveryFixtureLetsTheBodyFallThroughEverything) {
    Box2DUtil::makeStaticRect(world.get(), engine::Rect(0, 0, 500, 10));
    b2Body* body = makeBody(b2_dynamicBody, b2Vec2(0, 1));
    b2Fixture* box = addBox(body, 0.2f, 0.2f);
    b2Fixture* circle = addCircle(body, 0.2f, b2Vec2(0.3f, 0));
    b2Filter filter;
    filter.categoryBits = 0x0002;
    filter.maskBits = 0xFFF9;
    filter.groupIndex = 3;
    circle->SetFilterData(filter);
    B2BodyNode* node = B2BodyNode::create(body, engine::Sprite::create());

    // Just the category may change: the box keeps the default mask and the circle its own mask and
    // group.
    node->setCategoryBit(0);
    EXPECT_EQ(box->GetFilterData().categoryBits, 0);
    EXPECT_EQ(box->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(circle->GetFilterData().categoryBits, 0);
    EXPECT_EQ(circle->GetFilterData().maskBits, 0xFFF9);
    EXPECT_EQ(circle->GetFilterData().groupIndex, 3);

    // 120 steps of 1/60 s make two seconds, in which a free body falls about 20 m at 10 m/s². One
    // that the floor held would stay above its top edge at 0.1 m.
    for (int i = 0; i < 120; ++i) stepWorld();
    EXPECT_LT(body->GetPosition().y, -1.0f);
}

TEST_F(B2BodyNodeTest, SetMaskBitKeepsCategoriesAndGroups) {
    b2Body* body = makeBody(b2_dynamicBody, b2Vec2(0, 0));
    b2Fixture* a = addBox(body, 0.2f, 0.2f);
    b2Fixture* b = addCircle(body, 0.1f);
    // One fixture keeps the defaults and the other gets its own category and group, so writing a
    // whole new filter instead of the mask would fail on the second.
    b2Filter filter = b->GetFilterData();
    filter.categoryBits = 0x0004;
    filter.groupIndex = -2;
    b->SetFilterData(filter);
    Box2DUtil::setMaskBit(body, 0xFFF9);
    EXPECT_EQ(a->GetFilterData().maskBits, 0xFFF9);
    EXPECT_EQ(a->GetFilterData().categoryBits, 0x0001);
    EXPECT_EQ(b->GetFilterData().maskBits, 0xFFF9);
    EXPECT_EQ(b->GetFilterData().categoryBits, 0x0004);
    EXPECT_EQ(b->GetFilterData().groupIndex, -2);
}

TEST_F(B2BodyNodeTest, MakeStaticRectIsCentredOnTheOriginAndTwiceTheSize) {
    // The rectangle's origin becomes the centre and its size the half extents: 160 points wide
    // gives 1.6 m to each side, 3.2 m in all, and 10 points high gives 0.2 m in all.
    b2Fixture* fixture = Box2DUtil::makeStaticRect(world.get(), engine::Rect(160, 0, 160, 10));
    b2Body* body = fixture->GetBody();
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 1.6f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 0);
    // Box2D's bounds for a polygon include its thin skin on each side, hence the two radii added
    // below.
    b2AABB box = fixture->GetAABB(0);
    EXPECT_NEAR(box.upperBound.x - box.lowerBound.x, 3.2f + 2 * b2_polygonRadius, 1e-5);
    EXPECT_NEAR(box.upperBound.y - box.lowerBound.y, 0.2f + 2 * b2_polygonRadius, 1e-5);
    EXPECT_NEAR(box.GetCenter().x, 1.6f, 1e-5);
    EXPECT_NEAR(box.GetCenter().y, 0, 1e-5);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.2f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.2f);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.2f);
    EXPECT_FALSE(fixture->IsSensor());
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0001);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);
    EXPECT_TRUE(body->IsSleepingAllowed());
    EXPECT_FLOAT_EQ(body->GetGravityScale(), 1);
}

TEST_F(B2BodyNodeTest, DestroyRemovesJointsBodyAndBothNodesOnce) {
    engine::Node* parent = engine::Node::create();
    scene->addChild(parent);
    B2BodyNode* node = makeNode(b2Vec2(0, 0));
    b2Body* other = makeBody(b2_dynamicBody, b2Vec2(1, 0));
    b2RevoluteJointDef joint;
    // The joint belongs to both bodies, so destroying one must also unhook it from `other`, which
    // lives on.
    joint.Initialize(node->getBody(), other, b2Vec2(0.5f, 0));
    world->CreateJoint(&joint);
    engine::Node* sprite = node->getSprite();
    sprite->runAction(engine::RotateBy::create(10, 360));
    node->addTo(parent);
    stepFrames();  // only the scene graph holds the nodes now

    const int bodies = world->GetBodyCount();
    // This may free the node and the sprite, so both raw pointers count as dead from here and the
    // checks look at the world, the other body and the parent.
    node->destroy();
    EXPECT_EQ(world->GetBodyCount(), bodies - 1);
    EXPECT_EQ(world->GetJointCount(), 0);
    EXPECT_EQ(other->GetJointList(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(B2BodyNodeTest, DestroyAlsoTakesTheGearsOfItsJoints) {
    B2BodyNode* frame = makeNode(b2Vec2(0, 0));
    // The gear needs a fixed ground body, which the frame supplies as body A of both axles.
    frame->getBody()->SetType(b2_staticBody);
    b2Body* wheels[2];
    b2Joint* axles[2];
    for (int i = 0; i < 2; ++i) {
        wheels[i] = makeBody(b2_dynamicBody, b2Vec2(static_cast<float>(i) + 1, 0));
        addCircle(wheels[i], 0.4f);
        b2RevoluteJointDef axle;
        // The order of the bodies matters: a gear joint takes body B of each axle as the wheel it
        // turns.
        axle.Initialize(frame->getBody(), wheels[i], wheels[i]->GetPosition());
        axles[i] = world->CreateJoint(&axle);
    }
    // The gear connects the two wheels, so it is missing from the frame's own joint list and can
    // be reached just through the axles. Box2D requires it to go before the joints it is built on.
    b2GearJointDef gear;
    gear.bodyA = wheels[0];
    gear.bodyB = wheels[1];
    gear.joint1 = axles[0];
    gear.joint2 = axles[1];
    world->CreateJoint(&gear);
    ASSERT_EQ(world->GetJointCount(), 3);

    frame->destroy();
    EXPECT_EQ(world->GetJointCount(), 0);
    // A gear left behind would still refer to the freed frame body while the solver runs.
    for (int i = 0; i < 10; ++i) stepWorld();
}

TEST_F(B2BodyNodeTest, SecondDestroyDoesNothing) {
    // These references keep both objects alive after destroy(), so that they can still be
    // questioned and called.
    engine::RefPtr<B2BodyNode> node = makeNode();
    engine::RefPtr<engine::Node> sprite = node->getSprite();
    node->addTo(scene);
    sprite->runAction(engine::RotateBy::create(10, 360));
    node->destroy();
    EXPECT_EQ(node->getBody(), nullptr);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);  // removed with clean-up

    makeBody(b2_dynamicBody, b2Vec2(0, 0));  // may take the freed body's place
    const int bodies = world->GetBodyCount();
    // With a stale body pointer, these calls would hit the new body if it sits at the old address;
    // destroy() would then lower the count.
    node->destroy();
    node->syncPos();
    node->setTransform(engine::Point(1, 1), 0);
    node->setCategoryBit(0);
    EXPECT_EQ(world->GetBodyCount(), bodies);
}

TEST_F(B2BodyNodeTest, DestroyInsideTheStepIsRefused) {
    // The floor's top is at 0.05 m and the box reaches down from 0.15 to 0.05, so they touch at
    // once and the first step calls PostSolve.
    B2BodyNode* node = makeNode(b2Vec2(0, 0.15f));
    node->addTo(scene);
    Box2DUtil::makeStaticRect(world.get(), engine::Rect(0, 0, 100, 5));
    struct DestroyOnContact : b2ContactListener {
        B2BodyNode* node;
        // The world is locked during its callbacks, and Box2D forbids destroying a body then.
        void PostSolve(b2Contact*, const b2ContactImpulse*) override { node->destroy(); }
    } listener;
    listener.node = node;
    world->SetContactListener(&listener);
    stepWorld();
    // The world outlives this local listener, so it has to be detached before the function
    // returns.
    world->SetContactListener(nullptr);
    EXPECT_NE(node->getBody(), nullptr);
    EXPECT_EQ(node->getParent(), scene);
    EXPECT_TRUE(log().contains("B2BodyNode::destroy during a world step refused; queue a command"));
}

TEST_F(B2BodyNodeTest, CreateRefusesAMissingBodyOrSprite) {
    b2Body* body = makeBody(b2_dynamicBody, b2Vec2(0, 0));
    EXPECT_EQ(B2BodyNode::create(body, nullptr), nullptr);
    EXPECT_EQ(B2BodyNode::create(nullptr, engine::Sprite::create()), nullptr);
    // The first refused call did get this body; a user data of 0 shows that it was not linked to
    // anything.
    EXPECT_EQ(body->GetUserData().pointer, 0u);
    EXPECT_EQ(log().count("B2BodyNode needs a body and a visible node (body given, node missing)"), 1u);
}

TEST_F(B2BodyNodeTest, OutlivesItsWorldWithoutTouchingTheBody) {
    engine::RefPtr<engine::Node> sprite = engine::Sprite::create();
    engine::RefPtr<B2BodyNode> node;
    {
        // This world dies at the end of the block and frees the body, while the node and the
        // sprite, held outside it, live on.
        b2World own(b2Vec2(0, -10));
        b2BodyDef def;
        node = B2BodyNode::create(own.CreateBody(&def), sprite.get());
        node->addTo(scene);
        stepFrames();
    }
    node->removeFromParent();
    node = nullptr;  // the last reference: the destructor runs with the body long gone
    stepFrames();
    // The sprite outlives the node, so its link back has to be cleared or it would point at freed
    // memory.
    EXPECT_EQ(sprite->getUserData(), nullptr);
}

}  // namespace
