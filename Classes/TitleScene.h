#pragma once
#include <box2d/b2_world.h>

#include <memory>
#include <string>
#include <vector>

#include "BatchNodeLayer.h"
#include "HaveMoldField.h"
#include "MoldType.h"
#include "TitleMold.h"
#include "VaskButton.h"
#include "VaskTextButton.h"
#include "VaskelScene.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/media/UILayout.h"

namespace engine {
class Event;
class EventCustom;
class Touch;
}  // namespace engine

// The home screen: the mold tree with the waiting molds in its crown and the harvested ones on the
// ground, the start and mold-change buttons, the mold counter, and the one-time stories and prompts
// around the harvest. The tree's own small world steps 1/180 s a frame.
class TitleScene : public VaskelScene {
public:
    // Sprite tags of the molds, and the harvest cooldown marker under dialogLayer.
    static constexpr int kWaitingTag = 2000;
    static constexpr int kFallenTag = 2001;
    static constexpr int kCooldownTag = 2002;
    // Tags of the tree's direct children: the tree itself and the dancing figures.
    static constexpr int kTreeTag = 1;
    static constexpr int kDancerTag = 100;
    // The shake or hop running on a tree child.
    static constexpr int kShakeActionTag = 100;
    static constexpr float kStepSeconds = 1.0f / 180;
    // After the scene's buttons, dialogs and every scene-graph listener.
    static constexpr int kTouchPriority = 1000000000;
    static constexpr const char* kMusic = "bgm/oo39_ys067.mp3";

    static engine::Scene* createScene();
    static TitleScene* create();
    ~TitleScene() override;
    bool init() override;
    ResourceRequest* getResource() override;

    void updateFirst(float dt);
    // dt is not used: the world takes one fixed step a frame.
    void update(float dt) override;
    void updateButton();
    void goStageSelect();
    void moldTypeChanged(engine::EventCustom* event);
    void selectMold();
    void viewNotifySetting(float dt);
    void nomoldsResponceOK(engine::EventCustom* event);
    void nomoldsResponceSetting(engine::EventCustom* event);

    void initPhysics();
    TitleMold* addMold(const engine::Point& position, MoldType* type);
    void updateWaitMold(float dt);
    bool onTouch(engine::Touch* touch, engine::Event* event);
    void onTouchMove(engine::Touch* touch, engine::Event* event);
    void shakeTree(const engine::Point& point);
    void tweetSpecialMold(MoldType* type);

    b2World* getWorld() const { return world.get(); }
    engine::UILayout* getTree() const { return tree; }
    BatchNodeLayer* getMoldBatch() const { return moldBatch; }
    BatchNodeLayer* getLightBatch() const { return lightBatch; }
    HaveMoldField* getMoldCounter() const { return moldCounter; }
    TitleMold* getSpecialMold() const { return specialMold; }
    engine::Node* getEffectLayer() const { return effectLayer; }
    engine::Node* getDialogLayer() const { return dialogLayer; }
    VaskTextButton* getStartButton() const { return startButton; }
    VaskButton* getMoldChangeButton() const { return moldChangeButton; }
    // The boxes new molds are placed in, in scene points.
    engine::Rect crownBox() const;
    engine::Rect groundDropBox() const;

protected:
    TitleScene() = default;

private:
    void addBackgroundAndTree(const engine::Size& visible);
    void addButtons(const engine::Size& visible);
    void addTouchListener();
    void listen(const std::string& eventName, const std::function<void(engine::EventCustom*)>& callback);
    void startFirstLaunchStory();
    void populateTree();
    void settleWorld();
    void syncSprites();
    void releaseStuckStartButton();
    TitleMold* addWaitingMold(MoldType* type);
    void addSpawnEffect(const engine::Point& point);
    int countMolds() const;
    void shakeTreeChildren(const engine::Point& point);
    // True when a story took over the harvest call.
    bool startHarvestStory(TitleMold* mold);
    bool pickUpSpecialMold(const engine::Point& location);
    void openEmptyTreePrompt();
    void onNewMoldFirstOK(engine::EventCustom* event);
    void onNewMoldOK(MoldType* type);
    void openGotMoldAlert();
    void onGotMoldOK(engine::EventCustom* event);
    // Replaces this screen by `next` through the loading scene and takes the screen down; safe from
    // inside one of the screen's own touch or event handlers.
    void leaveFor(engine::Scene* next);

    std::unique_ptr<b2World> world;
    engine::UILayout* tree = nullptr;
    BatchNodeLayer* moldBatch = nullptr;
    BatchNodeLayer* lightBatch = nullptr;
    HaveMoldField* moldCounter = nullptr;
    // The special mold on the tree or the ground; not owned, null when there is none.
    TitleMold* specialMold = nullptr;
    engine::Node* effectLayer = nullptr;
    engine::Node* dialogLayer = nullptr;
    VaskTextButton* startButton = nullptr;
    VaskButton* moldChangeButton = nullptr;
    // The scene's own listeners, so that only these go with the scene.
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    std::vector<engine::RefPtr<engine::EventListener>> customListeners;
};
