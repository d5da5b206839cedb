#pragma once
#include <string>

namespace engine {

// One argument of a static Java call: a string (crossing as java.lang.String), an int (jint) or a
// bool (jboolean). Implicit, so calls read as `{text, 280, true}`.
class JavaArg {
public:
    enum class Kind { String, Int, Boolean };

    JavaArg(const std::string& text) : kind_(Kind::String), text_(text) {}
    JavaArg(const char* text) : kind_(Kind::String), text_(text ? text : "") {}
    JavaArg(int value) : kind_(Kind::Int), number_(value) {}
    JavaArg(bool value) : kind_(Kind::Boolean), flag_(value) {}

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    int number() const { return number_; }
    bool flag() const { return flag_; }

private:
    Kind kind_;
    std::string text_;
    int number_ = 0;
    bool flag_ = false;
};

}  // namespace engine
