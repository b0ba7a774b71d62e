/*
 * Registers the survivor item as a loadable asset and reads it: the shared item fields first, then
 * its optional look asset.
 */
#include "city_survivors/CitySurvivorSO.h"

#include "city_survivors/NPCSurvivorSkinConfigsSO.h"
#include "items/definitions/ItemDefinitionReader.h"

namespace game {

REGISTER_ASSET(CitySurvivorSO);

void CitySurvivorSO::Deserialize(platform::JsonReader& reader) {
    GameItemSO::Deserialize(reader);
    ReadDefinitionField(reader, "m_npcSurvivorSkinConfigsSO", m_npcSurvivorSkinConfigsSO, false);
}

}  // namespace game
