#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Standard base64 (RFC 4648, "+/" alphabet, "=" padding). White space is skipped, as editors wrap
// long lines. False when any other character is not of the alphabet or the padding is wrong.
bool decodeBase64(std::string_view text, std::vector<uint8_t>& out);

}  // namespace engine
