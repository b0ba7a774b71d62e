// How a container opens when looted: the animator state and layer of the
// opening, the tag its states share and the parameter that ends its loop,
// plus how long the first opening takes to unlock and which survivor stat
// shortens it.
#pragma once

#include <string>

#include "actors/stats/ActorStatTypes.h"
#include "presentation/AudioCue.h"

namespace platform {
class JsonReader;
}

namespace game {

struct StartInteractionAnimData {
    // Looped while the unlock timer runs.
    AudioCue m_loopSoundAction;
    // Seconds of the first opening's unlock; 0 or less: none.
    float m_unlockTime = 0.0f;
    // The survivor stat whose total divides the unlock time; None for none.
    ActorStatTypes m_actorStatModificator = ActorStatTypes::None;
    // The looting step chooses the opening by the container's height instead
    // of the animation fields below.
    bool m_auto = false;
    std::string m_animState = "Gather Loot Start";
    int m_animLayer = 0;
    std::string m_animatorLootStatesTag = "GatherActions";
    std::string m_exitParameterName = "FinishedContextualAction";

    // Every field optional, by its name; the stat by member name.
    void Deserialize(platform::JsonReader& reader);
};

}  // namespace game
