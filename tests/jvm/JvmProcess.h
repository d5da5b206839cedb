#pragma once
#include <jni.h>

#include <string>
#include <vector>

namespace jvmtest {

// The one JVM of a test process (a process can create only one), started with CheckJNI
// (-Xcheck:jni) and its output captured through the vfprintf option.
JavaVM* startJvm(const std::vector<std::string>& classPath, const std::vector<std::string>& options = {});
JavaVM* testJvm();
// Everything the JVM printed so far.
std::string jvmOutput();

// A static call made straight through JNI (not the bridge), checking for and describing an exception.
// Answers the string result ("" for void methods and null).
std::string callStatic(JNIEnv* env, const char* className, const char* method, const char* signature,
                       const std::vector<std::string>& args = {});

}  // namespace jvmtest
