// The revive interaction on a downed survivor's body: a squad mate who uses it
// plays the revive for its own revive time, and when that animation goes
// through the downed survivor is revived. A revive under way stops as soon as
// the downed survivor dies for good.
#pragma once

#include "needs/GenericContextualActionSource.h"
#include "platform/object/Object.h"

namespace game {

class PlayerDamageTarget;

class ReviveActionSource : public GenericContextualActionSource {
public:
    static constexpr float DEFAULT_DURATION = 6.0f;

    // The survivor reviving now; null when none is.
    Survivor* SurvivorInteracting() const;
    bool Canceled() const { return m_canceled; }

    // Nothing without a survivor. The duration is the reviver's own
    // TimeToReviveAlly stat (6 s without one).
    void StartAction(Survivor* survivor) override;
    // A revive that went through revives the downed survivor as a local
    // source.
    void OnAnimationFinished(bool success) override;
    // Cancels the revive once the downed survivor died for good.
    void Update() override;
    // The base, then a revive still running is cancelled.
    void OnDisable() override;

private:
    PlayerDamageTarget* DamageTarget();

    platform::Ref<PlayerDamageTarget> m_damageTarget;
    platform::Ref<Survivor> m_survivorInteracting;
    bool m_canceled = false;
};

}  // namespace game
