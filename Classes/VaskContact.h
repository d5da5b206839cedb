#pragma once
#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>

#include <string>

#include "B2BodyNode.h"

// A view of one Box2D contact for the rules: which game nodes touch, and of which types. Owns nothing;
// lives for one rule check. A body without a node (user data cleared) never matches anything.
class VaskContact {
public:
    explicit VaskContact(b2Contact* contact) : contact(contact) {}

    // The body's B2BodyNode by the user-data convention; null when it has none.
    B2BodyNode* getNodeFromBody(b2Body* body) const;
    // Whether `node` is the node of either body; a null node never matches.
    bool isContainNode(const B2BodyNode* node) const;
    // Both bodies have nodes and their types are `first` and `second`, in either order.
    bool isPairType(const std::string& first, const std::string& second) const;
    // The node of type `type`, fixture A's first; null when neither has it.
    B2BodyNode* getNodeForType(const std::string& type) const;

private:
    B2BodyNode* nodeA() const { return getNodeFromBody(contact->GetFixtureA()->GetBody()); }
    B2BodyNode* nodeB() const { return getNodeFromBody(contact->GetFixtureB()->GetBody()); }

    b2Contact* contact;
};
