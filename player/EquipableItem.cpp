#include "player/EquipableItem.h"

#include <cmath>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

ItemIds EquipableItem::GetUniqueItemId() const {
    const InventoryItemSO* item =
        m_itemData != nullptr ? m_itemData->ItemAndQuantity().InventoryItem() : nullptr;
    return item != nullptr ? item->Id() : ItemIds::None;
}

void EquipableItem::PlayDestroyFX() {
    platform::Debug::Log("Destroy particles not assigned.");
}

REGISTER_COMPONENT(EquipableItem);

platform::Transform* EquipableData::GetDamagePoint(platform::Transform* defaultTransform) const {
    platform::Transform* point = m_damagePoint.Get();
    return point != nullptr ? point : defaultTransform;
}

EquipableItem::EquipableItem() = default;
EquipableItem::~EquipableItem() = default;

void EquipableItem::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_playerAnimationLayer", m_equipableData.m_playerAnimationLayer,
                        EnumNames(PlayerAnimationLayers{}));
    reader.OptionalEnum("m_playerBaseAnimationLayer", m_equipableData.m_playerBaseAnimationLayer,
                        EnumNames(PlayerAnimationLayers{}));
    reader.Optional("m_damagePoint", m_damagePointPath);
    reader.Optional("m_canBeDestroyed", m_canBeDestroyed);
}

void EquipableItem::Awake() {
    if (!m_damagePointPath.empty()) {
        m_equipableData.m_damagePoint = transform()->Find(m_damagePointPath);
        if (!m_equipableData.m_damagePoint) {
            platform::Debug::LogError(
                platform::Format("[ERROR] The damage point {0} is not below the item {1}",
                                 m_damagePointPath, name()));
        }
    }
    SetUpItemStats();
}

void EquipableItem::SetUpItemStats() {
    m_actorStatModule = GetComponent<ActorStatModule>();
    if (ActorStatModule* module = m_actorStatModule.Get())
        m_durabilityActorStat = module->GetActorStat(ActorStatTypes::Durability, true);
}

void EquipableItem::SetOwner(IDamageDoer* owner) {
    m_owner = owner;
    platform::GameObject* ownerObject = owner != nullptr ? owner->GetGameObject() : nullptr;
    m_ownerActorStatModule =
        ownerObject != nullptr ? ownerObject->GetComponent<ActorStatModule>() : nullptr;
}

void EquipableItem::OnEquipped(EquippedStates equippedState) {
    m_equippedState = equippedState;
}

ActorStatModule* EquipableItem::GetActorStatModule() const {
    return m_actorStatModule.Get();
}

ActorStatModule* EquipableItem::OwnerActorStatModule() const {
    return m_ownerActorStatModule.Get();
}

float EquipableItem::GetMaxDurability() const {
    return m_durabilityActorStat != nullptr ? m_durabilityActorStat->TotalValue() : 1.0f;
}

void EquipableItem::SetDurabilityNormalized(float durability) {
    m_durabilityNormalized = platform::Mathf::Clamp01(durability);
}

void EquipableItem::ReduceDurability(float normalizedDurabilityReduction) {
    const float reduction = std::fabs(normalizedDurabilityReduction);
    if (reduction > 1.0f) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Durability reduction must be normalized to be applied. {0}",
                             normalizedDurabilityReduction));
        return;
    }
    m_durabilityNormalized = platform::Mathf::Clamp01(m_durabilityNormalized - reduction);
}

}  // namespace game
