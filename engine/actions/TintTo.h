#pragma once
#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Color.h"

namespace engine {

// Changes the target's colour from its value at the start to a given RGB colour; ends exactly there.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(float duration, const Color3B& color) : ActionInterval(duration), color_(color) {}

    Color3B color_;
    Color3B start_;
};

}  // namespace engine
