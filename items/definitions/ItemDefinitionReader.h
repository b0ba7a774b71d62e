// Field readers shared by the item definitions: enumerations by name, item ids
// by their member name and references to other definitions by key, each
// reporting a bad value with the file and the field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "items/definitions/ItemEnums.h"
#include "items/definitions/ItemIds.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/AnimationCurve.h"

namespace game {

class ItemAndQuantity;
struct SerializableActorStats;

template <ItemKeywordEnum E>
bool ReadEnumField(platform::JsonReader& reader, std::string_view key, E& out, bool required) {
    return required ? reader.RequiredEnum(key, out, EnumNames(out))
                    : reader.OptionalEnum(key, out, EnumNames(out));
}

// An item id written as its member name ("HardCoin").
bool ReadItemIdField(platform::JsonReader& reader, std::string_view key, ItemIds& out,
                     bool required);

// A definition by key; a missing key or an asset of another type is an error of
// this field. Leaves out untouched when the field is absent and optional.
template <class T>
bool ReadDefinitionField(platform::JsonReader& reader, std::string_view key, const T*& out,
                         bool required) {
    std::string assetKey;
    const bool present = reader.Has(key);
    if (!(required ? reader.Required(key, assetKey) : reader.Optional(key, assetKey)))
        return false;
    if (!present)
        return true;
    const T* loaded = platform::AssetDatabase::Load<T>(assetKey, &reader.Errors());
    if (loaded == nullptr) {
        reader.Error(key, "'" + assetKey + "' couldn't be loaded");
        return false;
    }
    out = loaded;
    return true;
}

// Keys of definitions that may refer back to this one (building levels), so
// they are only checked to exist here and resolved on first use.
bool ReadDefinitionKeysField(platform::JsonReader& reader, std::string_view key,
                             std::vector<std::string>& out);
// The same for one optional key.
bool ReadDefinitionKeyField(platform::JsonReader& reader, std::string_view key, std::string& out);

// A keyframed curve: {"keys": [{"time", "value", "inTangent", "outTangent"}]},
// the tangents optional, every time finite. Leaves out untouched when the
// field is absent and optional, or when a key is bad.
bool ReadAnimationCurveField(platform::JsonReader& reader, std::string_view key,
                             platform::AnimationCurve& out, bool required);

// An optional weight of a weighted pick: a finite number, 0 or more. Leaves
// out untouched when the field is absent or bad.
bool ReadWeightField(platform::JsonReader& reader, std::string_view key, float& out);

// An optional list of stat descriptions (type, base value, limits).
void ReadActorStatsField(platform::JsonReader& reader, std::string_view key,
                         std::vector<SerializableActorStats>& out);

// An optional list of items with their quantities: each entry names an
// inventory item by key under itemKey and a "m_quantity" of at least 1, both
// required. Only the entries that read cleanly are kept.
void ReadItemAndQuantityList(platform::JsonReader& reader, std::string_view key,
                             std::vector<ItemAndQuantity>& out,
                             std::string_view itemKey = "m_inventoryItem");

}  // namespace game
