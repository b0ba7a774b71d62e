// Picking something up by hand: the survivor plays the pick-up (or, for a
// wall-mounted item, the reach to the wall) and, at the animation's hit, the
// source's shared interaction is completed; the source then hands out its
// item.
#pragma once

#include <string>

#include "actors/sequences/Sequence.h"
#include "core/timing/Timer.h"
#include "needs/ContextualActionSequenceParam.h"
#include "platform/animation/Animator.h"
#include "platform/object/Object.h"

namespace game {

class AnimationNotifier;
class AnimatorHelper;
class EquipmentHelper;
class PickupSource;
class Survivor;
class ToggleGrabWeaponIK;

class PickupStep : public SequenceStep<ContextualActionSequenceParam> {
public:
    static constexpr float CROSS_FADE_TIME = 0.2f;
    static constexpr float WALL_PLANT_TIME = 0.75f;
    static constexpr float WALL_HIT_TIME = 0.5f;
    static int WALL_PLANT_ANIM() { return platform::Animator::StringToHash("To Interact Wall"); }
    static int FINISHED_TRIGGER() {
        return platform::Animator::StringToHash("FinishedGenericAction");
    }
    static constexpr std::string_view PICK_UP = "PICK_UP";

    // The survivor, its animator helper and notifier, equipment and the
    // grab-weapon IK toggle.
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    // Called by the start check.
    void SetPickupSource(PickupSource* source);
    void Start() override;
    // The animation timer runs; a wall-mounted pick-up completes when its
    // hit timer ends; the step succeeds when the animation timer ends.
    void Update() override;
    void End(SequenceEndModes endMode) override;

    bool IsWallMounted() const { return m_isWallMounted; }
    bool PickedUp() const { return m_pickedUp; }
    std::string m_animatorStateName = "Pickup Floor";
    float m_animationTime = 1.0f;

private:
    void OnHit();
    void PickUp();

    int m_animatorStateHash = -1;
    Timer m_animationTimer{1.0f};
    Timer m_hitTimer{WALL_HIT_TIME};
    platform::Ref<PickupSource> m_pickupSource;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<AnimatorHelper> m_animatorHelper;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    platform::Ref<AnimationNotifier> m_animationNotifier;
    platform::Ref<ToggleGrabWeaponIK> m_toggleGrabWeaponIK;
    bool m_isWallMounted = false;
    bool m_waitingForTrigger = false;
    bool m_waitingForHit = false;
    bool m_hasIK = false;
    bool m_pickedUp = false;
    bool m_subscribed = false;
};

}  // namespace game
