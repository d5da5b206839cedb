#include "desktop/DeveloperScenes.h"

#include <functional>
#include <map>

#include "desktop/RenderDemoScene.h"
#include "engine/scene/Scene.h"

namespace desktop {
namespace {

const std::map<std::string, std::function<engine::Scene*()>>& factories() {
    static const std::map<std::string, std::function<engine::Scene*()>> scenes = {
        {"render-demo", [] { return RenderDemoScene::create(); }},
        // Nothing at all: what starting the process, SDL and the renderer costs without the game.
        {"empty", [] { return engine::Scene::create(); }},
    };
    return scenes;
}

}  // namespace

engine::Scene* createDeveloperScene(const std::string& name) {
    auto found = factories().find(name);
    return found == factories().end() ? nullptr : found->second();
}

std::vector<std::string> developerSceneNames() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories()) names.push_back(name);
    return names;
}

}  // namespace desktop
