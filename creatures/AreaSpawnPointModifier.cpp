/*
 * Lets a spawn area replace the options of the points it hands out: each modifier recognises its
 * own kind of point by a dynamic cast and overrides that point's options with the record read from
 * its JSON.
 */
#include "creatures/AreaSpawnPointModifier.h"

#include "creatures/LootSpawnPoint.h"
#include "creatures/NPCSpawnPoint.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(LootSpawnPointAreaModifier);
REGISTER_COMPONENT(NpcAreaSpawnPointModifier);

bool LootSpawnPointAreaModifier::CanModifySpawnPoint(const BaseSpawnPoint* baseSpawnPoint) const {
    return dynamic_cast<const LootSpawnPoint*>(baseSpawnPoint) != nullptr;
}

bool LootSpawnPointAreaModifier::ModifySpawnPoint(BaseSpawnPoint* baseSpawnPoint) {
    // The cast is repeated here, so a null point or one of another kind is left untouched even if
    // CanModifySpawnPoint wasn't asked first.
    if (auto* point = dynamic_cast<LootSpawnPoint*>(baseSpawnPoint))
        point->Options().OverrideOptions(m_lootOptions);
    return false;
}

void LootSpawnPointAreaModifier::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "m_lootOptions", [this](platform::JsonReader& loot) { m_lootOptions.Deserialize(loot); },
        false);
}

bool NpcAreaSpawnPointModifier::CanModifySpawnPoint(const BaseSpawnPoint* baseSpawnPoint) const {
    return dynamic_cast<const NPCSpawnPoint*>(baseSpawnPoint) != nullptr;
}

bool NpcAreaSpawnPointModifier::ModifySpawnPoint(BaseSpawnPoint* baseSpawnPoint) {
    // False comes back whether or not the options were applied, so callers can't use it to tell.
    if (auto* point = dynamic_cast<NPCSpawnPoint*>(baseSpawnPoint))
        point->Options().OverrideOptions(m_npcSpawnPointOptions);
    return false;
}

void NpcAreaSpawnPointModifier::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "m_npcSpawnPointOptions",
        [this](platform::JsonReader& npc) { m_npcSpawnPointOptions.Deserialize(npc); }, false);
}

}  // namespace game
