#pragma once
#include "engine/core/Log.h"

// A violated expectation is logged under the tag "assert" with exactly the given text, and execution
// goes on, in every build: the game reports bad content and carries on rather than stopping.
#define ENGINE_ASSERT(condition, message)                                \
    do {                                                                 \
        if (!(condition)) ::engine::logError("assert", "%s", (message)); \
    } while (false)
