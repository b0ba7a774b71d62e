// A SneakAttack source that reached the contextual action sequence: the step
// turns it into a request for the sneak-attack sequence, made once the
// contextual sequence has ended. It ends in the frame it starts, and peers
// never replay it (they receive the sneak-attack sequence itself).
#pragma once

#include <memory>

#include "actors/player/SneakAttackSequence.h"
#include "actors/sequences/Sequence.h"
#include "needs/ContextualActionSequenceParam.h"

namespace game {

class ActorStateSwitcher;
class EquipmentHelper;
class SneakAttackTarget;

class SneakAttackContextualStep : public SequenceStep<ContextualActionSequenceParam> {
public:
    SneakAttackContextualStep();

    // From the start check.
    void SetSneakAttackTargetSource(SneakAttackTarget* target);
    SneakAttackTarget* Target() const { return m_sneakAttackTarget.Get(); }

    // The owner's state switcher (taken once) and equipment (required).
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    // Without target or state switcher: logged and Error. Otherwise the
    // sneak-attack record is filled from the target and the step ends with
    // Success.
    void Start() override;
    // Forgets the target, ends, then asks the state switcher for the
    // sneak-attack sequence (no priority override) when the start filled
    // the record.
    void End(SequenceEndModes endMode) override;

    const std::shared_ptr<SneakAttackSequenceParam>& SneakAttackParam() const {
        return m_sneakAttackSequenceParam;
    }

private:
    platform::Ref<SneakAttackTarget> m_sneakAttackTarget;
    platform::Ref<ActorStateSwitcher> m_actorStateSwitcher;
    bool m_doAttack = false;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    std::shared_ptr<SneakAttackSequenceParam> m_sneakAttackSequenceParam;
};

}  // namespace game
