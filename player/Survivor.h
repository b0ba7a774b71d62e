// The survivor actor in a scene: the player's body, controlled on this
// device when it is the local player.
#pragma once

#include "combat/DamageGroups.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class ActorStatModule;
class SurvivorPlayer;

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

    // The survivor's player record, or null; set by the record when it
    // takes the survivor. Defined in the player library.
    SurvivorPlayer* Player() const;
    void SetPlayer(SurvivorPlayer* player);

    // The groups the survivor's attacks may hit.
    DamageGroups DoDamageTo() const { return m_doDamageTo; }
    void SetDoDamageTo(DamageGroups groups) { m_doDamageTo = groups; }

private:
    bool m_isLocalPlayer = false;
    platform::Ref<SurvivorPlayer> m_player;
    DamageGroups m_doDamageTo = DamageGroups::None;
};

}  // namespace game
