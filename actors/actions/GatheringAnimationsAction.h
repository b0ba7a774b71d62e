// Plays a gathering animation (chopping, mining, picking) until the
// animation itself reports its end; the gathering code asks it to finish
// when the resource is used up.
#pragma once

#include "actors/actions/EquipableActionParameter.h"
#include "actors/actions/GenericActionController.h"
#include "items/definitions/ItemIds.h"

namespace platform {
class Animator;
}

namespace game {

class AnimationNotifier;

class GatherActionParameter : public EquipableActionParameter {
public:
    // The gathered item; kept across recycling.
    ItemIds ItemID = ItemIds::None;
};

class GatheringAnimationsAction : public GenericActionController<GatherActionParameter> {
public:
    static constexpr float CROSS_FADE_TIME = 0.2f;

    void Play(ActionControllerPlayer* player, const GatherActionParameter& parameter) override;
    // The animation plays out to its end, which then ends the action.
    void FinishGatheringAnimation();
    // The generic stop first; then the animator is put back ("Idle" when
    // cancelled), or "[ERROR] Animator missing!" without one.
    void Stop(bool cancelled) override;

private:
    void OnAnimationFinished();

    platform::Ref<platform::Animator> m_animator;
    platform::Ref<AnimationNotifier> m_notifier;
};

}  // namespace game
