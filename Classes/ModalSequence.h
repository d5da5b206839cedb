#pragma once
#include <string>
#include <vector>

#include "ModalSequenceChild.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventCustom;
}

// A modal layer that shows its steps one after another, swallowing every touch, then raises its end
// event and removes itself.
class ModalSequence : public engine::Layer {
public:
    static ModalSequence* create();
    ~ModalSequence() override;

    void addSequence(ModalSequenceChild* child);
    virtual std::string getEndEventName() const { return endEventName; }
    virtual void setEndEventName(const std::string& name) { endEventName = name; }
    void startSequence(engine::Node* parent);
    void startChild();
    void endSequenceChild(engine::EventCustom* event);

protected:
    ModalSequence() = default;

private:
    std::string endEventName;
    size_t childIndex = 0;
    std::vector<engine::RefPtr<ModalSequenceChild>> children;
    ModalSequenceChild* currentChild = nullptr;
};
