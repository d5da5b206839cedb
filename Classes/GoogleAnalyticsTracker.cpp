#include "GoogleAnalyticsTracker.h"

void GoogleAnalyticsTracker::setup() {}
void GoogleAnalyticsTracker::sendAppView(const std::string&) {}
