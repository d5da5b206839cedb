#pragma once
#include "engine/scene/Node.h"

// One step of a ModalSequence. A step reports that it is done by raising "sequence_child_end" with
// itself as the event's user data, so that only the sequence showing it moves on.
class ModalSequenceChild : public engine::Node {
public:
    static constexpr const char* kEndEventName = "sequence_child_end";

    static ModalSequenceChild* create();

    // The step becomes current (it is already a child of its sequence).
    virtual void startUp() {}
    // The next step replaces this one.
    virtual void end() {}

protected:
    ModalSequenceChild() = default;

    // Raises kEndEventName for this step.
    void raiseEnd();
    // For a step that cannot be shown: ends it on the next frame, as if the player had finished it,
    // so the caller's end event still arrives and the modal layer does not stay for ever.
    void endOnNextFrame();
};
