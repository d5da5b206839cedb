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

// Runs `read` and prefixes any FormatError it throws with `where` ("body 3", "fixture 0"), so the final
// message names the whole path to the faulty value.
template <class Read>
decltype(auto) within(const std::string& where, Read&& read) {
    try {
        return std::forward<Read>(read)();
    } catch (const FormatError& error) {
        throw FormatError(where + ", " + error.what());
    }
}

}  // namespace rube
