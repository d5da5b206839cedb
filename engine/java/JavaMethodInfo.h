#pragma once
#include <jni.h>

namespace engine {

// A static method found by JavaBridge::getStaticMethodInfo. `classID` is a local reference the caller
// deletes (env->DeleteLocalRef) when done; `env` belongs to the calling thread only.
struct JavaMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

}  // namespace engine
