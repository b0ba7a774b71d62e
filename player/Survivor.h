// The survivor actor in a scene: the player's body, controlled on this
// device when it is the local player.
#pragma once

#include "platform/object/Component.h"

namespace game {

class ActorStatModule;

// TODO: the survivor's initialisation from its player record, equipment,
// camera target, animations and damage roles; only the local-player flag is
// kept so far. Header-only for now: libraries below the player's (the grid)
// read it without linking game_player.
class Survivor : public platform::Component {
public:
    // Set when the survivor is initialised from its player record.
    bool IsLocalPlayer() const { return m_isLocalPlayer; }
    void SetIsLocalPlayer(bool isLocalPlayer) { m_isLocalPlayer = isLocalPlayer; }

    // The survivor's stats (its object's stat module), or null. Defined in
    // the player library: callers that use it link game_player.
    ActorStatModule* GetActorStatModule() const;

private:
    bool m_isLocalPlayer = false;
};

}  // namespace game
