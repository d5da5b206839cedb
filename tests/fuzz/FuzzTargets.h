#pragma once
#include <string_view>
#include <vector>

namespace zorvel::fuzz {

// One loader of outside data, driven with arbitrary bytes. `run` returns normally for any input; a
// broken promise of the loader (a failure without a reason, a half-filled result) aborts, which the
// fuzzer and the corpus replay both count as a finding.
struct FuzzTarget {
    const char* name;  // also the folder of its regression cases, tests/data/fuzz/<name>/
    void (*run)(std::string_view input);
};

const std::vector<FuzzTarget>& fuzzTargets();
// Null for an unknown name.
const FuzzTarget* findFuzzTarget(std::string_view name);

}  // namespace zorvel::fuzz
