// JSON to text and back for replies, messages and stored values.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace devserver {

// How deep JSON from clients may nest: arrays and objects inside each
// other, the outermost at level 1. Text nested deeper is refused where it
// comes in, before it is parsed: writing such a value out again recurses
// once per level.
constexpr int MAX_JSON_DEPTH = 64;

// True when the arrays and objects of text nest deeper than MAX_JSON_DEPTH;
// brackets inside strings do not count. Says nothing of whether the text
// is JSON at all.
inline bool NestedTooDeeply(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_JSON_DEPTH)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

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
