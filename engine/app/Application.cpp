/*
 * Keeps one pointer to the application object: the constructor sets it, and the destructor clears
 * it only if it still points there.
 */
#include "engine/app/Application.h"

#include "engine/core/Assert.h"

namespace engine {
namespace {
Application* instance = nullptr;
}  // namespace

Application::Application() {
    ENGINE_ASSERT(instance == nullptr, "a second application object");
    instance = this;
}

Application::~Application() {
    if (instance == this) instance = nullptr;
}

Application* Application::getInstance() {
    return instance;
}

}  // namespace engine
