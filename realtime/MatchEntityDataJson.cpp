/*
 * Turns entity records into JSON and back. One writer builds nlohmann objects and the other
 * appends text straight to a string, so a change to the keys or their order has to be made in
 * both. The reader walks the keys it is given and checks each known value's kind, and the range of
 * numbers, before storing it. Neither writer puts out user, so a record written here and read back
 * has user at -1.
 */
#include "realtime/MatchEntityDataJson.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace game {

namespace {

// Unsigned values are tested first because nlohmann reports them as integers too:
// 18446744073709551615 read as int64_t would become -1 and pass the range check. A number with a
// fraction part, even 1.0, is refused.
bool ReadInt(const nlohmann::json& value, int& field) {
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(INT_MAX))
            return false;
        field = static_cast<int>(value.get<uint64_t>());
        return true;
    }
    if (!value.is_number_integer())
        return false;
    const int64_t v = value.get<int64_t>();
    if (v < INT_MIN || v > INT_MAX)
        return false;
    field = static_cast<int>(v);
    return true;
}

bool ReadFloat(const nlohmann::json& value, float& field) {
    if (!value.is_number())
        return false;
    const double v = value.get<double>();
    // The limit lies just below the largest float, about 3.4e38, so the narrowing cast can't leave
    // the range of float.
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38)
        return false;
    field = static_cast<float>(v);
    return true;
}

bool ReadType(const nlohmann::json& value, ItemIds& field) {
    if (!value.is_string())
        return false;
    const std::string name = value.get<std::string>();
    if (std::optional<ItemIds> parsed = ParseItemIds(name)) {
        field = *parsed;
        return true;
    }
    // A value without a name travels as its number.
    int32_t number = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole text must be one number: "12" gives 12, while "12x" stops at the x and
    // "99999999999" overflows int32_t, so both are refused.
    if (error != std::errc() || end != name.data() + name.size() || name.empty())
        return false;
    field = static_cast<ItemIds>(number);
    return true;
}

}  // namespace

nlohmann::ordered_json MatchEntityDataToJson(const MatchEntityData& entity) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = entity.id;
    json["localId"] = entity.localId;
    json["state"] = entity.state;
    json["type"] = std::string(ToString(entity.type));
    // Floats are widened to double here, so 0.1f is dumped as 0.10000000149011612, where
    // AppendJsonNumber writes 0.1. Both read back to the same float.
    json["health"] = entity.health;
    json["x"] = entity.x;
    json["y"] = entity.y;
    json["z"] = entity.z;
    json["th"] = entity.th;
    json["base64"] = entity.base64;
    json["overrideData"] = entity.overrideData;
    return json;
}

nlohmann::ordered_json MatchEntitiesToJson(const std::vector<MatchEntityData>& entities) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const MatchEntityData& entity : entities)
        array.push_back(MatchEntityDataToJson(entity));
    return array;
}

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // Plain char may be signed, and the bytes of multi-byte UTF-8 characters would then be
        // negative and pass for control characters below 0x20. As unsigned values they are 0x80 or
        // more and are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    // Two hex digits complete the escape: for byte 0x1F the high half gives 1 and
                    // the low half f, so it ends in 001f.
                    out += "\\u00";
                    out += HEX[byte >> 4];
                    out += HEX[byte & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void AppendJsonNumber(std::string& out, int value) {
    // The longest int, -2147483648, takes 11 characters, so to_chars can't run out of room.
    char digits[16];
    auto [end, error] = std::to_chars(digits, digits + sizeof(digits), value);
    out.append(digits, end);
}

void AppendJsonNumber(std::string& out, float value) {
    // JSON has no form for infinity or NaN, and to_chars would write inf or nan, which breaks the
    // whole text for a parser.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char digits[32];
    auto [end, error] = std::to_chars(digits, digits + sizeof(digits), value);
    out.append(digits, end);
}

void AppendMatchEntityDataJson(std::string& out, const MatchEntityData& entity) {
    out += "{\"id\":";
    AppendJsonNumber(out, entity.id);
    out += ",\"localId\":";
    AppendJsonString(out, entity.localId);
    out += ",\"state\":";
    AppendJsonNumber(out, entity.state);
    out += ",\"type\":";
    AppendJsonString(out, ToString(entity.type));
    out += ",\"health\":";
    AppendJsonNumber(out, entity.health);
    out += ",\"x\":";
    AppendJsonNumber(out, entity.x);
    out += ",\"y\":";
    AppendJsonNumber(out, entity.y);
    out += ",\"z\":";
    AppendJsonNumber(out, entity.z);
    out += ",\"th\":";
    AppendJsonNumber(out, entity.th);
    out += ",\"base64\":";
    AppendJsonString(out, entity.base64);
    out += entity.overrideData ? ",\"overrideData\":true}" : ",\"overrideData\":false}";
}

bool MatchEntityDataFromJson(const nlohmann::json& json, MatchEntityData& entity) {
    if (!json.is_object())
        return false;
    // Starts from the defaults so that nothing from the caller's earlier record survives where a
    // key is missing.
    entity = MatchEntityData{};
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        // Stays true when no branch matches, which is how unknown keys are passed over. The string
        // and bool branches assign inside a comma expression that runs only once the kind test has
        // passed, and then yields true.
        bool ok = true;
        if (key == "id")
            ok = ReadInt(value, entity.id);
        else if (key == "localId")
            ok = value.is_string() && (entity.localId = value.get<std::string>(), true);
        else if (key == "state")
            ok = ReadInt(value, entity.state);
        else if (key == "type")
            ok = ReadType(value, entity.type);
        else if (key == "health")
            ok = ReadFloat(value, entity.health);
        else if (key == "x")
            ok = ReadFloat(value, entity.x);
        else if (key == "y")
            ok = ReadFloat(value, entity.y);
        else if (key == "z")
            ok = ReadFloat(value, entity.z);
        else if (key == "th")
            ok = ReadFloat(value, entity.th);
        else if (key == "base64")
            ok = value.is_string() && (entity.base64 = value.get<std::string>(), true);
        else if (key == "overrideData")
            ok = value.is_boolean() && (entity.overrideData = value.get<bool>(), true);
        else if (key == "user")
            ok = ReadInt(value, entity.user);
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace game
