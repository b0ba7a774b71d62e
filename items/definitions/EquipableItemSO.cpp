#include "items/definitions/EquipableItemSO.h"

#include "actors/stats/ActorStatModule.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(EquipableItemSO);
REGISTER_ASSET(ClothesSO);

void EquipableItemSO::Deserialize(platform::JsonReader& reader) {
    InventoryItemSO::Deserialize(reader);
    ReadActorStatsField(reader, "m_serializableActorStats", m_serializableActorStats);
}

bool EquipableItemSO::SearchStat(ActorStatTypes statType,
                                 const SerializableActorStats*& stat) const {
    for (const SerializableActorStats& entry : m_serializableActorStats) {
        if (entry.m_actorStatSo != nullptr && entry.m_actorStatSo->m_actorStatType == statType) {
            stat = &entry;
            return true;
        }
    }
    stat = nullptr;
    return false;
}

void ClothesSO::Init() const {
    AddKeyword(m_clothesType);
}

void ClothesSO::Deserialize(platform::JsonReader& reader) {
    EquipableItemSO::Deserialize(reader);
    if (reader.Optional("m_inventorySlotsToAdd", m_inventorySlotsToAdd) &&
        m_inventorySlotsToAdd < 0)
        reader.Error("m_inventorySlotsToAdd", "must not be negative");
    ReadEnumField(reader, "m_clothesType", m_clothesType, true);
}

void ClothesSO::GenerateClothesStatModifiers(
    ActorStatModule& targetStatModule, bool apply,
    std::vector<ActorStatModifierPtr>& statModifiers) const {
    if (!apply) {
        targetStatModule.RemoveModifiers(statModifiers);
        return;
    }
    statModifiers.clear();
    for (const SerializableActorStats& entry : m_serializableActorStats) {
        const ActorStatSO* definition = entry.m_actorStatSo;
        if (definition == nullptr || definition->m_mergeOperator == ActorStatOperators::None)
            continue;
        ActorStatModifierPtr modifier = MakeActorStatModifier(
            definition->m_actorStatType, definition->m_mergeOperator, entry.m_baseValue);
        modifier->Context = "Clothes";
        modifier->m_type = ActorStatModifierType::Clothes;
        statModifiers.push_back(modifier);
        targetStatModule.AddModifier(modifier, ActorStatModifierType::Clothes);
    }
}

}  // namespace game
