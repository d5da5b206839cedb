#pragma once
#include <cstdint>
#include <string>

// The game's calls to the Java class "org/tarvik/cpp/NativeService". Nothing happens when the Java
// side is missing.
class NativeService {
public:
    static void sendTweetWithImage(const std::string& text, const std::string& imagePath);
    static void sendTweet(const std::string& text);
    // `fireTime` in seconds since the epoch.
    static void scheduleLocalNotification(const std::string& title, const std::string& content,
                                          int64_t fireTime);
    static void unscheduleLocalNotification();
    static void registPush();
};
