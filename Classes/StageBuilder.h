#pragma once
#include <box2d/b2_body.h>

#include <string>

#include "rube/SceneLoader.h"

class GameScene;
class B2BodyNode;
namespace engine {
class Node;
}

// Builds one stage from its R.U.B.E. scene file ("<area ID>-<stage name>.json", or the file the scene
// names in stageFileName with its text) into a new world of the scene: every body gets its node and game type
// from its custom properties ("imageType", "imageName", "type", "imageScale", "enemyName"), the "fill" areas
// are baked into one texture, and the spike bar lies under everything.
//
// Bad content is reported with the file and the reason, and the stage is built as far as it goes: an
// unreadable file leaves only the spike bar; a missing sprite frame leaves that body without a picture.
class StageBuilder {
public:
    static constexpr uint16_t kEnemyCategory = 0x0004;

    virtual ~StageBuilder() = default;
    virtual GameScene* getScene() const { return scene; }
    virtual void setScene(GameScene* newScene) { scene = newScene; }

    void build();
    // "area1-3.json" for the stage named 3 of area1.
    std::string getFileName() const;

private:
    void readStage(const std::string& fileName);
    void addBodyNode(b2Body* body, engine::Node* fillContainer);
    engine::Node* makeBodySprite(b2Body* body, std::string frameName, float scale);
    void bakeFills(engine::Node* fillContainer);
    void addSpikeBar();
    std::string describe(const b2Body* body) const;

    GameScene* scene = nullptr;
    rube::SceneLoader loader{false};
    std::string fileName;
    int enemies = 0;
};
