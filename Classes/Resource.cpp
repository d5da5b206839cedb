/*
 * Logs a resource's file name, then its applied and requested counts.
 */
#include "Resource.h"

#include "engine/core/Log.h"

void Resource::dumpAs(const char* kind) const {
    engine::logDebug("game", "Resource:%s %s", kind, fileName.c_str());
    engine::logDebug("game", "Ref %d=>%d", appliedRef, requestedRef);
}
