#pragma once
#include <rapidjson/document.h>

#include <string>

namespace rube::json {

// Deepest nesting of arrays and objects a scene may have. Exported scenes need about 7; the limit keeps
// hostile files from exhausting the stack when the document is walked or freed.
constexpr int kMaxDepth = 32;

// Parses `text` into `document` without recursion (rapidjson's iterative parser), refusing nesting
// deeper than kMaxDepth and NUL bytes. Parses in place: the document's strings point into `text`, which
// must outlive it. Throws FormatError with the offset and the reason.
void parse(std::string& text, rapidjson::Document& document);

}  // namespace rube::json
