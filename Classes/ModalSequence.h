#pragma once
#include <string>
#include <vector>

#include "ModalSequenceChild.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

// A modal layer that shows its steps one after another and swallows every touch meanwhile. After the
// last step it raises its end event (unless the name is empty) and removes itself.
//
// Usage: create, addSequence each filled step, startSequence(parent), setEndEventName, and listen for
// that name.
class ModalSequence : public engine::Layer {
public:
    static ModalSequence* create();
    ~ModalSequence() override;

    virtual std::string getEndEventName() const { return endEventName; }
    // Read only when the last step ends, so it may be set right after startSequence.
    virtual void setEndEventName(const std::string& name) { endEventName = name; }

    // Appends a step; the sequence holds it until the sequence goes.
    void addSequence(ModalSequenceChild* child);
    // Starts the first step and adds the sequence to `parent`. Once, after every step is added. A
    // sequence without steps is logged and finishes on the next frame.
    void startSequence(engine::Node* parent);
    // Shows the step at the current index, ending the one before it.
    void startChild();
    // A step raised "sequence_child_end"; only the current step's own event moves on.
    void endSequenceChild(engine::EventCustom* event);

    ModalSequenceChild* getCurrentChild() const { return currentChild; }
    int getChildIndex() const { return childIndex; }

protected:
    ModalSequence() = default;

private:
    void finish();

    std::string endEventName;
    int childIndex = 0;
    std::vector<engine::RefPtr<ModalSequenceChild>> children;
    ModalSequenceChild* currentChild = nullptr;  // one of `children`
    engine::RefPtr<engine::EventListenerCustom> childEndListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
