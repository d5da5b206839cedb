#pragma once
#include "engine/render/BitmapLabel.h"
#include "engine/scene/Node.h"

// The molds used in the stage.
class UseMoldField : public engine::Node {
public:
    static UseMoldField* create();
    bool init() override;

    void setNum(int n);
    engine::BitmapLabel* getLabel() const { return label; }

protected:
    UseMoldField() = default;

private:
    engine::BitmapLabel* label = nullptr;  // a child of the field
};
