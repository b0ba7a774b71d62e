/*
 * Reads a pack of weighted items from JSON: the pack hands its array to the reader, and each
 * record fills itself from one element.
 */
#include "creatures/SpawnItemPackSO.h"

#include "items/definitions/ItemDefinitionReader.h"
#include "items/definitions/SpawnItemSO.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(SpawnItemPackSO);

bool SpawnItemPackSO::SpawnItemWeightedData::Deserialize(platform::JsonReader& reader) {
    ReadDefinitionField(reader, "m_gameItemSO", m_gameItemSO, true);
    ReadWeightField(reader, "m_weight", m_weight);
    ReadWeightField(reader, "m_reductionPerRoll", m_reductionPerRoll);
    return reader.Ok();
}

void SpawnItemPackSO::Deserialize(platform::JsonReader& reader) {
    if (!reader.Has("m_spawnItemsWeightedData"))
        return;
    // Created before reading so that an empty array stays distinct from an absent one.
    m_spawnItemsWeightedData.emplace();
    reader.Records("m_spawnItemsWeightedData", *m_spawnItemsWeightedData, false);
}

}  // namespace game
