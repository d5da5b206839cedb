/*
 * Turns base64 text into bytes by shifting six bits per symbol into an accumulator and taking a
 * byte out once eight are ready. After a false result the output may hold the bytes decoded so
 * far.
 */
#include "engine/media/detail/Base64.h"

namespace engine {
namespace {

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

bool decodeBase64(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int bitCount = 0;
    int padding = 0;
    size_t symbols = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        ++symbols;
        if (c == '=') {
            ++padding;
            continue;
        }
        int value = sextet(c);
        if (value < 0 || padding > 0) return false;  // a foreign character, or data after padding
        bits = (bits << 6) | static_cast<uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            // For "QQ==" the two values 16 give 16 * 64 + 16 = 1040 in 12 bits, and 1040 >> 4 is
            // 65. The cast cuts off bits already used.
            out.push_back(static_cast<uint8_t>(bits >> bitCount));
        }
    }
    if (padding > 2) return false;
    // Padding may be left out, but if present it must fill the group: "QQ" passes, "QQ=" does not.
    if (padding > 0 && symbols % 4 != 0) return false;
    return symbols % 4 != 1;  // one lone symbol cannot hold a byte
}

}  // namespace engine
