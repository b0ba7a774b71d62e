#include "player/Survivor.h"

#include "actors/stats/ActorStatModule.h"
#include "platform/object/GameObject.h"

namespace game {

ActorStatModule* Survivor::GetActorStatModule() const {
    return GetComponent<ActorStatModule>();
}

}  // namespace game
