#pragma once
#include <functional>

namespace engine::test {

// How a forked child ended.
struct ChildEnd {
    bool exited = false;
    int exitCode = -1;
    bool signaled = false;
    int signal = 0;
};

// Runs `body` in a forked child that ends with `_exit(body())`, and waits for it. Lets a test crash
// or limit a process without harming the test runner.
ChildEnd runInChild(const std::function<int()>& body);

}  // namespace engine::test
