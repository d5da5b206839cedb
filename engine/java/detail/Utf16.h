#pragma once
#include <string>

namespace engine {

// Java strings are UTF-16. JNI's own UTF-8 functions use modified UTF-8 (emoji as two three-byte
// surrogates, NUL as two bytes), which breaks text from and for the game, so the bridge converts itself.
// Malformed input (bad UTF-8 sequences, lone surrogates) becomes U+FFFD instead of breaking the string.
std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::u16string& utf16);

}  // namespace engine
