/*
 * Checks a JNI signature by consuming it from left to right: the opening parenthesis, one type per
 * argument, the closing parenthesis, then a return type that must use up all that is left.
 */
#include "engine/java/detail/JavaSignature.h"

#include <string_view>

namespace engine {
namespace {

constexpr std::string_view kString = "Ljava/lang/String;";

// Consumes one type of the kinds the bridge passes; false for any other type.
bool takeType(std::string_view& rest, JavaArg::Kind& kind) {
    if (rest.starts_with('I')) {
        kind = JavaArg::Kind::Int;
        rest.remove_prefix(1);
    } else if (rest.starts_with('Z')) {
        kind = JavaArg::Kind::Boolean;
        rest.remove_prefix(1);
    } else if (rest.starts_with(kString)) {
        kind = JavaArg::Kind::String;
        rest.remove_prefix(kString.size());
    } else {
        return false;
    }
    return true;
}

// Compares the whole remainder, so "VI" does not pass as Void.
bool returnFits(std::string_view rest, JavaReturn returns) {
    switch (returns) {
        case JavaReturn::Void:
            return rest == "V";
        case JavaReturn::Int:
            return rest == "I";
        case JavaReturn::Boolean:
            return rest == "Z";
        case JavaReturn::String:
            return rest == kString;
    }
    return false;
}

}  // namespace

bool javaSignatureFits(const char* signature, const std::vector<JavaArg>& args, JavaReturn returns) {
    if (!signature) return false;
    std::string_view rest(signature);
    if (!rest.starts_with('(')) return false;
    rest.remove_prefix(1);
    for (const auto& arg : args) {
        JavaArg::Kind kind;
        // The kind is set only when takeType succeeds; the short circuit keeps an unset one from
        // being read.
        if (!takeType(rest, kind) || kind != arg.kind()) return false;
    }
    // Surplus parameters stop here: "(II)V" with one int argument leaves "I)V".
    if (!rest.starts_with(')')) return false;
    rest.remove_prefix(1);
    return returnFits(rest, returns);
}

}  // namespace engine
