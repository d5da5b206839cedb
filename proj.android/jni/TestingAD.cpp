#include <jni.h>

// The activity asks whether advertising runs in test mode: never.
extern "C" JNIEXPORT jboolean JNICALL Java_org_tarvik_cpp_AppActivity_getTestingAD(JNIEnv*, jclass) {
    return JNI_FALSE;
}
