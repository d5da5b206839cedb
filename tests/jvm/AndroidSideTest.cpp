/*
 * Checks the game's native functions against their Java side in one JVM, by comparing what the
 * Android stubs recorded with expected text. A global environment creates a temporary directory,
 * starts the JVM, points the stubs at its paths and starts the app before the first test runs. A
 * test then usually calls native functions, drains the work they queued for the UI thread and
 * reads the recording; read before the drain, the recording lacks that work. The JVM, the activity
 * and the recording are shared by the tests of a process, so a test that destroys or cripples the
 * activity recreates it before it ends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "ADController.h"
#include "BundleStringHolder.h"
#include "GameApplication.h"
#include "GoogleAnalyticsTracker.h"
#include "JvmProcess.h"
#include "NativeService.h"
#include "engine/core/Clock.h"
#include "engine/core/LogCapture.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/java/JavaBridge.h"
#include "vaskel/GameData.h"

// The game's Java side on a real JVM, over the Android stubs, with the game library loaded by the JVM
// from the activity's class loader as on a device. The test calls the game's own functions (in that
// same library) and reads back what reached Java and what the Java side did with the platform.
namespace {

namespace fs = std::filesystem;
using engine::JavaBridge;

// JNI class names, written with slashes instead of dots as FindClass expects.
constexpr const char* kRecording = "androidstub/Recording";
constexpr const char* kProbe = "org/tarvik/cpp/apptest/AppProbe";
// The space and the non-ASCII letters make the paths that cross between C++ and Java exercise the
// string conversion too.
constexpr const char* kPackageCache = "日本語 cache";

// The process id keeps test processes that run side by side out of each other's files. The parent
// directory belongs to this process as well, and the APK and the picture lie there.
std::string cacheDir() {
    return (fs::temp_directory_path() / ("zorvel-jvm-" + std::to_string(getpid())) / kPackageCache).string();
}

std::string apkPath() {
    return (fs::path(cacheDir()).parent_path() / "app.apk").string();
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are written out before the caller goes on.
void writeWhole(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Answers "" for a missing file just as for an empty one, so comparing two results does not prove
// that either file exists.
std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds the world the tests share. The order in SetUp matters: directories and the APK file exist
// and the stubs know their paths before the app starts, because starting it already unpacks the
// content.
class AndroidEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        fs::create_directories(cacheDir());
        std::string libraryDir = fs::path(ZORVEL_LIBRARY).parent_path().string();
        // The app's own jars are not on this class path. They go to AndroidApp.start below, so
        // that the app's classes, and through them the game library, come from a separate class
        // loader. The library path names the directories of the game library and of SDL.
        JavaVM* vm = jvmtest::startJvm({ANDROID_STUBS_JAR, JVM_TEST_JAR},
                                       {"-Djava.library.path=" + libraryDir + ":" + SDL_LIBRARY_DIR});
        ASSERT_NE(vm, nullptr);
        JNIEnv* env = nullptr;
        ASSERT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
        setStaticString(env, "cacheDir", cacheDir());
        setStaticString(env, "assetsDir", ZORVEL_SOURCE_DIR "/tests/jvm/assets-fixture");
        writeWhole(apkPath(), "version 1");
        setStaticString(env, "apkPath", apkPath());
        // start answers a description of what went wrong, or "" on success. An exception also
        // yields "", but callStatic has then already added a test failure.
        std::string failure =
            jvmtest::callStatic(env, "jvmtest/AndroidApp", "start", "(Ljava/lang/String;)Ljava/lang/String;",
                                {std::string(ANDROID_APP_JAR) + ":" + ANDROID_APP_TEST_JAR});
        ASSERT_EQ(failure, "");
        ASSERT_EQ(JavaBridge::getJavaVM(), vm)
            << "the library the JVM loaded is the one the game's functions are in";
    }
    // Removes the parent, not just the cache directory, so the APK, the picture and the lifecycle
    // data go with it.
    void TearDown() override { fs::remove_all(fs::path(cacheDir()).parent_path()); }

private:
    // The local references are deleted by hand because this runs outside any native method called
    // from Java, where no return would release them.
    static void setStaticString(JNIEnv* env, const char* name, const std::string& value) {
        jclass recording = env->FindClass(kRecording);
        jfieldID field = env->GetStaticFieldID(recording, name, "Ljava/lang/String;");
        jstring path = JavaBridge::newString(env, value);
        env->SetStaticObjectField(recording, field, path);
        env->DeleteLocalRef(path);
        env->DeleteLocalRef(recording);
    }
};

// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// environment and deletes it.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new AndroidEnvironment);

// The recorded lines are joined with a newline, without one at the end, which is why the expected
// texts below carry none.
std::string recorded() {
    return JavaBridge::callStaticStringMethod(kRecording, "lines", "()Ljava/lang/String;");
}

void clearRecording() {
    JavaBridge::callStaticVoidMethod(kRecording, "clear", "()V");
}

// Runs the work the Java side has queued and answers how many tasks ran, 0 if nothing was waiting.
int drainUiThread() {
    return JavaBridge::callStaticIntMethod(kRecording, "drainUiThread", "()I");
}

// The index counts the started intents from 0. A chooser is shown together with the intent it
// wraps.
std::string startedIntent(int index) {
    return JavaBridge::callStaticStringMethod(kProbe, "startedIntent", "(I)Ljava/lang/String;", {index});
}

// For a getter, answer is checked and lines stays empty; for the other functions call returns an
// empty string and lines holds what should be recorded.
struct Row {
    const char* name;
    std::function<std::string()> call;  // the game's function; answers a getter's result
    std::string answer;                 // what a getter answers
    std::string lines;                  // what the stubs recorded, after the UI thread has run
};

// Seconds cut to 32 bits would not survive this value. It is 2147483647 + 1000 = 2147484647, and
// the alarm row expects it in milliseconds, 2147484647000.
const int64_t kAfter2038 = int64_t{INT32_MAX} + 1000;  // 2038-01-19 03:31:27 UTC
// Lies beside the cache directory, not in it. The path goes through "..", so it resolves only once
// SetUp has created that directory.
const std::string kPicture = cacheDir() + "/../screenshot.jpg";

// One row per bridge function.
std::vector<Row> table() {
    // The icon rows depend on their order: hideIcon expects y 0 because no earlier row sets a y,
    // and showIcon expects the 2147483647 that setIconAdY left behind. The answers and lines
    // therefore hold for a first pass only, and a new row that touches the icon must keep this
    // sequence.
    return {
        {"getTmpDirPath", [] { return NativeService::getTmpDirPath(); }, cacheDir() + "/tmp/", ""},
        {"getCachePath", [] { return NativeService::getCachePath(); }, cacheDir() + "/", ""},
        {"sendTweetWithImage",
         [] {
             // The emoji lies outside the Basic Multilingual Plane, where JNI's modified UTF-8
             // differs from standard UTF-8, so a plain NewStringUTF would not carry it correctly.
             // The picture must show up as a content URI, with flg=0x1 as Android's read grant,
             // not as the path passed in.
             NativeService::sendTweetWithImage("育てた😀 \"5\"", kPicture);
             return std::string();
         },
         "",
         "startActivity Intent { act=android.intent.action.CHOOSER android.intent.extra.INTENT=Intent { "
         "act=android.intent.action.SEND typ=image/jpeg flg=0x1 "
         "android.intent.extra.STREAM=content://org.tarvik.cpp.shareimage/picture.jpg "
         "android.intent.extra.TEXT=育てた😀 \"5\" } }"},
        {"sendTweet",
         [] {
             NativeService::sendTweet("");
             return std::string();
         },
         "",
         "startActivity Intent { act=android.intent.action.CHOOSER android.intent.extra.INTENT=Intent { "
         "act=android.intent.action.SEND typ=text/plain android.intent.extra.TEXT= } }"},
        {"navigateTo",
         [] {
             // The address must arrive as given, with its quotes, Japanese letters and emoji
             // neither escaped nor dropped.
             NativeService::navigateTo("https://example.org/?q=\"日本語\"&e=😀");
             return std::string();
         },
         "",
         "startActivity Intent { act=android.intent.action.VIEW dat=https://example.org/?q=\"日本語\"&e=😀 }"},
        {"navigateToReview",
         [] {
             NativeService::navigateToReview();
             return std::string();
         },
         "",
         "startActivity Intent { act=android.intent.action.VIEW dat=market://details?id=org.tarvik.cpp }"},
        {"navigateToAppPage",
         [] {
             // Leads to the same store link as navigateToReview, so the two rows expect identical
             // lines.
             NativeService::navigateToAppPage();
             return std::string();
         },
         "",
         "startActivity Intent { act=android.intent.action.VIEW dat=market://details?id=org.tarvik.cpp }"},
        {"scheduleLocalNotification",
         [] {
             NativeService::scheduleLocalNotification("満タン😀", "木が\"いっぱい\"", kAfter2038);
             return std::string();
         },
         "",
         "alarm set 0 2147484647000 Intent { cmp=org.tarvik.cpp.LocalNotificationReceiver "
         "content=木が\"いっぱい\" "
         "title=満タン😀 }"},
        {"unscheduleLocalNotification",
         [] {
             // Two effects are expected from one call: the pending alarm is cancelled, and so is
             // notification 1, which may already be showing.
             NativeService::unscheduleLocalNotification();
             return std::string();
         },
         "",
         "alarm cancel PendingIntent{broadcast 0 org.tarvik.cpp.LocalNotificationReceiver}\nnotification "
         "cancel 1"},
        {"registPush",
         [] {
             // Holds while the permission has not been granted; the granted case has its own test
             // below.
             NativeService::registPush();
             return std::string();
         },
         "", "requestPermissions android.permission.POST_NOTIFICATIONS 1"},
        {"test",
         [] {
             ADController::test();
             return std::string();
         },
         "", ""},
        {"hideIcon",
         [] {
             ADController::hideIcon();
             return std::string();
         },
         "", "D/zorvel: icon ad hidden at y 0"},
        {"setIconAdY",
         [] {
             // The largest int shows that the value is not narrowed on the way. The icon is still
             // hidden from the row before, and setting y does not show it.
             ADController::setIconAdY(INT_MAX);
             return std::string();
         },
         "", "D/zorvel: icon ad y 2147483647, hidden"},
        {"showIcon",
         [] {
             ADController::showIcon();
             return std::string();
         },
         "", "D/zorvel: icon ad shown at y 2147483647"},
        {"setUseIcon",
         [] {
             // Two calls in one row cover a negative and a zero number and both boolean values;
             // their lines must appear in call order.
             ADController::setUseIcon(-1, true);
             ADController::setUseIcon(0, false);
             return std::string();
         },
         "", "D/zorvel: icon ad use -1 true\nD/zorvel: icon ad use 0 false"},
        {"showOfferWall",
         [] {
             ADController::showOfferWall();
             return std::string();
         },
         "", "startActivity Intent { act=android.intent.action.VIEW dat=https://www.example.com/games }"},
        {"setup",
         [] {
             GoogleAnalyticsTracker::setup();
             return std::string();
         },
         "", "D/Analytics: setup"},
        {"sendAppView",
         [] {
             GoogleAnalyticsTracker::sendAppView("日本語😀");
             return std::string();
         },
         "", "D/Analytics: screen 日本語😀"},
        {"sendEvent",
         [] {
             // The empty third argument leaves two spaces before -1 in the expected line. The
             // second call takes the last argument to the top of the int range.
             GoogleAnalyticsTracker::sendEvent("PlayEvent", "\"Update\"", "", -1);
             GoogleAnalyticsTracker::sendEvent("PlayEvent", "UpdateScore", "1/3", INT_MAX);
             return std::string();
         },
         "",
         "D/Analytics: event PlayEvent \"Update\"  -1\nD/Analytics: event PlayEvent UpdateScore 1/3 "
         "2147483647"},
    };
}

class AndroidSideTest : public ::testing::Test {
protected:
    // Starts each test with an empty recording, which also drops what starting the app logged. The
    // picture is written anew because one test overwrites it.
    void SetUp() override {
        ASSERT_NE(jvmtest::testJvm(), nullptr);
        clearRecording();
        writeWhole(kPicture, "a JPEG, as far as anyone checks");
    }
};

// The lines of the first onCreate were cleared in SetUp, so the activity has to be created again
// for the answer to be logged where this test can read it.
TEST_F(AndroidSideTest, TheLibraryWasLoadedByTheJvmAndAnswersThatAdsAreNotInTestMode) {
    // onCreate logged what the native getTestingAD answered.
    JavaBridge::callStaticVoidMethod("jvmtest/AndroidApp", "recreate", "()V");
    EXPECT_NE(recorded().find("D/zorvel: testing ads: false"), std::string::npos) << recorded();
}

// Covers the three cases of unpacking: the first start has filled the directory, a recreate with
// the same APK copies nothing, and a changed APK replaces everything.
TEST_F(AndroidSideTest, TheContentIsUnpackedOncePerInstalledApkBeforeTheGameStarts) {
    const fs::path unpacked = cacheDir() + "/files/assets";
    const fs::path fixture = ZORVEL_SOURCE_DIR "/tests/jvm/assets-fixture";
    for (const char* file : {"top.txt", "gamedata/inner.txt", "gamedata/deeper/日本語.txt"}) {
        EXPECT_EQ(readWhole(unpacked / file), readWhole(fixture / file)) << file;
        // Guards the comparison above, which would also hold if both files were missing and read
        // as "".
        EXPECT_FALSE(readWhole(fixture / file).empty()) << file;
    }
    const std::string told = "setenv ZORVEL_ASSETS=" + unpacked.string() + "/";
    JavaBridge::callStaticVoidMethod("jvmtest/AndroidApp", "recreate", "()V");
    EXPECT_EQ(recorded(), told + "\nD/zorvel: testing ads: false") << "the same APK: nothing copied again";

    writeWhole(unpacked / "stale.txt", "left by an older version");
    // New bytes of another length, 18 instead of 9, make the APK count as updated. The stale file
    // must then vanish, so the old directory is cleared and not merely written over.
    writeWhole(apkPath(), "version 2, updated");
    clearRecording();
    JavaBridge::callStaticVoidMethod("jvmtest/AndroidApp", "recreate", "()V");
    EXPECT_EQ(recorded(), "D/zorvel: unpacked 3 content files\n" + told + "\nD/zorvel: testing ads: false");
    EXPECT_FALSE(fs::exists(unpacked / "stale.txt"));
    EXPECT_EQ(readWhole(unpacked / "top.txt"), readWhole(fixture / "top.txt"));
}

TEST_F(AndroidSideTest, EveryBridgeFunctionReachesJavaIntactAndDoesItsWork) {
    // The recording is cleared for each row so that its lines stand alone, and the trace names the
    // row in a failure.
    for (const Row& row : table()) {
        SCOPED_TRACE(row.name);
        clearRecording();
        // The Java side answers at once and leaves its work to the UI thread.
        std::string answer = row.call();
        // Without this the recording would still lack the work the call left for the UI thread,
        // and rows that expect lines would fail.
        drainUiThread();
        EXPECT_EQ(answer, row.answer);
        EXPECT_EQ(recorded(), row.lines);
    }
}

TEST_F(AndroidSideTest, TheGameKeepsItsDataInTheAppsPrivateFiles) {
    EXPECT_EQ(JavaBridge::callStaticStringMethod(kProbe, "mainArguments", "()Ljava/lang/String;"),
              "--data " + cacheDir() + "/files/");
}

TEST_F(AndroidSideTest, EveryClassTheManifestNamesExists) {
    EXPECT_EQ(JavaBridge::callStaticStringMethod("jvmtest/AndroidApp", "missingManifestClasses",
                                                 "(Ljava/lang/String;)Ljava/lang/String;",
                                                 {ZORVEL_SOURCE_DIR "/proj.android/AndroidManifest.xml"}),
              "none");
}

// The provider and the receiver are the app's own: other apps reach the picture only through the grant.
TEST_F(AndroidSideTest, TheManifestKeepsTheProviderAndReceiverPrivateAndAsksForNotifications) {
    // The authority appears with ${applicationId} unreplaced because the source manifest is read
    // here, before a build fills the placeholder in.
    EXPECT_EQ(JavaBridge::callStaticStringMethod("jvmtest/AndroidApp", "manifestDeclarations",
                                                 "(Ljava/lang/String;)Ljava/lang/String;",
                                                 {ZORVEL_SOURCE_DIR "/proj.android/AndroidManifest.xml"}),
              "uses-permission android.permission.POST_NOTIFICATIONS\n"
              "uses-permission android.permission.INTERNET\n"
              "activity .AppActivity exported=true\n"
              "provider .ShareImageProvider exported=false grantUriPermissions=true "
              "authorities=${applicationId}.shareimage\n"
              "receiver .LocalNotificationReceiver exported=false");
}

// Each of the two calls queues one task, so the drain must report exactly 2.
TEST_F(AndroidSideTest, JavaMethodsReturnBeforeTheirWorkIsDone) {
    NativeService::navigateTo("https://example.org/");
    ADController::showOfferWall();
    EXPECT_EQ(recorded(), "") << "nothing ran yet";
    EXPECT_EQ(drainUiThread(), 2);
    EXPECT_NE(recorded(), "");
}

TEST_F(AndroidSideTest, ASharedPictureIsServedReadOnlyUnderTheOneContentUriOnly) {
    NativeService::sendTweetWithImage("一枚目", kPicture);
    drainUiThread();
    // Overwriting the original after the share tells a copy from a live view: the URI must still
    // serve the first bytes.
    writeWhole(kPicture, "second picture");
    // Answers "read-only true: " followed by the content, or "refused" when the provider does not
    // open the URI in that mode.
    auto open = [](const std::string& uri, const char* mode) {
        return JavaBridge::callStaticStringMethod(
            kProbe, "openShared", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", {uri, mode});
    };
    const std::string uri = "content://org.tarvik.cpp.shareimage/picture.jpg";
    EXPECT_EQ(open(uri, "r"), "read-only true: a JPEG, as far as anyone checks")
        << "a copy made at share time";
    EXPECT_EQ(open(uri, "w"), "refused");
    EXPECT_EQ(open(uri, "rw"), "refused");
    // A path that climbs out with ".." and, next, an absolute path must not lead to the original
    // file, though it exists.
    EXPECT_EQ(open("content://org.tarvik.cpp.shareimage/../../screenshot.jpg", "r"), "refused");
    EXPECT_EQ(open("content://org.tarvik.cpp.shareimage" + kPicture, "r"), "refused");
    EXPECT_EQ(recorded().find("file:"), std::string::npos) << "no file path is ever handed out";

    NativeService::sendTweetWithImage("二枚目", kPicture);
    drainUiThread();
    EXPECT_EQ(open(uri, "r"), "read-only true: second picture") << "only the last share's picture";

    auto query = [](const std::string& asked) {
        return JavaBridge::callStaticStringMethod(kProbe, "queryShared",
                                                  "(Ljava/lang/String;)Ljava/lang/String;", {asked});
    };
    // The size belongs to the copy now served: "second picture" is 6 + 1 + 7 = 14 bytes.
    EXPECT_EQ(query(uri), "_display_name=picture.jpg _size=14");
    EXPECT_EQ(query("content://org.tarvik.cpp.shareimage/other.jpg"), "null");
}

// With no readable file the type falls back from image/jpeg to text/plain, and neither a stream
// nor a grant flag is left in the intent, yet the text is still shared.
TEST_F(AndroidSideTest, APictureThatCannotBeReadIsSharedAsTextAlone) {
    NativeService::sendTweetWithImage("文字だけ", cacheDir() + "/missing.jpg");
    drainUiThread();
    EXPECT_EQ(startedIntent(0),
              "android.intent.action.CHOOSER of Intent { act=android.intent.action.SEND typ=text/plain "
              "android.intent.extra.TEXT=文字だけ }");
}

// Only the web intent is expected in the recording; the store link that could not be opened leaves
// no line.
TEST_F(AndroidSideTest, WithoutAStoreAppTheStoreLinkFallsBackToTheWebPage) {
    JavaBridge::callStaticVoidMethod(kProbe, "withoutStoreApp", "()V");
    NativeService::navigateToReview();
    drainUiThread();
    EXPECT_EQ(recorded(),
              "startActivity Intent { act=android.intent.action.VIEW "
              "dat=https://play.google.com/store/apps/details?id=org.tarvik.cpp }");
}

TEST_F(AndroidSideTest, TheNotificationAfter2038FiresOnItsChannelAndUnschedulingRemovesIt) {
    NativeService::scheduleLocalNotification("満タン", "木がいっぱい", int64_t{4102444800});  // 2100-01-01
    drainUiThread();
    EXPECT_NE(recorded().find("alarm set 0 4102444800000 "), std::string::npos) << recorded();
    EXPECT_EQ(JavaBridge::callStaticIntMethod(kProbe, "pendingAlarms", "()I"), 1);
    // Scheduling again must replace the earlier alarm, so the count stays at 1 instead of growing
    // to 2.
    NativeService::scheduleLocalNotification("満タン", "木がいっぱい", int64_t{1767227700});
    drainUiThread();
    EXPECT_EQ(JavaBridge::callStaticIntMethod(kProbe, "pendingAlarms", "()I"), 1) << "one pending at a time";

    clearRecording();
    // Firing runs the receiver. The channel line must come before the notify line, since Android 8
    // and later drop a notification whose channel does not exist.
    JavaBridge::callStaticVoidMethod(kProbe, "fireAlarms", "()V");
    EXPECT_EQ(recorded(),
              "channel molds\nnotify 1 channel=molds icon=0x7f010000 title=満タン text=木がいっぱい "
              "tap=PendingIntent{activity 0 org.tarvik.cpp.AppActivity} autoCancel=true");
    NativeService::unscheduleLocalNotification();
    drainUiThread();
    EXPECT_EQ(JavaBridge::callStaticIntMethod(kProbe, "pendingAlarms", "()I"), 0);
    EXPECT_NE(recorded().find("notification cancel 1"), std::string::npos);
}

// The counterpart of the registPush row: the same call records nothing once the permission is
// held.
TEST_F(AndroidSideTest, PushPermissionIsAskedOnlyWhenNotGranted) {
    JavaBridge::callStaticVoidMethod(kProbe, "grantNotifications", "()V");
    NativeService::registPush();
    drainUiThread();
    EXPECT_EQ(recorded(), "");
}

TEST_F(AndroidSideTest, BeforeTheActivityIsAttachedCallsOnlyLogAndGettersAnswerEmpty) {
    JavaBridge::callStaticVoidMethod("jvmtest/AndroidApp", "destroy", "()V");
    NativeService::sendTweet("まだ");
    GoogleAnalyticsTracker::sendAppView("title");
    EXPECT_EQ(NativeService::getTmpDirPath(), "");
    // Zero tasks shows that the calls gave up at once and did not queue work for a later activity.
    EXPECT_EQ(drainUiThread(), 0);
    EXPECT_EQ(
        recorded(),
        "D/zorvel: sendTweet: no activity attached yet\nD/zorvel: sendAppView: no activity attached yet\n"
        "D/zorvel: getTmpDirPath: no activity attached yet");
    // Attaches an activity again for the tests that follow in this process.
    JavaBridge::callStaticVoidMethod("jvmtest/AndroidApp", "recreate", "()V");
}

TEST_F(AndroidSideTest, AJavaErrorIsLoggedOnceAndTheNextCallWorks) {
    // From here both a void method and a getter throw. The bridge must clear the exception each
    // time, as a pending one would make the next JNI call illegal, and log one line per call.
    JavaBridge::callStaticVoidMethod(kProbe, "installFailingServices", "()V");
    engine::LogCapture log;
    NativeService::sendTweet("a");
    EXPECT_EQ(NativeService::getCachePath(), "");
    EXPECT_EQ(
        log.messages("java"),
        (std::vector<std::string>{"org/tarvik/cpp/NativeService.sendTweet(Ljava/lang/String;)V threw",
                                  "org/tarvik/cpp/NativeService.getCachePath()Ljava/lang/String; threw"}));
    // Recreating the activity brings back working services, and the recording is cleared so that
    // only the next call shows.
    JavaBridge::callStaticVoidMethod("jvmtest/AndroidApp", "recreate", "()V");
    clearRecording();
    GoogleAnalyticsTracker::sendAppView("next");
    EXPECT_EQ(recorded(), "D/Analytics: screen next");
}

// Inside one native call, as the game runs on Android: the table, then every function a thousand
// times, must leave CheckJNI nothing to say (unchecked exceptions, local references piling up).
void runTableAndRepeats() {
    // Only the calls matter here, so answers are not compared. This pass queues its work without
    // draining; the first drain in the loop runs it along with that round's own. Draining and
    // clearing every round keeps the queue and the recording from growing.
    for (const Row& row : table()) row.call();
    for (int i = 0; i < 1000; ++i) {
        for (const Row& row : table()) row.call();
        drainUiThread();
        clearRecording();
    }
}

TEST_F(AndroidSideTest, TheTableAndAThousandRepeatsLeaveCheckJniNothingToSay) {
    JNIEnv* env = JavaBridge::getEnv();
    jclass loop = env->FindClass("jvmtest/NativeLoop");
    ASSERT_NE(loop, nullptr);
    // Binds the Java method run to a C++ function. The unary plus turns the captureless lambda
    // into a plain function pointer, which RegisterNatives needs. Local references made inside a
    // native method live until it returns, so anything the bridge fails to release piles up over
    // all the repeats.
    JNINativeMethod run{const_cast<char*>("run"), const_cast<char*>("()V"),
                        reinterpret_cast<void*>(+[](JNIEnv*, jclass) { runTableAndRepeats(); })};
    ASSERT_EQ(env->RegisterNatives(loop, &run, 1), 0);
    env->DeleteLocalRef(loop);
    std::string before = jvmtest::jvmOutput();
    jvmtest::callStatic(env, "jvmtest/NativeLoop", "enter", "()V");
    // The captured output only ever grows, so cutting off the earlier length leaves what the JVM
    // printed during this run.
    std::string printed = jvmtest::jvmOutput().substr(before.size());
    EXPECT_EQ(printed.find("JNI call made without checking exceptions"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("exceeds capacity"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("WARNING"), std::string::npos) << printed;
    EXPECT_EQ(jvmtest::jvmOutput().find("WARNING"), std::string::npos)
        << "nor before: " << jvmtest::jvmOutput();
}

}  // namespace

namespace {

// Going to the background schedules the full-tree notification through the Java side (or cancels it
// when the tree is already full); coming back cancels it.
TEST_F(AndroidSideTest, BackgroundAndForegroundScheduleAndCancelTheFullTreeNotification) {
    // A directory of its own holds the data this test writes; TearDown removes it with the rest.
    const fs::path data = fs::path(cacheDir()).parent_path() / "lifecycle";
    fs::create_directories(data);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(data.string() + "/");
    files->setResourceRoot(ZORVEL_SOURCE_DIR "/assets/");
    files->setSearchPaths({"gamedata"});
    const int64_t now = 1767225600;
    // A fixed clock makes the alarm time exact: (1767225600 + 2100) * 1000 = 1767227700000
    // milliseconds.
    engine::Clock::setManual(now);
    const std::string cancel =
        "alarm cancel PendingIntent{broadcast 0 org.tarvik.cpp.LocalNotificationReceiver}\nnotification "
        "cancel 1";
    BundleStringHolder* strings = BundleStringHolder::getInstance();
    // The texts come from the game's own strings, so rewording them does not break this
    // expectation.
    const std::string schedule = "alarm set 0 " + std::to_string((now + 2100) * 1000) +
                                 " Intent { cmp=org.tarvik.cpp.LocalNotificationReceiver content=" +
                                 strings->getString("notify_full_molds_content") +
                                 " title=" + strings->getString("notify_full_molds_title") + " }";
    struct Case {
        const char* name;
        bool notify;
        int curMolds, waitMolds;
        std::string background;
    };
    const Case cases[] = {
        {"notifications off", false, 10, 5, ""},
        {"full tree", true, 30, 20, cancel},
        {"10 + 5 molds", true, 10, 5, schedule},
    };
    GameApplication app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting before the settings are written lets a case start from its own values and not
        // from those of the case before. lastUpdate equals the manual clock, so no time has passed
        // since the last update.
        GameData::resetForTesting();
        engine::Settings* settings = engine::Settings::getInstance();
        settings->setIntegerForKey("curMolds", c.curMolds);
        settings->setIntegerForKey("waitMolds", c.waitMolds);
        settings->setInteger64ForKey("lastUpdate", now);
        settings->setBoolForKey("notifyEnabled", c.notify);
        clearRecording();
        app.applicationDidEnterBackground();
        drainUiThread();
        EXPECT_EQ(recorded(), c.background);
        clearRecording();
        app.applicationWillEnterForeground();
        drainUiThread();
        // Coming back cancels in every case, even with notifications off, where going to the
        // background recorded nothing.
        EXPECT_EQ(recorded(), cancel);
    }
    // The game data and the clock are process-wide, so both are put back for whatever test comes
    // next.
    GameData::resetForTesting();
    engine::Clock::useSystemTime();
}

}  // namespace
