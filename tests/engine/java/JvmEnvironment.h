#pragma once
#include <jni.h>

namespace enginetest {

// The one JVM of this test process (a process can create only one), with the bridge test jar on its
// class path and handed to the bridge as JNI_OnLoad would. Created before the first test.
JavaVM* testJavaVM();

}  // namespace enginetest
