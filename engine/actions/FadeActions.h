#pragma once
#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Changes the target's opacity (0..255) from its value at the start to a given one; ends exactly there.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), opacity_(opacity) {}
    uint8_t opacity() const { return opacity_; }

private:
    uint8_t opacity_;
    uint8_t start_ = 255;
};

// Fades to fully opaque (255).
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// Fades to fully transparent (0).
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace engine
