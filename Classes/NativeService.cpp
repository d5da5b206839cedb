#include "NativeService.h"

void NativeService::sendTweetWithImage(const std::string&, const std::string&) {}
void NativeService::sendTweet(const std::string&) {}
void NativeService::scheduleLocalNotification(const std::string&, const std::string&, int64_t) {}
void NativeService::unscheduleLocalNotification() {}
void NativeService::registPush() {}
