#pragma once

// What a resource request entry names. The numbers are part of the resource keys ("1:friend.plist").
enum class ResourceType : int {
    Image = 0,        // a texture file, e.g. "friend.png"
    SpriteFrame = 1,  // a sprite-frame property list, e.g. "friend.plist"
};
