// Reading a flag set from content: one name, or a list of names, of the
// enumeration's EnumNames; an unknown name is an error naming the field.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/codec/JsonReader.h"

namespace game {

// Leaves `out` untouched when the field is absent or wrong.
template <class E>
bool ReadFlagNames(platform::JsonReader& reader, std::string_view key, E& out) {
    const nlohmann::json* raw = reader.Raw(key);
    if (raw == nullptr)
        return true;
    E flags{};
    const auto add = [&](const nlohmann::json& name) {
        if (!name.is_string()) {
            reader.Error(key, "expected a name or a list of names");
            return false;
        }
        const std::string text = name.get<std::string>();
        for (const auto& [candidate, value] : EnumNames(E{})) {
            if (candidate == text) {
                flags |= value;
                return true;
            }
        }
        reader.Error(key, "unknown name '" + text + "'");
        return false;
    };
    bool ok = true;
    if (raw->is_array()) {
        for (const nlohmann::json& name : *raw)
            ok = add(name) && ok;
    } else {
        ok = add(*raw);
    }
    if (!ok)
        return false;
    out = flags;
    return true;
}

}  // namespace game
