#pragma once
#include <string>

namespace engine {

// Code points of UTF-8 text. Malformed input (bad or overlong sequences, surrogates, values beyond
// U+10FFFF) becomes U+FFFD, one per bad byte, so broken content shows a gap instead of garbage.
std::u32string decodeUtf8(const std::string& utf8);
// The same into `out`, whose storage is reused (text that changes every frame allocates nothing).
void decodeUtf8(const std::string& utf8, std::u32string& out);

// UTF-8 of code points; invalid code points are written as U+FFFD.
std::string encodeUtf8(const std::u32string& text);

}  // namespace engine
