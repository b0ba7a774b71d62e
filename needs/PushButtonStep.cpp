/*
 * Waits out a short timer, then completes the gate's interaction in the name of the owner's server
 * entity.
 */
#include "needs/PushButtonStep.h"

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "realtime/InteractiveEntity.h"
#include "realtime/ServerEntity.h"

namespace game {

void PushButtonStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_playerEntity = owner->GetComponent<ServerEntity>();
    if (!m_playerEntity)
        platform::Debug::LogError("[ERROR] " + owner->name() + " needs a ServerEntity");
}

void PushButtonStep::Update() {
    if (m_timer.Update(platform::Time::deltaTime()))
        End(SequenceEndModes::Success);
}

void PushButtonStep::End(SequenceEndModes endMode) {
    ServerEntity* player = m_playerEntity.Get();
    // Only the device managing the player's entity reports the completion, and a press that ends
    // in any other mode reports nothing.
    if (endMode == SequenceEndModes::Success && player != nullptr && player->IsManagedLocally()) {
        if (InteractiveEntity* entity = m_interactiveEntity.Get())
            entity->SetClientInteraction(InteractionStates::InteractionCompleted, player);
    }
    // Prepares the next run: the timer starts over, and the start check must hand over an entity
    // again.
    m_timer.Rewind(false);
    m_interactiveEntity.Reset();
    SequenceStep::End(endMode);
}

}  // namespace game
