/*
 * Builds the node tree of a layout from JSON text. The header fields and the root are read first,
 * then the children recursively: each entry is made by its type, given the common fields, filled
 * with its own children and only then added to its parent. All steps share one field reader, so
 * the first structural error stops the walk and becomes the result. A picture that cannot be found
 * is only logged, and an empty sprite takes its place.
 */
#include "engine/media/detail/LayoutReader.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/media/UILayout.h"
#include "engine/media/detail/JsonFields.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

using Need = JsonFields::Need;
using rapidjson::Value;

constexpr const char* kTag = "layout";
constexpr int kMaxDepth = 32;
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

class LayoutReader {
public:
    // Keeps a reference to the name, not a copy, so the string must outlive the reader.
    explicit LayoutReader(const std::string& sourceName) : source_(sourceName) {}

    bool read(const std::string& text, UILayout& root) {
        rapidjson::Document document;
        if (!in_.parse(text, document)) return false;
        std::string format;
        in_.string(document, "", "format", format, Need::Required);
        if (in_.ok() && format != "zorvel-layout") return in_.fail("format", "must be \"zorvel-layout\"");
        int version = 0;
        // The lower and upper limits are both 1, so no other version is accepted.
        in_.integer(document, "", "version", version, 1, 1, Need::Required);
        const Value* rootValue = in_.object(document, "", "root", Need::Required);
        // This also catches errors in the format or version above, since the lookup returns null
        // once one is recorded.
        if (!rootValue) return false;
        Size size;
        in_.size(*rootValue, "root", "size", size);
        // The size reader treats the field as optional, so its presence is checked here. A size of
        // [0, 0] is accepted.
        if (in_.ok() && !rootValue->HasMember("size")) return in_.fail("root.size", "missing");
        root.setContentSize(size);
        readCommon(*rootValue, "root", root);
        bool touch = false;
        in_.boolean(*rootValue, "root", "touchEnabled", touch);
        // Touch is switched on only if the root's own fields were good, but an error among the
        // children can still follow; the caller then drops the root.
        if (in_.ok()) root.setTouchEnabled(touch);
        readChildren(*rootValue, "root", root, 1);
        return in_.ok();
    }

    const std::string& error() const { return in_.error(); }

private:
    // The fields every node has; anchor and position keep the node's defaults when absent.
    void readCommon(const Value& value, const std::string& path, Node& node) {
        // Name, scale, rotation, z, opacity and visibility start from fixed values instead, so
        // leaving them out sets these on the node: an empty name, scale 1, no rotation, z 0, full
        // opacity, visible.
        std::string name;
        int tag = node.getTag();
        Point position = node.getPosition();
        Point anchor = node.getAnchorPoint();
        float scale = 1, rotation = 0;
        int z = 0, opacity = 255;
        bool visible = true;
        in_.string(value, path, "name", name);
        in_.integer(value, path, "tag", tag, kIntMin, kIntMax);
        in_.point(value, path, "position", position);
        in_.point(value, path, "anchor", anchor);
        in_.number(value, path, "scale", scale);
        // The common scale serves as the default for each axis, so it must be read first: scale 2
        // with scaleY 3 gives 2 across and 3 down.
        float scaleX = scale, scaleY = scale;
        in_.number(value, path, "scaleX", scaleX);
        in_.number(value, path, "scaleY", scaleY);
        in_.number(value, path, "rotation", rotation);
        in_.integer(value, path, "z", z, kIntMin, kIntMax);
        in_.integer(value, path, "opacity", opacity, 0, 255);
        in_.boolean(value, path, "visible", visible);
        // Nothing is applied unless every field was read well, so a node gets all of its common
        // fields or none.
        if (!in_.ok()) return;
        node.setName(name);
        node.setTag(tag);
        node.setAnchorPoint(anchor);
        node.setPosition(position);
        node.setScale(scaleX, scaleY);
        node.setRotation(rotation);
        node.setLocalZOrder(z);
        node.setOpacity(static_cast<uint8_t>(opacity));
        node.setVisible(visible);
    }

    void readChildren(const Value& value, const std::string& path, Node& parent, int depth) {
        const Value* children = in_.array(value, path, "children");
        if (!children) return;
        // The root's list has depth 1, so nodes may sit up to 32 levels below the root. A children
        // key on a node at level 32 fails even when its array is empty. The limit also bounds this
        // recursion.
        if (depth > kMaxDepth) {
            in_.fail(JsonFields::join(path, "children"), "nested deeper than " + std::to_string(kMaxDepth));
            return;
        }
        for (size_t i = 0; in_.ok() && i < children->Size(); ++i) {
            std::string childPath = JsonFields::index(JsonFields::join(path, "children"), i);
            const Value& entry = (*children)[i];
            if (!entry.IsObject()) {
                in_.fail(childPath, "must be an object");
                return;
            }
            Node* child = makeNode(entry, childPath);
            if (!child) return;
            readCommon(entry, childPath, *child);
            readChildren(entry, childPath, *child, depth + 1);
            // Added after its own subtree is complete, so a child whose fields or descendants
            // failed is never attached.
            if (in_.ok()) parent.addChild(child, child->getLocalZOrder());
        }
    }

    Node* makeNode(const Value& entry, const std::string& path) {
        std::string type;
        in_.string(entry, path, "type", type, Need::Required);
        if (!in_.ok()) return nullptr;
        if (type == "node") {
            Node* node = Node::create();
            Size size;
            in_.size(entry, path, "size", size);
            node->setContentSize(size);
            return in_.ok() ? node : nullptr;
        }
        if (type == "sprite") return makeSprite(entry, path);
        in_.fail(path + ".type", "must be \"node\" or \"sprite\", not \"" + type + "\"");
        return nullptr;
    }

    Sprite* makeSprite(const Value& entry, const std::string& path) {
        if (entry.HasMember("size")) {
            in_.fail(path + ".size", "a sprite takes its size from its picture");
            return nullptr;
        }
        std::string frame, image;
        in_.string(entry, path, "frame", frame);
        in_.string(entry, path, "image", image);
        // Empty strings count as absent. The two sides are equal when both names are given or
        // neither is; an empty frame with image "a.png" passes and uses the image.
        if (in_.ok() && frame.empty() == image.empty()) {
            in_.fail(path, "a sprite needs exactly one of \"frame\" and \"image\"");
        }
        if (!in_.ok()) return nullptr;
        Sprite* sprite = frame.empty() ? spriteOfImage(image, path) : spriteOfFrame(frame, path);
        // The null from a missing picture ends here. Passed on, it would make the child loop stop
        // without an error and lose the remaining children.
        return sprite ? sprite : Sprite::create();
    }

    Sprite* spriteOfFrame(const std::string& frame, const std::string& path) {
        // The frame must be in the cache before the layout is read; nothing here loads a sprite
        // sheet.
        if (SpriteFrameCache::getInstance()->hasSpriteFrame(frame))
            return Sprite::createWithSpriteFrameName(frame);
        // Logged without recording an error in the field reader, so reading goes on.
        logError(kTag, "%s: key %s.frame: no sprite frame \"%s\" in the cache, the sprite is empty",
                 source_.c_str(), path.c_str(), frame.c_str());
        return nullptr;
    }

    Sprite* spriteOfImage(const std::string& image, const std::string& path) {
        Sprite* sprite = Sprite::create(image);
        if (!sprite) {
            logError(kTag, "%s: key %s.image: cannot load \"%s\", the sprite is empty", source_.c_str(),
                     path.c_str(), image.c_str());
        }
        return sprite;
    }

    const std::string& source_;
    JsonFields in_;
};

}  // namespace

bool readLayoutText(const std::string& text, const std::string& sourceName, UILayout& root,
                    std::string& error) {
    LayoutReader reader(sourceName);
    if (reader.read(text, root)) return true;
    error = reader.error();
    return false;
}

}  // namespace engine
