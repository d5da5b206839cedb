#pragma once
#include <cstdint>

#include "VASKCommand.h"

namespace vaskcommand {

// Sets the category bits of every fixture of the body, keeping masks and groups.
class SetCategoryBits : public VASKCommand {
public:
    static SetCategoryBits* create(b2World* world, b2Body* body, uint16_t bits);
    void execute() override;

private:
    SetCategoryBits(b2World* world, b2Body* body, uint16_t bits);

    BodyHandle body;
    uint16_t bits;
};

}  // namespace vaskcommand
