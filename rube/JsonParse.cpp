/*
 * Parses JSON text into a document whose strings point into the caller's buffer, so the buffer
 * must outlive the document and stay unmodified. The reader sends its events through a depth
 * counter to the document, and a failure of either kind is thrown as a FormatError with its
 * offset.
 */
#include "rube/JsonParse.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <cstring>
#include <string>

#include "rube/FormatError.h"

namespace rube::json {
namespace {

// Passes the parser's events on to the document, refusing to open containers beyond kMaxDepth.
struct DepthLimiter {
    rapidjson::Document& document;
    int depth = 0;
    bool tooDeep = false;

    bool Null() { return document.Null(); }
    bool Bool(bool b) { return document.Bool(b); }
    bool Int(int i) { return document.Int(i); }
    bool Uint(unsigned i) { return document.Uint(i); }
    bool Int64(int64_t i) { return document.Int64(i); }
    bool Uint64(uint64_t i) { return document.Uint64(i); }
    bool Double(double d) { return document.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType length, bool copy) {
        return document.RawNumber(s, length, copy);
    }
    bool String(const char* s, rapidjson::SizeType length, bool copy) {
        return document.String(s, length, copy);
    }
    bool Key(const char* s, rapidjson::SizeType length, bool copy) { return document.Key(s, length, copy); }
    bool StartObject() { return open() && document.StartObject(); }
    bool EndObject(rapidjson::SizeType count) {
        --depth;
        return document.EndObject(count);
    }
    bool StartArray() { return open() && document.StartArray(); }
    bool EndArray(rapidjson::SizeType count) {
        --depth;
        return document.EndArray(count);
    }

    // Counts the container before comparing, so kMaxDepth levels pass and the next is refused.
    // Returning false stops the reader at once, so no later call can reset tooDeep.
    bool open() {
        tooDeep = ++depth > kMaxDepth;
        return !tooDeep;
    }
};

}  // namespace

void parse(std::string_view text, std::string& buffer, rapidjson::Document& document) {
    // The in-situ stream takes a NUL as the end of input: "{}" followed by NUL and more text would
    // otherwise pass as a complete document.
    if (const void* nul = std::memchr(text.data(), '\0', text.size())) {
        auto offset = static_cast<const char*>(nul) - text.data();
        throw FormatError("JSON error at offset " + std::to_string(offset) + ": NUL byte in the text");
    }
    // In-situ parsing decodes strings in place, so it works on a copy.
    buffer.assign(text);
    rapidjson::Reader reader;
    DepthLimiter limiter{document};
    // Ignores its argument because the limiter already refers to the same document.
    auto generate = [&](rapidjson::Document&) {
        rapidjson::InsituStringStream stream(buffer.data());
        constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag;
        return !reader.Parse<flags>(stream, limiter).IsError();
    };
    document.Populate(generate);
    // Populate records no error in the document, so the reader is asked.
    if (!reader.HasParseError()) return;
    std::string where = "JSON error at offset " + std::to_string(reader.GetErrorOffset()) + ": ";
    // To the reader, a depth stop is just a generic termination, so it is told apart first.
    if (limiter.tooDeep) {
        throw FormatError(where + "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    throw FormatError(where + rapidjson::GetParseError_En(reader.GetParseErrorCode()));
}

}  // namespace rube::json
