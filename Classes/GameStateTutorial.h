#pragma once
#include <string>

#include "VaskelGameState.h"

class GameScene;
class StageData;

// The tutorial as a modal sequence, then aiming: the introductory story until the player has once
// seen it to the end ("flag_first_game"), and on tutorial stages the stage's help picture.
class GameStateTutorial : public VaskelGameState {
public:
    static constexpr const char* kEndEvent = "tutorial_seq_end";
    static constexpr const char* kFirstGameFlag = "flag_first_game";

    static GameStateTutorial* create();
    ~GameStateTutorial() override;

    virtual GameScene* getScene() const { return scene; }
    virtual void setScene(GameScene* newScene) { scene = newScene; }

    void startUp() override;
    void endState() override;

    // "tutorial/<area ID>-<stage name><jp|en>.png" for the device language.
    static std::string helpPictureFile(const StageData* stage);

protected:
    GameStateTutorial() = default;

private:
    void goAiming();

    GameScene* scene = nullptr;
};
