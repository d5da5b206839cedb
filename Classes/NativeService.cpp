#include "NativeService.h"

#include "engine/java/JavaBridge.h"

void NativeService::navigateToReview() {
    engine::JavaBridge::callStaticVoidMethod("org/tarvik/cpp/NativeService", "navigateToReview", "()V");
}
