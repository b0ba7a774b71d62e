/*
 * Moves the main local player's survivor into a level and out of it, and picks the connection to
 * enter by. Each connection resolves its points in Awake and joins the scene's manager in Start;
 * the manager's list is then searched by index for a spawn point. Entering and leaving both hand a
 * travel sequence to the survivor and have a direct way out when the survivor refuses it. Leaving
 * ends in OnLeft, which reports the level's end and loads the world map.
 */
#include "world_map/WorldMapConnection.h"

#include <memory>

#include "actors/player/TravelSequence.h"
#include "flow/GameController.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "save/ProgressRecords.h"
#include "services/analytics/MerkaAnalyticsUtils.h"

namespace game {

REGISTER_COMPONENT(WorldMapConnection);
REGISTER_COMPONENT(SceneConnectionManager);

namespace {

// A missing transform gives the origin, so callers either check their points first, as
// SpawnSurvivor does, or supply a substitute, as LeaveLevel does.
platform::Vector3 PositionOf(const platform::Transform* transform) {
    return transform != nullptr ? transform->position() : platform::Vector3();
}

// Null both without a player and while the player has no survivor, so callers must test the result
// before comparing against it.
Survivor* MainLocalSurvivor() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return player != nullptr ? player->GetSurvivor() : nullptr;
}

}  // namespace

// ---- WorldMapConnection ----

void WorldMapConnection::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_safePoint", m_safePointPath);
    reader.Optional("m_entryPoint", m_entryPointPath);
    reader.Optional("m_exitPoint", m_exitPointPath);
    reader.Optional("m_isValidSpawnPoint", m_validSpawnPoint);
    reader.Optional("m_travelTime", m_travelTime);
}

// Paths are looked up from this object's own transform. A point already set through a setter is
// kept, and an empty path leaves its point unset.
void WorldMapConnection::Awake() {
    const auto resolve = [this](platform::Ref<platform::Transform>& point,
                                const std::string& path) {
        if (!point && !path.empty())
            point = transform()->Find(path);
    };
    resolve(m_safePoint, m_safePointPath);
    resolve(m_entryPoint, m_entryPointPath);
    resolve(m_exitPoint, m_exitPointPath);
}

// The manager publishes itself in its own Awake, so the lookup waits for Start. The order of these
// calls fixes each connection's index, which SetPlayerSpawnPoint relies on.
void WorldMapConnection::Start() {
    if (SceneConnectionManager* manager = SceneConnectionManager::Instance())
        manager->AddConnection(this);
}

bool WorldMapConnection::IsValidSpawnPoint() const {
    return gameObject()->activeInHierarchy() && m_validSpawnPoint && m_safePoint && m_entryPoint &&
           m_exitPoint;
}

void WorldMapConnection::SpawnPlayer() {
    SpawnSurvivor(MainLocalSurvivor());
}

void WorldMapConnection::SpawnSurvivor(Survivor* survivor) {
    if (survivor == nullptr || !IsValidSpawnPoint())
        return;
    auto param = std::make_shared<TravelSequenceParam>();
    param->SetIsLeaving(false);
    param->SetEntryPoint(PositionOf(m_entryPoint.Get()));
    param->SetExitPoint(PositionOf(m_exitPoint.Get()));
    param->SetSafePoint(PositionOf(m_safePoint.Get()));
    param->SetTravelTime(m_travelTime);
    // The walk begins at the level's edge, so the survivor is put there before the travel is
    // requested. If the request is refused, the next step moves it on to the safe point.
    survivor->transform()->SetPosition(PositionOf(m_exitPoint.Get()));
    if (!survivor->TravelToEnterOrExitLevel(std::move(param)))
        survivor->transform()->SetPosition(PositionOf(m_safePoint.Get()));
    // Only the main local player's arrival counts as a level start, and it is reported whether the
    // survivor walks in or is simply placed.
    if (survivor == MainLocalSurvivor())
        MerkaAnalyticsUtils::SendStartLevelAnalytics();
}

bool WorldMapConnection::LeaveLevel() {
    Survivor* survivor = MainLocalSurvivor();
    if (survivor == nullptr || m_leaving)
        return false;
    // Set before the travel starts, so that stepping into the trigger during the walk cannot begin
    // a second leave.
    m_leaving = true;
    // A point left unset is the connection's own place.
    const auto at = [this](const platform::Ref<platform::Transform>& point) {
        return PositionOf(point ? point.Get() : transform());
    };
    auto param = std::make_shared<TravelSequenceParam>();
    param->SetIsLeaving(true);
    param->SetEntryPoint(at(m_entryPoint));
    param->SetExitPoint(at(m_exitPoint));
    param->SetSafePoint(at(m_safePoint));
    param->SetTravelTime(m_travelTime);
    // The walk can outlast this connection. The callback holds a handle that reads as empty once
    // the connection is destroyed, where a captured raw pointer would dangle.
    platform::Ref<WorldMapConnection> self(this);
    param->SetCallback([self](bool success) {
        if (WorldMapConnection* connection = self.Get())
            connection->OnLeft(success);
    });
    // A refused walk is treated as a completed one, so the player still gets to the world map.
    // OnLeft has then already run when this method returns true.
    if (!survivor->TravelToEnterOrExitLevel(std::move(param)))
        OnLeft(true);
    return true;
}

void WorldMapConnection::OnLeft(bool success) {
    // Cleared on failure as well, so that the player can try to leave again after an aborted walk.
    m_leaving = false;
    // An aborted walk keeps the player in the level.
    if (!success)
        return;
    // The end is reported before the world map is requested, because the level event depends on
    // the active scene still being the level.
    MerkaAnalyticsUtils::SendEndLevelAnalytics();
    if (GameController* controller = GameController::Instance())
        controller->LoadWorldMap(nullptr);
}

void WorldMapConnection::OnTriggerEnter(platform::Collider* other) {
    if (other == nullptr)
        return;
    // The collider may sit on a child object of the survivor, so the search goes up through the
    // parents.
    Survivor* survivor = other->gameObject()->GetComponentInParent<Survivor>();
    // The null check matters: without a local survivor both sides would be null and compare equal,
    // and any other collider would count as a match.
    if (survivor != nullptr && survivor == MainLocalSurvivor())
        LeaveLevel();
}

// ---- SceneConnectionManager ----

void SceneConnectionManager::Awake() {
    // The first manager to wake keeps the place; a later one does not replace it.
    if (!s_instance)
        s_instance = this;
}

void SceneConnectionManager::OnDestroy() {
    // A manager that never held the place must not clear it for the one that does.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void SceneConnectionManager::AddConnection(WorldMapConnection* connection) {
    if (connection == nullptr)
        return;
    // A second entry for the same connection would shift the index of those added after it.
    // Destroyed connections keep their slot as empty handles for the same reason.
    for (const auto& listed : m_connections)
        if (listed.Get() == connection)
            return;
    m_connections.emplace_back(connection);
}

bool SceneConnectionManager::SetPlayerSpawnPoint(SurvivorPlayer* player, int /*id*/,
                                                 bool allowFallback) {
    SceneConnectionManager* manager = Instance();
    if (player == nullptr || manager == nullptr)
        return false;
    int index = -1;
    const std::string key(UserMissionsData::LAST_PLAYED_LEVEL_INDEX_KEY);
    // The stored preference wins by merely existing. If it holds 7 in a scene with three
    // connections, the mission id is not consulted and only the fallback can still find a place.
    if (platform::PlayerPrefs::HasKey(key)) {
        index = platform::PlayerPrefs::GetInt(key, -1);
    } else {
        // Only the final character is read: "Mission1" gives index 1 and "Mission12" gives 2. An
        // empty id or one ending in another character leaves the index at -1.
        const std::string& last = player->UserMissions().LastPlayedMissionId();
        if (!last.empty() && last.back() >= '0' && last.back() <= '9')
            index = last.back() - '0';
    }
    WorldMapConnection* chosen = nullptr;
    const auto& connections = manager->m_connections;
    if (index >= 0 && static_cast<size_t>(index) < connections.size()) {
        WorldMapConnection* candidate = connections[static_cast<size_t>(index)].Get();
        if (candidate != nullptr && candidate->IsValidSpawnPoint())
            chosen = candidate;
    }
    if (chosen == nullptr && allowFallback) {
        // Takes the first valid connection in list order, which need not be the one nearest to the
        // requested index.
        for (const auto& ref : connections) {
            if (WorldMapConnection* candidate = ref.Get();
                candidate != nullptr && candidate->IsValidSpawnPoint()) {
                chosen = candidate;
                break;
            }
        }
    }
    // Returning here leaves the player's earlier spawn point untouched.
    if (chosen == nullptr)
        return false;
    player->SetSpawnPoint(chosen);
    return true;
}

}  // namespace game
