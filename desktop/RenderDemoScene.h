#pragma once
#include "engine/scene/Scene.h"

namespace desktop {

// A developer scene that shows every drawing feature on one screen: sprites from an atlas, a batch
// with a child of a batched sprite, both label kinds with Japanese text and an outline, a nine-slice
// panel, draw-node shapes, a render texture and a running action; a touch puts a mark under the
// finger. Golden pictures are taken of it.
class RenderDemoScene : public engine::Scene {
public:
    static RenderDemoScene* create();
    bool init() override;

private:
    RenderDemoScene() = default;
    void addBackground();
    void addLabels();
    void addAtlasSprites();
    void addBatch();
    void addPanel();
    void addShapes();
    void addRenderTexture();
    void followTouches();
};

}  // namespace desktop
