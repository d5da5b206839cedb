/*
 * Turns a stage file into physics bodies and the nodes that show them. build makes the world, lets
 * the loader fill it, gives the loaded bodies their nodes, bakes the patterned areas and adds the
 * spike bar last. The loader is still asked for names and custom properties after the reading, so
 * it has to live as long as the build. setScene must come before build.
 */
#include "StageBuilder.h"

#include <box2d/b2_world.h>

#include "AreaData.h"
#include "B2BodyNode.h"
#include "GB2ShapeCache.h"
#include "GameScene.h"
#include "MoldType.h"
#include "PatternedBodyNode.h"
#include "StageData.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/DrawNode.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

namespace {

constexpr const char* kSpikeShape = "toge";
constexpr int kSpikeBarZ = 55;

// Walks the whole subtree, since a drawing may sit below a node that is no DrawNode itself.
void freeDrawings(engine::Node* node) {
    if (auto* drawing = dynamic_cast<engine::DrawNode*>(node)) drawing->freeDrawing();
    for (engine::Node* child : node->getChildren()) freeDrawings(child);
}

}  // namespace

// The scene must have a stage and the stage must be linked to its area, as both are followed here.
std::string StageBuilder::getFileName() const {
    StageData* stage = scene->getStage();
    return stage->getArea()->getID() + "-" + stage->getName() + ".json";
}

void StageBuilder::build() {
    fileName = scene->stageFileName.empty() ? getFileName() : scene->stageFileName;
    // The world must exist before readStage, which hands it to the loader to fill.
    scene->world = std::make_unique<b2World>(b2Vec2(0, -10));
    readStage(fileName);

    engine::Node* fillContainer = engine::Node::create();
    fillContainer->setAnchorPoint(engine::Point(0, 0));
    // Box2D puts new bodies at the head of its list, so the last one loaded comes first. The spike
    // bar's body is created after this loop and so does not pass through addBodyNode.
    for (b2Body* body = scene->world->GetBodyList(); body; body = body->GetNext()) {
        addBodyNode(body, fillContainer);
    }
    bakeFills(fillContainer);
    addSpikeBar();
    // After a failed read the count is 0 too, so this line is logged besides the read error.
    if (enemies == 0) engine::logError("stage", "%s: the stage has no robot", fileName.c_str());
}

void StageBuilder::readStage(const std::string& name) {
    std::string text = scene->stageFileName.empty()
                           ? engine::FileUtils::getInstance()->getStringFromFile(name)
                           : scene->stageFileText;
    if (text.empty()) {
        engine::logError("stage", "%s: cannot read the stage file; only the spike bar is built",
                         name.c_str());
        return;
    }
    std::string error;
    if (!loader.readFromString(text, error, scene->world.get())) {
        engine::logError("stage", "%s: %s; only the spike bar is built", name.c_str(), error.c_str());
    }
}

std::string StageBuilder::describe(const b2Body* body) const {
    std::string name = loader.getBodyName(body);
    return name.empty() ? std::string("a body without a name") : "body \"" + name + "\"";
}

// Picks the node by imageType: "fill" draws into the container to be baked, "sprite" carries its
// own picture, and other values get an empty node, so the body still has a node to hold its type.
void StageBuilder::addBodyNode(b2Body* body, engine::Node* fillContainer) {
    std::string imageType = loader.getCustomString(body, "imageType", "");
    std::string imageName = loader.getCustomString(body, "imageName", "");
    std::string type = loader.getCustomString(body, "type", "");
    B2BodyNode* node = nullptr;
    if (imageType == "fill") {
        engine::SpriteFrame* pattern =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(imageName);
        if (!pattern) {
            engine::logError("stage", "%s: %s: no sprite frame %s for its pattern", fileName.c_str(),
                             describe(body).c_str(), imageName.c_str());
        }
        PatternedBodyNode* fill = PatternedBodyNode::create(body, pattern);
        // Metres become points at 100 to the metre: a body at (1.6, 2.4) puts its fill at (160,
        // 240).
        fill->setPosition(body->GetPosition().x * 100, body->GetPosition().y * 100);
        fillContainer->addChild(fill);
        // The picture ends up in the baked texture, so the body's own node is left empty and
        // serves its type.
        node = B2BodyNode::create(body, engine::Node::create());
        node->addTo(scene->stageNode);
    } else if (imageType == "sprite") {
        engine::Node* sprite = makeBodySprite(body, imageName, loader.getCustomFloat(body, "imageScale", 0));
        node = B2BodyNode::create(body, sprite);
        if (type == "enemy") {
            node->addTo(scene->enemyNode);
            node->setCategoryBit(kEnemyCategory);
        } else {
            node->addTo(scene->stageNode);
        }
    } else {
        node = B2BodyNode::create(body, engine::Node::create());
        node->addTo(scene->stageNode);
    }
    node->setType(type);
    if (type == "enemy") {
        ++enemies;
        node->getMap()["enemyName"] = loader.getCustomString(body, "enemyName", "");
    }
}

// "mold.png" in a stage file stands for the picture of the mold type held in the game data. The
// name is passed by value so that it can be swapped before the lookup.
engine::Node* StageBuilder::makeBodySprite(b2Body* body, std::string frameName, float scale) {
    if (frameName == "mold.png") frameName = GameData::getInstance()->getMoldType()->getFileName();
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        engine::logError("stage", "%s: %s: no sprite frame %s; the body shows nothing", fileName.c_str(),
                         describe(body).c_str(), frameName.c_str());
        return engine::Node::create();
    }
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
    sprite->setScale(scale);
    return sprite;
}

// Draws the fills once into a texture of the visible size, so later frames draw one picture
// instead of each patterned shape. The container itself is not added to the scene.
void StageBuilder::bakeFills(engine::Node* fillContainer) {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* baked =
        engine::RenderTexture::create(static_cast<int>(visible.width), static_cast<int>(visible.height));
    baked->beginWithClear(0, 0, 0, 0);
    baked->visitNode(fillContainer);
    baked->end();
    // The container is not drawn again, but it lives until the frame ends: its outlines' triangles
    // (a dot per point) would be held through the rest of the stage's set-up.
    freeDrawings(fillContainer);
    baked->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    scene->stageNode->addChild(baked);
}

void StageBuilder::addSpikeBar() {
    // A default b2BodyDef gives a static body, so neither gravity nor a hit moves the bar.
    b2BodyDef def;
    b2Body* body = scene->world->CreateBody(&def);
    GB2ShapeCache* shapes = GB2ShapeCache::sharedGB2ShapeCache();
    if (!shapes->hasShape(kSpikeShape)) {
        engine::logError("stage",
                         "%s: the shape catalog has no \"%s\"; molds and robots fall through the bar",
                         fileName.c_str(), kSpikeShape);
    }
    shapes->addFixturesToBody(body, kSpikeShape);
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("toge.png");
    // An empty node replaces a missing picture, so the bar still works as the "deadline" body.
    engine::Node* picture = sprite ? static_cast<engine::Node*>(sprite) : engine::Node::create();
    if (!sprite)
        engine::logError("stage", "%s: no sprite frame toge.png for the spike bar", fileName.c_str());
    picture->setAnchorPoint(engine::Point(0, 0));
    picture->setLocalZOrder(kSpikeBarZ);
    B2BodyNode* node = B2BodyNode::create(body, picture);
    node->addTo(scene->gameLayer);
    node->setType("deadline");
    node->setTransform(engine::Point(0, -30), 0);
    // At once, or the bar shows at the origin until the first world step.
    node->syncPos();
}
