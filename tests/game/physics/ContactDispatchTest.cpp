/*
 * Checks how post-solve contacts reach the one replaceable function held by the listener, and how
 * VaskContact answers questions about the two bodies in a contact. The helper withContact drops
 * one box onto another and runs the caller's assertions inside the callback, while the contact
 * exists. The last two tests go round that helper: one installs no function, the other installs a
 * function that replaces itself while it runs. The listener must be registered with the world
 * before the first step.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "B2BodyNode.h"
#include "Box2DUtil.h"
#include "GameContactListener.h"
#include "PhysicsTestWorld.h"
#include "VaskContact.h"
#include "engine/render/Sprite.h"

namespace {

class ContactDispatchTest : public PhysicsTestWorld {
protected:
    void SetUp() override {
        PhysicsTestWorld::SetUp();
        world->SetContactListener(&listener);
    }

    // A body resting on another, with a node of `type` unless it is null.
    b2Body* makeTyped(const char* type, const b2Vec2& position, b2BodyType bodyType = b2_dynamicBody) {
        b2Body* body = makeBody(bodyType, position);
        addBox(body, 0.5f, 0.1f);
        if (type) {
            B2BodyNode* node = B2BodyNode::create(body, engine::Sprite::create());
            node->setType(type);
            node->addTo(scene);
        }
        return body;
    }

    // Steps until the pair touches; calls `check` with the first post-solve contact.
    void withContact(const char* first, const char* second, const std::function<void(VaskContact&)>& check) {
        // Both boxes have a half-height of 0.1, so the lower one ends at y = 0.1 and the upper one
        // starts at 0.15. The pair begins 0.05 apart and has to fall before a contact is solved.
        makeTyped(first, b2Vec2(0, 0), b2_staticBody);
        makeTyped(second, b2Vec2(0, 0.25f));
        bool seen = false;
        // Post-solve can be reported again in later steps, so the flag keeps `check` to a single
        // call. An ASSERT inside `check` leaves just that lambda, not the test.
        listener.setPostsolveFunc([&](b2Contact* contact, const b2ContactImpulse*) {
            if (seen) return;
            seen = true;
            VaskContact view(contact);
            check(view);
        });
        for (int i = 0; i < 60 && !seen; ++i) stepWorld();
        // The function refers to locals of this helper, so it has to be removed before they go out
        // of scope.
        listener.setPostsolveFunc(nullptr);
        // Without this, a pair that never touched would skip `check` and the test would pass
        // unnoticed.
        ASSERT_TRUE(seen);
    }

    // The world holds a plain pointer to this object, so it must stay alive while the world is
    // stepped.
    GameContactListener listener;
};

TEST_F(ContactDispatchTest, PairTypesMatchInEitherOrderAsWholeStrings) {
    struct Case {
        const char* a;
        const char* b;
        const char* first;
        const char* second;
        bool expected;
    };
    // "mol" guards against prefix matching. An enemy and a mold asked for as mold and mold must
    // fail, since one body may not fill both places. The null rows show that a body without a node
    // does not count as type "".
    const Case cases[] = {
        {"enemy", "mold", "mold", "enemy", true},       {"enemy", "mold", "enemy", "mold", true},
        {"mold", "mold", "mold", "mold", true},         {"enemy", "mold", "mold", "mold", false},
        {"deadline", "mold", "mold", "deadline", true}, {"enemy", "mold", "mol", "enemy", false},
        {"enemy", "mold", "mold", "wall", false},       {nullptr, "mold", "mold", "", false},
        {nullptr, "mold", "mold", "mold", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "(no node)") + " " + c.b + " / " + c.first + " " + c.second);
        withContact(c.a, c.b, [&](VaskContact& contact) {
            EXPECT_EQ(contact.isPairType(c.first, c.second), c.expected);
        });
        // The next case puts its bodies in the same places, so the world is cleared first. The
        // successor is read before the destruction, because the body's list link is not valid
        // afterwards.
        for (b2Body* body = world->GetBodyList(); body;) {
            b2Body* next = body->GetNext();
            if (B2BodyNode* node = B2BodyNode::fromBody(body))
                node->destroy();
            else
                world->DestroyBody(body);
            body = next;
        }
    }
}

TEST_F(ContactDispatchTest, FindsNodesByTypeAndByIdentity) {
    withContact("enemy", "mold", [&](VaskContact& contact) {
        B2BodyNode* mold = contact.getNodeForType("mold");
        B2BodyNode* enemy = contact.getNodeForType("enemy");
        ASSERT_NE(mold, nullptr);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(mold->getType(), "mold");
        EXPECT_EQ(enemy->getType(), "enemy");
        EXPECT_EQ(contact.getNodeForType("wall"), nullptr);
        EXPECT_TRUE(contact.isContainNode(mold));
        EXPECT_TRUE(contact.isContainNode(enemy));
        EXPECT_FALSE(contact.isContainNode(nullptr));
    });
}

TEST_F(ContactDispatchTest, TwoBodiesOfTheTypeGiveFixtureAsNode) {
    withContact("mold", "mold", [&](VaskContact& contact) {
        b2Contact* raw = nullptr;
        // Box2D lists a contact as soon as the enlarged bounding boxes overlap, so pairs that do
        // not touch yet are passed over.
        for (raw = world->GetContactList(); raw && !raw->IsTouching(); raw = raw->GetNext()) {
        }
        ASSERT_NE(raw, nullptr);
        EXPECT_EQ(contact.getNodeForType("mold"), B2BodyNode::fromBody(raw->GetFixtureA()->GetBody()));
    });
}

TEST_F(ContactDispatchTest, ABodyWithoutANodeMatchesNothing) {
    // Placed at (9, 9), far from the pair near the origin, so this node cannot belong to the
    // contact under test.
    B2BodyNode* stranger =
        B2BodyNode::create(makeBody(b2_dynamicBody, b2Vec2(9, 9)), engine::Sprite::create());
    withContact(nullptr, "mold", [&](VaskContact& contact) {
        EXPECT_FALSE(contact.isPairType("mold", "deadline"));
        EXPECT_FALSE(contact.isPairType("mold", ""));
        ASSERT_NE(contact.getNodeForType("mold"), nullptr);
        EXPECT_EQ(contact.getNodeForType(""), nullptr);
        EXPECT_FALSE(contact.isContainNode(stranger));
    });
}

TEST_F(ContactDispatchTest, WithoutAFunctionContactsDoNothing) {
    makeTyped("wall", b2Vec2(0, 0), b2_staticBody);
    b2Body* mold = makeTyped("mold", b2Vec2(0, 0.25f));
    EXPECT_FALSE(listener.getPostsolveFunc());
    for (int i = 0; i < 30; ++i) stepWorld();
    // The start height is 0.25 and the resting height about 0.2, two half-heights of 0.1. A body
    // that fell through would drop below 0.1.
    EXPECT_GT(mold->GetPosition().y, 0.1f);  // resting on the wall, nothing else happened
}

// A state installs its successor's function from inside its own: the running call finishes with
// everything it captured, and the next contact, in the same step, goes to the new function.
TEST_F(ContactDispatchTest, ReplacingTheFunctionFromInsideItTakesEffectFromTheNextContact) {
    Box2DUtil::makeStaticRect(world.get(), engine::Rect(0, 0, 1000, 10));
    // The centres are at x = -3, -1, 1 and 3 and the boxes are 1 wide, so gaps of 1 keep them from
    // touching each other.
    for (int i = 0; i < 4; ++i) makeTyped("mold", b2Vec2(-3.0f + 2.0f * static_cast<float>(i), 0.19f));
    std::vector<std::string> calls;
    std::string name(64, 'x');  // on the heap, so a destroyed capture would be caught
    listener.setPostsolveFunc([&calls, &listener = listener, name](b2Contact*, const b2ContactImpulse*) {
        // This assignment replaces the function that is still running. Reading `name` after it
        // shows that the old captures survive until the call returns.
        listener.setPostsolveFunc(
            [&calls](b2Contact*, const b2ContactImpulse*) { calls.push_back("second"); });
        calls.push_back(name.substr(0, 5));
    });
    stepWorld();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "xxxxx");
    // With four calls the list is "xxxxx" followed by three times "second": the first function ran
    // once and its successor took the rest of the same step.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "second"), static_cast<long>(calls.size() - 1));

    listener.setPostsolveFunc(nullptr);
    calls.clear();
    stepWorld();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
