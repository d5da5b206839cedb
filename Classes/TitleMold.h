#pragma once
#include "B2BodyNode.h"

// A mold on the title screen: its body in the title's world, its sprite in the mold batch and, while
// it waits on the tree, its glow. A resting mold rights itself slowly, hops now and then and pulses
// with the tree's elder figure.
class TitleMold : public B2BodyNode {
public:
    // Null (logged) when the body or the sprite is missing.
    static TitleMold* create(b2Body* body, engine::Node* sprite);
    ~TitleMold() override;

    // dt is not used: the behaviour is per frame.
    void update(float dt) override;

    // The node whose scale the resting mold copies; not owned, may be null.
    virtual engine::Node* getFolower() const { return folower; }
    virtual void setFolower(engine::Node* node) { folower = node; }
    virtual bool getIsSpecial() const { return isSpecial; }
    virtual void setIsSpecial(bool special) { isSpecial = special; }
    // The glow of a waiting mold; not owned (it lives in the glow batch), may be null.
    virtual engine::Node* getLight() const { return light; }
    virtual void setLight(engine::Node* node) { light = node; }

    // Takes the glow off the tree; the mold keeps no pointer to it.
    void removeLight();

protected:
    TitleMold() = default;

private:
    engine::Node* folower = nullptr;
    bool isSpecial = false;
    engine::Node* light = nullptr;
};
