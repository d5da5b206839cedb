// A frame of N rotated, tinted 64-pixel sprites from one atlas at 640 x 1136, drawn by the engine
// (nodes, transforms, batching) against the same quads sent with one raw SDL_RenderGeometry call, on
// the headless opengles2 backend and on the software one. Each frame waits until the picture is
// finished (a 1-pixel read-back). Run with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <SDL.h>

#include "HeadlessRenderer.h"
#include "engine/app/GLView.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SdlFrameRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

namespace {

using namespace engine;

// The frame is exactly twice the 320 x 568 design size set in bootDirector. The 2 in collectQuads,
// in the content scale factor and in engineCpuOnly's target all rest on that ratio, so they change
// together.
constexpr int kFrameWide = 640;
constexpr int kFrameHigh = 1136;
constexpr int kCell = 64;  // sprite size in atlas pixels
// Stays at 4 * kCell: makeAtlas and buildScene both count four cells to a row, 16 in all.
constexpr int kAtlas = 256;

// A 4 x 4 grid of 64-pixel pictures: a coloured disc with a soft edge on transparency.
Texture* makeAtlas() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kAtlas, kAtlas, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kAtlas; ++y) {
        // The pitch is in bytes, so the row offset is added before the cast to 32-bit pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kAtlas; ++x) {
            // Cells are numbered row by row: pixel (70, 130) gives 2 * 4 + 1 = 9.
            int cell = (y / kCell) * 4 + x / kCell;
            // The half pixel measures from pixel centres, so the offsets run evenly from -31.5 to
            // 31.5.
            float dx = (x % kCell) - kCell / 2.0f + 0.5f;
            float dy = (y % kCell) - kCell / 2.0f + 0.5f;
            float d = std::sqrt(dx * dx + dy * dy);
            // Opaque up to 31 pixels from the centre and clear from 32. At offset (31.5, 0.5) the
            // distance is about 31.504, which gives alpha 0.496, stored as 126.
            float alpha = std::clamp(kCell / 2.0f - d, 0.0f, 1.0f);
            // The last cell, 15, gives 240, 105 and 240, so no channel leaves the byte range.
            row[x] = SDL_MapRGBA(surface->format, static_cast<Uint8>(60 + cell * 12),
                                 static_cast<Uint8>(255 - cell * 10), static_cast<Uint8>(cell * 16),
                                 static_cast<Uint8>(alpha * 255));
        }
    }
    return Texture::createWithSurface(surface, "bench-atlas");
}

struct Backend {
    std::unique_ptr<SdlFrameRenderer> renderer;
    // Declared after the renderer so that it is released first, while the renderer still exists.
    RefPtr<Texture> atlas;
};

// One renderer per backend, made on first use and kept for the process (a renderer change would
// force every texture to upload again).
Backend* backendFor(const std::string& name) {
    // There is a single slot. Asking for another name destroys the held backend, so pointers from
    // earlier calls are valid only until then.
    static std::unique_ptr<Backend> current;
    static std::string currentName;
    if (current && currentName == name) return current.get();
    // The old renderer goes before the new one is made, so two never exist at once. If creation
    // then fails the slot stays empty, and the null check above makes the next call try again,
    // whatever currentName holds.
    current.reset();
    RendererOptions options;
    options.framePixels = Size(kFrameWide, kFrameHigh);
    options.hidden = true;
    options.backend = name;
    auto backend = std::make_unique<Backend>();
    backend->renderer = SdlFrameRenderer::create(options);
    // A renderer that came up under another name is dropped here, so the benchmark is skipped
    // instead of timing the wrong backend.
    if (!backend->renderer || backend->renderer->getBackendName() != name) return nullptr;
    backend->atlas = makeAtlas();
    current = std::move(backend);
    currentName = name;
    return current.get();
}

void bootDirector() {
    Director* director = Director::getInstance();
    GLView* view = GLView::createWithFrameSize("bench", Size(kFrameWide, kFrameHigh));
    // 640 / 320 and 1136 / 568 are both 2, so the design area fills the frame without bars or
    // cropping.
    view->setDesignResolutionSize(320, 568, ResolutionPolicy::FixedWidth);
    director->setOpenGLView(view);
    director->setContentScaleFactor(2);
}

// The scene: N sprites in one batch, seeded, so every run draws the same frame.
RefPtr<Node> buildScene(Texture* atlas, int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    RefPtr<Node> root = Node::create();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(atlas);
    root->addChild(batch);
    for (int i = 0; i < count; ++i) {
        // The sprites cycle through the atlas: i = 21 takes cell 5, whose corner is at pixel (64,
        // 64).
        int cell = i % 16;
        Rect pixels((cell % 4) * kCell, (cell / 4) * kCell, kCell, kCell);
        SpriteFrame* frame = SpriteFrame::createWithPixels(atlas, pixels, false, Point(), Size(kCell, kCell));
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(unit(random) * 320, unit(random) * 568);
        sprite->setRotation(unit(random) * 360);
        // Braces evaluate left to right, so the three random draws always land in the same
        // channels. Adding or moving a draw changes every later sprite.
        sprite->setColor(Color3B{static_cast<uint8_t>(128 + unit(random) * 127),
                                 static_cast<uint8_t>(128 + unit(random) * 127),
                                 static_cast<uint8_t>(128 + unit(random) * 127)});
        batch->addChild(sprite);
    }
    // Drained only once everything hangs from root, and the callers already hold the atlas in a
    // RefPtr.
    AutoreleasePool::getInstance().drain();
    return root;
}

// The quads the engine makes for the scene, in frame pixels, for the raw call.
void collectQuads(Node* root, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    const float scale = 2;  // frame pixels per design point
    for (Node* batch : root->children()) {
        for (Node* child : batch->children()) {
            // The cast holds because buildScene puts nothing but sprites under the batch.
            auto* sprite = static_cast<Sprite*>(child);
            // The sprite's transform has to act first, then the batch's. Root's own is left out,
            // as buildScene never moves root.
            AffineTransform t = batch->getNodeToParentTransform().concat(sprite->getNodeToParentTransform());
            Color4B color = sprite->getVertexColor();
            // Taken before this sprite's vertices are added. The fourth sprite has base 12 and so
            // the indices 12, 13, 14, 12, 14, 15.
            int base = static_cast<int>(vertices.size());
            for (const Vertex& v : sprite->getQuad()) {
                Point p = t.apply(v.position);
                // Design y points up and SDL's points down: (100, 500) lands at (200, 1136 - 1000
                // = 136).
                vertices.push_back(SDL_Vertex{{p.x * scale, kFrameHigh - p.y * scale},
                                              {color.r, color.g, color.b, color.a},
                                              {v.texCoord.x, v.texCoord.y}});
            }
            for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
        }
    }
}

// The engine's frame: traversal, batching, one draw call, present, wait.
struct EngineFrame {
    SdlFrameRenderer& renderer;
    RefPtr<Node> root;

    void draw() {
        renderer.beginFrame();
        root->visit(renderer.context(), AffineTransform::identity());
        renderer.endFrame();
        // RawFrame::draw ends with the same wait, so both sides carry the same read-back cost.
        waitForFrame(renderer.getSdlRenderer());
    }
};

// The same quads, made once, sent with one raw call.
struct RawFrame {
    // Both pointers are borrowed from the Backend, which has to outlive this frame.
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    void draw() {
        // The engine draws through this same renderer between raw frames, so target, blend mode
        // and colour are set again each time instead of relying on what it left.
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        SDL_RenderPresent(renderer);
        waitForFrame(renderer);
    }
};

// EngineFrame has a reference member and can't be default-constructed, so both start null and
// makeFrames fills them. They stay null when it returns false.
struct Frames {
    std::unique_ptr<EngineFrame> engine;
    std::unique_ptr<RawFrame> raw;
};

bool makeFrames(benchmark::State& state, const std::string& backendName, Frames& frames) {
    Backend* backend = backendFor(backendName);
    if (!backend) {
        // The state is already marked as skipped, so callers just return without entering their
        // loop.
        state.SkipWithError(("the " + backendName + " renderer does not start here").c_str());
        return false;
    }
    bootDirector();
    RefPtr<Node> root = buildScene(backend->atlas.get(), static_cast<int>(state.range(0)));
    frames.raw = std::make_unique<RawFrame>(
        RawFrame{backend->renderer->getSdlRenderer(), backend->atlas->getSdlTexture(), {}, {}});
    // Reads the very tree the engine will draw, so both show the same picture: 300 sprites become
    // 1200 vertices and 1800 indices.
    collectQuads(root.get(), frames.raw->vertices, frames.raw->indices);
    frames.engine = std::make_unique<EngineFrame>(EngineFrame{*backend->renderer, root});
    // Warm up both paths (shader compiles, first uploads) outside the measurement.
    for (int i = 0; i < 3; ++i) {
        frames.engine->draw();
        frames.raw->draw();
    }
    return true;
}

void engineFrame(benchmark::State& state, const std::string& backendName) {
    Frames frames;
    if (!makeFrames(state, backendName, frames)) return;
    for (auto _ : state) frames.engine->draw();
    // Read once after the loop, so it is not a sum over the iterations.
    state.counters["draw_calls"] = static_cast<double>(frames.engine->renderer.getFrameDrawCalls());
}

void rawFrame(benchmark::State& state, const std::string& backendName) {
    Frames frames;
    if (!makeFrames(state, backendName, frames)) return;
    for (auto _ : state) frames.raw->draw();
    state.counters["draw_calls"] = 1;
}

// Engine and raw frames alternately, so both see the same machine load; reports each one's mean
// and their ratio.
void pairedFrames(benchmark::State& state, const std::string& backendName) {
    using Clock = std::chrono::steady_clock;
    Frames frames;
    if (!makeFrames(state, backendName, frames)) return;
    Clock::duration engineTime{};
    Clock::duration rawTime{};
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        frames.engine->draw();
        Clock::time_point t1 = Clock::now();
        frames.raw->draw();
        // The clock is read before either total is updated, so the bookkeeping falls outside both
        // spans.
        rawTime += Clock::now() - t1;
        engineTime += t1 - t0;
    }
    double n = static_cast<double>(state.iterations());
    double engineMs = std::chrono::duration<double, std::milli>(engineTime).count() / n;
    double rawMs = std::chrono::duration<double, std::milli>(rawTime).count() / n;
    state.counters["engine_ms"] = engineMs;
    state.counters["raw_ms"] = rawMs;
    // The benchmark's own time covers both draws together, so these counters carry the comparison:
    // 3 ms against 2 ms gives 1.5.
    state.counters["ratio"] = engineMs / rawMs;
    state.counters["draw_calls"] = static_cast<double>(frames.engine->renderer.getFrameDrawCalls());
}

// Traversal and vertex building alone: the context has no renderer, so its flush sends nothing.
void engineCpuOnly(benchmark::State& state) {
    bootDirector();
    RefPtr<Texture> atlas = makeAtlas();
    RefPtr<Node> root = buildScene(atlas.get(), static_cast<int>(state.range(0)));
    RenderContext context(nullptr);
    // Same size and scale as the real frame, so the vertices are built as they would be for
    // drawing.
    context.setFrameTarget(RenderTarget{nullptr, kFrameWide, kFrameHigh, 2});
    for (auto _ : state) {
        root->visit(context, AffineTransform::identity());
        // Closes each pass as a frame's end would, so no geometry is left pending for the next
        // iteration.
        context.flush();
    }
}

// BENCHMARK takes a function of the state alone, so these wrappers bind the backend name, which
// has to match the name the renderer reports.
void BM_EngineFrame_GLES2(benchmark::State& state) {
    engineFrame(state, "opengles2");
}
void BM_RawGeometry_GLES2(benchmark::State& state) {
    rawFrame(state, "opengles2");
}
void BM_EngineFrame_Software(benchmark::State& state) {
    engineFrame(state, "software");
}
void BM_RawGeometry_Software(benchmark::State& state) {
    rawFrame(state, "software");
}
void BM_EngineCpuOnly(benchmark::State& state) {
    engineCpuOnly(state);
}

void BM_Paired_GLES2(benchmark::State& state) {
    pairedFrames(state, "opengles2");
}
void BM_Paired_Software(benchmark::State& state) {
    pairedFrames(state, "software");
}

// Registered in runs of one backend, because each change of name makes backendFor build a new
// renderer. Real time is used since work done outside the calling thread would not show in its CPU
// time.
BENCHMARK(BM_EngineFrame_GLES2)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawGeometry_GLES2)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineFrame_Software)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawGeometry_Software)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Paired_GLES2)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Paired_Software)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineCpuOnly)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before SDL_Init, which reads it. A driver chosen by the user is kept.
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("SDL_Init: %s", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // SDL_Quit is not called: backendFor's static backend is destroyed after main returns and
    // still needs SDL then.
    benchmark::Shutdown();
    return 0;
}
