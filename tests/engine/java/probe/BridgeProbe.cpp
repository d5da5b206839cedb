#include <jni.h>

#include <string>
#include <thread>

#include "engine/java/JavaBridge.h"

// The native side of apponly.NativeProbe, in a library the JVM loads itself so that the bridge's own
// JNI_OnLoad runs. The new thread sees the application class only through the loader it captured.
extern "C" JNIEXPORT jstring JNICALL Java_apponly_NativeProbe_greetFromNativeThread(JNIEnv* env, jclass,
                                                                                    jstring name) {
    std::string text = engine::JavaBridge::toStdString(env, name);
    std::string answer;
    std::thread([&] {
        answer = engine::JavaBridge::callStaticStringMethod("apponly/Greeter", "greet",
                                                            "(Ljava/lang/String;)Ljava/lang/String;", {text});
    }).join();
    return engine::JavaBridge::newString(env, answer);
}
