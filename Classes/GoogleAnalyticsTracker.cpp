/*
 * Passes each call on to the static Java method of the same name through JavaBridge and keeps no
 * state.
 */
#include "GoogleAnalyticsTracker.h"

#include "engine/java/JavaBridge.h"

namespace {

constexpr const char* kClass = "org/tarvik/cpp/GoogleAnalyticsTracker";

}  // namespace

void GoogleAnalyticsTracker::setup() {
    engine::JavaBridge::callStaticVoidMethod(kClass, "setup", "()V");
}

void GoogleAnalyticsTracker::sendAppView(const std::string& screen) {
    engine::JavaBridge::callStaticVoidMethod(kClass, "sendAppView", "(Ljava/lang/String;)V", {screen});
}

// The signature has to match the Java method and the argument list in order and type: three
// strings, then an int (I), with no return value (V).
void GoogleAnalyticsTracker::sendEvent(const std::string& category, const std::string& action,
                                       const std::string& label, int value) {
    engine::JavaBridge::callStaticVoidMethod(kClass, "sendEvent",
                                             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                                             {category, action, label, value});
}
