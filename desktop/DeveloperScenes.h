#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace desktop {

// Scenes for developers that nothing in the game opens; the runner's --scene picks one by name.
engine::Scene* createDeveloperScene(const std::string& name);
std::vector<std::string> developerSceneNames();

}  // namespace desktop
