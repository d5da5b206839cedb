#include "ADController.h"

#include "engine/java/JavaBridge.h"

namespace {
constexpr const char* kClass = "org/tarvik/cpp/ADController";
}

void ADController::hideIcon() {
    engine::JavaBridge::callStaticVoidMethod(kClass, "hideIcon", "()V");
}

void ADController::showIcon() {
    engine::JavaBridge::callStaticVoidMethod(kClass, "showIcon", "()V");
}

void ADController::setIconAdY(int y) {
    engine::JavaBridge::callStaticVoidMethod(kClass, "setIconAdY", "(I)V", {y});
}
