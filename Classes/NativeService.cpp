/*
 * Forwards each call to a static Java method of the same name through the engine's JavaBridge. The
 * path getters go through getPath and return the string Java answers; the other forwarding methods
 * go through call and get nothing back.
 */
#include "NativeService.h"

#include "engine/java/JavaBridge.h"

namespace {

constexpr const char* kClass = "org/tarvik/cpp/NativeService";

// The JNI signature must list the same parameters as `args`, in the same order; the closing V
// means the Java method returns nothing.
void call(const char* method, const char* signature, const std::vector<engine::JavaArg>& args = {}) {
    engine::JavaBridge::callStaticVoidMethod(kClass, method, signature, args);
}

std::string getPath(const char* method) {
    return engine::JavaBridge::callStaticStringMethod(kClass, method, "()Ljava/lang/String;");
}

}  // namespace

std::string NativeService::getTmpDirPath() {
    return getPath("getTmpDirPath");
}

std::string NativeService::getCachePath() {
    return getPath("getCachePath");
}

void NativeService::sendTweetWithImage(const std::string& text, const std::string& imagePath) {
    call("sendTweetWithImage", "(Ljava/lang/String;Ljava/lang/String;)V", {text, imagePath});
}

void NativeService::sendTweet(const std::string& text) {
    call("sendTweet", "(Ljava/lang/String;)V", {text});
}

void NativeService::navigateTo(const std::string& url) {
    call("navigateTo", "(Ljava/lang/String;)V", {url});
}

void NativeService::navigateToReview() {
    call("navigateToReview", "()V");
}

void NativeService::navigateToAppPage() {
    call("navigateToAppPage", "()V");
}

void NativeService::scheduleLocalNotification(const std::string& title, const std::string& content,
                                              int64_t fireTime) {
    // Going through uint32_t keeps the bit pattern: 2147483648, one past the largest int, crosses
    // as -2147483648, and reading it unsigned restores it.
    auto lowBits = static_cast<int32_t>(static_cast<uint32_t>(fireTime));
    call("scheduleLocalNotification", "(Ljava/lang/String;Ljava/lang/String;I)V", {title, content, lowBits});
}

void NativeService::unscheduleLocalNotification() {
    call("unscheduleLocalNotification", "()V");
}

void NativeService::registPush() {
    call("registPush", "()V");
}

void NativeService::dispatchEvent(const char*, const char*) {}

void NativeService::deleteFile(const char*) {}
