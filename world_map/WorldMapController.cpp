/*
 * Unlocks paths on the world map by walking from a mission's node down to node 0 and recording
 * each connection on the way. New connections are reported to analytics and raise the crafting
 * badge, and the markers are refreshed once the walk is over. The route comes from the loaded map,
 * or from plain counting down when there is none. One controller at a time is published as the
 * instance, from Awake until it is destroyed.
 */
#include "world_map/WorldMapController.h"

#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "player/SurvivorPlayer.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "world_map/MissionConfig.h"
#include "world_map/WorldMapMarker.h"
#include "world_map/WorldMapSO.h"

namespace game {

REGISTER_COMPONENT(WorldMapController);

// Works on the main local player's own connections. Without a player nothing is unlocked and the
// list stays as it was.
void WorldMapController::UnlockPath(uint16_t missionNode, std::vector<ConnectionData>& list) {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr)
        return;
    UnlockPath(missionNode, list, player->UserMissionConnectionData());
    RefreshMarkers();
}

void WorldMapController::UnlockPath(uint16_t missionNode, std::vector<ConnectionData>& list,
                                    UserMissionConnectionData& connections) const {
    // Each step goes to a strictly lower node, so the walk ends.
    for (int node = missionNode; node > 0;) {
        // With the chain 0-1, 1-2, 2-3 and a start at node 3, the steps are 2, 1 and 0. If a node
        // has no lower neighbour the walk stops there, and the connections added so far remain.
        const int lower = LowerNeighbour(node);
        if (lower < 0)
            return;
        // The lower node goes first, so the same connection is built the same way on every walk.
        const ConnectionData connection(static_cast<uint16_t>(lower), static_cast<uint16_t>(node));
        // A connection unlocked before keeps its own new mark.
        if (connections.AddConnection(connection, true)) {
            MerkaAnalyticsUtils::SendLevelUnlockAnalytics(node);
            // Written and saved only when the badge is not yet showing, so a long path causes at
            // most one save.
            if (platform::PlayerPrefs::GetInt(TOOLTIP_CRAFT_KEY, 0) == 0) {
                platform::PlayerPrefs::SetInt(TOOLTIP_CRAFT_KEY, 1);
                platform::PlayerPrefs::Save();
            }
        }
        // The list receives the whole path, including connections that were unlocked before. It is
        // appended to, so a caller that reuses it keeps the earlier entries.
        list.push_back(connection);
        node = lower;
    }
}

void WorldMapController::UnlockPathToMission(uint16_t uidMission) {
    std::vector<ConnectionData> list;
    // Only a starting capacity, so longer paths still fit. The list is dropped afterwards, as this
    // caller wants just the unlocking.
    list.reserve(4);
    UnlockPath(uidMission, list);
}

// These are added without the new mark and without an event or a badge, unlike those from
// UnlockPath.
void WorldMapController::AddStartConnections(UserMissionConnectionData& connections) const {
    if (m_worldMap == nullptr)
        return;
    for (const WorldMapSO::Connection& connection : m_worldMap->m_connections)
        if (connection.m_unlockedAtStart)
            connections.AddConnection(connection.m_connectionData, false);
}

bool WorldMapController::IsMissionReachable(const MissionConfig& mission,
                                            const UserMissionConnectionData& connections) {
    // Validity is tested first, so the node index of an invalid mission is never looked up.
    return mission.IsValid() &&
           connections.GetConnectionsMissionUnlocked(mission.m_worldMapNodeIndex);
}

void WorldMapController::RefreshMarkers() const {
    // The player can be null here and is passed on to each marker as it is.
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    for (platform::GameObject* root : gameObject()->scene().GetRootGameObjects())
        for (WorldMapMarker* marker : root->GetComponentsInChildren<WorldMapMarker>(true))
            marker->Refresh(player);
}

// Without a map the nodes form a simple chain, so 3 leads to 2. With one, the highest connected
// node below the given one wins: a node 4 linked to 1 and 3 leads to 3. The result is -1 if
// nothing lower is connected.
int WorldMapController::LowerNeighbour(int node) const {
    if (m_worldMap == nullptr)
        return node - 1;
    int best = -1;
    for (const WorldMapSO::Connection& connection : m_worldMap->m_connections) {
        const int a = connection.m_connectionData.Connection1();
        const int b = connection.m_connectionData.Connection2();
        // A connection may name its two nodes in either order, so both ends are compared; -1 marks
        // one that does not touch this node.
        const int other = a == node ? b : (b == node ? a : -1);
        if (other >= 0 && other < node && other > best)
            best = other;
    }
    return best;
}

void WorldMapController::Awake() {
    if (!s_instance)
        s_instance = this;
}

void WorldMapController::OnDestroy() {
    // Only the published controller withdraws itself, so destroying a second one leaves the
    // instance in place.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void WorldMapController::Deserialize(platform::JsonReader& reader) {
    std::string key;
    // A missing or empty key is no error and loads nothing. A key that is given but yields no map
    // is reported against this field.
    if (reader.Optional("m_worldMap", key) && !key.empty()) {
        m_worldMap = platform::AssetDatabase::Load<WorldMapSO>(key, &reader.Errors());
        if (m_worldMap == nullptr)
            reader.Error("m_worldMap", "no world map " + key);
    }
}

}  // namespace game
