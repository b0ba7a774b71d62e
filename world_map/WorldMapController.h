// The world-map scene's controller: the map's layout, which missions the
// player can reach from the connections unlocked so far, and the unlocking
// of a path of connections toward the first node.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "save/ProgressRecords.h"

namespace game {

class MissionConfig;
class WorldMapSO;

class WorldMapController : public platform::Component {
public:
    // The stored preference that shows the crafting entry's badge in the menu.
    static constexpr const char* TOOLTIP_CRAFT_KEY = "TooltipCraft";

    // The world-map scene's controller; null outside that scene.
    static WorldMapController* Instance() { return s_instance.Get(); }

    const WorldMapSO* WorldMap() const { return m_worldMap; }
    void SetWorldMap(const WorldMapSO* worldMap) { m_worldMap = worldMap; }

    // Walks from the node back toward lower node ids, one map connection at a
    // time (to the highest lower neighbour, or to node - 1 without a map
    // layout), and adds each connection on the way to the main local
    // player's unlocked connections, marked new; each connection walked is
    // appended to `list`. Without a main local player nothing is added.
    // A path that unlocks at least one new connection also sets the menu's
    // crafting badge (TOOLTIP_CRAFT_KEY): new levels bring new materials.
    void UnlockPath(uint16_t missionNode, std::vector<ConnectionData>& list);
    // The same walk into the given record.
    void UnlockPath(uint16_t missionNode, std::vector<ConnectionData>& list,
                    UserMissionConnectionData& connections) const;
    // The developer console's jump: UnlockPath with a new list.
    void UnlockPathToMission(uint16_t uidMission);

    // Adds the connections the map opens for every player (not marked new).
    void AddStartConnections(UserMissionConnectionData& connections) const;

    // The mission's node is touched by an unlocked connection.
    static bool IsMissionReachable(const MissionConfig& mission,
                                   const UserMissionConnectionData& connections);

    // Shows or hides every marker of this scene's map for the main local
    // player (WorldMapMarker::Refresh); the map's own unlocks refresh them.
    void RefreshMarkers() const;

    // The first controller becomes Instance; a second one stays unregistered.
    void Awake() override;
    void OnDestroy() override;
    // "m_worldMap": the layout's definition key ("worldmap/<id>"), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // The highest node below `node` joined to it; -1 when there is none.
    int LowerNeighbour(int node) const;

    const WorldMapSO* m_worldMap = nullptr;
    static inline platform::Ref<WorldMapController> s_instance;
};

}  // namespace game
