#pragma once
#include <cstdint>
#include <string>

// The game's calls to the Java class "org/tarvik/cpp/NativeService": sharing, the local notification,
// push registration and store pages. Fire and forget: nothing happens when the Java side is missing,
// and the path getters then answer "".
class NativeService {
public:
    static std::string getTmpDirPath();
    static std::string getCachePath();
    // `imagePath`: a picture the game has just saved.
    static void sendTweetWithImage(const std::string& text, const std::string& imagePath);
    static void sendTweet(const std::string& text);
    static void navigateTo(const std::string& url);
    static void navigateToReview();
    static void navigateToAppPage();
    // `fireTime` in seconds since the epoch. The Java side takes an int, so the low 32 bits cross and
    // are read back unsigned there: right until 2106, past the signed int's end in 2038.
    static void scheduleLocalNotification(const std::string& title, const std::string& content,
                                          int64_t fireTime);
    static void unscheduleLocalNotification();
    static void registPush();

    // Native-only; they do nothing.
    static void dispatchEvent(const char* eventName, const char* data);
    static void deleteFile(const char* path);
};
