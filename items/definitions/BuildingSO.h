// City buildings and walls, defined level by level: each level is its own
// definition (first = level 1), with the recipe of the next level on that
// definition, the bench it houses, the technology it belongs to and the stats
// and stat modifiers it grants.
#pragma once

#include <string>
#include <vector>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModifier.h"
#include "city/CityItemSO.h"

namespace game {

class BenchSO;
class CraftRecipeSO;

class BuildingSO : public CityItemSO {
public:
    void Deserialize(platform::JsonReader& reader) override;

    int Level() const { return m_level; }
    // The level minus 1, clamped to the defined levels.
    int IndexLevel() const;
    // The definition one level up; null at the last level.
    const BuildingSO* GetNextLevelSO() const;
    // The definition of that level, clamped to the defined levels; null when
    // there are none.
    const BuildingSO* GetLevelSO(int level) const;
    int LevelCount() const { return static_cast<int>(m_levels.size()); }
    // The next level's craft recipe; null at the last level or without one.
    const CraftRecipeSO* GetNextLevelRecipeSO() const;
    // The recipe that repairs it; null when it has none.
    const CraftRecipeSO* RepairRecipe() const;

    ItemIds MinBuildingDoor() const { return m_minBuildingDoor; }
    const BenchSO* Bench() const { return m_benchSO; }
    TechnologyTypes TechnologyType() const { return m_technologyType; }
    const std::vector<SerializableActorStats>& SerializableActorStatsList() const {
        return m_serializableActorStats;
    }
    const std::vector<ActorStatModifierPtr>& StatsModifiers() const { return m_statsModifiers; }

protected:
    // Kept by key, like the levels: recipes name buildings as their results.
    std::string m_repairRecipe;
    int m_level = 1;
    // Level definitions refer to one another, so they are kept by key and
    // resolved on first use, once every definition has loaded.
    std::vector<std::string> m_levels;
    ItemIds m_minBuildingDoor = ItemIds::None;
    const BenchSO* m_benchSO = nullptr;
    TechnologyTypes m_technologyType = TechnologyTypes::None;
    std::vector<SerializableActorStats> m_serializableActorStats;
    std::vector<ActorStatModifierPtr> m_statsModifiers;

private:
    const BuildingSO* LevelAt(int index) const;
    mutable std::vector<const BuildingSO*> m_levelCache;
    mutable const CraftRecipeSO* m_repairRecipeCache = nullptr;
};

class WallSO : public BuildingSO {
public:
    void Deserialize(platform::JsonReader& reader) override;

    const std::vector<platform::AssetReference>& Models() const { return m_models; }

protected:
    std::vector<platform::AssetReference> m_models;
};

}  // namespace game
