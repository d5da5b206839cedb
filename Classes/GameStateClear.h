#pragma once
#include <memory>
#include <string>

#include "StageUData.h"
#include "TimeField.h"
#include "UseMoldField.h"
#include "VaskelGameState.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/media/Armature.h"
#include "engine/media/ParticleSystem.h"
#include "engine/render/Sprite.h"

class GameScene;

// The last state of a stage: the run's record against the stored one, analytics, and the result
// presentation on a fixed timeline (s after startUp): the world runs on until 2.0, clear effect at
// 2.0, result panel 2.5, numbers 3.0, then after 0.8 s the star dialog (it waits for a tap) or the
// new-record banner, or after 0.2 s the buttons: next, back to stage select, share.
//
// The run is stored once (when it beats the record) by whichever comes first: next, back, the game
// going to the background, or the state ending in any other way (a retry, the scene going).
class GameStateClear : public VaskelGameState {
public:
    // Raised by the application when it goes to the background.
    static constexpr const char* kEnterBackgroundEvent = "app_enter_background";
    static constexpr const char* kScreenshotFile = "screenshot.jpg";

    static GameStateClear* create();
    ~GameStateClear() override;

    virtual GameScene* getScene() const { return scene; }
    virtual void setScene(GameScene* newScene) { scene = newScene; }

    void startUp() override;
    void endState() override;
    void update(float dt) override;

    void update1(float dt);
    void update2(float dt);
    void update3(float dt);
    // The run won more stars than the stored record.
    bool isUpdateStar() const;
    // The run beats the stored record.
    bool isUpdateBest() const;
    void getStar(float dt);
    void afterStar(float dt);
    void newRecord(float dt);
    void displayBtn(float dt);
    // Stores the run if it beats the record; acts at most once.
    void reflectData();
    // The share button: a picture of the play area with the run's numbers, and the text.
    void share();

    // "share_clear" with the area, stage, molds and time of `run`, the game's link and the hash tag.
    static std::string shareText(const StageUData& run);

    const StageUData* getResult() const { return result.get(); }
    engine::Node* getRootNode() const { return rootNode.get(); }
    engine::Node* getStarNode() const { return starNode.get(); }

protected:
    GameStateClear() = default;

private:
    void addPanelSprites();
    void addFields();
    void addClearEffect();
    void listen();
    void addStarConditions();
    void waitForTap(float dt);
    void setTouchBegan(std::function<bool()> handler);
    void sendAnalytics();

    GameScene* scene = nullptr;
    // In the scene's dialog node, at the screen's origin. Held so that endState can remove it whatever
    // the scene graph does.
    engine::RefPtr<engine::Node> rootNode;
    // Children of rootNode, owned by the scene graph.
    engine::Sprite* dimOverlay = nullptr;
    engine::Armature* clearEffectNode = nullptr;  // null when the animation file lacks it (logged)
    engine::Sprite* newRecordText = nullptr;
    engine::Sprite* newRecordBg = nullptr;
    engine::Sprite* resultBg = nullptr;
    engine::ParticleSystem* particle = nullptr;
    UseMoldField* useMoldField = nullptr;
    TimeField* timeField = nullptr;
    engine::Size visibleSize;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    // The star dialog; held so that a tap can remove it safely.
    engine::RefPtr<engine::Node> starNode;
    std::unique_ptr<StageUData> result;
    // Owned by the game data store.
    StageUData* record = nullptr;

    // The record as it was at startUp: the presentation follows these even once the run is stored.
    int recordStarsAtClear = 0;
    bool updateStarAtClear = false;
    bool updateBestAtClear = false;
    bool reflected = false;
    bool tapTaken = false;
};
