// Definitions of what a survivor equips: the stats the item carries, and the
// clothes and backpacks whose stats merge into the wearer while worn.
#pragma once

#include <vector>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModifier.h"
#include "items/definitions/InventoryItemSO.h"

namespace game {

class ActorStatModule;

class EquipableItemSO : public InventoryItemSO {
public:
    void Deserialize(platform::JsonReader& reader) override;

    const std::vector<SerializableActorStats>& SerializableActorStatsList() const {
        return m_serializableActorStats;
    }
    // The first stat entry whose definition has that type; false and null when none.
    bool SearchStat(ActorStatTypes statType, const SerializableActorStats*& stat) const;

protected:
    std::vector<SerializableActorStats> m_serializableActorStats;
};

class ClothesSO : public EquipableItemSO {
public:
    void Init() const override;
    void Deserialize(platform::JsonReader& reader) override;

    int InventorySlotsToAdd() const { return m_inventorySlotsToAdd; }
    ClothesTypesEnum ClothesType() const { return m_clothesType; }

    // Taking off (apply false) removes every modifier of the list from the
    // module and keeps the list. Wearing (apply true) rebuilds the list from
    // the stats that merge into their owner and adds them with type Clothes.
    void GenerateClothesStatModifiers(ActorStatModule& targetStatModule, bool apply,
                                      std::vector<ActorStatModifierPtr>& statModifiers) const;

protected:
    int m_inventorySlotsToAdd = 0;
    ClothesTypesEnum m_clothesType = ClothesTypesEnum::None;
};

}  // namespace game
