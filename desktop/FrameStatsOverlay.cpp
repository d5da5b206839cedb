/*
 * Wraps the real frame renderer and passes its calls on, measuring the scene between beginFrame()
 * and endFrame(). At the end of a frame the figures are gathered first, then the overlay is drawn
 * if shown, and only then does the inner renderer finish the frame. That order keeps the overlay's
 * own draw calls out of the count.
 */
#include "desktop/FrameStatsOverlay.h"

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Director.h"

namespace desktop {
namespace {

constexpr const char* kFont = "fonts/rounded-mplus-1c-black.ttf";
constexpr float kTextSize = 11;    // points
constexpr float kLineHeight = 16;  // points
constexpr uint8_t kBackdropOpacity = 170;

}  // namespace

FrameStatsOverlay::FrameStatsOverlay(engine::FrameRenderer& inner, WorldFinder findWorld)
    : inner_(inner), findWorld_(std::move(findWorld)) {}

std::string FrameStatsOverlay::text() const {
    return engine::formatString("frame %.1f ms  physics %.2f ms  draws %llu  bodies %d", stats_.frameMs,
                                stats_.physicsMs, static_cast<unsigned long long>(stats_.drawCalls),
                                stats_.bodies);
}

void FrameStatsOverlay::toggle() {
    shown_ = !shown_;
    // Shown again, it starts with today's figures rather than those of when it was hidden.
    framesSinceRefresh_ = kRefreshFrames;
}

void FrameStatsOverlay::beginFrame() {
    inner_.beginFrame();
    // The context's counter is not assumed to start at 0: 100 here and 114 after the flush in
    // gather() make 14 draw calls.
    drawCallsAtBegin_ = inner_.context().getDrawCalls();
}

engine::RenderContext& FrameStatsOverlay::context() {
    return inner_.context();
}

void FrameStatsOverlay::drawOverlay(const engine::Color4B& color) {
    inner_.drawOverlay(color);
}

void FrameStatsOverlay::endFrame() {
    gather();
    if (shown_) drawSelf();
    inner_.endFrame();
}

void FrameStatsOverlay::gather() {
    // The scene's last batch goes out now, so it is counted and the overlay never joins it.
    inner_.context().flush();
    stats_.frameMs = frameSeconds_ * 1000;
    stats_.drawCalls = inner_.context().getDrawCalls() - drawCallsAtBegin_;
    // Asked for anew each frame, so no world is held between frames; without a finder or a world
    // both figures are 0.
    b2World* world = findWorld_ ? findWorld_() : nullptr;
    stats_.physicsMs = world ? world->GetProfile().step : 0;
    stats_.bodies = world ? world->GetBodyCount() : 0;
}

void FrameStatsOverlay::drawSelf() {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Made on the first frame shown, so an overlay that is never shown creates no sprite or label.
    if (!label_) {
        backdrop_ = engine::Sprite::create();
        backdrop_->setAnchorPoint(engine::Point(0, 1));
        backdrop_->setColor(engine::Color3B{0, 0, 0});
        backdrop_->setOpacity(kBackdropOpacity);
        label_ = engine::TextLabel::create("", kFont, kTextSize);
        label_->setAnchorPoint(engine::Point(0, 0.5f));
    }
    // toggle() sets the counter to 15, so the first frame shown gets 16 and refreshes at once;
    // after that every 15th frame does.
    if (++framesSinceRefresh_ >= kRefreshFrames) {
        label_->setString(text());
        framesSinceRefresh_ = 0;
    }
    backdrop_->setTextureRect(engine::Rect(0, 0, visible.width, kLineHeight));
    // The backdrop hangs from its top left corner at the upper edge; the label is centred on the
    // strip, 8 points below it.
    backdrop_->setPosition(0, visible.height);
    label_->setPosition(4, visible.height - kLineHeight / 2);
    // Both are visited directly, as they belong to no scene; the backdrop goes first so that the
    // text lies over it.
    backdrop_->visit(inner_.context(), engine::AffineTransform::identity());
    label_->visit(inner_.context(), engine::AffineTransform::identity());
}

}  // namespace desktop
