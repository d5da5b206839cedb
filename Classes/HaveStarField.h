#pragma once
#include "engine/render/BitmapLabel.h"
#include "engine/scene/Node.h"

// The stars the player owns.
class HaveStarField : public engine::Node {
public:
    static HaveStarField* create();
    bool init() override;

    void setNum(int n);
    engine::BitmapLabel* getLabel() const { return label; }

protected:
    HaveStarField() = default;

private:
    engine::BitmapLabel* label = nullptr;  // a child of the field
};
