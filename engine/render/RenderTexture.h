#pragma once
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

enum class ImageFormat { PNG, JPEG };

// A texture drawn into, shown centred on the node's position (anchor (0.5, 0.5), content size = the
// size in points). Its pixel size is the size in points times the content scale factor (100 x 100
// points are 200 x 200 pixels for "HD" content).
//
// Drawing: begin (optionally with a clear colour), visit any nodes, end. A node visited is drawn with
// its own node-to-parent transform, the texture's lower-left corner being the origin, whether or not
// it belongs to a scene. Works at any time, inside or outside the director's draw phase, and a render
// texture can be drawn into another one (not into itself).
class RenderTexture : public Node {
public:
    // Width and height in points; null (logged) for an empty size or when the renderer refuses.
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);

    void begin();
    // Colour components 0..1; values outside are clamped (255 reads as 1).
    void beginWithClear(float r, float g, float b, float a);
    // Draws `node` into the texture; only between begin and end.
    void visitNode(Node* node);
    void end();
    // Clears the whole texture, also outside begin/end.
    void clear(float r, float g, float b, float a);
    bool isDrawing() const { return drawing_; }

    // Writes the texture to `fileName` in the writable directory, as JPEG (".jpg", ".jpeg") or PNG
    // (".png") by the extension, replacing an earlier file; finished when it returns. Refused (false,
    // logged) for a name that is not a plain file name, an unknown extension, or a failed write.
    bool saveToFile(const std::string& fileName);
    bool saveToFile(const std::string& fileName, ImageFormat format);
    // The pixels as a new 32-bit ARGB surface (caller frees), null when they cannot be read.
    SDL_Surface* newImage();

    Sprite* getSprite() const { return sprite_.get(); }
    Texture* getTexture() const { return texture_.get(); }
    PixelFormat getPixelFormat() const { return format_; }

    void draw(RenderContext& context, const AffineTransform& transform) override;

private:
    RenderTexture() = default;
    ~RenderTexture() override;
    void clearTarget(float r, float g, float b, float a);

    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;  // shows the texture; not a child
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool drawing_ = false;
};

}  // namespace engine
