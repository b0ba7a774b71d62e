#include "creatures/SpawnItemPackSO.h"

#include <cmath>

#include "items/definitions/ItemDefinitionReader.h"
#include "items/definitions/SpawnItemSO.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(SpawnItemPackSO);

namespace {

void ReadWeight(platform::JsonReader& reader, std::string_view key, float& out) {
    float value = out;
    if (!reader.Optional(key, value))
        return;
    if (!std::isfinite(value) || value < 0.0f) {
        reader.Error(key, "must be a finite number, 0 or more");
        return;
    }
    out = value;
}

}  // namespace

bool SpawnItemPackSO::SpawnItemWeightedData::Deserialize(platform::JsonReader& reader) {
    ReadDefinitionField(reader, "m_gameItemSO", m_gameItemSO, true);
    ReadWeight(reader, "m_weight", m_weight);
    ReadWeight(reader, "m_reductionPerRoll", m_reductionPerRoll);
    return reader.Ok();
}

void SpawnItemPackSO::Deserialize(platform::JsonReader& reader) {
    if (!reader.Has("m_spawnItemsWeightedData"))
        return;
    m_spawnItemsWeightedData.emplace();
    reader.Records("m_spawnItemsWeightedData", *m_spawnItemsWeightedData, false);
}

}  // namespace game
