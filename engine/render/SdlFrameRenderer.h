#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/render/RendererFactory.h"
#include "engine/scene/FrameRenderer.h"

namespace engine {

// The director's frame renderer on an SDL window. It owns the window and the renderer and installs the
// renderer on the RenderDevice, so textures and render textures use it. Frames are `framePixels` big;
// design points map to them with the director's view scale (frame pixels per design point), origin
// bottom left. A window of another size (a resized or screen-fitted one) shows the frame scaled to fit,
// keeping its aspect ratio.
class SdlFrameRenderer : public FrameRenderer {
public:
    // Null (logged) when no renderer starts at all; see startRenderer for the backend choice.
    static std::unique_ptr<SdlFrameRenderer> create(const RendererOptions& options);
    ~SdlFrameRenderer() override;
    SdlFrameRenderer(const SdlFrameRenderer&) = delete;
    SdlFrameRenderer& operator=(const SdlFrameRenderer&) = delete;

    void beginFrame() override;
    RenderContext& context() override;
    void drawOverlay(const Color4B& color) override;
    void endFrame() override;

    SDL_Window* getWindow() const { return window_; }
    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    const std::string& getBackendName() const { return backend_; }
    Size getFrameSize() const { return framePixels_; }
    void setFrameSize(const Size& framePixels);
    void setClearColor(const Color4B& color) { clearColor_ = color; }

    // The frame drawn so far, as a new 32-bit ARGB surface (caller frees); only between beginFrame and
    // endFrame. Null when it cannot be read.
    SDL_Surface* readPixels();
    // Keeps a copy of the next frame ended (before it is presented), for screenshots and golden tests.
    void captureNextFrame() { captureRequested_ = true; }
    // The last captured frame, or null; owned by the renderer.
    SDL_Surface* getCapture() const { return capture_; }
    // Writes the last captured frame as PNG; false (logged) when there is none or the write fails.
    bool saveCapture(const std::string& path) const;

    // SDL_RenderGeometry calls of the last frame ended.
    uint64_t getFrameDrawCalls() const { return frameDrawCalls_; }

private:
    SdlFrameRenderer(const StartedRenderer& started, const RendererOptions& options);
    bool drawsThroughFrameTexture();
    void presentFrameTexture();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::string backend_;
    Size framePixels_;
    Color4B clearColor_{0, 0, 0, 255};
    SDL_Texture* frameTexture_ = nullptr;  // only when the window's size differs from the frame's
    bool inFrame_ = false;
    bool captureRequested_ = false;
    SDL_Surface* capture_ = nullptr;
    uint64_t drawCallsAtBegin_ = 0;
    uint64_t frameDrawCalls_ = 0;
};

}  // namespace engine
