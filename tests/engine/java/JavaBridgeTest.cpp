/*
 * Drives JavaBridge against a JVM running inside the test process, and checks both what Java
 * receives and what comes back. The Java class bridgetest/Recorder keeps the arguments of its last
 * recorded call, which the tests then read through further bridge calls. Other tests cover failed
 * lookups, mismatched arguments, Java exceptions, class loading from a native thread and running
 * without a JVM. The JVM pointer, class loader and no-JVM handler are shared by the whole process,
 * so a test that changes one of them undoes it before it ends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include "JvmEnvironment.h"
#include "engine/core/LogCapture.h"
#include "engine/java/JavaBridge.h"

namespace {

using engine::JavaArg;
using engine::JavaBridge;
using engine::JavaMethodInfo;

constexpr const char* kRecorder = "bridgetest/Recorder";
// Two strings, an int and a boolean, returning void. The arguments passed along with it must match
// in number, kind and order.
constexpr const char* kRecordSignature = "(Ljava/lang/String;Ljava/lang/String;IZ)V";

std::string recorderString(const char* method) {
    return JavaBridge::callStaticStringMethod(kRecorder, method, "()Ljava/lang/String;");
}

// Reading the counter does not advance it, so equal values before and after a step prove that no
// recorded call reached Java in between.
int recorderCalls() {
    return JavaBridge::callStaticIntMethod(kRecorder, "calls", "()I");
}

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes googletest skip the test body, so the tests can use env
        // without checking it.
        ASSERT_NE(enginetest::testJavaVM(), nullptr);
        env = JavaBridge::getEnv();
        ASSERT_NE(env, nullptr);
    }
    // Most JNI functions must not be called while an exception is pending, so a test that left one
    // behind would disturb those after it.
    void TearDown() override { EXPECT_FALSE(env->ExceptionCheck()); }

    JNIEnv* env = nullptr;
};

TEST_F(JavaBridgeTest, StringsIntsAndBooleansArriveIntact) {
    // The expected strings are given as hexadecimal code points as seen from Java, which separates
    // a correct emoji from one broken into wrong characters.
    struct Case {
        std::string text;
        std::string other;
        int number;
        bool flag;
        const char* textCodePoints;
        const char* otherCodePoints;
    };
    // The emoji is U+1F600, a surrogate pair in Java that must count as one code point. The NUL
    // inside "x\0y" must not end the string, so it arrives as 78 0 79, and the invalid byte 0xFF
    // becomes U+FFFD.
    const Case cases[] = {
        {"日本語", "😀", 280, true, "65e5 672c 8a9e", "1f600"},
        {"", "ascii", -7, false, "", "61 73 63 69 69"},
        {"a😀b", std::string("x\0y", 3), INT_MAX, true, "61 1f600 62", "78 0 79"},
        {"é", "\xff", INT_MIN, false, "e9", "fffd"},
    };
    for (const auto& c : cases) {
        // Asserted and not just expected, since after a failed call the checks below would read
        // values left by the previous case.
        ASSERT_TRUE(JavaBridge::callStaticVoidMethod(kRecorder, "record", kRecordSignature,
                                                     {c.text, c.other, c.number, c.flag}))
            << c.textCodePoints;
        EXPECT_EQ(recorderString("textCodePoints"), c.textCodePoints);
        EXPECT_EQ(recorderString("otherCodePoints"), c.otherCodePoints);
        EXPECT_EQ(JavaBridge::callStaticIntMethod(kRecorder, "number", "()I"), c.number);
        EXPECT_EQ(JavaBridge::callStaticBooleanMethod(kRecorder, "flag", "()Z"), c.flag);
    }
}

TEST_F(JavaBridgeTest, ResultsComeBackIntact) {
    // The 5 agrees with the UTF-16 length of the text: three units for the Japanese characters and
    // two for the emoji.
    EXPECT_EQ(JavaBridge::callStaticStringMethod(kRecorder, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                                 {"日本語😀"}),
              "日本語😀|5");
    // The expected string needs its explicit length to get past the NUL: 4 bytes for the emoji, 3
    // for the kanji, 1 for the NUL and 1 for the letter, 9 in all.
    EXPECT_EQ(JavaBridge::callStaticStringMethod(
                  kRecorder, "fromCodePoints", "(Ljava/lang/String;)Ljava/lang/String;", {"1f600 65e5 0 41"}),
              std::string("😀日\0A", 9));
    EXPECT_EQ(JavaBridge::callStaticStringMethod(kRecorder, "nothing", "()Ljava/lang/String;"), "");
    EXPECT_EQ(JavaBridge::callStaticIntMethod(kRecorder, "twice", "(I)I", {21}), 42);
    EXPECT_FALSE(JavaBridge::callStaticBooleanMethod(kRecorder, "negate", "(Z)Z", {true}));
    EXPECT_TRUE(JavaBridge::callStaticBooleanMethod(kRecorder, "negate", "(Z)Z", {false}));
}

TEST_F(JavaBridgeTest, MissingClassOrMethodFailsCleanly) {
    struct Case {
        const char* classPath;
        const char* method;
        const char* signature;
    };
    // The rows fail at different points: an unknown class, an unknown method, an existing method
    // with the wrong parameters, a malformed signature and an empty class name.
    const Case cases[] = {
        {"org/tarvik/cpp/NoSuchClass", "touch", "()V"},
        {kRecorder, "noSuchMethod", "()V"},
        {kRecorder, "touch", "(I)V"},
        {kRecorder, "touch", "not a signature"},
        {"", "touch", "()V"},
    };
    int before = recorderCalls();
    for (const auto& c : cases) {
        JavaMethodInfo info;
        EXPECT_FALSE(JavaBridge::getStaticMethodInfo(info, c.classPath, c.method, c.signature)) << c.method;
        // On failure all three fields stay null, so a caller cannot pick up a class without its
        // method.
        EXPECT_EQ(info.env, nullptr);
        EXPECT_EQ(info.classID, nullptr);
        EXPECT_EQ(info.methodID, nullptr);
        // Failed JNI lookups leave a Java exception pending, so the bridge has to clear it before
        // returning.
        EXPECT_FALSE(env->ExceptionCheck()) << c.classPath << "." << c.method << c.signature;
        EXPECT_FALSE(JavaBridge::callStaticVoidMethod(c.classPath, c.method, c.signature));
        EXPECT_FALSE(env->ExceptionCheck());
    }
    EXPECT_EQ(JavaBridge::callStaticStringMethod("org/tarvik/cpp/NoSuchClass", "getTmpDirPath",
                                                 "()Ljava/lang/String;"),
              "");
    EXPECT_EQ(recorderCalls(), before);
}

TEST_F(JavaBridgeTest, FoundMethodIsUsable) {
    JavaMethodInfo info;
    ASSERT_TRUE(JavaBridge::getStaticMethodInfo(info, kRecorder, "twice", "(I)I"));
    // A JNIEnv belongs to one thread, so on this thread the bridge must hand out the same pointer
    // as in SetUp.
    EXPECT_EQ(info.env, env);
    EXPECT_EQ(info.env->CallStaticIntMethod(info.classID, info.methodID, 4), 8);
    // The caller owns the local reference to the class after a successful lookup and has to
    // release it.
    info.env->DeleteLocalRef(info.classID);
}

// JNI does not check arguments against the signature and a mismatch there is undefined behaviour,
// so the bridge must compare them before calling into Java.
TEST_F(JavaBridgeTest, ArgumentsThatDoNotFitTheSignatureAreRefused) {
    struct Case {
        const char* name;
        std::vector<JavaArg> args;
        const char* signature;
    };
    // The second row has the right count but swaps the int and the boolean. In the last row J is a
    // Java long, a parameter type the bridge does not take.
    const Case cases[] = {
        {"too few", {"x", 1}, kRecordSignature},
        {"wrong kind", {"x", "y", true, 1}, kRecordSignature},
        {"too many", {"x", "y", 1, true, 2}, kRecordSignature},
        {"unsupported parameter type", {}, "(J)V"},
    };
    int before = recorderCalls();
    engine::LogCapture log;
    for (const auto& c : cases) {
        EXPECT_FALSE(JavaBridge::callStaticVoidMethod(kRecorder, "record", c.signature, c.args)) << c.name;
    }
    // Each refused call logs exactly one line.
    EXPECT_EQ(log.messages("java").size(), std::size(cases));
    // The method exists as "()I", but the signature asks for a boolean while the C++ call expects
    // an int, so the result is the default 0.
    EXPECT_EQ(JavaBridge::callStaticIntMethod(kRecorder, "calls", "()Z"), 0) << "result kind must match too";
    EXPECT_EQ(recorderCalls(), before);
}

TEST_F(JavaBridgeTest, ExceptionThrownByJavaIsCleared) {
    engine::LogCapture log;
    EXPECT_FALSE(JavaBridge::callStaticVoidMethod(kRecorder, "fail", "()V"));
    EXPECT_FALSE(env->ExceptionCheck());
    // The message joins class, method and signature, which identifies the overload that threw.
    EXPECT_TRUE(log.contains("bridgetest/Recorder.fail()V threw"));
    // A following call must work, which shows that the exception left no lasting effect.
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kRecorder, "touch", "()V"));
}

TEST_F(JavaBridgeTest, ExceptionLeftPendingByEarlierCodeDoesNotBreakTheNextCall) {
    jclass errorClass = env->FindClass("java/lang/IllegalStateException");
    // Raised straight through JNI, so the exception stays pending when the bridge is entered.
    env->ThrowNew(errorClass, "left behind");
    env->DeleteLocalRef(errorClass);
    // The result 10 shows that the call really ran, as a failed one would give 0.
    EXPECT_EQ(JavaBridge::callStaticIntMethod(kRecorder, "twice", "(I)I", {5}), 10);
}

// A class of the jar that is not on the class path, through a new loader over that jar (a global ref).
jclass loadAppOnlyClass(JNIEnv* env, const char* name) {
    // The JNI calls below amount to new URLClassLoader(new URL[]{new
    // File(jar).toURI().toURL()}).loadClass(name).
    jclass fileClass = env->FindClass("java/io/File");
    jobject file = env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"),
                                  env->NewStringUTF(APPONLY_TEST_JAR));
    jobject uri = env->CallObjectMethod(file, env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
    jclass uriClass = env->FindClass("java/net/URI");
    jobject url = env->CallObjectMethod(uri, env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
    jclass urlClass = env->FindClass("java/net/URL");
    jobjectArray urls = env->NewObjectArray(1, urlClass, url);
    jclass loaderClass = env->FindClass("java/net/URLClassLoader");
    jobject loader =
        env->NewObject(loaderClass, env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V"), urls);
    jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    // loadClass takes the dotted form of the name, such as apponly.Greeter, where JNI lookups use
    // slashes.
    jobject found = env->CallObjectMethod(loader, loadClass, env->NewStringUTF(name));
    // A local reference is valid only on the thread that made it, so the class is returned as a
    // global one that a native thread can use. The caller must delete it.
    return found ? static_cast<jclass>(env->NewGlobalRef(found)) : nullptr;
}

TEST_F(JavaBridgeTest, NativeThreadFindsApplicationClassesThroughTheCapturedLoader) {
    jclass greeter = loadAppOnlyClass(env, "apponly.Greeter");
    ASSERT_NE(greeter, nullptr);
    EXPECT_EQ(JavaBridge::findClass("apponly/Greeter"), nullptr) << "only its own loader sees it";

    std::string withoutLoader = "unset", withLoader;
    bool foundSystemClass = false;
    // The new thread has no Java frames, so a plain JNI lookup there searches only the system
    // class loader. That finds java/lang/String but not the class from the separate jar, until the
    // loader is captured from greeter.
    std::thread native([&] {
        foundSystemClass = JavaBridge::findClass("java/lang/String") != nullptr;
        withoutLoader = JavaBridge::callStaticStringMethod("apponly/Greeter", "greet",
                                                           "(Ljava/lang/String;)Ljava/lang/String;", {"x"});
        EXPECT_TRUE(JavaBridge::setClassLoaderFrom(greeter));
        withLoader = JavaBridge::callStaticStringMethod("apponly/Greeter", "greet",
                                                        "(Ljava/lang/String;)Ljava/lang/String;", {"日本😀"});
    });
    // The results are gathered in locals and read only after the join, so the two threads need no
    // lock.
    native.join();
    EXPECT_TRUE(foundSystemClass);
    EXPECT_EQ(withoutLoader, "");
    EXPECT_EQ(withLoader, "hello 日本😀");
    jclass recorder = JavaBridge::findClass(kRecorder);
    EXPECT_NE(recorder, nullptr) << "the application loader still reaches the class-path classes";
    env->DeleteLocalRef(recorder);

    // The captured loader is shared state. Clearing it makes the class unreachable again, here and
    // for later tests.
    JavaBridge::clearClassLoader();
    EXPECT_EQ(JavaBridge::findClass("apponly/Greeter"), nullptr);
    env->DeleteGlobalRef(greeter);
}

// No VM or loader is handed to the bridge from here. The probe library has to obtain both when the
// JVM loads it, or its native thread could not reach the greeting class.
TEST_F(JavaBridgeTest, LibraryLoadedByTheJvmCapturesItAndTheApplicationLoader) {
    jclass probe = loadAppOnlyClass(env, "apponly.NativeProbe");
    ASSERT_NE(probe, nullptr);
    jstring path = JavaBridge::newString(env, BRIDGE_PROBE_LIBRARY);
    env->CallStaticVoidMethod(probe, env->GetStaticMethodID(probe, "load", "(Ljava/lang/String;)V"), path);
    // These are raw JNI calls, so nothing clears an exception for them, and it must be ruled out
    // before the next call.
    ASSERT_FALSE(env->ExceptionCheck());
    jmethodID greet =
        env->GetStaticMethodID(probe, "greetFromNativeThread", "(Ljava/lang/String;)Ljava/lang/String;");
    // newString takes ordinary UTF-8. JNI's own NewStringUTF expects modified UTF-8, in which an
    // emoji is encoded differently.
    jstring name = JavaBridge::newString(env, "日本😀");
    auto answer = static_cast<jstring>(env->CallStaticObjectMethod(probe, greet, name));
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(JavaBridge::toStdString(env, answer), "hello 日本😀");
    env->DeleteGlobalRef(probe);
}

TEST_F(JavaBridgeTest, WithoutAJvmEveryCallDoesNothing) {
    JavaVM* vm = JavaBridge::getJavaVM();
    // Counted while the JVM is still set, since without it the bridge could not reach the counter
    // and would return 0.
    int before = recorderCalls();
    JavaBridge::setJavaVM(nullptr);
    engine::LogCapture log;
    JavaMethodInfo info;
    EXPECT_EQ(JavaBridge::getEnv(), nullptr);
    EXPECT_FALSE(JavaBridge::getStaticMethodInfo(info, kRecorder, "touch", "()V"));
    EXPECT_FALSE(JavaBridge::callStaticVoidMethod(kRecorder, "touch", "()V"));
    EXPECT_EQ(JavaBridge::callStaticStringMethod(kRecorder, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                                 {"a"}),
              "");
    EXPECT_EQ(JavaBridge::findClass(kRecorder), nullptr);
    // Running without a JVM is a normal state and not an error, so none of these calls may log
    // anything.
    EXPECT_TRUE(log.lines().empty());
    // Must come before the last check, which needs Java again to read the counter.
    JavaBridge::setJavaVM(vm);
    EXPECT_EQ(recorderCalls(), before);
}

TEST_F(JavaBridgeTest, NoJvmHandlerAnswersOnlyWithoutAJvmAndOnlyCallsThatFit) {
    std::vector<std::string> handled;
    // Setting a handler returns the one it replaces, kept here to be put back. The lambda refers
    // to the local list, so it must not stay installed after the test.
    auto previous = JavaBridge::setNoJvmHandler([&](const engine::JavaCall& call) {
        handled.push_back(call.describe());
        return std::string("answer");
    });
    // While the JVM is present the call goes to Java and the handler sees nothing.
    EXPECT_EQ(JavaBridge::callStaticIntMethod(kRecorder, "twice", "(I)I", {4}), 8) << "the JVM is there";
    EXPECT_TRUE(handled.empty());

    JavaVM* vm = JavaBridge::getJavaVM();
    JavaBridge::setJavaVM(nullptr);
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod("org/tarvik/cpp/NativeService", "sendTweet",
                                                 "(Ljava/lang/String;)V", {"日本語"}));
    // The handler's text is converted to the result type: the string call returns it as it is, the
    // int call below gets 0 from "answer", and the void call above reports success.
    EXPECT_EQ(JavaBridge::callStaticStringMethod(kRecorder, "nothing", "()Ljava/lang/String;"), "answer");
    EXPECT_EQ(JavaBridge::callStaticIntMethod(kRecorder, "twice", "(I)I", {4}), 0);
    // The arguments are checked before the handler is asked, so this call fails and does not
    // appear in the list of handled calls.
    EXPECT_FALSE(JavaBridge::callStaticVoidMethod(kRecorder, "record", kRecordSignature, {"too few"}));
    JavaBridge::setJavaVM(vm);
    JavaBridge::setNoJvmHandler(previous);
    // describe drops the package from the class name and the signature from the method, and puts
    // string arguments in quotes.
    EXPECT_EQ(handled, (std::vector<std::string>{"NativeService.sendTweet(\"日本語\")", "Recorder.nothing()",
                                                 "Recorder.twice(4)"}));
}

// The game's calls into the Android project's bridge classes, with their exact names and signatures.
TEST_F(JavaBridgeTest, BridgeClassesAcceptTheGameCalls) {
    // One call and the line the recording service must show for it. The line holds the argument
    // values, so swapped or lost arguments are caught as well as a wrong method.
    struct Case {
        const char* classPath;
        const char* method;
        const char* signature;
        std::vector<JavaArg> args;
        const char* recorded;
    };
    constexpr const char* kNative = "org/tarvik/cpp/NativeService";
    constexpr const char* kAds = "org/tarvik/cpp/ADController";
    constexpr const char* kTracker = "org/tarvik/cpp/GoogleAnalyticsTracker";
    // Names and signatures must match the Java side exactly, because they are resolved at run time
    // and a mismatch would not fail the build. Some methods share one recorded action: hideIcon
    // and showIcon both arrive as iconVisible, with false or true.
    const Case cases[] = {
        {kNative,
         "sendTweetWithImage",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {"育てた😀", "/w/shot.jpg"},
         "tweetWithImage 育てた😀 /w/shot.jpg"},
        {kNative, "sendTweet", "(Ljava/lang/String;)V", {"ツイート"}, "tweet ツイート"},
        {kNative,
         "navigateTo",
         "(Ljava/lang/String;)V",
         {"https://example.org/"},
         "navigateTo https://example.org/"},
        {kNative, "navigateToReview", "()V", {}, "review"},
        {kNative, "navigateToAppPage", "()V", {}, "appPage"},
        {kNative,
         "scheduleLocalNotification",
         "(Ljava/lang/String;Ljava/lang/String;I)V",
         {"満タン", "木がいっぱい", 1700002100},
         "schedule 満タン 木がいっぱい 1700002100"},
        {kNative, "unscheduleLocalNotification", "()V", {}, "unschedule"},
        {kNative, "registPush", "()V", {}, "push"},
        {kAds, "hideIcon", "()V", {}, "iconVisible false"},
        {kAds, "showIcon", "()V", {}, "iconVisible true"},
        {kAds, "setIconAdY", "(I)V", {280}, "iconY 280"},
        {kAds, "setUseIcon", "(IZ)V", {3, true}, "useIcon 3 true"},
        {kAds, "showOfferwall", "()V", {}, "offerWall"},
        {kTracker, "setup", "()V", {}, "analytics"},
        {kTracker, "sendAppView", "(Ljava/lang/String;)V", {"stage_select"}, "appView stage_select"},
        {kTracker,
         "sendEvent",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
         {"PlayEvent", "FirstStageClear", "3-2", 12},
         "event PlayEvent FirstStageClear 3-2 12"},
    };
    for (const auto& c : cases) {
        // Installed anew for each row, so that the recorded text holds just the one call made
        // after it.
        ASSERT_TRUE(JavaBridge::callStaticVoidMethod("bridgetest/RecordingServices", "install", "()V"));
        EXPECT_TRUE(JavaBridge::callStaticVoidMethod(c.classPath, c.method, c.signature, c.args)) << c.method;
        EXPECT_EQ(JavaBridge::callStaticStringMethod("bridgetest/RecordingServices", "calls",
                                                     "()Ljava/lang/String;"),
                  c.recorded);
    }
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kAds, "test", "()V"));
    EXPECT_EQ(JavaBridge::callStaticStringMethod(kNative, "getTmpDirPath", "()Ljava/lang/String;"),
              "/tmp/zorvel");
    EXPECT_EQ(JavaBridge::callStaticStringMethod(kNative, "getCachePath", "()Ljava/lang/String;"),
              "/cache/zorvel");
}

}  // namespace
