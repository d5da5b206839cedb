/*
 * Recognises compressed data by its first two bytes and unpacks it with zlib through a fixed
 * buffer, one chunk at a time. Unpacking stops at the end of the first stream, at an error or at
 * the size limit; after a failure the output may hold the part unpacked so far.
 */
#include "engine/media/detail/Inflate.h"

#include <zlib.h>

namespace engine {

bool looksCompressed(const std::vector<uint8_t>& data) {
    if (data.size() < 2) return false;
    if (data[0] == 0x1F && data[1] == 0x8B) return true;
    // The low four bits name the deflate method, and the two bytes read as one big-endian number
    // must divide by 31: 78 9C is 30876, or 31 * 996.
    return (data[0] & 0x0F) == 8 && ((data[0] << 8) | data[1]) % 31 == 0;
}

bool inflateBytes(const std::vector<uint8_t>& data, size_t maxSize, std::vector<uint8_t>& out,
                  std::string& error) {
    out.clear();
    z_stream stream{};
    // 15 window bits + 32: accept both gzip and zlib headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        error = "zlib cannot start";
        return false;
    }
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    uint8_t chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        size_t produced = sizeof chunk - stream.avail_out;
        // Checked before the chunk is appended, so the output never exceeds maxSize; exactly
        // maxSize bytes still pass.
        if (out.size() + produced > maxSize) {
            error = "the data grows past " + std::to_string(maxSize) + " bytes";
            inflateEnd(&stream);
            return false;
        }
        out.insert(out.end(), chunk, chunk + produced);
    }
    if (status != Z_STREAM_END) {
        if (status == Z_BUF_ERROR || status == Z_OK) {
            error = "the compressed data is truncated";
        } else {
            error = std::string("the compressed data is damaged (") +
                    (stream.msg ? stream.msg : "zlib error") + ")";
        }
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

}  // namespace engine
