// Pressing a shortcut gate's button: a short press, after which the gate's
// shared interaction is completed by the survivor (the gate reacts to it).
#pragma once

#include "actors/sequences/Sequence.h"
#include "core/timing/Timer.h"
#include "needs/ContextualActionSequenceParam.h"
#include "platform/object/Object.h"

namespace game {

class InteractiveEntity;
class ServerEntity;

class PushButtonStep : public SequenceStep<ContextualActionSequenceParam> {
public:
    static constexpr float PRESS_TIME = 0.1f;

    // The owner's server entity, required (logged when missing).
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    // The start check hands over the gate's entity.
    void SetInteractiveEntity(InteractiveEntity* entity) { m_interactiveEntity = entity; }
    // Success once the press time has passed.
    void Update() override;
    // On Success, when the survivor's entity is managed on this device, the
    // interaction is marked completed with it; the timer is rewound and the
    // entity forgotten.
    void End(SequenceEndModes endMode) override;

    InteractiveEntity* GetInteractiveEntity() const { return m_interactiveEntity.Get(); }

private:
    Timer m_timer{PRESS_TIME};
    platform::Ref<InteractiveEntity> m_interactiveEntity;
    platform::Ref<ServerEntity> m_playerEntity;
};

}  // namespace game
