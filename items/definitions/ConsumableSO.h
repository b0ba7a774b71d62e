// Definitions of items a survivor uses up, and of the two kinds of usable
// items that unlock something instead: technologies and the radios that call
// a city survivor.
#pragma once

#include <string>
#include <vector>

#include "actors/boosters/BoosterSO.h"
#include "city_survivors/CitySurvivorGenerationData.h"
#include "items/crafting/TechnologyLevelData.h"
#include "items/definitions/InventoryItemSO.h"
#include "needs/Condition.h"

namespace game {

class ConsumableSO : public InventoryItemSO {
public:
    void Deserialize(platform::JsonReader& reader) override;

    // What is left in the bag after use (None for nothing).
    ItemIds WasteItem() const { return m_wasteItem; }
    const std::vector<VitalStateConsumable>& VitalsConsumable() const { return m_vitalsConsumable; }
    const std::vector<Condition>& Conditions() const { return m_conditions; }
    // The boosters a use grants.
    const std::vector<SerializableBooster>& Boosters() const { return m_boosters; }
    int LifeToAdd() const { return m_lifeToAdd; }
    bool StopsBleeding() const { return m_stopsBleeding; }
    const std::string& AnimName() const { return m_animName; }
    bool WaitForAnimation() const { return m_waitForAnimation; }
    bool ShowProgressGizmo() const { return m_showProgressGizmo; }
    float AnimDuration() const { return m_animDuration; }

protected:
    ItemIds m_wasteItem = ItemIds::None;
    std::vector<VitalStateConsumable> m_vitalsConsumable;
    std::vector<Condition> m_conditions;
    std::vector<SerializableBooster> m_boosters;
    int m_lifeToAdd = 0;
    bool m_stopsBleeding = false;
    std::string m_animName;
    bool m_waitForAnimation = false;
    bool m_showProgressGizmo = false;
    float m_animDuration = 1.0f;
};

class TechnologyItemSO : public InventoryItemSO {
public:
    void Deserialize(platform::JsonReader& reader) override;

    const game::TechnologyLevelData& TechnologyLevelData() const { return m_technologyLevelData; }

protected:
    game::TechnologyLevelData m_technologyLevelData;
};

class WalkieSO : public InventoryItemSO {
public:
    void Deserialize(platform::JsonReader& reader) override;

    const game::CitySurvivorGenerationData& CitySurvivorGenerationData() const {
        return m_citySurvivorGenerationData;
    }

protected:
    game::CitySurvivorGenerationData m_citySurvivorGenerationData;
};

}  // namespace game
