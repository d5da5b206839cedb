#pragma once
#include <functional>
#include <string>
#include <vector>

namespace jvmtest {

struct BridgeCall {
    const char* name;
    std::function<void()> call;
};

// Every bridge function of the game once, for the set-ups whose Java side answers nothing.
const std::vector<BridgeCall>& everyBridgeFunction();

}  // namespace jvmtest
