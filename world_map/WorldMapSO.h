// The world map's layout: its numbered nodes, the missions played at them,
// the connections between nodes and the key lock whose repair opens the
// bridge.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/assets/ScriptableObject.h"
#include "save/ProgressRecords.h"

namespace game {

class MissionConfig;
class RepairKeyLockDefinitionSO;

class WorldMapSO : public platform::ScriptableObject {
public:
    struct Node {
        int m_nodeIndex = 0;
        // The mission played at the node; null for a node without one.
        const MissionConfig* m_mission = nullptr;
    };
    struct Connection {
        ConnectionData m_connectionData;
        // A new player has it open without any unlock.
        bool m_unlockedAtStart = false;
    };

    // The node with that index, or null.
    const Node* FindNode(int nodeIndex) const;
    // The node of the mission, or null when the map does not hold it.
    const Node* FindNodeOfMission(const MissionConfig& mission) const;

    // "m_nodes": [ { "m_nodeIndex": 0..255 (unique), "m_mission": mission
    // key } ], "m_connections": [ { "m_connection1", "m_connection2": nodes of
    // m_nodes, "m_unlockedAtStart" (optional) } ], "m_bridgeKeyLock" (key-lock
    // definition key, optional).
    void Deserialize(platform::JsonReader& reader) override;

    std::vector<Node> m_nodes;
    std::vector<Connection> m_connections;
    const RepairKeyLockDefinitionSO* m_bridgeKeyLock = nullptr;
};

}  // namespace game
