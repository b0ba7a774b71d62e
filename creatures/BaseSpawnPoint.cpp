/*
 * Carries a spawn point from choosing its item to reporting which survivors are near.
 * SelectItemToSpawn must settle the item before Initialize, which derives the seed, files the
 * point in the grid and fixes the local id. From then on each change in the list of near survivors
 * is passed to SpawnPointTriggered; earlier changes are only recorded, and CheckTriggerWithPlayer
 * passes them on later. The local id is also the key to the point's networked, saved and pending
 * entity data.
 */
#include "creatures/BaseSpawnPoint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "creatures/SpawnPointsArea.h"
#include "flow/LevelConfigData.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/definitions/SpawnItemSO.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "player/Survivor.h"
#include "realtime/MatchEntityData.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "world_map/MissionConfig.h"

namespace game {

namespace {

// The ray starts 10 above the point and is 30 long, so it finds a floor from 10 above to 20 below:
// for a point at y = 5 it runs from 15 down to -15.
constexpr float FLOOR_RAY_HEIGHT = 10.0f;
constexpr float FLOOR_RAY_LENGTH = 30.0f;

// 360 stays 360: the yaw draw includes both ends.
float Wrap360(float angle) {
    // fmod keeps the sign: 370 gives 10, while -30 stays -30 and is then lifted to 330.
    const float wrapped = std::fmod(angle, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

}  // namespace

// Each refusal returns before anything is stored, so a point turned away for a missing item or
// area can be initialized again once that is set. Either config may be null and then adds 0 to the
// seed.
void BaseSpawnPoint::Initialize(int index, const MissionConfig* missionConfig,
                                MissionData* missionData, LevelConfigData* levelConfigData) {
    const std::string& objectName = gameObject()->name();
    if (m_initialized) {
        platform::Debug::LogWarning("[WARNING] Spawn point: " + objectName +
                                    " can't be initialized twice.");
        return;
    }
    if (m_itemToSpawn == nullptr) {
        platform::Debug::LogError(
            "[ERROR] Item to spawn isn't set in Spawn Point: " + objectName +
            ". Can't be initialized. You should call SetupItemToSpawn before initializing the "
            "spawn points.");
        return;
    }
    if (m_useAreaData && m_area == nullptr) {
        platform::Debug::LogError("[ERROR] The spawn point: " + objectName +
                                  " has UseAreaData to true, but it doesn't belongs to an area. "
                                  "This isn't supported, toggle off UseAreaData.");
        return;
    }

    m_index = index;
    m_levelConfigData = levelConfigData;
    m_missionData = missionData;
    // Wraps as 32-bit integers do.
    const uint32_t fixedSeed =
        static_cast<uint32_t>(missionConfig != nullptr ? missionConfig->m_fixedSeed : 0);
    const uint32_t randomSeed =
        static_cast<uint32_t>(levelConfigData != nullptr ? levelConfigData->RandomSeed() : 0);
    // Index 3 with seeds 100 and 50 gives 153. The same configs give a point the same seed again,
    // and points with different indexes get different seeds. Summing unsigned keeps an overflow
    // defined.
    m_spawnPointSeed = static_cast<int32_t>(static_cast<uint32_t>(index) + fixedSeed + randomSeed);

    // Filing the point may already report survivors near: they are recorded
    // now and acted on by the bootstrap's CheckTriggerWithPlayer.
    InitializeIfNeeded();
    CheckGridPosition();
    // Raised after the filing, so that notices arriving during it don't trigger the point, and
    // before the naming, because GetLocalId returns an empty id until the flag is set.
    m_initialized = true;

    const std::string areaPart = m_area != nullptr ? " " + m_area->AreaName() + " " : "";
    gameObject()->SetName(platform::Format("{0}{1} {2} Index: {3} Seed: {4}", m_itemToSpawn->name(),
                                           areaPart, GetLocalId(), m_index, m_spawnPointSeed));
}

void BaseSpawnPoint::CheckTriggerWithPlayer() {
    // The list is passed on even when it is empty.
    SpawnPointTriggered(m_nearSurvivors, m_levelConfigData);
}

const std::string& BaseSpawnPoint::GetLocalId() {
    // Stays empty until initialization.
    if (m_initialized && m_localId.empty() && m_itemToSpawn != nullptr) {
        // Keeps only the capitals of the item id: "WolfAlpha" at index 12 becomes "WA12".
        // Different ids can share capitals, so it is the index that tells points apart. The result
        // is built once and kept.
        std::string capitals;
        for (const char c : game::ToString(m_itemToSpawn->Id())) {
            if (std::isupper(static_cast<unsigned char>(c)))
                capitals.push_back(c);
        }
        m_localId = platform::Format("{0}{1}", capitals, m_index);
    }
    return m_localId;
}

bool BaseSpawnPoint::SelectItemToSpawn(float randomValue01, const CategoryLimits& categoryLimits,
                                       const ItemLimits& itemLimits) {
    // An item that is already set, for instance by the JSON field, wins without a draw and without
    // a look at the limits.
    if (m_itemToSpawn != nullptr)
        return true;
    m_spawnItems.Initialize();
    m_spawnItems.AvoidElements(gameObject(), categoryLimits, itemLimits);
    if (m_spawnItems.AllElementsAvoided()) {
        // With every entry ruled out the point can't spawn anything, so its object is switched
        // off. A failed draw below also returns false but leaves the object active.
        DisableSpawnPoint();
        return false;
    }
    ItemWeightData* entry = nullptr;
    if (!m_spawnItems.WeightedRandomElement(randomValue01, entry))
        return false;
    // The same random number picks the entry and then the item within it, so one value settles the
    // whole choice.
    m_itemToSpawn = entry->GetItemSO(randomValue01);
    return m_itemToSpawn != nullptr;
}

platform::Quaternion BaseSpawnPoint::GetRotation() {
    const platform::Quaternion own = transform()->rotation();
    if (!m_randomRotation)
        return own;
    // Seeding before the draw makes repeated calls return the same yaw. It also restarts the
    // shared generator, so later draws elsewhere continue from this point's seed. The seed comes
    // from Initialize, which has to run first.
    platform::Random::InitState(m_spawnPointSeed);
    const platform::Vector3 euler = own.eulerAngles();
    const float yaw = platform::Random::Range(0.0f, 360.0f);
    // Only the yaw is random; the tilt set on the object is kept.
    return platform::Quaternion::Euler(Wrap360(euler.x), yaw, Wrap360(euler.z));
}

void BaseSpawnPoint::DisableSpawnPoint() {
    // An inactive point also ignores near-zone notices, since both handlers check
    // activeInHierarchy first.
    gameObject()->SetActive(false);
}

platform::Vector3 BaseSpawnPoint::GetFloorPosition(platform::Vector3 currentPosition,
                                                   platform::LayerMask floorLayer) const {
    if (!m_stickToFloor)
        return currentPosition;
    // Starting above the point finds a floor that lies higher than the point itself, as when it
    // was placed slightly below the ground.
    const platform::Vector3 origin =
        currentPosition + platform::Vector3(0.0f, FLOOR_RAY_HEIGHT, 0.0f);
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(origin, platform::Vector3(0.0f, -1.0f, 0.0f), hit,
                                    FLOOR_RAY_LENGTH, floorLayer)) {
        // Without a floor the point is still usable: the error names it and its parent, and the
        // given position is returned.
        const platform::Transform* parent = transform()->parent();
        const std::string position = platform::Format("({0:F2}, {1:F2}, {2:F2})", currentPosition.x,
                                                      currentPosition.y, currentPosition.z);
        platform::Debug::LogError(platform::Format(
            "[ERROR] No floor found in: {0} in spawn point: {1} Parent:{2}", position,
            gameObject()->name(), parent != nullptr ? parent->gameObject()->name() : ""));
        return currentPosition;
    }
    // A hit on a direct child of this point is not taken as floor, and the given position stays.
    // Deeper descendants aren't recognised and count as floor.
    const platform::GameObject* hitObject = hit.gameObject();
    if (hitObject != nullptr && hitObject->transform()->parent() == transform())
        return currentPosition;
    return hit.point;
}

const GameItemSO* BaseSpawnPoint::GetFixedSpawnItem(const GameItemSO* fixedItemSO,
                                                    const CategoryLimits& categoryLimits,
                                                    const ItemLimits& itemLimits) const {
    // A guaranteed spawn skips both limits, and a null item is returned as it is.
    if (m_guaranteeSpawn || fixedItemSO == nullptr)
        return fixedItemSO;
    // Either limit is enough to refuse the item: its category may be full while the item's own
    // limit isn't, or the other way round.
    for (const auto& limit : categoryLimits) {
        if (limit.Category() == fixedItemSO->Category() && limit.LimitReached())
            return nullptr;
    }
    for (const auto& limit : itemLimits) {
        if (limit.ItemId() == fixedItemSO->Id() && limit.LimitReached())
            return nullptr;
    }
    return fixedItemSO;
}

std::string BaseSpawnPoint::ToString() const {
    const platform::Transform* parent = transform()->parent();
    return gameObject()->name() +
           " Parent: " + (parent != nullptr ? parent->gameObject()->name() : std::string());
}

void BaseSpawnPoint::OnEnterNearZone(IGridEntity* owner) {
    if (!gameObject()->activeInHierarchy())
        return;
    GridEntity::OnEnterNearZone(owner);
    // An owner may be null or have no scene object; both end as a null survivor, which
    // NearSurvivorsChanged ignores.
    platform::GameObject* ownerObject = owner != nullptr ? owner->SceneObject() : nullptr;
    NearSurvivorsChanged(ownerObject != nullptr ? ownerObject->GetComponent<Survivor>() : nullptr,
                         true);
}

void BaseSpawnPoint::OnExitNearZone(IGridEntity* owner) {
    if (!gameObject()->activeInHierarchy())
        return;
    GridEntity::OnExitNearZone(owner);
    platform::GameObject* ownerObject = owner != nullptr ? owner->SceneObject() : nullptr;
    NearSurvivorsChanged(ownerObject != nullptr ? ownerObject->GetComponent<Survivor>() : nullptr,
                         false);
}

void BaseSpawnPoint::NearSurvivorsChanged(Survivor* survivor, bool entered) {
    // A near-zone owner without a survivor changes nothing.
    if (survivor == nullptr)
        return;
    // Survivors destroyed without an exit notice drop out of the list.
    std::erase_if(m_nearSurvivors, [](const platform::Ref<Survivor>& s) { return !s; });
    const auto it = std::find(m_nearSurvivors.begin(), m_nearSurvivors.end(), survivor);
    // A second entry of a listed survivor, or an exit of one not listed, returns here, so the
    // trigger below runs only when this survivor was really added or removed.
    if (entered) {
        if (it != m_nearSurvivors.end())
            return;
        m_nearSurvivors.emplace_back(survivor);
    } else {
        if (it == m_nearSurvivors.end())
            return;
        m_nearSurvivors.erase(it);
    }
    if (m_initialized) {
        SpawnPointTriggered(m_nearSurvivors, m_levelConfigData);
        return;
    }
    platform::Debug::LogWarning(
        "[WARNING] Player " + survivor->gameObject()->name() +
        (entered ? " entered in the spawn point: " : " exit from the spawn point: ") + ToString() +
        " but the spawn point isn't initialized.");
}

// A point in use is switched off once it leaves the grid; an unused one stays active. While the
// application quits, the object is left alone.
void BaseSpawnPoint::LeaveGrid() {
    GridEntity::LeaveGrid();
    if (!m_appIsQuitting && InUse())
        DisableSpawnPoint();
}

platform::GameObject* BaseSpawnPoint::FindNetworkedObject() {
    // Builds the id if needed, unlike the two const lookups below, which read the stored id and
    // find nothing while it is empty.
    const std::string& localId = GetLocalId();
    if (localId.empty())
        return nullptr;
    ServerEntity* entity = nullptr;
    if (!ServerEntities::GetEntityByLocalId(localId, entity) || entity == nullptr)
        return nullptr;
    return entity->gameObject();
}

bool BaseSpawnPoint::GetSavedEntityData(const LevelConfigData* levelConfigData,
                                        MatchEntityData& entity) const {
    // Initialization fixes the local id (the object's name holds it).
    return levelConfigData != nullptr && !m_localId.empty() &&
           levelConfigData->GetEntity(m_localId, entity);
}

bool BaseSpawnPoint::GetPendingMatchEntityData(MatchEntityData& entity) const {
    // The cheap checks come first, so the pending data is searched only for a point with an id in
    // an online match.
    return !m_localId.empty() && NakamaSessionManager::IsOnlineMatch() &&
           ServerEntities::GetPendingEntityDataByLocalId(m_localId, entity);
}

void BaseSpawnPoint::Deserialize(platform::JsonReader& reader) {
    GridEntity::Deserialize(reader);
    reader.Optional("m_useAreaData", m_useAreaData);
    reader.Object(
        "m_spawnItems", [this](platform::JsonReader& items) { m_spawnItems.Deserialize(items); },
        false);
    reader.Optional("m_randomRotation", m_randomRotation);
    reader.Optional("m_guaranteeSpawn", m_guaranteeSpawn);
    reader.Optional("m_stickToFloor", m_stickToFloor);
    reader.Optional("m_showLabel", m_showLabel);
    // Optional: a point without it gets its item from m_spawnItems through SelectItemToSpawn.
    ReadDefinitionField(reader, "m_itemToSpawn", m_itemToSpawn, false);
}

}  // namespace game
