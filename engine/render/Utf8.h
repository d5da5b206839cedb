#pragma once
#include <string>

namespace engine {

// Code points of UTF-8 text. Malformed input (bad or overlong sequences, surrogates, values beyond
// U+10FFFF) becomes U+FFFD, one per bad byte, so broken content shows a gap instead of garbage.
std::u32string decodeUtf8(const std::string& utf8);

// UTF-8 of code points; invalid code points are written as U+FFFD.
std::string encodeUtf8(const std::u32string& text);

}  // namespace engine
