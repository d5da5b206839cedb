#pragma once
#include "engine/render/BitmapLabel.h"
#include "engine/scene/Node.h"

// The molds the player owns, out of the tree's 50.
class HaveMoldField : public engine::Node {
public:
    static HaveMoldField* create();
    bool init() override;

    // Shows "n/50": the tree holds at most 50 molds.
    void setNum(int n);
    engine::BitmapLabel* getLabel() const { return label; }

protected:
    HaveMoldField() = default;

private:
    engine::BitmapLabel* label = nullptr;  // a child of the field
};
