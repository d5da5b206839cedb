/*
 * Encodes a surface to PNG or JPEG bytes by giving SDL_image a stream whose callbacks write into a
 * string. encodeInMemory owns both the string and the stream: the callbacks reach the string
 * through the stream's user pointer, and the stream is closed before the string goes away. The
 * string is returned only when the encoder reports success.
 */
#include "engine/render/detail/ImageEncoding.h"

#include <algorithm>
#include <memory>

#include <SDL_image.h>

namespace engine {
namespace {

// An SDL stream that writes into a string; encoders may seek back to patch what they wrote.
struct StringStream {
    std::string bytes;
    // May lie past the end of bytes after a seek; the next write fills the gap.
    size_t position = 0;
};

StringStream& streamOf(SDL_RWops* rw) {
    return *static_cast<StringStream*>(rw->hidden.unknown.data1);
}

Sint64 streamSize(SDL_RWops* rw) {
    return static_cast<Sint64>(streamOf(rw).bytes.size());
}

Sint64 streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    StringStream& stream = streamOf(rw);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(stream.position)
                                          : static_cast<Sint64>(stream.bytes.size());
    // SDL_SetError returns -1, which is how a seek reports failure; the position is left as it
    // was.
    if (base + offset < 0) return SDL_SetError("seek before the start of the stream");
    stream.position = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(stream.position);
}

// The stream is for writing only, so a read delivers no items.
size_t streamRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t streamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    StringStream& stream = streamOf(rw);
    size_t length = size * count;
    // Grows only when the write passes the end, and resize fills a gap with zeros. With 10 bytes
    // stored, writing 4 at position 4 replaces bytes 4 to 7 and the size stays 10.
    if (stream.bytes.size() < stream.position + length) stream.bytes.resize(stream.position + length);
    std::copy_n(static_cast<const char*>(data), length,
                stream.bytes.begin() + static_cast<ptrdiff_t>(stream.position));
    stream.position += length;
    return count;
}

// Frees only the SDL_RWops; the string belongs to encodeInMemory.
int streamClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

struct StreamCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

template <typename Encode>
std::optional<std::string> encodeInMemory(Encode encode) {
    StringStream stream;
    // Declared after the string, so it is destroyed first and its callbacks never see a dead
    // string.
    std::unique_ptr<SDL_RWops, StreamCloser> rw(SDL_AllocRW());
    if (!rw) return std::nullopt;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = streamSize;
    rw->seek = streamSeek;
    rw->read = streamRead;
    rw->write = streamWrite;
    rw->close = streamClose;
    rw->hidden.unknown.data1 = &stream;
    if (encode(rw.get()) != 0) return std::nullopt;
    return std::move(stream.bytes);
}

}  // namespace

std::optional<std::string> encodePng(SDL_Surface* image) {
    // The 0 tells SDL_image not to close the stream, which the unique_ptr does; closing it twice
    // would free it twice.
    return encodeInMemory([image](SDL_RWops* rw) { return IMG_SavePNG_RW(image, rw, 0); });
}

std::optional<std::string> encodeJpeg(SDL_Surface* image, int quality) {
    return encodeInMemory([image, quality](SDL_RWops* rw) { return IMG_SaveJPG_RW(image, rw, 0, quality); });
}

}  // namespace engine
