// The survivor actor in a scene: the player's body, controlled on this
// device when it is the local player.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "actors/sequences/SequenceTypes.h"
#include "combat/DamageGroups.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class ActorStatModule;
class AudioCue;
class GenericAnimationSequence;
class GenericAnimationSequenceParam;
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

    // Plays a generic body animation: with type None, the type of the last
    // generic animation instance that knows `animName`. A request for the
    // animation already running merges into it. The playing sequence, or
    // null with `callback` told false. `audioCue` is carried for callers
    // that name one; the animation's own step plays its sound. Defined in
    // the player library.
    GenericAnimationSequence* PlayAnimation(const std::string& animName, float duration,
                                            bool showProgressBar, const std::string& sprite,
                                            SequenceTypes sequenceType, const AudioCue* audioCue,
                                            std::function<void(bool)> callback);
    GenericAnimationSequence* PlayAnimation(const std::string& animName,
                                            std::function<void(bool)> callback,
                                            float duration = 1.0f, bool showProgressBar = true) {
        return PlayAnimation(animName, duration, showProgressBar, std::string(),
                             SequenceTypes::None, nullptr, std::move(callback));
    }

    // The groups the survivor's attacks may hit.
    DamageGroups DoDamageTo() const { return m_doDamageTo; }
    void SetDoDamageTo(DamageGroups groups) { m_doDamageTo = groups; }

private:
    bool m_isLocalPlayer = false;
    platform::Ref<SurvivorPlayer> m_player;
    DamageGroups m_doDamageTo = DamageGroups::None;
    // Every generic animation request reuses this one record.
    std::shared_ptr<GenericAnimationSequenceParam> m_animationParam;
};

}  // namespace game
