/*
 * Reads typed fields out of a parsed JSON document and keeps the first error with the path of its
 * key. The typed readers get their value through one shared lookup, which finds nothing once an
 * error is recorded, so a caller can read many fields in a row and check once. Parsing comes
 * first, since the lookups need an object to search. Pointers handed out lead into the document
 * and last no longer than it does.
 */
#include "engine/media/detail/JsonFields.h"

#include <cmath>

#include <rapidjson/error/en.h>

namespace engine {

// The stored error is not cleared here, so an object that has already failed keeps failing on the
// next text; use one object per text.
bool JsonFields::parse(const std::string& text, rapidjson::Document& document) {
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError()) {
        return fail("(root)", std::string("not valid JSON: ") +
                                  rapidjson::GetParseError_En(document.GetParseError()) + " at offset " +
                                  std::to_string(document.GetErrorOffset()));
    }
    if (!document.IsObject()) return fail("(root)", "the root is not an object");
    return true;
}

bool JsonFields::fail(const std::string& key, const std::string& reason) {
    // The recorded text is never empty because of its fixed words, which is what lets ok() judge
    // by emptiness alone.
    if (error_.empty()) error_ = "key " + key + ": " + reason;
    return false;
}

// The root has an empty path, so its fields get no leading dot: "" and "version" give "version",
// while "root" and "size" give "root.size".
std::string JsonFields::join(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
}

std::string JsonFields::index(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// Null means an earlier error, a required key that is missing, or an optional key that is absent.
// Only the last leaves ok() true, so the readers answer a null with ok(): an absent optional field
// counts as success and the other two as failure.
const rapidjson::Value* JsonFields::member(const rapidjson::Value& object, const std::string& path,
                                           const char* key, Need need) {
    if (!ok()) return nullptr;
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) {
        if (need == Need::Required) fail(join(path, key), "missing");
        return nullptr;
    }
    return &it->value;
}

bool JsonFields::number(const rapidjson::Value& object, const std::string& path, const char* key, float& out,
                        Need need) {
    const rapidjson::Value* value = member(object, path, key, need);
    if (!value) return ok();
    if (!value->IsNumber()) return fail(join(path, key), "must be a number");
    auto result = static_cast<float>(value->GetDouble());
    // Tested after narrowing, because a number such as 1e39 is finite as a double but becomes
    // infinity as a float.
    if (!std::isfinite(result)) return fail(join(path, key), "must be a finite number");
    out = result;
    return true;
}

bool JsonFields::integer(const rapidjson::Value& object, const std::string& path, const char* key, int& out,
                         int min, int max, Need need) {
    const rapidjson::Value* value = member(object, path, key, need);
    if (!value) return ok();
    // The range is compared in 64 bits before the cast; 4294967297 would otherwise turn into 1 in
    // a 32-bit int. A value written as 3.0 is refused, since rapidjson stores it as a double.
    if (!value->IsInt64() || value->GetInt64() < min || value->GetInt64() > max) {
        return fail(join(path, key),
                    "must be an integer from " + std::to_string(min) + " to " + std::to_string(max));
    }
    out = static_cast<int>(value->GetInt64());
    return true;
}

bool JsonFields::boolean(const rapidjson::Value& object, const std::string& path, const char* key,
                         bool& out) {
    const rapidjson::Value* value = member(object, path, key, Need::Optional);
    if (!value) return ok();
    if (!value->IsBool()) return fail(join(path, key), "must be true or false");
    out = value->GetBool();
    return true;
}

bool JsonFields::string(const rapidjson::Value& object, const std::string& path, const char* key,
                        std::string& out, Need need) {
    const rapidjson::Value* value = member(object, path, key, need);
    if (!value) return ok();
    if (!value->IsString()) return fail(join(path, key), "must be a string");
    // The length is passed along so that a zero character inside the string does not cut it short.
    out.assign(value->GetString(), value->GetStringLength());
    // An empty string is refused only for required fields; an optional one may be empty, and the
    // caller then cannot tell it from an absent one with an empty default.
    if (need == Need::Required && out.empty()) return fail(join(path, key), "must not be empty");
    return true;
}

bool JsonFields::point(const rapidjson::Value& object, const std::string& path, const char* key, Point& out) {
    const rapidjson::Value* value = member(object, path, key, Need::Optional);
    if (!value) return ok();
    if (!value->IsArray() || value->Size() != 2 || !(*value)[0].IsNumber() || !(*value)[1].IsNumber()) {
        return fail(join(path, key), "must be [x, y] of two numbers");
    }
    Point p(static_cast<float>((*value)[0].GetDouble()), static_cast<float>((*value)[1].GetDouble()));
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return fail(join(path, key), "must hold finite numbers");
    // Set only once both coordinates have passed, so a failure never leaves half a point behind.
    out = p;
    return true;
}

bool JsonFields::size(const rapidjson::Value& object, const std::string& path, const char* key, Size& out) {
    // Starting from the current size makes an absent field write the same size back.
    Point p(out.width, out.height);
    if (!point(object, path, key, p)) return false;
    if (p.x < 0 || p.y < 0) return fail(join(path, key), "width and height must not be negative");
    out = Size(p.x, p.y);
    return true;
}

const rapidjson::Value* JsonFields::array(const rapidjson::Value& object, const std::string& path,
                                          const char* key, Need need) {
    const rapidjson::Value* value = member(object, path, key, need);
    if (value && !value->IsArray()) {
        fail(join(path, key), "must be an array");
        return nullptr;
    }
    return value;
}

const rapidjson::Value* JsonFields::object(const rapidjson::Value& object, const std::string& path,
                                           const char* key, Need need) {
    const rapidjson::Value* value = member(object, path, key, need);
    if (value && !value->IsObject()) {
        fail(join(path, key), "must be an object");
        return nullptr;
    }
    return value;
}

}  // namespace engine
