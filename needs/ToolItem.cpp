#include "needs/ToolItem.h"

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ToolItem);

void ToolItem::SetUpItemStats() {
    EquipableItem::SetUpItemStats();
    ActorStatModule* stats = GetActorStatModule();
    m_degradationPerUseActorStat =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::DegradationPerUse, true) : nullptr;
    m_gatherDamage =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::GatherDamage, true) : nullptr;
}

float ToolItem::GetGatherDamage() const {
    return m_gatherDamage != nullptr ? m_gatherDamage->TotalValue() : 0.0f;
}

void ToolItem::DegradeItemPerUse() {
    if (!CanBeDestroyed() || m_degradationPerUseActorStat == nullptr)
        return;
    const float durability = GetMaxDurability();
    if (durability <= 0.0f)
        return;
    ReduceDurability(m_degradationPerUseActorStat->TotalValue() / durability);
}

void ToolItem::PlayFX() {
    if (m_hitSound.GetAudioCueSO() != nullptr)
        m_hitSound.PlaySound(transform()->TransformPoint(m_hitPoint), DamageGroups::None,
                             HearingIntensities::None);
}

void ToolItem::Recycle(bool /*recycleAll*/) {
    if (platform::GameObject* object = gameObject())
        platform::Object::Destroy(object);
}

void ToolItem::Deserialize(platform::JsonReader& reader) {
    EquipableItem::Deserialize(reader);
    reader.Optional("m_animatorStateName", m_animatorStateName);
    reader.Optional("m_hitPoint", m_hitPoint);
    m_hitSound.Deserialize(reader, "m_hitSound");
}

}  // namespace game
