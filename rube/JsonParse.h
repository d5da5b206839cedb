#pragma once
#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace rube::json {

// Deepest nesting of arrays and objects a scene may have. Exported scenes need about 7; the limit keeps
// hostile files from exhausting the stack when the document is walked or freed.
constexpr int kMaxDepth = 32;

// Parses `text` into `document` without recursion (rapidjson's iterative parser), refusing nesting
// deeper than kMaxDepth and NUL bytes. Parses in place in `buffer`, a copy of the text that the
// document's strings point into and that must outlive it. Strings are not checked for UTF-8 here (most
// are hex floats); getString checks the ones kept. Throws FormatError with the offset and the reason.
void parse(std::string_view text, std::string& buffer, rapidjson::Document& document);

}  // namespace rube::json
