#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Whether the bytes start like a gzip member (1F 8B) or a zlib stream (deflate, valid header check).
bool looksCompressed(const std::vector<uint8_t>& data);

// Decompresses a gzip or zlib stream (told apart by its header). False, with the reason in `error`,
// when the stream is damaged, truncated, or would grow past `maxSize` bytes (refused rather than
// allocated, so a tiny hostile file cannot exhaust memory).
bool inflateBytes(const std::vector<uint8_t>& data, size_t maxSize, std::vector<uint8_t>& out,
                  std::string& error);

}  // namespace engine
