#pragma once
#include <vector>

#include "engine/java/JavaArg.h"

namespace engine {

// What a bridge call expects back.
enum class JavaReturn { Void, Int, Boolean, String };

// True when a JNI method signature such as "(Ljava/lang/String;I)V" takes exactly these arguments, in
// order, and returns `returns`: a mismatch would be undefined behaviour inside the JVM.
bool javaSignatureFits(const char* signature, const std::vector<JavaArg>& args, JavaReturn returns);

}  // namespace engine
