#pragma once
#include <stdexcept>
#include <string>
#include <utility>

namespace rube {

// What is wrong with a scene file. Thrown inside the loader only; SceneLoader turns it into its error
// message, so nothing escapes to callers.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& what) : std::runtime_error(what) {}
};

// Runs `read` and prefixes any FormatError it throws with `label` ("circle"), so the final message
// names the whole path to the faulty value.
template <class Read>
decltype(auto) within(const char* label, Read&& read) {
    try {
        return std::forward<Read>(read)();
    } catch (const FormatError& error) {
        throw FormatError(std::string(label) + ", " + error.what());
    }
}

// As above with the label `kind index` ("body 3", "fixture 0"), composed only when needed.
template <class Read>
decltype(auto) within(const char* kind, size_t index, Read&& read) {
    try {
        return std::forward<Read>(read)();
    } catch (const FormatError& error) {
        throw FormatError(std::string(kind) + " " + std::to_string(index) + ", " + error.what());
    }
}

}  // namespace rube
