/*
 * Turns a chosen target into a request for the sneak-attack state. Start fills the shared record
 * and ends the step in the same call; End then sends the request, with m_doAttack carrying the
 * decision between them. The target must be set anew before each Start, since End clears it.
 */
#include "needs/SneakAttackContextualStep.h"

#include "actors/player/SneakAttackTarget.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "combat/BasicDamageTarget.h"
#include "creatures/SneakAttackReceivedSequence.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "player/EquipmentHelper.h"

namespace game {

SneakAttackContextualStep::SneakAttackContextualStep()
    : m_sneakAttackSequenceParam(
          std::make_shared<SneakAttackSequenceParam>(SequenceTypes::SneakAttack)) {}

void SneakAttackContextualStep::SetSneakAttackTargetSource(SneakAttackTarget* target) {
    m_sneakAttackTarget = target;
}

void SneakAttackContextualStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    // The switcher is looked up only while none is held; the equipment is looked up again for each
    // non-null owner.
    if (!m_actorStateSwitcher)
        m_actorStateSwitcher = owner->GetComponent<ActorStateSwitcher>();
    m_equipmentHelper = owner->GetComponent<EquipmentHelper>();
    if (!m_equipmentHelper)
        platform::Debug::LogError("[ERROR] " + owner->name() +
                                  " needs an EquipmentHelper for SneakAttackContextualStep");
}

void SneakAttackContextualStep::Start() {
    SequenceStep::Start();
    // Cleared before the checks because their error paths also call End, which sends the request
    // whenever this flag is set and a switcher is held.
    m_doAttack = false;
    const SneakAttackTarget* target = m_sneakAttackTarget.Get();
    if (target == nullptr) {
        platform::Debug::LogError("[ERROR] Sneak attack target can not be null.");
        End(SequenceEndModes::Error);
        return;
    }
    if (!m_actorStateSwitcher) {
        platform::Debug::LogError("[ERROR] Actor state switcher can not be null.");
        End(SequenceEndModes::Error);
        return;
    }
    // One record serves every attack, so it is recycled before filling, and holders of the shared
    // pointer see its contents change.
    m_sneakAttackSequenceParam->Recycle(false);
    m_sneakAttackSequenceParam->SetSequenceType(SequenceTypes::SneakAttack);
    target->FillSequenceParam(*m_sneakAttackSequenceParam, m_equipmentHelper.Get(), nullptr);
    m_doAttack = true;
    End(SequenceEndModes::Success);
}

void SneakAttackContextualStep::End(SequenceEndModes endMode) {
    m_sneakAttackTarget.Reset();
    SequenceStep::End(endMode);
    // The contextual sequence has ended with this step: the switcher is free
    // for the takedown.
    if (m_doAttack && m_actorStateSwitcher) {
        // Cleared before the request, so an End reached again from inside the state change can't
        // send a second one.
        m_doAttack = false;
        m_actorStateSwitcher->TryToChangeState(m_sneakAttackSequenceParam);
    }
}

}  // namespace game
