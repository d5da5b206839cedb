/*
 * Renders a recorded Java call as one readable line, with describe joining the texts that
 * describeArg and quoted produce.
 */
#include "engine/java/JavaCall.h"

namespace engine {
namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Escaping keeps the end of the string clear: a"b is shown as "a\"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string describeArg(const JavaArg& arg) {
    switch (arg.kind()) {
        case JavaArg::Kind::String:
            return quoted(arg.text());
        case JavaArg::Kind::Int:
            return std::to_string(arg.number());
        case JavaArg::Kind::Boolean:
            return arg.flag() ? "true" : "false";
    }
    return {};
}

}  // namespace

// Only the last part of the class path is shown, as in NativeService.show("hi", 280, true); a path
// without a slash is kept whole.
std::string JavaCall::describe() const {
    size_t slash = classPath.rfind('/');
    std::string text =
        (slash == std::string::npos ? classPath : classPath.substr(slash + 1)) + "." + method + "(";
    for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + describeArg(args[i]);
    return text + ")";
}

}  // namespace engine
