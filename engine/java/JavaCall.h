#pragma once
#include <string>
#include <vector>

#include "engine/java/JavaArg.h"

namespace engine {

// One static Java call as the game asked for it: what a stand-in for the Java side gets to see.
struct JavaCall {
    std::string classPath;  // "org/tarvik/cpp/NativeService"
    std::string method;
    std::string signature;
    std::vector<JavaArg> args;

    // `Class.method(args)` with the class's package left off: strings in double quotes (with `"` and
    // `\` escaped), ints in decimal, booleans as true/false. Non-ASCII text stays as it is.
    std::string describe() const;
};

}  // namespace engine
