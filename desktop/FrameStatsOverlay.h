#pragma once
#include <box2d/b2_world.h>

#include <functional>
#include <string>

#include "desktop/FrameStats.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/FrameRenderer.h"

namespace desktop {

// The runner's frame-time overlay: a line at the top of the frame with the last frame's time, the
// world's step time, the scene's draw calls and the world's bodies. It sits between the director and
// the real frame renderer, so it counts the draw calls of exactly the scene's drawing and draws
// itself last, over every scene and fade. Hidden at the start; the figures are gathered either way.
class FrameStatsOverlay : public engine::FrameRenderer {
public:
    using WorldFinder = std::function<b2World*()>;
    // Frames between two refreshes of the text, so that it can be read.
    static constexpr int kRefreshFrames = 15;

    // `inner` is borrowed and must outlive the overlay.
    FrameStatsOverlay(engine::FrameRenderer& inner, WorldFinder findWorld);

    void toggle();
    bool isShown() const { return shown_; }
    // The runner times the director's frame; it shows with the next frame.
    void setFrameTime(double seconds) { frameSeconds_ = seconds; }
    // The figures of the frame last ended.
    const FrameStats& stats() const { return stats_; }
    // "frame 3.1 ms  physics 0.62 ms  draws 14  bodies 37" for the frame last ended.
    std::string text() const;

    void beginFrame() override;
    engine::RenderContext& context() override;
    void drawOverlay(const engine::Color4B& color) override;
    void endFrame() override;

private:
    void gather();
    void drawSelf();

    engine::FrameRenderer& inner_;
    WorldFinder findWorld_;
    FrameStats stats_;
    double frameSeconds_ = 0;
    uint64_t drawCallsAtBegin_ = 0;
    bool shown_ = false;
    int framesSinceRefresh_ = kRefreshFrames;
    engine::RefPtr<engine::Sprite> backdrop_;
    engine::RefPtr<engine::TextLabel> label_;
};

}  // namespace desktop
