/*
 * Takes over the handler JavaBridge uses without a JVM, logs each call it gets and returns a
 * preset text. One mutex guards both log and answers, so readers get copies rather than
 * references.
 */
#include "engine/testing/BridgeRecorder.h"

#include <algorithm>

namespace engine {

// previous_ is declared last, so the mutex, log and answers already exist when the handler goes
// live.
BridgeRecorder::BridgeRecorder()
    : previous_(JavaBridge::setNoJvmHandler([this](const JavaCall& call) { return record(call); })) {}

BridgeRecorder::~BridgeRecorder() {
    // Recorders that overlap must be destroyed in reverse order, or this puts back a handler whose
    // recorder is gone.
    JavaBridge::setNoJvmHandler(std::move(previous_));
}

std::vector<JavaCall> BridgeRecorder::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<std::string> BridgeRecorder::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> described;
    for (const auto& call : calls_) described.push_back(call.describe());
    return described;
}

size_t BridgeRecorder::count(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::count_if(calls_.begin(), calls_.end(),
                         [&](const JavaCall& call) { return call.method == method; });
}

void BridgeRecorder::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

void BridgeRecorder::answer(const std::string& method, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[method] = text;
}

// Only the method name picks the answer, so same-named methods of different classes share it.
std::string BridgeRecorder::record(const JavaCall& call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(call);
    auto found = answers_.find(call.method);
    return found != answers_.end() ? found->second : std::string();
}

}  // namespace engine
