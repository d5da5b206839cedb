#pragma once
#include <jni.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/java/JavaArg.h"
#include "engine/java/JavaCall.h"
#include "engine/java/JavaMethodInfo.h"

namespace engine {

// The native side's way into the application's Java classes. The JavaVM is captured by JNI_OnLoad
// when a JVM loads the library (a desktop host that creates its own JVM hands it over with
// setJavaVM). Without a JVM every lookup fails and every call does nothing, or goes to the handler
// the platform glue installed.
class JavaBridge {
public:
    // Answers calls made while there is no JVM (the desktop program, tests), after their arguments
    // have been checked against the signature; what it returns is the result of a string getter (int
    // and boolean calls answer 0 and false). Never asked while a JVM is there, so never on Android.
    using NoJvmHandler = std::function<std::string(const JavaCall&)>;
    // An empty function removes the handler. Returns the previous one.
    static NoJvmHandler setNoJvmHandler(NoJvmHandler handler);

    static void setJavaVM(JavaVM* vm);
    // What JNI_OnLoad does: takes the VM and, as the class loader, the calling thread's context loader.
    static void onLoad(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment, attaching the thread when it is not attached yet (it is
    // detached again when the thread ends). Null without a JVM.
    static JNIEnv* getEnv();

    // Classes are looked up through this loader: a natively attached thread sees only system classes
    // through FindClass. Takes the loader of a class, or of an object's class (the activity). False,
    // with the loader unchanged, when there is none to take.
    static bool setClassLoaderFrom(jobject classOrObject);
    // Back to plain FindClass.
    static void clearClassLoader();

    // A local reference to the class "org/tarvik/cpp/NativeService" style path, or null (with no
    // exception left pending).
    static jclass findClass(const char* classPath);

    // Fills `info` and returns true when the static method exists; otherwise false, `info` left empty
    // and no exception pending.
    static bool getStaticMethodInfo(JavaMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature);

    // A new local java.lang.String holding the UTF-8 text (see Utf16.h), or null without memory.
    static jstring newString(JNIEnv* env, const std::string& utf8);
    // The UTF-8 text of a Java string; empty for null.
    static std::string toStdString(JNIEnv* env, jstring text);

    // Static calls with the arguments listed in `signature` (strings, ints, booleans, in that order).
    // A missing class or method, arguments that do not fit the signature, or an exception thrown by
    // the method make the call return false / 0 / empty after logging why, never leaving an
    // exception pending. Void calls answer whether the call was made (or handed to the handler).
    static bool callStaticVoidMethod(const char* classPath, const char* methodName, const char* signature,
                                     const std::vector<JavaArg>& args = {});
    static int callStaticIntMethod(const char* classPath, const char* methodName, const char* signature,
                                   const std::vector<JavaArg>& args = {});
    static bool callStaticBooleanMethod(const char* classPath, const char* methodName, const char* signature,
                                        const std::vector<JavaArg>& args = {});
    static std::string callStaticStringMethod(const char* classPath, const char* methodName,
                                              const char* signature, const std::vector<JavaArg>& args = {});
};

}  // namespace engine
