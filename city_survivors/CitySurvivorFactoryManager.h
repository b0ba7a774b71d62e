// The one survivor factory: draws recruitable survivors from a seed and the
// weighted tables, presents them for hiring, appends hired ones to the city,
// and answers what other screens ask of survivors: the city's survivor cap,
// beds per bunkhouse, the bench time multipliers of the city's active
// survivors and the names table the save stores names against.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "city_survivors/CitySurvivorGenerationData.h"
#include "city_survivors/DistributionPointPreset.h"
#include "core/math/WeightedRandomGenerator.h"
#include "items/definitions/ItemEnums.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class BedsConfigDataSO;
class CityData;
class CitySurvivorEquipmentTableSO;
class CitySurvivorProfessionTableSO;
class CitySurvivorStatsTableSO;
class CitySurvivorsLootRarityPointTable;
class CitySurvivorsNamesSO;
class CitySurvivorsReductionTimeCurveSO;
class EquipableItemSO;
class LootTableSO;

class CitySurvivorFactoryManager : public platform::Component {
public:
    static constexpr int32_t DEFAULT_MAX_POINTS_PER_ATTRIBUTE = 5;

    // The registered factory: the first one made; null when none lives.
    static CitySurvivorFactoryManager* Instance();

    // The names table the save stores survivor names against.
    const CitySurvivorsNamesSO* Names() const { return m_citySurvivorsNamesSO; }

    // Generates a survivor from a fresh seed and presents it for hiring to
    // the main local player. True once the candidate is shown; false (with
    // the reason logged) when nothing could be generated or shown, in which
    // case the caller keeps what it would have spent.
    bool OpenNewCitySurvivorPlayer(const CitySurvivorGenerationData& citySurvivorGenerationData);
    // The recruit presented last, until it is hired or the next one comes.
    CitySurvivorData* PresentedCitySurvivor() const { return m_presentedCitySurvivor.get(); }

    // A new survivor drawn from the seed (or a copy of one of the fixed
    // survivors). The general random stream is left as it was. Null, with
    // an error, when no rarity table or point count can be picked.
    std::unique_ptr<CitySurvivorData> GenerateCitySurvivorData(
        const CitySurvivorGenerationData& citySurvivorGenerationData, int32_t randomSeed);

    // Appends the record to the main local player's city survivors: the
    // presented recruit itself, any other record as a copy. No duplicate or
    // limit check. The city's record, or null (logged) without a game
    // controller or main local player.
    CitySurvivorData* SaveCitySurvivorData(const CitySurvivorData& citySurvivorData);

    // What the survivor windows show beside the city's count; 0 without a
    // beds asset. Nothing refuses a hire at it.
    int GetMaxCitySurvivorsAllowedInCity() const;
    // 0 without a beds asset or for a level it lacks.
    int GetBedsPerBunkhouse(int technologyLevel) const;
    // The city's bed check with this factory's beds asset.
    bool SelectCitySurvivor(CityData& cityData, CitySurvivorData& survivor, bool active) const;
    // The first curve of the attribute, or null.
    const CitySurvivorsReductionTimeCurveSO* GetCitySurvivorMultiplierTimeCurveSO(
        CitySurvivorAttributeTypes citySurvivorAttributeType) const;
    // 1 without a curve for the attribute.
    float GetCitySurvivorMultiplierTimeCurve(CitySurvivorAttributeTypes citySurvivorAttributeType,
                                             const CityData& cityData) const;

    // The profession of the first table that covers the two highest
    // attributes (the only one twice); None, logged, otherwise.
    CitySurvivorProfessionTypes GetProfessionType(
        const std::vector<AttributePoints>& attributePointsList) const;
    // The entry with the most points; a tie met later replaces the choice
    // when a uniform integer in [0, 2) is 1. Null for an empty list.
    static const AttributePoints* GetFirstAttribute(
        const std::vector<AttributePoints>& attributePointsList);
    // The weapon of the first table of that attribute, at exactly that
    // rarity; null, logged, when there is none.
    const EquipableItemSO* GetEquipableItemByRarity(
        ItemCategories itemCategory, Rarity rarity, const AttributePoints* firstAttribute,
        const std::vector<const CitySurvivorEquipmentTableSO*>& equipmentTablesSO,
        ClothesTypesEnum clothesTypesEnum) const;
    // Highest points first.
    static int ReorderAttributes(const AttributePoints& x, const AttributePoints& y);

    // The content this factory draws from; tests and the scene set them.
    void SetTables(const CitySurvivorsLootRarityPointTable* rarities,
                   const CitySurvivorsNamesSO* names,
                   std::vector<const CitySurvivorProfessionTableSO*> professions,
                   std::vector<const CitySurvivorEquipmentTableSO*> weapons,
                   const LootTableSO* survivorItems, const CitySurvivorStatsTableSO* stats);
    void SetMaxPointsPerAttribute(int32_t maxPoints) { m_maxPointsPerAttribute = maxPoints; }
    void SetBedsConfig(const BedsConfigDataSO* beds) { m_bedsConfigDataSO = beds; }
    // What the city's bed count reads; null without a beds asset.
    const BedsConfigDataSO* BedsConfig() const { return m_bedsConfigDataSO; }
    void SetReductionTimeCurves(std::vector<const CitySurvivorsReductionTimeCurveSO*> curves) {
        m_citySurvivorsReductionTimeCurves = std::move(curves);
    }

    void Awake() override;
    void OnDestroy() override;
    // Asset keys: "m_citySurvivorsLootRarityPointTable", "m_citySurvivorsNamesSO",
    // "m_citySurvivorsLootTable", "m_citySurvivorStatsTableSO",
    // "m_bedsConfigDataSO" and the key lists "m_citySurvivorProfessionTablesSO",
    // "m_citySurvivorWeaponTablesSO", "m_citySurvivorSuitTablesSO",
    // "m_citySurvivorHeadTablesSO", "m_citySurvivorLegsTablesSO",
    // "m_citySurvivorFeetTablesSO", "m_citySurvivorsReductionTimeCurves";
    // "m_maxPointsPerAttribute" (at least 1). All optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // Spreads n points over the attribute picker under the per-attribute
    // cap and hands them to the record highest first.
    void DistributePoints(CitySurvivorData& survivor, int points,
                          const DistributionPointPreset& preset);
    void GiveSurvivorItemAndName(CitySurvivorData& survivor) const;

    static inline platform::Ref<CitySurvivorFactoryManager> s_instance;

    const CitySurvivorsLootRarityPointTable* m_citySurvivorsLootRarityPointTable = nullptr;
    const CitySurvivorsNamesSO* m_citySurvivorsNamesSO = nullptr;
    int32_t m_maxPointsPerAttribute = DEFAULT_MAX_POINTS_PER_ATTRIBUTE;
    std::vector<const CitySurvivorProfessionTableSO*> m_citySurvivorProfessionTablesSO;
    std::vector<const CitySurvivorEquipmentTableSO*> m_citySurvivorWeaponTablesSO;
    // Configured for clothes; generation gives a weapon only.
    std::vector<const CitySurvivorEquipmentTableSO*> m_citySurvivorSuitTablesSO;
    std::vector<const CitySurvivorEquipmentTableSO*> m_citySurvivorHeadTablesSO;
    std::vector<const CitySurvivorEquipmentTableSO*> m_citySurvivorLegsTablesSO;
    std::vector<const CitySurvivorEquipmentTableSO*> m_citySurvivorFeetTablesSO;
    const LootTableSO* m_citySurvivorsLootTable = nullptr;
    const CitySurvivorStatsTableSO* m_citySurvivorStatsTableSO = nullptr;
    const BedsConfigDataSO* m_bedsConfigDataSO = nullptr;
    std::vector<const CitySurvivorsReductionTimeCurveSO*> m_citySurvivorsReductionTimeCurves;

    // The preset of the first generation that reached the attribute step,
    // copied: the picker holds its points by address for the factory's life.
    std::vector<DistributionPoint> m_distributionPoints;
    WeightedRandomGenerator<const DistributionPoint> m_weightedRandomGenerator;

    std::unique_ptr<CitySurvivorData> m_presentedCitySurvivor;
};

}  // namespace game
