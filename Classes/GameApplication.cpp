/*
 * Sets up the view, picture resolution and search paths at launch, then starts the launch scene.
 * Going to the background lets listeners store their data, stops sound and drawing, arms the
 * notification and writes the settings to disk; coming back undoes the pause and cancels the
 * notification.
 */
#include "GameApplication.h"

#include "AudioManager.h"
#include "BundleStringHolder.h"
#include "GoogleAnalyticsTracker.h"
#include "LaunchScene.h"
#include "NativeService.h"
#include "engine/app/GLView.h"
#include "engine/core/Clock.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("My Game"));
    engine::GLView* view = director->getOpenGLView();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    engine::Size frame = view->getFrameSize();
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FixedWidth);
    // A frame 640 wide gives 2 and loads HD; one 480 wide gives exactly 1.5 and stays with SD.
    bool hd = frame.width / kDesignWidth > kHdRatio;
    if (hd) director->setContentScaleFactor(2.0f);
    // Set before the launch scene is created, so that whatever it loads is looked up in these
    // folders.
    engine::FileUtils::getInstance()->setSearchPaths(
        {hd ? "HD" : "SD", "physics", "gamedata", "stages", "share_mold"});

    director->runWithScene(LaunchScene::createScene());
    GoogleAnalyticsTracker::setup();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director* director = engine::Director::getInstance();
    // Sent before the flush at the end, so values that listeners put into the settings are written
    // too.
    director->getEventDispatcher()->dispatchCustomEvent(kEnterBackgroundEvent);
    AudioManager::getInstance()->pauseBGM();
    director->stopAnimation();
    director->pause();
    scheduleFullTreeNotification();
    // Setters only change memory: a game ended in the background would lose everything since the
    // last flush.
    engine::Settings::getInstance()->flush();
}

void GameApplication::scheduleFullTreeNotification() {
    GameData* data = GameData::getInstance();
    if (!data->getNotifyEnabled()) return;
    // A full tree has no later moment to announce, so a pending notification is removed instead.
    if (data->isFullMolds()) {
        NativeService::unscheduleLocalNotification();
        return;
    }
    BundleStringHolder* strings = BundleStringHolder::getInstance();
    NativeService::scheduleLocalNotification(
        strings->getString("notify_full_molds_title"), strings->getString("notify_full_molds_content"),
        fullTreeTime(engine::Clock::now(), data->getCurMolds(), data->getWaitMolds()));
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    AudioManager::getInstance()->resumeBGM();
    director->resume();
    director->startAnimation();
    NativeService::unscheduleLocalNotification();
}

// Both counts are taken off the full number. With 50 as full, 20 held and 5 waiting, 25 minutes
// remain: a `now` of 1000 gives 1000 + 25 * 60 = 2500.
int64_t GameApplication::fullTreeTime(int64_t now, int curMolds, int waitMolds) {
    return now + static_cast<int64_t>(GameData::kFullMolds - curMolds - waitMolds) * 60;
}
