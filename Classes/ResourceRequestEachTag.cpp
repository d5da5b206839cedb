/*
 * Builds keys whose type prefix keeps equal names of different types apart.
 */
#include "ResourceRequestEachTag.h"

std::string ResourceRequestEachTag::getKey() const {
    return std::to_string(static_cast<int>(type)) + ":" + name;
}
