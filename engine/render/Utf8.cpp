/*
 * Converts between UTF-8 bytes and code points, replacing whatever is invalid instead of failing.
 * Decoding reads a lead byte for the length, gathers six bits from each continuation byte, and
 * checks the finished value before accepting it. Encoding picks the shortest form by the size of
 * the value.
 */
#include "engine/render/Utf8.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the sequence a lead byte starts and its payload bits; 0 for a byte that cannot lead.
int sequenceLength(unsigned char lead, char32_t& bits) {
    if (lead < 0x80) {
        bits = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        bits = lead & 0x1F;
        return 2;
    }
    // For example 0xE3: masked with 0xF0 it is 0xE0, so three bytes follow this pattern and the
    // payload is 0x03.
    if ((lead & 0xF0) == 0xE0) {
        bits = lead & 0x0F;
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        bits = lead & 0x07;
        return 4;
    }
    return 0;
}

bool isValidScalar(char32_t c, int length) {
    // Smallest value that needs each length, indexed by length; anything lower is overlong. The
    // bytes C0 80 give 0 with length 2, which is below 0x80 and so refused.
    static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    return c >= kSmallest[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

}  // namespace

std::u32string decodeUtf8(const std::string& utf8) {
    std::u32string out;
    decodeUtf8(utf8, out);
    return out;
}

void decodeUtf8(const std::string& utf8, std::u32string& out) {
    out.clear();
    // Each code point takes at least one byte, so the byte count is enough room.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        int length = sequenceLength(static_cast<unsigned char>(utf8[i]), c);
        bool complete = length > 0 && i + length <= utf8.size();
        for (int k = 1; complete && k < length; ++k) {
            unsigned char byte = static_cast<unsigned char>(utf8[i + k]);
            complete = isContinuation(byte);
            // E3 81 82 runs 0x3, 0xC1, 0x3042. After a bad byte the value is meaningless, but
            // complete is then false and it is not used.
            c = (c << 6) | (byte & 0x3F);
        }
        if (complete && isValidScalar(c, length)) {
            out.push_back(c);
            i += length;
        } else {
            out.push_back(kReplacement);
            // Steps over one byte only, so a good character after a broken sequence survives: E3
            // 41 gives U+FFFD and then "A".
            ++i;
        }
    }
}

std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Replaced before the length is chosen, so the replacement is written as an ordinary
        // three-byte character.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine
