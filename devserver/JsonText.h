// JSON to text and back for replies, messages and stored values.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace devserver {

// Compact, with invalid UTF-8 replaced rather than thrown on: text from
// clients and modules can hold anything.
inline std::string Dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A text field of a value that may come from a client or a module; a value
// that is not an object, and a field of any other kind, count as absent
// (json's value() would throw, and throwing through the Lua interpreter's
// frames is not allowed).
inline std::string StringOf(const nlohmann::json& object, const char* key) {
    if (!object.is_object())
        return std::string();
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace devserver
