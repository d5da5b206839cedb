/*
 * Collects the tutorial steps that apply, plays them as one ModalSequence in the scene's dialog
 * node and moves on to aiming. When no step applies, startUp goes straight to goAiming; otherwise
 * the kEndEvent listener does so, after setting the first-game flag. That listener captures this
 * state, so both endState and the destructor remove it.
 */
#include "GameStateTutorial.h"

#include <vector>

#include "AreaData.h"
#include "BundleString.h"
#include "GameScene.h"
#include "GameStateBeforeShoot.h"
#include "ImageHelpSequenceChild.h"
#include "ModalSequence.h"
#include "StageData.h"
#include "StorySequenceChild.h"
#include "TutorialHelper.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "vaskel/GameData.h"

GameStateTutorial* GameStateTutorial::create() {
    auto* state = new GameStateTutorial();
    if (state->init()) {
        state->autorelease();
        return state;
    }
    state->release();
    return nullptr;
}

GameStateTutorial::~GameStateTutorial() {
    // Covers a state destroyed without endState; a listener left behind would call into a dead
    // object.
    engine::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(kEndEvent);
}

std::string GameStateTutorial::helpPictureFile(const StageData* stage) {
    // Nothing separates the name from the language: area ID "a" and stage "3" in Japanese give
    // "tutorial/a-3jp.png".
    return "tutorial/" + stage->getArea()->getID() + "-" + stage->getName() + BundleString::languageCode() +
           ".png";
}

void GameStateTutorial::startUp() {
    std::vector<ModalSequenceChild*> steps;
    // While the flag is unset the story is always in the sequence, so setting the flag at the
    // sequence's end cannot skip an unseen story.
    if (!GameData::getInstance()->getFlag(kFirstGameFlag)) {
        StorySequenceChild* story = StorySequenceChild::create();
        story->setSelifs(TutorialHelper::getInstance()->getStory("first_game"));
        steps.push_back(story);
    }
    StageData* stage = scene->getStage();
    if (stage->getIsTutorial()) {
        ImageHelpSequenceChild* help = ImageHelpSequenceChild::create();
        help->setImgFileName(helpPictureFile(stage));
        steps.push_back(help);
    }
    if (steps.empty()) {
        goAiming();
        return;
    }
    ModalSequence* sequence = ModalSequence::create();
    for (ModalSequenceChild* step : steps) sequence->addSequence(step);
    sequence->startSequence(scene->dialogNode);
    sequence->setEndEventName(kEndEvent);
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kEndEvent, [this](engine::EventCustom*) {
            // Only a tutorial seen to its end counts as seen.
            GameData::getInstance()->setFlag(kFirstGameFlag, true);
            goAiming();
        });
}

void GameStateTutorial::goAiming() {
    GameStateBeforeShoot* aiming = GameStateBeforeShoot::create();
    aiming->setScene(scene);
    scene->setState(aiming);
}

void GameStateTutorial::endState() {
    engine::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(kEndEvent);
}
