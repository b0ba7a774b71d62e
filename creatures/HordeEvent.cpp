/*
 * Runs a horde event as a small state machine that spawns waves of enemies around the local
 * survivor. Play starts it, NextWave loads a wave, and Update then drives two steps in each frame:
 * CheckWave waits out the delay, gathers spawn points and spawns, and CheckEnemyCount watches the
 * number of living enemies to call the next wave or end the event. Spawning is done by the host or
 * offline, while guests follow the state that Sync and OnStateChange pass through the server
 * entity. Spawn points come either from a fixed list or from the edge of the camera's view.
 */
#include "creatures/HordeEvent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <utility>

#include "camera_hud/CameraManager.h"
#include "core/util/GraphicsExt.h"
#include "core/util/RenderExtensionMethods.h"
#include "creatures/HordeZombie.h"
#include "creatures/NpcInitBootstrap.h"
#include "flow/GameController.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/SpawnItemSO.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/navigation/Seeker.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/GameEventEntity.h"

namespace game {

REGISTER_COMPONENT(HordeEvent);

namespace {

using platform::Vector3;

constexpr std::array<std::pair<std::string_view, HordeEvent::SpawnMode>, 2> kSpawnModeNames{{
    {"CameraEdge", HordeEvent::SpawnMode::CameraEdge},
    {"FixedPoints", HordeEvent::SpawnMode::FixedPoints},
}};
constexpr std::array<std::pair<std::string_view, HordeEvent::TeleportMode>, 3> kTeleportNames{{
    {"None", HordeEvent::TeleportMode::None},
    {"ToHost", HordeEvent::TeleportMode::ToHost},
    {"ToFixedPoint", HordeEvent::TeleportMode::ToFixedPoint},
}};

// Replaces the list only when the key is present, so a missing field keeps its default. Unknown
// names are reported and skipped, while the known ones are still taken.
void ReadItemIds(platform::JsonReader& reader, std::string_view key, std::vector<ItemIds>& out) {
    std::vector<std::string> names;
    if (!reader.Has(key) || !reader.Optional(key, names))
        return;
    out.clear();
    for (const std::string& name : names) {
        if (const std::optional<ItemIds> id = ParseItemIds(name))
            out.push_back(*id);
        else
            reader.Error(key, "unknown item \"" + name + "\"");
    }
}

// Null while there is no local player or the player has no survivor yet; callers must check.
Survivor* MainSurvivor() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return player != nullptr ? player->GetSurvivor() : nullptr;
}

float PathLength(const std::vector<Vector3>& corners) {
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i)
        length += (corners[i] - corners[i - 1]).magnitude();
    return length;
}

}  // namespace

std::vector<ItemIds> HordeEvent::DefaultEnemyTypes() {
    return {ItemIds::HordeZombieMale0, ItemIds::HordeZombieMale1, ItemIds::HordeZombieFemale0,
            ItemIds::HordeZombieFemale1};
}

bool HordeEvent::Wave::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_minNumberToSpawn", m_minNumberToSpawn);
    reader.Optional("m_maxNumberToSpawn", m_maxNumberToSpawn);
    reader.Optional("m_nextWaveThreshold", m_nextWaveThreshold);
    reader.Optional("m_delay", m_delay);
    ReadItemIds(reader, "m_enemyTypes", m_enemyTypes);
    return reader.Ok();
}

void HordeEvent::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_spawnMode", m_spawnMode, kSpawnModeNames);
    reader.OptionalEnum("m_teleportMode", m_teleportMode, kTeleportNames);
    reader.Records("m_waves", m_waves, false);
    reader.Array(
        "m_spawnPoints",
        [this](platform::JsonReader& element, size_t) {
            Vector3 point;
            if (element.Required("position", point))
                m_spawnPoints.push_back(point);
        },
        false);
    ReadItemIds(reader, "m_defaultEnemyTypes", m_defaultEnemyTypes);
    // Has is asked as well, so that a point left at its default does not count as one that was
    // given.
    m_hasTeleportPoint =
        reader.Optional("m_teleportPoint", m_teleportPoint) && reader.Has("m_teleportPoint");
    reader.Optional("m_maxDistance", m_maxDistance);
    reader.Optional("m_activateOnlyOnce", m_activateOnlyOnce);
    reader.Optional("m_playOnStart", m_playOnStart);
}

void HordeEvent::Awake() {
    m_serverEntity = GetComponent<GameEventEntity>();
    // The handler captures this, so the subscription must not outlive the event; OnDestroy removes
    // it under the same key.
    if (GameEventEntity* entity = m_serverEntity.Get())
        entity->OnStateChange.Subscribe(this, [this](int32_t state) { OnStateChange(state); });
}

// Publishes the state to the server entity. An event without such an entity runs on its own, and
// the call does nothing.
void HordeEvent::Sync() {
    if (GameEventEntity* entity = m_serverEntity.Get())
        entity->SetState(static_cast<int32_t>(m_state));
}

void HordeEvent::Start() {
    // Play is put off until Update finds a local survivor, because the teleport and the points at
    // the camera edge are both worked out from one.
    m_startPending = m_playOnStart;
}

void HordeEvent::OnDestroy() {
    if (GameEventEntity* entity = m_serverEntity.Get())
        entity->OnStateChange.Unsubscribe(this);
    m_trackedObjects.clear();
    // The count is static and not part of this event, so it is reset here rather than left for the
    // next horde to start from.
    HordeZombie::SetActiveCount(0);
}

bool HordeEvent::IsHostOrOffline() const {
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    // Without a session there is nobody to share the work with, so this machine does it.
    if (session == nullptr)
        return true;
    return NpcInitBootstrap::ShouldBeManagedLocally(
        {NakamaSessionManager::IsReady(), session->GetRTState(), session->IsHost()});
}

void HordeEvent::Play() {
    // A running event cannot be started again, and a finished one only if it may repeat. After
    // Stop the state is None, so Play works again even with m_activateOnlyOnce set.
    if (m_state == State::Playing || (m_state == State::Finished && m_activateOnlyOnce))
        return;
    // The state is set before the listeners run, so a handler that calls Play again returns at the
    // check above.
    m_state = State::Playing;
    m_onStart.Invoke();
    m_waveIndex = 0;
    m_spawnPointIndex = 0;
    // The fixed points are copied once per start and serve all waves. Camera points are gathered
    // anew for each wave, since the view moves.
    if (m_spawnMode == SpawnMode::FixedPoints)
        GenerateFixedPoints();
    TeleportLocalPlayer();
    NextWave();
    Sync();
}

void HordeEvent::Stop() {
    if (m_state == State::None)
        return;
    // Goes through Finished so that the stop listeners run, unless the event had already finished
    // and told them.
    Finished();
    for (const platform::Ref<platform::GameObject>& enemy : m_trackedObjects) {
        // An enemy may have been destroyed since it spawned; its reference then gives null and is
        // passed over.
        if (platform::GameObject* object = enemy.Get())
            RecycleEnemy(object);
    }
    m_trackedObjects.clear();
    m_state = State::None;
    HordeZombie::SetActiveCount(0);
    Sync();
}

void HordeEvent::Finished() {
    if (m_state == State::Finished)
        return;
    m_state = State::Finished;
    m_onStop.Invoke();
    Sync();
}

void HordeEvent::OnStateChange(int stateInt) {
    // A state that is already held changes nothing, so the echo of this event's own Sync ends
    // here.
    if (stateInt == static_cast<int>(m_state))
        return;
    if (stateInt == 0)
        Stop();
    else if (stateInt == 2)
        Finished();
    else if (stateInt == 1)
        Play();
    else
        return;
    m_state = static_cast<State>(stateInt);
}

void HordeEvent::RecycleEnemy(platform::GameObject* enemy) {
    if (enemy == nullptr)
        return;
    // Enemies with a bootstrap are recycled through it; objects without one are simply destroyed.
    if (auto* bootstrap = enemy->GetComponent<NpcInitBootstrap>())
        bootstrap->RecycleNow();
    else
        platform::Object::Destroy(enemy);
}

void HordeEvent::NextWave() {
    if (!IsHostOrOffline())
        return;
    // Past the last wave the index stays at the number of waves, which CheckEnemyCount reads as no
    // wave being left to load.
    if (m_waveIndex >= static_cast<int>(m_waves.size())) {
        m_waveIndex = static_cast<int>(m_waves.size());
        return;
    }
    m_currentWave = m_waves[static_cast<size_t>(m_waveIndex)];
    m_hasCurrentWave = true;
    m_delayTimer = m_currentWave.m_delay;
    m_overflowCount = 0;
    // The list of points may be shorter in the new wave, so an index kept from the last one could
    // lie beyond its end.
    m_spawnPointIndex = 0;
    // A negative threshold counts as 0: the next wave then waits until all enemies are gone.
    m_nextWaveThreshold = std::max(m_currentWave.m_nextWaveThreshold, 0);
    m_waitingForSpawnPoints = m_spawnMode == SpawnMode::CameraEdge;
    m_waitingForGenerate = false;
    m_waitingForWave = true;
    // From here on the index names the next wave, not the current one: it is 1 while the first
    // wave is fought.
    ++m_waveIndex;
}

void HordeEvent::GenerateFixedPoints() {
    // A copy, because SpawnWave shuffles the list it uses; the points as read stay in their order.
    m_spawnShuffled.assign(m_spawnPoints.begin(), m_spawnPoints.end());
}

// Samples points along the outline of the camera's view, projected to the ground at the survivor's
// height. Without a camera or a survivor it adds nothing.
void HordeEvent::CollectEdgeCandidates(std::vector<Vector3>& out) const {
    const platform::Camera* camera = platform::Camera::main();
    const Survivor* survivor = MainSurvivor();
    if (camera == nullptr || survivor == nullptr)
        return;
    const float ground = survivor->transform()->position().y;
    std::array<Vector3, 4> corners;
    RenderExtensionMethods::ProjectFrustumToGroundExtrude(camera, corners, ground, EXTRUSION);
    // Moves a corner further out along the line from the opposite corner. When the two nearly
    // coincide there is no usable direction, and the corner stays.
    const auto push = [](Vector3& corner, const Vector3& from) {
        const Vector3 direction = corner - from;
        if (direction.magnitude() >= 1e-5f)
            corner = corner + direction.normalized() * FORWARD_EXTRUDE;
    };
    push(corners[2], corners[0]);
    push(corners[3], corners[1]);
    // The four calls walk round the outline and close it, from corner 0 through 1, 2 and 3 back to
    // 0, with one step size for the sides and another for top and bottom.
    GraphicsExt::Interpolate(corners[0], corners[1], out, SCREEN_TOP_BOTTOM_STEP);
    GraphicsExt::Interpolate(corners[1], corners[2], out, SCREEN_SIDE_STEP);
    GraphicsExt::Interpolate(corners[2], corners[3], out, SCREEN_TOP_BOTTOM_STEP);
    GraphicsExt::Interpolate(corners[3], corners[0], out, SCREEN_SIDE_STEP);
}

void HordeEvent::GenerateSpawnPoints() {
    if (!IsHostOrOffline())
        return;
    m_spawnShuffled.clear();
    const Survivor* survivor = MainSurvivor();
    std::vector<Vector3> candidates;
    CollectEdgeCandidates(candidates);
    m_pathCount = static_cast<int>(candidates.size());
    m_pathFrames = 0;
    // Marks the points as gathered, even when no survivor is found below, so CheckWave does not
    // gather them again for this wave.
    m_waitingForGenerate = true;
    if (survivor == nullptr) {
        m_pathCount = 0;
        return;
    }
    const Vector3 target = survivor->transform()->position();
    const platform::NavigationMesh* mesh = platform::NavigationMesh::Active();
    std::vector<Vector3> corners;
    for (const Vector3& candidate : candidates) {
        --m_pathCount;
        // The cheap distance test comes first and spares the path search for points too close to
        // the survivor.
        if ((candidate - target).sqrMagnitude() < MIN_HEURISTIC_SQR)
            continue;
        corners.clear();
        // A straight distance is not enough: an enemy must be able to walk to the survivor, and
        // not by too long a way round.
        if (!platform::ActiveGraphPath(candidate, target, corners) || corners.empty() ||
            PathLength(corners) > MAX_PATH_LENGTH)
            continue;
        Vector3 nearest = candidate;
        // Moves the point onto the navigation mesh, or drops it when the mesh has no place near
        // it. Without an active mesh the candidate is used as it is.
        if (mesh != nullptr && !mesh->GetNearest(candidate, 2.0f, nearest))
            continue;
        m_spawnShuffled.push_back(nearest);
    }
}

void HordeEvent::CheckWave() {
    if (!m_waitingForWave || !m_hasCurrentWave)
        return;
    if (m_delayTimer > 0.0f) {
        // The frame that brings the timer to 0 still returns. A delay of 1 s at 0.25 s a frame
        // takes four frames, and the wave goes on in the fifth.
        m_delayTimer = std::max(m_delayTimer - platform::Time::deltaTime(), 0.0f);
        return;
    }
    // Points are gathered after the delay, so they fit the view at the moment of spawning and not
    // the one when the wave was called.
    if (m_waitingForSpawnPoints) {
        if (!m_waitingForGenerate)
            GenerateSpawnPoints();
        if (m_pathCount > 0 && ++m_pathFrames < MAX_FRAMES)
            return;
        if (m_pathCount > 0)
            platform::Debug::LogError("[ERROR] Path timed out");
        m_waitingForSpawnPoints = false;
        m_waitingForGenerate = false;
    }
    SpawnWave();
    m_waitingForWave = false;
}

void HordeEvent::SpawnWave() {
    if (!IsHostOrOffline() || !m_hasCurrentWave)
        return;
    GraphicsExt::Shuffle(m_spawnShuffled);
    const int low = m_currentWave.m_minNumberToSpawn;
    // A maximum below the minimum is raised to it. The upper bound of Range is exclusive, hence
    // the + 1: with 3 and 5 the count is 3, 4 or 5. The outer max makes it at least one enemy.
    const int high = std::max(low, m_currentWave.m_maxNumberToSpawn);
    const int count = std::max(platform::Random::Range(low, high + 1), 1);
    // SpawnEnemy finishes the event when there are no points; the state check then ends the loop,
    // so the error is not logged once per enemy.
    for (int i = 0; i < count && m_state != State::Finished; ++i)
        SpawnEnemy();
    // Gives the new enemies half a second to be counted before CheckEnemyCount looks again.
    m_nextCountCheck = platform::Time::time() + 0.5f;
}

// Spreads enemies that share a spawn point. The first round stands on the point itself; each later
// round turns 15 degrees further on a small circle. Round 1 is at angle 0, that is x + 0.35, and
// round 7 at 90 degrees, that is z + 0.35. From round 24 on the circle is 0.75 wide in radius.
Vector3 HordeEvent::OverflowPosition(const Vector3& point, int overflow) {
    if (overflow <= 0)
        return point;
    const float radius = overflow < 24 ? 0.35f : 0.75f;
    const float angle = static_cast<float>(overflow - 1) * 15.0f * 3.14159265358979f / 180.0f;
    return {point.x + radius * std::cos(angle), point.y, point.z + radius * std::sin(angle)};
}

void HordeEvent::SpawnEnemy() {
    if (!IsHostOrOffline())
        return;
    ItemIds type = ItemIds::HordeZombieMale0;
    // The wave's own types come first, then the event's defaults; if both lists are empty, the
    // type set above is used.
    const std::vector<ItemIds>& list =
        !m_currentWave.m_enemyTypes.empty() ? m_currentWave.m_enemyTypes : m_defaultEnemyTypes;
    if (!list.empty())
        type = list[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(list.size())))];
    const ItemDatabase* database = ItemDatabase::Instance();
    const SpawnItemSO* item = database != nullptr ? database->GetItem<SpawnItemSO>(type) : nullptr;
    // An unknown item costs this one enemy, and the loop goes on with the next.
    if (item == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR]: Spawn item with id {0} not found in the item database!", ToString(type)));
        return;
    }
    if (m_spawnShuffled.empty()) {
        platform::Debug::LogError(
            "[ERROR]: No valid spawn points we found for this wave. Terminating the horde event");
        Finished();
        return;
    }
    const Vector3 position =
        OverflowPosition(m_spawnShuffled[static_cast<size_t>(m_spawnPointIndex)], m_overflowCount);
    // Gives ids such as e7_0 and e7_1. Neither NextWave nor Play resets the index, so a later wave
    // does not reuse an id.
    const std::string localId = platform::Format("e{0}_{1}", m_entityLocalId, m_enemyIndex);
    ++m_enemyIndex;
    // The callback holds a reference and not this, so that it finds null and returns if the event
    // is gone by the time it runs.
    platform::Ref<HordeEvent> self(this);
    NpcInitBootstrap::CreateBasicNpc(
        item->ItemTemplate(), localId, position, platform::Quaternion::identity(), false,
        [self](bool success, InitBootstrap* bootstrap) {
            HordeEvent* event = self.Get();
            if (event == nullptr || !success || bootstrap == nullptr)
                return;
            event->m_trackedObjects.emplace_back(bootstrap->gameObject());
        });
    // After the last point the list starts over one round further out. With 3 points and 7
    // enemies, the first three stand on the points, the next three in round 1, and the seventh in
    // round 2 at the first point.
    if (++m_spawnPointIndex >= static_cast<int>(m_spawnShuffled.size())) {
        m_spawnPointIndex = 0;
        ++m_overflowCount;
    }
}

void HordeEvent::TeleportLocalPlayer() {
    Survivor* survivor = MainSurvivor();
    if (survivor == nullptr || !m_hasTeleportPoint)
        return;
    Vector3 target;
    switch (m_teleportMode) {
        case TeleportMode::ToFixedPoint:
            target = m_teleportPoint;
            break;
        case TeleportMode::ToHost:
            // Only a guest of an online match meets its host; offline and on
            // the host the survivor stays.
            if (!MeetingAtHost(*survivor, target))
                return;
            break;
        default:
            return;
    }
    const Vector3 position = survivor->transform()->position();
    const float dx = target.x - position.x;
    const float dz = target.z - position.z;
    // Height is left out: only the distance on the ground decides. A survivor closer than
    // m_maxDistance stays where it is.
    if (dx * dx + dz * dz < m_maxDistance * m_maxDistance)
        return;
    survivor->transform()->SetPosition(m_teleportPoint + Vector3::up() * 0.05f);
    // The camera is told after the move, when the survivor already has its new position.
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->PlayerTeleported();
}

bool HordeEvent::MeetingAtHost(const Survivor& survivor, Vector3& target) const {
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    const GameController* game = GameController::Instance();
    if (session == nullptr || game == nullptr || !NakamaSessionManager::IsOnlineMatch() ||
        session->IsHost())
        return false;
    const std::vector<SurvivorPlayer*> players = game->Players();
    if (players.size() < 2)
        return false;
    // Starts from the survivor's own position. If no player turns out to be the host, the distance
    // to the target is 0, and with a positive m_maxDistance nobody is moved.
    target = survivor.transform()->position();
    for (const SurvivorPlayer* player : players) {
        if (player == nullptr || !player->IsHost())
            continue;
        // A host whose survivor is not there yet cannot be met.
        const Survivor* host = player->GetSurvivor();
        if (host == nullptr)
            return false;
        // Picks a random direction, so that guests do not all aim for the same spot; the point
        // lies at a fixed distance from the host and at the host's height.
        const float angle = platform::Random::Range(-platform::Mathf::PI, platform::Mathf::PI);
        target = host->transform()->position() +
                 Vector3(std::cos(angle), 0.0f, std::sin(angle)) * HOST_MEETING_SPREAD;
    }
    return true;
}

void HordeEvent::CheckEnemyCount() {
    if (!(m_state == State::Playing || m_waitingForWave) || !IsHostOrOffline())
        return;
    if (platform::Time::time() < m_nextCountCheck)
        return;
    const int count = HordeZombie::ActiveCount();
    // Acts on changes alone, by comparing with the count seen last. A rise, as when a wave comes
    // in, is just recorded; a fall can call the next wave.
    if (count == m_activeEnemyCount)
        return;
    if (count < m_activeEnemyCount && (count <= m_nextWaveThreshold || count <= 0))
        NextWave();
    if (count <= 0 && m_waveIndex >= static_cast<int>(m_waves.size())) {
        Finished();
        m_onSuccess.Invoke();
    }
    m_activeEnemyCount = count;
}

void HordeEvent::Update() {
    // The pending flag is cleared before Play, so the start happens once.
    if (m_startPending && MainSurvivor() != nullptr) {
        m_startPending = false;
        Play();
    }
    // Runs before the count check: a wave spawned in this frame has then already set the
    // half-second pause, and its enemies are not counted too early.
    CheckWave();
    CheckEnemyCount();
}

}  // namespace game
