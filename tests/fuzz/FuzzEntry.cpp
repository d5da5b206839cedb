// libFuzzer entry for every loader: ZORVEL_FUZZ_TARGET names the one to drive (see FuzzTargets.cpp).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/fuzz/FuzzTargets.h"

namespace {
// Null until LLVMFuzzerInitialize has chosen a target, which happens before the first input.
const zorvel::fuzz::FuzzTarget* target = nullptr;
}

// An unset or unknown name ends the process with the list of valid ones, so the input function can
// use the target without checking it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("ZORVEL_FUZZ_TARGET");
    target = name ? zorvel::fuzz::findFuzzTarget(name) : nullptr;
    if (!target) {
        std::fprintf(stderr, "set ZORVEL_FUZZ_TARGET to one of:");
        for (const auto& known : zorvel::fuzz::fuzzTargets()) std::fprintf(stderr, " %s", known.name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    target->run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
