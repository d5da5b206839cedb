#pragma once
#include <box2d/b2_world.h>

#include <memory>
#include <string>

#include "VaskelScene.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

class B2BodyNode;
class CommandStack;
class DirectionUpdater;
class GameContactListener;
class GameSceneHelper;
class Gun;
class HaveMoldField;
class StageData;
class TimeField;
class UseMoldField;
class VaskButton;

// The stage screen: one stage's world, the layers the play happens in, the HUD and its buttons. What
// happens between the first frame and leaving is delegated to one game state at a time; the states
// reach everything through the members below.
//
// Layout: `gameLayer` sits at (0, visible height - 430), so the 320 x 430 play area touches the top of
// every screen. The state node (z 60), `hudNode` (65) and `dialogNode` (70) are children of this
// layer, not of `gameLayer`: they do not zoom with the destruction's camera.
class GameScene : public VaskelScene {
public:
    static constexpr float kPlayAreaHeight = 430;
    static constexpr int kStateNodeZ = 60;
    static constexpr int kHudZ = 65;
    static constexpr int kDialogZ = 70;

    static GameScene* create();
    static engine::Scene* createScene();
    bool init() override;

    virtual StageData* getStage() const { return stage; }
    // Must be called before the scene is shown.
    virtual void setStage(StageData* newStage) { stage = newStage; }

    ResourceRequest* getResource() override;
    // VaskelScene::setState, with a debug line naming the new state.
    void setState(VaskelGameState* next);
    // Shows the play time.
    void update(float dt) override;

    void updateFirst(float dt);
    // Builds the stage into a new world and installs the contact listener on it.
    void initPhysics();
    // Counts `n` more molds shot; outside tutorial stages they are taken from the player's stock.
    void addShootMold(int n);
    // Called by the rules when a mold is destroyed; changes nothing.
    void addDeadMold(int n);

    void doRetry();
    // Only while aiming: the explain panel, or on tutorial stages the tutorial.
    void doMenu();
    void doHelp();
    void returnStageSelect();
    // The next stage when it is open and not yet cleared; otherwise stage select.
    void nextStage();

    // The members the states and the rules work on. Nodes are borrowed from the scene graph.
    StageData* stage = nullptr;
    // A stage file built instead of the stage's own: its name (for messages) and its text, as the
    // physics scene for level designers opens edited files. Empty name: the stage's own file, found
    // through the search paths.
    std::string stageFileName;
    std::string stageFileText;
    engine::Layer* gameLayer = nullptr;
    engine::Node* stageNode = nullptr;
    engine::Node* frontNode = nullptr;
    engine::Node* hudNode = nullptr;
    engine::SpriteBatchNode* effectBatch = nullptr;
    engine::Node* enemyNode = nullptr;
    engine::Node* enemyBatchNode = nullptr;
    engine::Node* dialogNode = nullptr;
    Gun* gun = nullptr;
    DirectionUpdater* directionUpdater = nullptr;
    std::unique_ptr<b2World> world;  // created by the stage builder
    std::unique_ptr<GameSceneHelper> helper;
    // The mold in flight; null once it rests, leaves, sticks or dies.
    B2BodyNode* latestMold = nullptr;
    std::unique_ptr<GameContactListener> contactListener;
    std::unique_ptr<CommandStack> commandStack;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    VaskButton* retryButton = nullptr;
    VaskButton* menuButton = nullptr;
    VaskButton* helpButton = nullptr;  // tutorial stages only
    UseMoldField* useMoldField = nullptr;
    HaveMoldField* haveMoldField = nullptr;
    TimeField* timeField = nullptr;
    int shootMoldCount = 0;
    // A finger is down on the screen (and was not taken by a button).
    bool touching = false;
    // Milliseconds.
    double playTime = 0.0;

protected:
    GameScene();
    ~GameScene() override;

private:
    void buildPlayArea(const engine::Size& visible);
    void addEnemyBatches();
    void buildHud(const engine::Size& visible);
    void listenToTouches();
    // The change of screen to a new stage screen for `next`.
    void changeToStage(StageData* next);
    bool isAiming() const;
    void destroyWorld();
};
