#include "GoogleAnalyticsTracker.h"

void GoogleAnalyticsTracker::sendAppView(const std::string&) {}
