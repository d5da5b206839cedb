#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/java/JavaBridge.h"

namespace engine {

// Stands in for the Java side while it lives (no JVM): writes down every bridge call in order, so a
// test can check what the game asked of the platform. String getters answer what `answer` set, else
// "". Restores the previous handler when it goes.
class BridgeRecorder {
public:
    BridgeRecorder();
    ~BridgeRecorder();
    BridgeRecorder(const BridgeRecorder&) = delete;
    BridgeRecorder& operator=(const BridgeRecorder&) = delete;

    std::vector<JavaCall> calls() const;
    // Each call as JavaCall::describe writes it: `NativeService.sendTweet("text")`.
    std::vector<std::string> lines() const;
    // How many calls went to the method of that name (of any class).
    size_t count(const std::string& method) const;
    void clear();

    // What a string getter of that name answers from now on.
    void answer(const std::string& method, const std::string& text);

private:
    std::string record(const JavaCall& call);

    mutable std::mutex mutex_;
    std::vector<JavaCall> calls_;
    std::map<std::string, std::string> answers_;
    JavaBridge::NoJvmHandler previous_;
};

}  // namespace engine
