// A scene's horde event: waves of horde zombies thrown at the survivor, one
// wave after another. Each wave waits for its delay, then spawns a random
// number of enemies just outside the camera's view on ground with a short
// walkable path to the survivor, or at fixed points; the next wave starts
// when the alive horde zombies fall to the wave's threshold, and the event
// succeeds when the last wave has started and none is alive. In a match only
// the host spawns.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "items/definitions/ItemIds.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class GameObject;
}

namespace game {

class GameEventEntity;
class Survivor;

class HordeEvent : public platform::Component {
public:
    static constexpr float EXTRUSION = 0.65f;
    static constexpr float FORWARD_EXTRUDE = 1.0f;
    static constexpr float SCREEN_SIDE_STEP = 2.0f;
    static constexpr float SCREEN_TOP_BOTTOM_STEP = 3.0f;
    static constexpr float MAX_PATH_LENGTH = 20.0f;
    static constexpr float MIN_HEURISTIC_SQR = 36.0f;
    static constexpr int MAX_FRAMES = 60;
    // How far from the host's survivor a guest meets it, in a random
    // direction.
    static constexpr float HOST_MEETING_SPREAD = 0.25f;

    enum class State : int32_t { None = 0, Playing = 1, Finished = 2 };
    enum class SpawnMode : int32_t { CameraEdge = 0, FixedPoints = 1 };
    enum class TeleportMode : int32_t { None = 0, ToHost = 1, ToFixedPoint = 2 };

    static std::vector<ItemIds> DefaultEnemyTypes();

    struct Wave {
        int m_minNumberToSpawn = 3;
        int m_maxNumberToSpawn = 8;
        int m_nextWaveThreshold = 2;
        float m_delay = 0.0f;
        std::vector<ItemIds> m_enemyTypes = DefaultEnemyTypes();
        bool Deserialize(platform::JsonReader& reader);
    };

    void Play();
    // Finishes, returns every tracked enemy and resets the alive count.
    void Stop();
    void Finished();
    // The networked state: 0 stops, 2 finishes, 1 plays; equal values ignored.
    void OnStateChange(int stateInt);
    // Through its bootstrap's recycle, or destroyed without one.
    static void RecycleEnemy(platform::GameObject* enemy);

    void NextWave();
    void SpawnWave();
    void SpawnEnemy();
    // The candidates at the view's edge with a short path to the survivor.
    void GenerateSpawnPoints();
    void GenerateFixedPoints();
    void TeleportLocalPlayer();
    void CheckWave();
    void CheckEnemyCount();

    // Where enemy number `overflow` uses of the list lands from its point.
    static platform::Vector3 OverflowPosition(const platform::Vector3& point, int overflow);

    State GetState() const { return m_state; }
    int WaveIndex() const { return m_waveIndex; }
    bool WaitingForWave() const { return m_waitingForWave; }
    const std::vector<platform::Vector3>& SpawnList() const { return m_spawnShuffled; }
    const std::vector<platform::Ref<platform::GameObject>>& TrackedObjects() const {
        return m_trackedObjects;
    }
    std::vector<Wave>& Waves() { return m_waves; }
    void SetSpawnMode(SpawnMode mode) { m_spawnMode = mode; }
    void SetSpawnPoints(std::vector<platform::Vector3> points) {
        m_spawnPoints = std::move(points);
    }
    void SetActivateOnlyOnce(bool once) { m_activateOnlyOnce = once; }
    // The local id of the event's networked entity; enemies are "e{id}_{n}".
    void SetEntityLocalId(std::string id) { m_entityLocalId = std::move(id); }

    platform::Event<> m_onStart;
    platform::Event<> m_onStop;
    platform::Event<> m_onSuccess;

    // Fields, all optional: "m_spawnMode", "m_teleportMode" (names),
    // "m_waves" (records of the Wave fields, enemy types by item name),
    // "m_spawnPoints" (positions), "m_defaultEnemyTypes", "m_teleportPoint",
    // "m_maxDistance", "m_activateOnlyOnce", "m_playOnStart" (the level's
    // trigger: plays once the main local survivor is in the level).
    void Deserialize(platform::JsonReader& reader) override;
    // Takes the object's GameEventEntity, when it has one, and follows its
    // state changes (OnStateChange).
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // Offline or the match's host.
    virtual bool IsHostOrOffline() const;

private:
    // The event's state becomes its networked event entity's, when it has
    // one, which passes it on to the other devices of the match.
    void Sync();
    void CollectEdgeCandidates(std::vector<platform::Vector3>& out) const;
    // On a guest of an online match with at least two players: the host's
    // survivor position, moved HOST_MEETING_SPREAD in a random direction
    // (the guest's own position with no host). False offline, on the host,
    // and while a host's survivor is not there.
    bool MeetingAtHost(const Survivor& survivor, platform::Vector3& target) const;

    SpawnMode m_spawnMode = SpawnMode::CameraEdge;
    TeleportMode m_teleportMode = TeleportMode::ToHost;
    std::vector<Wave> m_waves;
    std::vector<platform::Vector3> m_spawnPoints;
    std::vector<ItemIds> m_defaultEnemyTypes = DefaultEnemyTypes();
    bool m_hasTeleportPoint = false;
    platform::Vector3 m_teleportPoint;
    float m_maxDistance = 3.0f;
    bool m_activateOnlyOnce = true;
    bool m_playOnStart = false;
    bool m_startPending = false;
    State m_state = State::None;
    platform::Ref<GameEventEntity> m_serverEntity;
    float m_delayTimer = 0.0f;
    float m_nextCountCheck = 0.0f;
    int m_waveIndex = 0;
    int m_enemyIndex = 0;
    int m_spawnPointIndex = 0;
    int m_nextWaveThreshold = 0;
    int m_activeEnemyCount = 0;
    int m_overflowCount = 0;
    int m_pathCount = 0;
    int m_pathFrames = 0;
    bool m_waitingForWave = false;
    bool m_waitingForGenerate = false;
    bool m_waitingForSpawnPoints = false;
    bool m_hasCurrentWave = false;
    std::string m_entityLocalId;
    std::vector<platform::Ref<platform::GameObject>> m_trackedObjects;
    std::vector<platform::Vector3> m_spawnShuffled;
    Wave m_currentWave;
};

}  // namespace game
