#pragma once
#include <deque>
#include <functional>
#include <string>

#include "AreaData.h"
#include "HaveMoldField.h"
#include "HaveStarField.h"
#include "StageData.h"
#include "VaskelScene.h"
#include "engine/render/BitmapLabel.h"
#include "engine/scene/Layer.h"

// The screen between the title and the stages: a row of area icons along the bottom, the chosen
// area's background, title picture and name, and a grid of its stages. Touching an open stage starts
// it; a locked area or stage says what opens it. It also carries the molds and stars counters, the
// return button to the title, and this screen's prompts: the first-visit story, the caution that
// playing uses up molds, the notices of newly opened areas and the review request.
//
// Everything is at z-order 0, so the order of adding is the drawing order: bgLayer, frameLayer,
// uiLayer; prompts open on the scene itself, above all three.
class StageSelectScene : public VaskelScene {
public:
    // Tags: the background in bgLayer, the title picture in frameLayer; area icons, the name label
    // and stage icons in uiLayer. Every other child keeps the engine's "no tag".
    static constexpr int kBackgroundTag = 0;
    static constexpr int kTitlePictureTag = 1;
    static constexpr int kAreaIconTag = 1;
    static constexpr int kAreaNameTag = 2;
    static constexpr int kStageIconTag = 3;
    static constexpr float kCrossFadeSeconds = 0.3f;
    static constexpr int kIconAdY = 280;  // in the Java side's units
    // What the layout holds without overlap on a 320 x 480 screen: a sixth area icon would stand off
    // the screen, a fifth row of stages runs into the area icons, and a stage icon has room for three
    // stars. Content past them is still drawn in full (no stage becomes unreachable) and logged.
    static constexpr size_t kMaxAreas = 5;
    static constexpr size_t kMaxStagesPerArea = 16;
    static constexpr int kMaxStarConditions = 3;

    static StageSelectScene* create();
    static engine::Scene* createScene();

    ~StageSelectScene() override;
    bool init() override;
    ResourceRequest* getResource() override;
    // The area shown; before the first frame, the area to show (null: the catalog's first).
    virtual AreaData* getArea() const { return area; }
    virtual void setArea(AreaData* value) { area = value; }

    void updateFirst(float dt);
    // Shows `shown`: its background (cross-faded from the one before), title picture, name, stage grid
    // and star information; the first time an area other than "area1" is shown, the caution.
    void updateArea(AreaData* shown);
    void transitGameScene(StageData* stage);
    void transitTitleScene();
    void beforeTransit();

    engine::Node* getBgLayer() const { return bgLayer; }
    engine::Layer* getFrameLayer() const { return frameLayer; }
    engine::Node* getUiLayer() const { return uiLayer; }
    engine::BitmapLabel* getStarInfoLabel() const { return starInfoLabel; }
    HaveStarField* getStarCounter() const { return starCounter; }
    HaveMoldField* getMoldCounter() const { return moldCounter; }
    bool getShowsIconAd() const { return showsIconAd; }

protected:
    StageSelectScene() = default;

private:
    void buildFrame(const engine::Size& visible);
    void showIconAds();
    void addAreaIcons();
    void addInfoAndCounters(const engine::Size& visible);
    void addReturnButton(const engine::Size& visible);
    void startFirstVisitStory();
    void reportLayoutLimits() const;

    void crossFadeBackground(AreaData* shown);
    void showTitlePicture(AreaData* shown, const engine::Size& visible);
    void showAreaName(AreaData* shown, const engine::Size& visible);
    void rebuildStageIcons(AreaData* shown, const engine::Size& visible);

    void onAreaIconTouched(engine::Node* icon);
    void onStageIconTouched(engine::Node* icon);
    // A swallowing touch listener on `node` that takes touches inside the square of side `side`
    // around the node's world position.
    void listenForTouches(engine::Node* node, int side, std::function<void(engine::Node*)> onHit);
    void openLockAlert(const std::string& content);

    void openCaution();
    void queueUnlockNotices();
    void openNextUnlockNotice();
    void answerUnlockNotice(AreaData* answered);
    // The review request after the notice of "area2" or "area4", until the player accepts one.
    void openReviewAfter(AreaData* answered);
    void answerReview(bool accepted);
    // The icon ads stay hidden while any caution, notice or review is open.
    void openAdHidingPrompt(bool hideAds);
    void closeAdHidingPrompt();

    AreaData* area = nullptr;  // catalog areas live for the whole run
    // The layers and labels are owned by the scene graph.
    engine::Node* uiLayer = nullptr;
    engine::Node* bgLayer = nullptr;
    engine::Layer* frameLayer = nullptr;
    engine::BitmapLabel* starInfoLabel = nullptr;
    HaveStarField* starCounter = nullptr;
    HaveMoldField* moldCounter = nullptr;
    bool showsIconAd = false;
    // Newly opened areas whose notice waits, in catalog order; one notice is open at a time, so each
    // answer flags its own area.
    std::deque<AreaData*> pendingNotices;
    int openAdHidingPrompts = 0;
};
