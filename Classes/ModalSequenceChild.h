#pragma once
#include "engine/scene/Node.h"

// One step of a modal sequence; it reports its end with the custom event "sequence_child_end".
class ModalSequenceChild : public engine::Node {
public:
    virtual void startUp() {}
    virtual void end() {}
};
