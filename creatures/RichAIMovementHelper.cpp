/*
 * Switches the agent between walking and its normal speed, and shortens a movement step when the
 * actor's Speed stat is below 1. Start records the normal speed; the stat is looked up there and
 * again on each ModifyNextPosition until it is found.
 */
#include "creatures/RichAIMovementHelper.h"

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "platform/codec/JsonReader.h"
#include "platform/navigation/RichAI.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(RichAIMovementHelper);

RichAIMovementHelper::RichAIMovementHelper() = default;
RichAIMovementHelper::~RichAIMovementHelper() = default;

void RichAIMovementHelper::Deserialize(platform::JsonReader& reader) {
    AIMovementHelper::Deserialize(reader);
    reader.Optional("m_walkSpeed", m_walkSpeed);
}

void RichAIMovementHelper::Start() {
    platform::RichAI* agent = Agent();
    if (agent == nullptr)
        agent = GetComponent<platform::RichAI>();
    // Has to be read before the first SetWalk(true), or the walk speed would be recorded as the
    // original one.
    if (agent != nullptr)
        m_originalSpeed = agent->MaxSpeed();
    FetchSpeedStat();
}

void RichAIMovementHelper::FetchSpeedStat() {
    // The module fills its stats when the actor is set up, possibly after
    // this start.
    if (m_speedStat != nullptr)
        return;
    ActorStatModule* module = GetComponent<ActorStatModule>();
    if (module != nullptr && module->Initialized())
        m_speedStat = module->GetActorStat(ActorStatTypes::Speed, false);
}

void RichAIMovementHelper::FixedUpdate() {
    MoveRigidBody();
}

void RichAIMovementHelper::SetWalk(bool option) {
    if (platform::RichAI* agent = Agent())
        agent->SetMaxSpeed(option ? m_walkSpeed : m_originalSpeed);
}

platform::Vector3 RichAIMovementHelper::ModifyNextPosition(
    const platform::Vector3& rigidbodyPosition, const platform::Vector3& nextPosition) {
    FetchSpeedStat();
    if (m_speedStat == nullptr)
        return nextPosition;
    const float total = m_speedStat->TotalValue();
    // Totals of 1 or more do not lengthen the step. At 0.4 a step in x from 10 to 15 ends at 12,
    // while the height is taken over unscaled.
    if (total >= 1.0f)
        return nextPosition;
    return {rigidbodyPosition.x + (nextPosition.x - rigidbodyPosition.x) * total, nextPosition.y,
            rigidbodyPosition.z + (nextPosition.z - rigidbodyPosition.z) * total};
}

}  // namespace game
