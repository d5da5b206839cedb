/*
 * Forwards each ADController method to a static Java method of the class named by `kClass`, all
 * through the one helper `call`. No state is kept here.
 */
#include "ADController.h"

#include "engine/core/Log.h"
#include "engine/java/JavaBridge.h"

namespace {

constexpr const char* kClass = "org/tarvik/cpp/ADController";

void call(const char* method, const char* signature, const std::vector<engine::JavaArg>& args = {}) {
    engine::JavaBridge::callStaticVoidMethod(kClass, method, signature, args);
}

}  // namespace

void ADController::test() {
    call("test", "()V");
}

void ADController::hideIcon() {
    call("hideIcon", "()V");
}

void ADController::showIcon() {
    call("showIcon", "()V");
}

void ADController::setIconAdY(int y) {
    call("setIconAdY", "(I)V", {y});
}

void ADController::setUseIcon(int value, bool use) {
    engine::logDebug("game", "TEST");
    call("setUseIcon", "(IZ)V", {value, use});
}

void ADController::showOfferWall() {
    // The Java method has always been spelt this way.
    call("showOfferwall", "()V");
}
