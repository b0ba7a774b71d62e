// A level exit and entry point, and the scene's list of them: where the
// survivor arrives in a level from the world map and where it walks out of
// the level back to the world map.
#pragma once

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace game {

class Survivor;
class SurvivorPlayer;

class WorldMapConnection : public platform::Component {
public:
    // Seconds of the walk along the connection.
    static constexpr float DEFAULT_TRAVEL_TIME = 2.0f;

    // Where a survivor stands safely by the exit; none for the connection's
    // own place.
    platform::Transform* SafePoint() const { return m_safePoint.Get(); }
    void SetSafePoint(platform::Transform* safePoint) { m_safePoint = safePoint; }
    // Where an arriving survivor ends its walk into the level.
    platform::Transform* EntryPoint() const { return m_entryPoint.Get(); }
    void SetEntryPoint(platform::Transform* point) { m_entryPoint = point; }
    // The level's edge: where an arriving survivor appears and a leaving one
    // walks to.
    platform::Transform* ExitPoint() const { return m_exitPoint.Get(); }
    void SetExitPoint(platform::Transform* point) { m_exitPoint = point; }
    void SetValidSpawnPoint(bool valid) { m_validSpawnPoint = valid; }

    // Active, marked as a spawn point, with entry, exit and safe points set.
    bool IsValidSpawnPoint() const;
    // Places the main local player's survivor here (nothing without one).
    void SpawnPlayer();
    // Places the survivor at the exit point and has it walk in past the safe
    // point to the entry point; a survivor that cannot travel stands at the
    // safe point at once. Nothing for a null survivor or a connection that is
    // no valid spawn point.
    void SpawnSurvivor(Survivor* survivor);
    // The main local player's survivor walks out here; when the walk
    // completes the world map loads (at once for a survivor that cannot
    // travel). Points left unset are the connection's own place. False,
    // doing nothing, without that survivor or while a leave through this
    // connection runs.
    bool LeaveLevel();
    bool IsLeaving() const { return m_leaving; }

    // Optional "m_safePoint", "m_entryPoint", "m_exitPoint" (paths of child
    // objects), "m_isValidSpawnPoint" (true) and "m_travelTime" (seconds).
    void Deserialize(platform::JsonReader& reader) override;
    // Resolves the points and joins the scene's connection manager.
    void Awake() override;
    void Start() override;
    // The main local player's survivor stepping in leaves the level.
    void OnTriggerEnter(platform::Collider* other) override;

private:
    void OnLeft(bool success);

    platform::Ref<platform::Transform> m_safePoint;
    platform::Ref<platform::Transform> m_entryPoint;
    platform::Ref<platform::Transform> m_exitPoint;
    std::string m_safePointPath;
    std::string m_entryPointPath;
    std::string m_exitPointPath;
    bool m_validSpawnPoint = true;
    float m_travelTime = DEFAULT_TRAVEL_TIME;
    bool m_leaving = false;
};

// The scene's level exits; a scene may have none.
class SceneConnectionManager : public platform::Component {
public:
    static SceneConnectionManager* Instance() { return s_instance.Get(); }

    // A connection already listed is not added twice.
    void AddConnection(WorldMapConnection* connection);
    // Destroyed connections read as empty handles.
    const std::vector<platform::Ref<WorldMapConnection>>& Connections() const {
        return m_connections;
    }

    // The connection the player enters by: index "LastPlayedLevelIndex" (the
    // stored preference), else the last played mission id's last character
    // as a digit, else -1; `id` takes no part. When that index names no
    // valid spawn point and allowFallback is set, the first valid one is
    // taken. Sets the player's spawn point to it; false, setting nothing,
    // when none is found or without a player.
    static bool SetPlayerSpawnPoint(SurvivorPlayer* player, int id, bool allowFallback);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline platform::Ref<SceneConnectionManager> s_instance;
    std::vector<platform::Ref<WorldMapConnection>> m_connections;
};

}  // namespace game
