#pragma once
#include <string>

#include <rapidjson/document.h>

#include "engine/core/Geometry.h"

namespace engine {

// Typed reading of the fields of our JSON content files (armatures, layouts). Keys are named by their
// path from the root ("armatures[0].bones[2].frame"); the first problem is kept as "key K: reason"
// and every later read fails, so a loader reads on and reports one clear reason at the end.
class JsonFields {
public:
    enum class Need { Required, Optional };

    // Parses `text`; false (with rapidjson's reason and the offset) when it is no JSON or its root is
    // not an object.
    bool parse(const std::string& text, rapidjson::Document& document);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Records a problem at `key` (the first one wins); always false.
    bool fail(const std::string& key, const std::string& reason);

    static std::string join(const std::string& path, const char* key);
    static std::string index(const std::string& path, size_t i);

    // Optional fields that are absent leave `out` as it is; present ones must have the right type.
    bool number(const rapidjson::Value& object, const std::string& path, const char* key, float& out,
                Need need = Need::Optional);
    bool integer(const rapidjson::Value& object, const std::string& path, const char* key, int& out, int min,
                 int max, Need need = Need::Optional);
    bool boolean(const rapidjson::Value& object, const std::string& path, const char* key, bool& out);
    bool string(const rapidjson::Value& object, const std::string& path, const char* key, std::string& out,
                Need need = Need::Optional);
    // [x, y] of numbers.
    bool point(const rapidjson::Value& object, const std::string& path, const char* key, Point& out);
    // [width, height] of numbers, neither negative.
    bool size(const rapidjson::Value& object, const std::string& path, const char* key, Size& out);
    // The array or object at `key`; null when absent (a failure when required) or of another type.
    const rapidjson::Value* array(const rapidjson::Value& object, const std::string& path, const char* key,
                                  Need need = Need::Optional);
    const rapidjson::Value* object(const rapidjson::Value& object, const std::string& path, const char* key,
                                   Need need = Need::Optional);

private:
    const rapidjson::Value* member(const rapidjson::Value& object, const std::string& path, const char* key,
                                   Need need);

    std::string error_;
};

}  // namespace engine
