#include "creatures/SpawnPointsArea.h"

#include <algorithm>
#include <cmath>

#include "core/grid/GridCell.h"
#include "core/grid/GridManager.h"
#include "core/math/GroundPlane.h"
#include "creatures/AreaSpawnPointModifier.h"
#include "creatures/BaseSpawnPoint.h"
#include "creatures/GatherSourceSpawnPoint.h"
#include "creatures/NPCSpawnPoint.h"
#include "creatures/OutlineSpline.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/SpawnItemSO.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"
#include "world_map/WorldMapConnection.h"

namespace game {

REGISTER_COMPONENT(SpawnPointsArea);

namespace {

constexpr float AREA_FLOOR_RAY_HEIGHT = 100.0f;
constexpr float AREA_FLOOR_RAY_LENGTH = 100.0f;
constexpr float OBSTACLE_CHECK_HEIGHT = 0.5f;

// Hostile creatures keep away from the exits, so nobody arrives next to one.
bool AvoidsConnections(ItemCategories category) {
    return category == ItemCategories::CommonZombies ||
           category == ItemCategories::UncommonZombies ||
           category == ItemCategories::SpecialZombies ||
           category == ItemCategories::AggressiveAnimals;
}

bool NearValidConnection(const platform::Vector3& position) {
    const SceneConnectionManager* manager = SceneConnectionManager::Instance();
    if (manager == nullptr)
        return false;
    for (const auto& connection : manager->Connections()) {
        // A connection without a safe point is no place anybody arrives at.
        const platform::Transform* safePoint = connection ? connection->SafePoint() : nullptr;
        if (safePoint != nullptr && HorizontalDistance(position, safePoint->position()) <
                                        SpawnPointsArea::SCENE_CONNECTION_AVOID_RADIUS)
            return true;
    }
    return false;
}

}  // namespace

void SpawnPointsArea::SetQuantity(int minQuantity, int maxQuantity) {
    m_minQuantity = minQuantity;
    m_maxQuantity = maxQuantity < minQuantity ? minQuantity : maxQuantity;
}

bool SpawnPointsArea::CanCreateRandomSpawnPointsInArea() const {
    return !m_spawnItems.AllElementsAvoided() && m_bezierSpline && !m_noFreeSpace;
}

void SpawnPointsArea::Awake() {
    m_bezierSpline = gameObject()->GetComponent<OutlineSpline>();
    m_obstaclesLayerMask = platform::LayerMask::GetMask({"Default"});
    RegisterModifiers();
}

void SpawnPointsArea::RegisterModifiers() {
    for (AreaSpawnPointModifier* modifier :
         gameObject()->GetComponentsInChildren<AreaSpawnPointModifier>(true)) {
        const std::string id = modifier->GetModifierId();
        if (m_spawnPointModifiers.contains(id)) {
            platform::Debug::LogError("[ERROR] YOu can't have two modifiers of the same type: " +
                                      id + " in the area: " + gameObject()->name());
            continue;
        }
        m_spawnPointModifiers.emplace(id, modifier);
    }
}

void SpawnPointsArea::AutoAssignManuallyPlacedSpawnPoints() {
    std::vector<BaseSpawnPoint*> children;
    gameObject()->GetComponentsInChildren(children, true);
    if (children.size() == m_manualPlacedSpawnPoints.size())
        return;
    m_manualPlacedSpawnPoints.assign(children.begin(), children.end());
    platform::Debug::Log(platform::Format("{0} child spawn points found.", children.size()));
}

int SpawnPointsArea::InitializeArea(int seed, std::vector<BaseSpawnPoint*>& guaranteedSpawnPoints) {
    guaranteedSpawnPoints.clear();
    if (!m_bezierSpline)
        m_bezierSpline = gameObject()->GetComponent<OutlineSpline>();
    if (m_automaticallyAddManualPlacedSpawnPoints)
        AutoAssignManuallyPlacedSpawnPoints();

    const platform::Random::State saved = platform::Random::state();
    platform::Random::InitState(seed);
    m_rolls = m_minQuantity >= m_maxQuantity
                  ? m_minQuantity
                  : platform::Random::Range(m_minQuantity, m_maxQuantity);
    platform::Random::SetState(saved);

    m_spawnItems.Initialize();
    m_noFreeSpace = false;
    m_manuallyPlacedSpawnPointsCandidates.clear();
    for (const auto& point : m_manualPlacedSpawnPoints) {
        if (!point)
            continue;
        if (point->GuaranteeSpawn())
            guaranteedSpawnPoints.push_back(point.Get());
        else
            m_manuallyPlacedSpawnPointsCandidates.push_back(point.Get());
    }
    for (BaseSpawnPoint* point : guaranteedSpawnPoints)
        point->SetArea(this);

    m_doneRolls = 0;
    if (m_spawnItems.AllElementsAvoided() && m_manuallyPlacedSpawnPointsCandidates.empty()) {
        platform::Debug::LogError("[ERROR] This area " + gameObject()->name() +
                                  " doesn't have weighted elements neither manually added spawn "
                                  "points. It won't spawn anything.");
        m_doneRolls = m_rolls;
    }
    if (!CanSpawn())
        DisableCandidates();
    return m_rolls;
}

void SpawnPointsArea::DisableCandidates() {
    for (BaseSpawnPoint* point : m_manuallyPlacedSpawnPointsCandidates)
        point->DisableSpawnPoint();
    m_manuallyPlacedSpawnPointsCandidates.clear();
}

bool SpawnPointsArea::CreateRandomSpawnPoint(float randomValue, platform::LayerMask floorLayer,
                                             BaseSpawnPoint*& spawnPoint,
                                             const CategoryLimits& categoryLimits,
                                             const ItemLimits& itemLimits) {
    spawnPoint = nullptr;
    m_spawnItems.AvoidElements(gameObject(), categoryLimits, itemLimits);
    if (CanSpawn()) {
        const bool manual = CanSpawnUsingManuallyPlacedSpawnPoint();
        const bool random = CanCreateRandomSpawnPointsInArea();
        if (manual && (randomValue <= 0.5f || !random))
            spawnPoint = RandomManuallyPlacedSpawnPoint(randomValue, categoryLimits, itemLimits);
        else if (random)
            spawnPoint = RandomSpawnPointInArea(randomValue, floorLayer);
    }
    bool spawns = false;
    if (spawnPoint != nullptr) {
        ++m_doneRolls;
        spawnPoint->SetArea(this);
        const GameItemSO* item = spawnPoint->ItemToSpawn();
        if (item != nullptr && item->Id() == ItemIds::Nothing) {
            // The roll is used up and nothing spawns.
            spawnPoint->DisableSpawnPoint();
        } else {
            spawnPoint->InitializeIfNeeded();
            spawns = item != nullptr;
        }
    }
    if (!CanSpawn())
        DisableCandidates();
    return spawns;
}

BaseSpawnPoint* SpawnPointsArea::RandomManuallyPlacedSpawnPoint(
    float randomValue, const CategoryLimits& categoryLimits, const ItemLimits& itemLimits) {
    auto& candidates = m_manuallyPlacedSpawnPointsCandidates;
    for (int iteration = 0; iteration < MAX_MANUAL_ITERATIONS; ++iteration) {
        if (candidates.empty())
            return nullptr;
        const int count = static_cast<int>(candidates.size());
        int index = static_cast<int>(std::nearbyint(static_cast<float>(count) * randomValue));
        index = std::clamp(index, 0, count - 1);
        BaseSpawnPoint* candidate = candidates[index];
        candidates.erase(candidates.begin() + index);
        if (candidate->ItemToSpawn() != nullptr)
            continue;
        if (!candidate->UseAreaData()) {
            if (candidate->SelectItemToSpawn(randomValue, categoryLimits, itemLimits))
                return candidate;
            candidate->DisableSpawnPoint();
            continue;
        }
        ItemWeightData* entry = nullptr;
        if (m_spawnItems.AllElementsAvoided() ||
            !m_spawnItems.WeightedRandomElement(randomValue, entry) || entry == nullptr) {
            candidate->DisableSpawnPoint();
            continue;
        }
        const GameItemSO* item = entry->GetItemSO(randomValue);
        if (item != nullptr &&
            (item->Id() == ItemIds::Nothing || candidate->IsCompatibleWithItem(item))) {
            candidate->SetItemToSpawn(item);
            CustomSpawnPointSetup(candidate);
            return candidate;
        }
        platform::Debug::LogWarning(platform::Format(
            "[WARNING] The random item: {0} isn't compatible with the randomly selected spawn "
            "point: {1} in the area {2}. You shouldn't mix different items types in the same area",
            item != nullptr ? item->name() : std::string("null"), candidate->ToString(),
            m_areaName));
    }
    platform::Debug::LogError("[ERROR] Max iterations reached in " + gameObject()->name() + " ");
    return nullptr;
}

BaseSpawnPoint* SpawnPointsArea::RandomSpawnPointInArea(float randomValue,
                                                        platform::LayerMask floorLayer) {
    ItemWeightData* entry = nullptr;
    if (!m_spawnItems.WeightedRandomElement(randomValue, entry) || entry == nullptr)
        return nullptr;
    const GameItemSO* item = entry->GetItemSO(platform::Random::value());
    platform::Vector3 position;
    if (item == nullptr || !SearchFreeSpaceInArea(floorLayer, item->Category(), position))
        return nullptr;
    BaseSpawnPoint* point = nullptr;
    switch (item->Category()) {
        case ItemCategories::Resources:
        case ItemCategories::GatherSource:
        case ItemCategories::Loot:
            point = CreateBaseSpawnPoint<GatherSourceSpawnPoint>(item, position);
            break;
        case ItemCategories::CommonZombies:
        case ItemCategories::UncommonZombies:
        case ItemCategories::SpecialZombies:
        case ItemCategories::AggressiveAnimals:
        case ItemCategories::PassiveAnimals:
            point = CreateBaseSpawnPoint<NPCSpawnPoint>(item, position);
            break;
        default:
            platform::Debug::LogError(platform::Format(
                "[ERROR] We don't know which spawn point to create for item: {0} {1}", item->name(),
                gameObject()->name()));
            return nullptr;
    }
    CustomSpawnPointSetup(point);
    point->SetRandomRotation(true);
    return point;
}

template <class T>
T* SpawnPointsArea::CreateBaseSpawnPoint(const GameItemSO* gameItemSO, platform::Vector3 position) {
    platform::GameObject* object = platform::GameObject::Create(
        "Spawn Point - " + (gameItemSO != nullptr ? gameItemSO->name() : std::string()));
    object->transform()->SetParent(transform(), true);
    object->transform()->SetPosition(position);
    T* point = object->AddComponent<T>();
    point->SetType(EntityType::SpawnPoint);
    point->SetItemToSpawn(gameItemSO);
    return point;
}

template GatherSourceSpawnPoint* SpawnPointsArea::CreateBaseSpawnPoint<GatherSourceSpawnPoint>(
    const GameItemSO*, platform::Vector3);
template NPCSpawnPoint* SpawnPointsArea::CreateBaseSpawnPoint<NPCSpawnPoint>(const GameItemSO*,
                                                                             platform::Vector3);

void SpawnPointsArea::CustomSpawnPointSetup(BaseSpawnPoint* baseSpawnPoint) {
    for (auto& [id, modifier] : m_spawnPointModifiers) {
        if (modifier && modifier->CanModifySpawnPoint(baseSpawnPoint))
            modifier->ModifySpawnPoint(baseSpawnPoint);
    }
}

bool SpawnPointsArea::SearchFreeSpaceInArea(platform::LayerMask floorLayer, ItemCategories category,
                                            platform::Vector3& randomPoint) {
    OutlineSpline* outline = m_bezierSpline.Get();
    if (outline == nullptr) {
        platform::Debug::LogError(
            "[ERROR] We shouldn't call SearchFreeSpaceInArea if the area doesn't have a spline.");
        m_noFreeSpace = true;
        return false;
    }
    GridManager* grid = GridManager::Instance();
    bool found = false;
    for (int attempt = 0; attempt < MAX_FREE_SPACE_ATTEMPTS && !found; ++attempt) {
        const platform::Vector3 candidate = outline->GetRandomPoint();
        if (grid == nullptr)
            continue;
        const GridCell& cell = grid->GetCell(candidate, true);
        if (cell.IsNull() || !cell.IsEmpty())
            continue;
        const platform::Vector3 position =
            GetFloorPosition(platform::Vector3(cell.x(), candidate.y, cell.z()), floorLayer);
        const platform::Vector3 sphereCentre =
            position + platform::Vector3(0.0f, OBSTACLE_CHECK_HEIGHT, 0.0f);
        if (platform::Physics::CheckSphere(sphereCentre, OBSTACLE_CHECK_RADIUS,
                                           m_obstaclesLayerMask))
            continue;
        if (AvoidsConnections(category) && NearValidConnection(position))
            continue;
        randomPoint = position;
        found = true;
        if (attempt + 1 < MAX_FREE_SPACE_ATTEMPTS)
            return true;
    }
    m_noFreeSpace = true;
    platform::Debug::LogWarning(platform::Format(
        "[WARNING] Max attempts: {0} generating random spawn in area: {1} Area Name: {2}. There "
        "isn't enough space. This area won't generate more spawn points.",
        MAX_FREE_SPACE_ATTEMPTS, gameObject()->name(), m_areaName));
    return found;
}

platform::Vector3 SpawnPointsArea::GetFloorPosition(platform::Vector3 position,
                                                    platform::LayerMask floorLayer) const {
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(position + platform::Vector3(0.0f, AREA_FLOOR_RAY_HEIGHT, 0.0f),
                                   platform::Vector3(0.0f, -1.0f, 0.0f), hit, AREA_FLOOR_RAY_LENGTH,
                                   floorLayer))
        return hit.point;
    return position;
}

void SpawnPointsArea::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_areaName", m_areaName);
    reader.Optional("m_autoRename", m_autoRename);
    reader.Object(
        "m_spawnItems", [this](platform::JsonReader& items) { m_spawnItems.Deserialize(items); },
        false);
    int minQuantity = m_minQuantity;
    int maxQuantity = m_maxQuantity;
    if (reader.Optional("m_minQuantity", minQuantity) && minQuantity < 0) {
        reader.Error("m_minQuantity", "must not be negative");
        minQuantity = 0;
    }
    if (reader.Optional("m_maxQuantity", maxQuantity) && maxQuantity < 0) {
        reader.Error("m_maxQuantity", "must not be negative");
        maxQuantity = 0;
    }
    SetQuantity(minQuantity, maxQuantity);
    reader.Optional("m_automaticallyAddManualPlacedSpawnPoints",
                    m_automaticallyAddManualPlacedSpawnPoints);
}

}  // namespace game
