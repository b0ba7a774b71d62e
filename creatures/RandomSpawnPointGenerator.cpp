/*
 * Picks the spawn points of a level in steps: gather the placed points, take the guaranteed ones,
 * set up the configured areas, then draw between areas and remaining placed points until both are
 * used up or MAX_ITERATIONS is reached. The limits are updated after each choice, so earlier
 * choices affect later ones. The draws made here share one seeded stream, and adding, removing or
 * reordering one changes the later choices for the same seed. The caller's random state is saved
 * first and put back at the end.
 */
#include "creatures/RandomSpawnPointGenerator.h"

#include <algorithm>
#include <cstdint>

#include "creatures/BaseSpawnPoint.h"
#include "creatures/SpawnPointsArea.h"
#include "flow/LevelConfigAsset.h"
#include "flow/LevelConfigData.h"
#include "items/definitions/GameItemSO.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "world_map/MissionConfig.h"

namespace game {

REGISTER_COMPONENT(RandomSpawnPointGenerator);

namespace {

// The points an area owns are the area's to hand out.
bool InsideArea(const BaseSpawnPoint* point) {
    return point->gameObject()->GetComponentInParent<SpawnPointsArea>(true) != nullptr;
}

// The first match in level-object order wins when two areas share a name; null means that no area
// has it.
SpawnPointsArea* FindArea(const std::vector<platform::GameObject*>& levelObjects,
                          const std::string& areaName) {
    for (platform::GameObject* object : levelObjects) {
        if (object == nullptr)
            continue;
        for (SpawnPointsArea* area : object->GetComponentsInChildren<SpawnPointsArea>(true)) {
            if (area->AreaName() == areaName)
                return area;
        }
    }
    return nullptr;
}

// One draw chooses the item (unless it is set already); it is counted.
void ChooseAndCount(BaseSpawnPoint* point, LevelConfigAsset* levelConfigAsset,
                    const SerializableSpawnItems::CategoryLimits& categoryLimits,
                    const SerializableSpawnItems::ItemLimits& itemLimits) {
    // A value is drawn whatever the point already holds, and the result of the selection is not
    // looked at, so a guaranteed point stays in the list even if the selection fails.
    point->SelectItemToSpawn(platform::Random::value(), categoryLimits, itemLimits);
    RandomSpawnPointGenerator::UpdateSpawnItemLimits(point->ItemToSpawn(), levelConfigAsset);
}

}  // namespace

void RandomSpawnPointGenerator::UpdateSpawnItemLimits(const GameItemSO* gameItemSO,
                                                      LevelConfigAsset* levelConfigAsset) {
    if (gameItemSO == nullptr || levelConfigAsset == nullptr)
        return;
    LevelConfigAsset::CategoryLimit* categoryLimit = nullptr;
    LevelConfigAsset::ItemLimit* itemLimit = nullptr;
    levelConfigAsset->GetItemLimits(gameItemSO, categoryLimit, itemLimit);
    if (categoryLimit != nullptr) {
        categoryLimit->Increase();
        // The count already includes this item: with a maximum of 3 the third passes and the
        // fourth is logged. It rises even when ApplyLimit is false.
        if (categoryLimit->ApplyLimit() && categoryLimit->Count() > categoryLimit->MaxQuantity())
            platform::Debug::LogError(platform::Format(
                "[ERROR] You are generating an spawn point: {0} but the category limit: {1} has "
                "been reached.",
                gameItemSO->name(), categoryLimit->ToString()));
    }
    if (itemLimit != nullptr) {
        itemLimit->Increase();
        if (itemLimit->ApplyLimit() && itemLimit->Count() > itemLimit->MaxQuantity())
            platform::Debug::LogError(platform::Format(
                "[ERROR] You are generating an spawn point: {0} but the itemLimit limit: {1} has "
                "been reached.",
                gameItemSO->name(), itemLimit->ToString()));
    }
}

bool RandomSpawnPointGenerator::ContinueSpawnPointsGeneration(
    const std::vector<SpawnPointsArea*>& areas,
    const std::vector<BaseSpawnPoint*>& levelSpawnPoints) {
    if (!levelSpawnPoints.empty())
        return false;
    // True means stop, so the caller loops while this is false. With no areas none_of is true, and
    // a level without points ends at once.
    return std::none_of(areas.begin(), areas.end(),
                        [](const SpawnPointsArea* area) { return area->CanSpawn(); });
}

std::vector<BaseSpawnPoint*> RandomSpawnPointGenerator::SetupAndCreateLevelSpawnPoints(
    const MissionConfig* missionConfig, LevelConfigAsset* levelConfigAsset,
    const LevelConfigData* levelConfigData,
    const std::vector<platform::GameObject*>& levelObjects) {
    // Wraps as 32-bit integers do.
    const uint32_t fixedSeed =
        static_cast<uint32_t>(missionConfig != nullptr ? missionConfig->m_fixedSeed : 0);
    const uint32_t levelSeed =
        static_cast<uint32_t>(levelConfigData != nullptr ? levelConfigData->RandomSeed() : 0);
    // Adding as unsigned keeps an overflow defined: 2147483647 + 1 becomes -2147483648.
    const int32_t seedSum = static_cast<int32_t>(fixedSeed + levelSeed);
    const platform::Random::State saved = platform::Random::state();
    platform::Random::InitState(seedSum);

    static const SerializableSpawnItems::CategoryLimits kNoCategoryLimits;
    static const SerializableSpawnItems::ItemLimits kNoItemLimits;
    const auto& categoryLimits =
        levelConfigAsset != nullptr ? levelConfigAsset->CategoriesLimits() : kNoCategoryLimits;
    const auto& itemLimits =
        levelConfigAsset != nullptr ? levelConfigAsset->ItemsLimits() : kNoItemLimits;
    const bool ftue =
        missionConfig != nullptr && missionConfig->m_missionType == MissionTypes::Ftue;

    // Placed points, in level-object order.
    std::vector<BaseSpawnPoint*> placed;
    for (platform::GameObject* object : levelObjects) {
        if (object == nullptr) {
            if (!ftue)
                platform::Debug::LogError(
                    "[ERROR] The level config has null assets. You have to refresh the level "
                    "config assets by clicking in the prefab.");
            continue;
        }
        // An inactive object gives no placed points, but FindArea does not make this check, so an
        // area on it can still be used.
        if (!object->activeInHierarchy())
            continue;
        for (BaseSpawnPoint* point : object->GetComponentsInChildren<BaseSpawnPoint>(false)) {
            if (!InsideArea(point))
                placed.push_back(point);
        }
    }

    std::vector<BaseSpawnPoint*> result;
    // Runs from the back, so guaranteed points enter the result in reverse: of A, B, C with A and
    // C guaranteed, the result gets C, A and placed keeps B. erase returns the element after the
    // gap, and the next --it steps to the one before it.
    for (auto it = placed.end(); it != placed.begin();) {
        --it;
        if (!(*it)->GuaranteeSpawn())
            continue;
        BaseSpawnPoint* point = *it;
        it = placed.erase(it);
        result.push_back(point);
        ChooseAndCount(point, levelConfigAsset, categoryLimits, itemLimits);
    }

    std::vector<SpawnPointsArea*> areas;
    int totalRolls = 0;
    if (levelConfigAsset != nullptr) {
        const auto& references = levelConfigAsset->LevelAreas();
        for (size_t i = 0; i < references.size(); ++i) {
            SpawnPointsArea* area = FindArea(levelObjects, references[i].AreaName());
            if (area == nullptr) {
                platform::Debug::LogError("[ERROR] Null area in level config: " +
                                          levelConfigAsset->name());
                continue;
            }
            std::vector<BaseSpawnPoint*> guaranteed;
            // The offset is the place in the configuration, not in areas: with a sum of 100 the
            // third area gets 102 even if the second was not found.
            const int32_t areaSeed =
                static_cast<int32_t>(static_cast<uint32_t>(seedSum) + static_cast<uint32_t>(i));
            totalRolls += area->InitializeArea(areaSeed, guaranteed);
            areas.push_back(area);
            for (BaseSpawnPoint* point : guaranteed) {
                result.push_back(point);
                ChooseAndCount(point, levelConfigAsset, categoryLimits, itemLimits);
            }
        }
    }

    std::vector<AreaWeight> weights;
    weights.reserve(areas.size());
    // Each area weighs its part of the rolls: 6 and 2 out of 8 give 0.75 and 0.25.
    for (SpawnPointsArea* area : areas)
        weights.emplace_back(area, totalRolls > 0 ? static_cast<float>(area->Rolls()) /
                                                        static_cast<float>(totalRolls)
                                                  : 0.0f);
    WeightedRandomGenerator<AreaWeight> areaPicker;
    // The span views weights in place, so the vector must not be resized while the picker is in
    // use.
    areaPicker.Initialize(std::span<AreaWeight>(weights), false);
    const float denominator = static_cast<float>(placed.size()) + static_cast<float>(totalRolls);
    // The chance of trying an area in a round: 6 placed points and 2 rolls give 2 / 8 = 0.25. It
    // is not updated as points are used up, so once placed is empty a value above p makes a round
    // that chooses nothing.
    const float p = denominator > 0.0f ? static_cast<float>(totalRolls) / denominator : 0.0f;

    bool areaPickFailed = false;
    if (!ContinueSpawnPointsGeneration(areas, placed)) {
        for (int iteration = 0; iteration < MAX_ITERATIONS; ++iteration) {
            const float v = platform::Random::value();
            if (!areaPickFailed && v <= p) {
                AreaWeight* picked = nullptr;
                if (!areaPicker.WeightedRandomElement(platform::Random::value(), picked) ||
                    picked == nullptr) {
                    // Areas are not tried again in this selection.
                    areaPickFailed = true;
                } else {
                    SpawnPointsArea* area = picked->Area();
                    BaseSpawnPoint* point = nullptr;
                    // The point comes back with its item, so only the counting is left to do. On
                    // false nothing is added, and the area stays in the picker for as long as it
                    // can spawn.
                    if (area->CreateRandomSpawnPoint(platform::Random::value(), m_floorLayer, point,
                                                     categoryLimits, itemLimits)) {
                        result.push_back(point);
                        UpdateSpawnItemLimits(point->ItemToSpawn(), levelConfigAsset);
                    }
                    if (!area->CanSpawn())
                        areaPicker.AvoidElement(picked, true);
                }
            } else if (!placed.empty()) {
                const int index = platform::Random::Range(0, static_cast<int>(placed.size()));
                BaseSpawnPoint* point = placed[index];
                // The point leaves the list before its item is selected, so each placed point gets
                // one try: on success it joins the result, otherwise it is disabled.
                placed.erase(placed.begin() + index);
                if (point->SelectItemToSpawn(platform::Random::value(), categoryLimits,
                                             itemLimits)) {
                    result.push_back(point);
                    UpdateSpawnItemLimits(point->ItemToSpawn(), levelConfigAsset);
                } else {
                    point->DisableSpawnPoint();
                }
            }
            if (iteration == MAX_ITERATIONS - 1)
                platform::Debug::LogError(
                    "[ERROR] Random spawn point generation iteration limit reached. Probably it "
                    "is something wrong with the generation");
            if (ContinueSpawnPointsGeneration(areas, placed))
                break;
        }
    }

    // The single return keeps this paired with InitState; an early return above would leave the
    // seeded stream to the rest of the game.
    platform::Random::SetState(saved);
    return result;
}

void RandomSpawnPointGenerator::Deserialize(platform::JsonReader& reader) {
    // Starts from the current mask, and m_floorLayer is written only when the field is present.
    int mask = m_floorLayer;
    if (reader.Optional("m_floorLayer", mask))
        m_floorLayer = platform::LayerMask(mask);
}

}  // namespace game
