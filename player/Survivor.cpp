#include "player/Survivor.h"

#include "actors/stats/ActorStatModule.h"
#include "platform/object/GameObject.h"
#include "player/SurvivorPlayer.h"

namespace game {

ActorStatModule* Survivor::GetActorStatModule() const {
    return GetComponent<ActorStatModule>();
}

SurvivorPlayer* Survivor::Player() const {
    return m_player.Get();
}

void Survivor::SetPlayer(SurvivorPlayer* player) {
    m_player = player;
}

}  // namespace game
