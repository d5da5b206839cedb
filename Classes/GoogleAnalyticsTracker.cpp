#include "GoogleAnalyticsTracker.h"

#include "engine/java/JavaBridge.h"

void GoogleAnalyticsTracker::sendAppView(const std::string& screen) {
    engine::JavaBridge::callStaticVoidMethod("org/tarvik/cpp/GoogleAnalyticsTracker", "sendAppView",
                                             "(Ljava/lang/String;)V", {screen});
}
