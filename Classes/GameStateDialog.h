#pragma once
#include <string>

#include "VaskelGameState.h"

class GameScene;

// One dialog over the stage screen, then aiming: the stage's message (the free dialog) or the notice
// that no molds are left, which on Japanese devices may lead to the offer wall.
class GameStateDialog : public VaskelGameState {
public:
    enum DlgType : int { MoldZero = 1, FreeDlg = 2 };
    static constexpr const char* kMoreGamesEvent = "mold_zero/moregame";

    static GameStateDialog* create();

    virtual DlgType getType() const { return type; }
    virtual void setType(DlgType newType) { type = newType; }
    virtual GameScene* getScene() const { return scene; }
    virtual void setScene(GameScene* newScene) { scene = newScene; }
    virtual std::string getContent() const { return content; }
    virtual void setContent(const std::string& text) { content = text; }
    virtual std::string getTitle() const { return title; }
    virtual void setTitle(const std::string& text) { title = text; }

    void startUp() override;
    void endState() override;
    // Aiming takes over.
    void returnGame();

protected:
    GameStateDialog() = default;

private:
    DlgType type = FreeDlg;
    GameScene* scene = nullptr;
    std::string content;
    std::string title;
};
