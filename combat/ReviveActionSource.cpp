/*
 * Runs one survivor's revive of the PlayerDamageTarget found through this object's parents.
 * StartAction records the reviver and sets the duration before handing over to the base class,
 * Update cancels the sequence if the target reaches FinalDeath meanwhile, and OnAnimationFinished
 * performs the revive on success.
 */
#include "combat/ReviveActionSource.h"

#include "actors/player/GenericAnimationSequence.h"
#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/PlayerDamageTarget.h"
#include "player/Survivor.h"

namespace game {

REGISTER_COMPONENT(ReviveActionSource);

Survivor* ReviveActionSource::SurvivorInteracting() const {
    return m_survivorInteracting.Get();
}

// Looks the target up on first use and caches it; a failed lookup is retried on the next call.
PlayerDamageTarget* ReviveActionSource::DamageTarget() {
    if (!m_damageTarget)
        m_damageTarget = gameObject()->GetComponentInParent<PlayerDamageTarget>(true);
    return m_damageTarget.Get();
}

void ReviveActionSource::StartAction(Survivor* survivor) {
    if (survivor == nullptr)
        return;
    // Called only to fill the cache, because Update reads m_damageTarget directly and skips the
    // death check while it is null.
    DamageTarget();
    m_canceled = false;
    m_survivorInteracting = survivor;
    const ActorStatModule* stats = survivor->GetActorStatModule();
    const ActorStat* stat =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::TimeToReviveAlly, false) : nullptr;
    // A missing stat module or missing stat both fall back to DEFAULT_DURATION.
    m_duration = stat != nullptr ? stat->TotalValue() : DEFAULT_DURATION;
    GenericContextualActionSource::StartAction(survivor);
}

void ReviveActionSource::Update() {
    GenericAnimationSequence* running = RunningSequence();
    if (!m_survivorInteracting || running == nullptr || m_canceled)
        return;
    const PlayerDamageTarget* target = m_damageTarget.Get();
    if (target != nullptr && target->State() == PlayerDamageTarget::PlayerDeathStates::FinalDeath) {
        running->End(SequenceEndModes::Cancel);
        // Keeps later frames from ending the sequence again; StartAction clears it.
        m_canceled = true;
    }
}

void ReviveActionSource::OnAnimationFinished(bool success) {
    m_survivorInteracting.Reset();
    GenericContextualActionSource::OnAnimationFinished(success);
    // A sequence that succeeds while this component is disabled revives nobody.
    if (success && enabled()) {
        if (PlayerDamageTarget* target = DamageTarget())
            target->Revive(true);
    }
}

void ReviveActionSource::OnDisable() {
    GenericContextualActionSource::OnDisable();
    GenericAnimationSequence* running = RunningSequence();
    if (running != nullptr && running->RunningMode() == SequenceRunningModes::Running)
        running->End(SequenceEndModes::Cancel);
}

}  // namespace game
