// Gathering by hand (berries, fibres, flowers): the survivor plays the
// gathering loop and hits the source on a fixed tick until its life is gone;
// the local survivor then completes the source's interaction.
#pragma once

#include <string>

#include "actors/actions/GatheringAnimationsAction.h"
#include "actors/actions/PlayerAnimationLayers.h"
#include "actors/sequences/Sequence.h"
#include "core/timing/Timer.h"
#include "needs/ContextualActionSequenceParam.h"
#include "needs/GatherSourceWithHealth.h"
#include "needs/IStepWithExitAnimation.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "player/EquipmentHelper.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "player/ToggleGrabWeaponIK.h"
#include "ui/floating/GenericFloatingTaskUI.h"

namespace game {

class ActionControllerPlayer;
class ActorStat;
class BaseMovementController;

class GatherAnimStep : public SequenceStep<ContextualActionSequenceParam>,
                       public IStepWithExitAnimation {
public:
    // The owner's Survivor, movement, action player, human movement and
    // equipment (each required, logged); the gathering action once; the
    // GatheringNoToolSpeed stat and the weapon-grip IK when present.
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    // Hits on the tick while the source has life; succeeds once the source is
    // used up and the gathering action has ended.
    void Update() override;
    void End(SequenceEndModes endMode) override;

    bool HasStartedToExit() const override { return m_gatherConsumed; }
    void StartExit(bool startToExit) override;

    void SetGatherSource(GatherSourceWithHealth* source) { m_gatherSourceWithHealth = source; }
    GatherSourceWithHealth* GatherSource() const { return m_gatherSourceWithHealth.Get(); }
    // One hit of m_damageForTick; a local survivor's last hit completes the
    // source's interaction.
    void Hit();
    // Seconds between two hits: shorter with a GatheringNoToolSpeed above its
    // base.
    float TickTime() const;
    // The progress ring's seconds for the source's whole life.
    float ProgressDuration() const;

    // Settings (content or the sequence's template).
    std::string m_gatheringAnimationsActionPrefab = "GatheringAnimationsAction";
    PlayerAnimationLayers m_playerAnimationLayers = PlayerAnimationLayers::None;
    // The gathering loop of the shipped survivor controller.
    std::string m_animationStateName = "Gather Hands";
    float m_timeForGatherTick = 1.0f;
    float m_damageForTick = 10.0f;
    platform::Vector3 m_floatingOffset{0.0f, 1.0f, 0.0f};

    static constexpr std::string_view EXPERIENCE_SOURCE = "GATHER";

private:
    Timer m_timer{1.0f};
    GatherActionParameter m_gatherActionParameter;
    platform::Ref<GatheringAnimationsAction> m_gatheringAnimationsActionInstance;
    platform::Ref<ActionControllerPlayer> m_actionControllerPlayer;
    platform::Ref<HumanController> m_humanController;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    platform::Ref<BaseMovementController> m_baseMovementController;
    platform::Ref<Survivor> m_survivor;
    // A stat of the owner's module, which outlives the step's use of it.
    ActorStat* m_gatheringSpeed = nullptr;
    platform::Ref<GatherSourceWithHealth> m_gatherSourceWithHealth;
    platform::Ref<GenericFloatingTaskUI> m_genericFloatingTaskUI;
    platform::Ref<ToggleGrabWeaponIK> m_toggleGrabWeaponIK;
    bool m_hasIK = false;
    bool m_gatherConsumed = false;
    bool m_locked = false;
};

}  // namespace game
