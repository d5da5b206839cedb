#include <memory>

#include "GameApplication.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace {
// The application object lives as long as the process.
std::unique_ptr<GameApplication> application;
}  // namespace

void engine::applicationInit() {
    engine::logDebug("main", "application start");
    // The platform may initialise the library again (an activity re-created); the first object stays.
    if (!application) application = std::make_unique<GameApplication>();
}
