/*
 * Answers questions about a contact by looking up both bodies' nodes afresh on each call, so a
 * node cleared in between is noticed.
 */
#include "VaskContact.h"

#include <box2d/b2_fixture.h>

B2BodyNode* VaskContact::getNodeFromBody(b2Body* body) const {
    return B2BodyNode::fromBody(body);
}

bool VaskContact::isContainNode(const B2BodyNode* node) const {
    // Without the null test, a null node would equal the missing node of a body that has none.
    return node && (nodeA() == node || nodeB() == node);
}

bool VaskContact::isPairType(const std::string& first, const std::string& second) const {
    B2BodyNode* a = nodeA();
    B2BodyNode* b = nodeB();
    if (!a || !b) return false;
    // Box2D decides which fixture is A, so both orders are tried.
    return (a->getType() == first && b->getType() == second) ||
           (b->getType() == first && a->getType() == second);
}

B2BodyNode* VaskContact::getNodeForType(const std::string& type) const {
    if (B2BodyNode* a = nodeA(); a && a->getType() == type) return a;
    if (B2BodyNode* b = nodeB(); b && b->getType() == type) return b;
    return nullptr;
}
