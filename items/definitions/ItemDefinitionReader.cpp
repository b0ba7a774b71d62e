/*
 * Turns JSON fields into checked values for item definitions. The single-value readers parse into
 * a local, validate it and assign the caller's variable last, so a bad field leaves the old value
 * in place. Problems are recorded on the reader under the field's key, and a false result only
 * repeats that. The two list readers that return nothing report failures through the reader alone.
 */
#include "items/definitions/ItemDefinitionReader.h"

#include <cmath>

#include "actors/stats/ActorStat.h"
#include "items/definitions/InventoryItemSO.h"

namespace game {

bool ReadItemIdField(platform::JsonReader& reader, std::string_view key, ItemIds& out,
                     bool required) {
    std::string name;
    const bool present = reader.Has(key);
    if (!(required ? reader.Required(key, name) : reader.Optional(key, name)))
        return false;
    // An absent optional field is a success. Without this return it would go on with an empty name
    // and be reported as an unknown id.
    if (!present)
        return true;
    const std::optional<ItemIds> parsed = ParseItemIds(name);
    if (!parsed) {
        reader.Error(key, "unknown item id '" + name + "'");
        return false;
    }
    out = *parsed;
    return true;
}

bool ReadDefinitionKeysField(platform::JsonReader& reader, std::string_view key,
                             std::vector<std::string>& out) {
    std::vector<std::string> keys;
    if (!reader.Optional(key, keys))
        return false;
    // The loop goes on after a missing key so that one pass reports them all; a single bad key
    // rejects the whole list. An absent field yields an empty list, which replaces the caller's.
    bool ok = true;
    for (const std::string& assetKey : keys) {
        if (!platform::AssetDatabase::Exists(assetKey)) {
            reader.Error(key, "'" + assetKey + "' is not a definition");
            ok = false;
        }
    }
    if (ok)
        out = std::move(keys);
    return ok;
}

bool ReadDefinitionKeyField(platform::JsonReader& reader, std::string_view key, std::string& out) {
    std::string assetKey;
    if (!reader.Optional(key, assetKey))
        return false;
    // An empty key means no reference and skips the check, so an absent field clears out rather
    // than keeping its old value.
    if (!assetKey.empty() && !platform::AssetDatabase::Exists(assetKey)) {
        reader.Error(key, "'" + assetKey + "' is not a definition");
        return false;
    }
    out = std::move(assetKey);
    return true;
}

bool ReadAnimationCurveField(platform::JsonReader& reader, std::string_view key,
                             platform::AnimationCurve& out, bool required) {
    return reader.Object(
        key,
        [&out](platform::JsonReader& curve) {
            std::vector<platform::Keyframe> keys;
            curve.Array(
                "keys",
                [&keys](platform::JsonReader& entry, size_t) {
                    platform::Keyframe frame;
                    entry.Required("time", frame.time);
                    entry.Required("value", frame.value);
                    entry.Optional("inTangent", frame.inTangent);
                    entry.Optional("outTangent", frame.outTangent);
                    if (!std::isfinite(frame.time))
                        entry.Error("time", "must be finite");
                    // A frame with errors may be added too, because the Ok check below then
                    // discards the whole curve.
                    keys.push_back(frame);
                },
                true);
            if (curve.Ok())
                out = platform::AnimationCurve(std::move(keys));
        },
        required);
}

bool ReadWeightField(platform::JsonReader& reader, std::string_view key, float& out) {
    // Starting from the caller's value means an absent field writes the same number back, but that
    // default has to pass the check below too. NaN needs the isfinite test, since NaN < 0 is
    // false.
    float value = out;
    if (!reader.Optional(key, value))
        return false;
    if (!std::isfinite(value) || value < 0.0f) {
        reader.Error(key, "must be a finite number, 0 or more");
        return false;
    }
    out = value;
    return true;
}

void ReadActorStatsField(platform::JsonReader& reader, std::string_view key,
                         std::vector<SerializableActorStats>& out) {
    reader.Records(key, out, false);
}

void ReadItemAndQuantityList(platform::JsonReader& reader, std::string_view key,
                             std::vector<ItemAndQuantity>& out, std::string_view itemKey) {
    reader.Array(
        key,
        [&out, itemKey](platform::JsonReader& element, size_t) {
            const InventoryItemSO* item = nullptr;
            int quantity = 0;
            // The result is stored instead of returning early, so a bad item and a bad quantity
            // are both reported in one pass. Good entries are appended to what out already holds.
            const bool hasItem = ReadDefinitionField(element, itemKey, item, true);
            if (element.Required("m_quantity", quantity) && quantity < 1)
                element.Error("m_quantity", "must be at least 1");
            if (hasItem && element.Ok())
                out.emplace_back(item, quantity);
        },
        false);
}

}  // namespace game
