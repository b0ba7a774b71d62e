// Places a player in a scene started without the game's normal start-up:
// once the game initialisation is not running, it creates a local player from
// its record with every initialisation step, once, and puts the new survivor
// where the spawner stands.
#pragma once

#include "platform/object/Component.h"
#include "save/SerializablePlayerData.h"

namespace game {

class DummyPlayerSpawner : public platform::Component {
public:
    // The record the player is made from; the scene gives a new player's.
    SerializablePlayerData& PlayerData() { return m_serializablePlayerData; }
    bool PlayerCreated() const { return m_playerCreated; }

    // Asks for the player once and then disables itself; a failed creation
    // shows nothing.
    void Update() override;

private:
    SerializablePlayerData m_serializablePlayerData;
    bool m_playerCreated = false;
};

}  // namespace game
