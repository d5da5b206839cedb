#pragma once
#include "VaskelGameState.h"

class GameScene;

// A dialog over the stage screen. For now it hands over to aiming at once.
class GameStateDialog : public VaskelGameState {
public:
    enum DlgType { MoldZero = 1, FreeDlg = 2 };

    static GameStateDialog* create();

    virtual int getType() const { return type; }
    virtual void setType(int newType) { type = newType; }
    virtual GameScene* getScene() const { return scene; }
    virtual void setScene(GameScene* newScene) { scene = newScene; }

    void startUp() override;

protected:
    GameStateDialog() = default;

private:
    int type = FreeDlg;
    GameScene* scene = nullptr;
};
