#pragma once
#include "VaskelGameState.h"
#include "engine/render/Sprite.h"

class GameScene;

// The stage's introduction panel, also the pause menu: the area and stage, the stars owned, every
// star condition and, once cleared, the best record; start or back to stage select. The panel is
// rebuilt from the stored record each time it opens.
class GameStateExplain : public VaskelGameState {
public:
    static GameStateExplain* create();

    virtual GameScene* getScene() const { return scene; }
    virtual void setScene(GameScene* newScene) { scene = newScene; }

    void startUp() override;
    void endState() override;
    // The start button: the tutorial on tutorial stages, else the stage's message, else aiming.
    void startGame();
    // The back button.
    void endGame();

    // Null before startUp and after endState.
    engine::Sprite* getPanel() const { return panel; }

protected:
    GameStateExplain() = default;

private:
    void addHeader(float h);
    void addConditions(float h, int starsOwned);
    void addBestRecord();
    void addButtons();

    GameScene* scene = nullptr;
    // A black overlay in the scene's dialog node; everything the state shows is its child.
    engine::Sprite* panel = nullptr;
};
