#include "player/EquipableItem.h"

#include <algorithm>

#include "actors/progress/SkillSO.h"
#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "items/definitions/EquipableItemSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"

namespace game {

REGISTER_COMPONENT(EquipableItem);

// --- EquipableData -------------------------------------------------------------

platform::Transform* EquipableData::GetDamagePoint(platform::Transform* defaultTransform) const {
    platform::Transform* point = m_damagePoint.Get();
    return point != nullptr ? point : defaultTransform;
}

bool EquipableData::GetLeftHandGrabPoint(platform::Transform*& grabPoint) const {
    grabPoint = m_leftHandGrabPoint.Get();
    return grabPoint != nullptr;
}

// --- ItemBase ----------------------------------------------------------------

std::string ItemBase::ToString() const {
    return platform::Format("{0} {1}", name(),
                            m_inventoryItemSO != nullptr ? m_inventoryItemSO->ToString() : "null");
}

ItemIds ItemBase::GetUniqueItemId() const {
    return m_inventoryItemSO != nullptr ? m_inventoryItemSO->Id() : ItemIds::None;
}

ItemIds ItemBase::GetInstanceItemId() const {
    return ItemBase::GetUniqueItemId();
}

void ItemBase::Deserialize(platform::JsonReader& reader) {
    std::string key;
    if (reader.Optional("m_inventoryItemSO", key) && !key.empty()) {
        m_inventoryItemSO = platform::AssetDatabase::Load<InventoryItemSO>(key);
        if (m_inventoryItemSO == nullptr)
            platform::Debug::LogError("[ERROR] The item definition " + key + " was not found");
    }
}

// --- EquipableItem -------------------------------------------------------------

EquipableItem::EquipableItem() : m_itemData(std::make_shared<InventoryItemData>()) {}
EquipableItem::~EquipableItem() = default;

platform::Rigidbody* EquipableItem::VisualRigidbody() const {
    return m_visualRigidBody.Get();
}

ItemIds EquipableItem::GetUniqueItemId() const {
    if (m_inventoryItemSO != nullptr)
        return m_inventoryItemSO->Id();
    const InventoryItemSO* item = m_itemData->ItemAndQuantity().InventoryItem();
    return item != nullptr ? item->Id() : ItemIds::None;
}

void EquipableItem::Deserialize(platform::JsonReader& reader) {
    ItemBase::Deserialize(reader);
    reader.Optional("m_canBeDestroyed", m_canBeDestroyed);
    reader.Optional("m_visualRigidBody", m_visualRigidBodyPath);
    // The attach data sits beside the item's own fields.
    EquipableData& d = m_equipableData;
    reader.Optional("m_requireIkAiming", d.m_requireIkAiming);
    reader.Optional("m_usesGrabWeaponIK", d.m_usesGrabWeaponIK);
    reader.Optional("m_leftHandItem", d.m_leftHandItem);
    reader.OptionalEnum("_mWeaponType", d._mWeaponType, EnumNames(WeaponType{}));
    reader.OptionalEnum("m_secondaryAnchor", d.m_secondaryAnchor,
                        EnumNames(EquipableAnchorTypeEnum{}));
    reader.Optional("m_damagePoint", m_damagePointPath);
    reader.Optional("m_leftHandGrabPoint", m_leftHandGrabPointPath);
    reader.OptionalEnum("m_playerAnimationLayer", d.m_playerAnimationLayer,
                        EnumNames(PlayerAnimationLayers{}));
    reader.OptionalEnum("m_playerBaseAnimationLayer", d.m_playerBaseAnimationLayer,
                        EnumNames(PlayerAnimationLayers{}));
    reader.Optional("m_attachRotation", d.m_attachRotation);
    reader.Optional("m_attachLocalPosition", d.m_attachLocalPosition);
    reader.Optional("m_hasSecondaryAnchorScript", d.m_hasSecondaryAnchorScript);
}

platform::Transform* EquipableItem::ResolvePath(const std::string& path, const char* field) const {
    if (path.empty())
        return nullptr;
    if (path == ".")
        return transform();
    platform::Transform* found = transform()->Find(path);
    if (found == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] The {0} {1} is not below the item {2}", field, path, name()));
    }
    return found;
}

void EquipableItem::Awake() {
    if (platform::Transform* point = ResolvePath(m_damagePointPath, "damage point"))
        m_equipableData.m_damagePoint = point;
    if (platform::Transform* grip = ResolvePath(m_leftHandGrabPointPath, "left hand grab point"))
        m_equipableData.m_leftHandGrabPoint = grip;
    if (platform::Transform* body = ResolvePath(m_visualRigidBodyPath, "visual rigid body")) {
        m_visualRigidBody = body->gameObject()->GetComponent<platform::Rigidbody>();
        if (!m_visualRigidBody)
            platform::Debug::LogError("[ERROR] No rigid body at " + m_visualRigidBodyPath +
                                      " below the item " + name());
    }
    SetUpItemStats();
}

void EquipableItem::SetUpItemStats() {
    m_actorStatModule = GetComponent<ActorStatModule>();
    ActorStatModule* module = m_actorStatModule.Get();
    if (m_inventoryItemSO == nullptr) {
        platform::Debug::LogError("[ERROR] You have a null inventory item in the weapon prefab: " +
                                  name());
    } else if (const auto* equipable = dynamic_cast<const EquipableItemSO*>(m_inventoryItemSO)) {
        if (module != nullptr && !module->Initialized())
            module->Initialize(&equipable->SerializableActorStatsList(), nullptr);
    } else {
        platform::Debug::LogError("[ERROR] " + game::ToString(m_inventoryItemSO->Id()) +
                                  " should be EquipableItemSO type.");
        return;
    }
    // An object made without a definition still reads the stats its own
    // template gives, so its durability can be checked.
    if (module != nullptr)
        m_durabilityActorStat = module->GetActorStat(ActorStatTypes::Durability, true);
}

void EquipableItem::SetData(InventoryItemDataPtr itemData) {
    m_itemData = itemData != nullptr ? std::move(itemData) : std::make_shared<InventoryItemData>();
}

Survivor* EquipableItem::OwnerWithSkills() const {
    return m_ownerHasSkills ? m_ownerWithSkills.Get() : nullptr;
}

void EquipableItem::SetOwner(IDamageDoer* owner) {
    m_owner = owner;
    platform::GameObject* ownerObject = owner != nullptr ? owner->GetGameObject() : nullptr;
    m_ownerWithSkills = ownerObject != nullptr ? ownerObject->GetComponent<Survivor>() : nullptr;
    m_ownerHasSkills = static_cast<bool>(m_ownerWithSkills);
    m_ownerActorStatModule =
        ownerObject != nullptr ? ownerObject->GetComponent<ActorStatModule>() : nullptr;
}

void EquipableItem::OnEquipped(EquippedStates equippedState) {
    m_equippedState = equippedState;
    if (equippedState == EquippedStates::Primary)
        ApplyStatModifiersToPlayer(true);
    if (m_equipableData.m_hasSecondaryAnchorScript && Owner() != nullptr) {
        std::vector<ISecondaryAnchorListener*> listeners;
        gameObject()->GetComponentsInChildren(listeners, true);
        for (ISecondaryAnchorListener* listener : listeners)
            listener->OnAnchorSet(equippedState, m_equipableData.m_secondaryAnchor,
                                  Owner()->GetGameObject());
    }
    if (equippedState == EquippedStates::Unequipped) {
        ResetSkillBonuses();
        OnSkillsChanged();
        ApplyStatModifiersToPlayer(false);
        return;
    }
    if (const Survivor* holder = OwnerWithSkills(); holder != nullptr && !holder->Skills().empty())
        ApplySkillBonuses(holder->Skills(), true);
}

void EquipableItem::ApplyStatModifiersToPlayer(bool apply) {
    ActorStatModule* owner = OwnerActorStatModule();
    if (owner == nullptr || dynamic_cast<const EquipableItemSO*>(m_inventoryItemSO) == nullptr)
        return;
    ActorStatModule* item = GetActorStatModule();
    if (item == nullptr)
        return;
    // Anything still merged comes off first: a second apply must not stack.
    if (!m_actorStatModifiers.empty()) {
        owner->RemoveModifiers(m_actorStatModifiers);
        m_actorStatModifiers.clear();
    }
    if (!apply)
        return;
    const std::string context = game::ToString(GetUniqueItemId());
    for (const std::unique_ptr<ActorStat>& ownerStat : owner->GetAllActorStats()) {
        const ActorStatTypes type = ownerStat->ActorStatType();
        // A modifier goes into every stat of its type: one per type.
        const bool merged = std::any_of(
            m_actorStatModifiers.begin(), m_actorStatModifiers.end(),
            [type](const ActorStatModifierPtr& m) { return m->m_actorStatType == type; });
        const ActorStat* itemStat = item->GetActorStat(type, false);
        if (merged || itemStat == nullptr || itemStat->ActorStatSo() == nullptr ||
            itemStat->ActorStatSo()->m_mergeOperator == ActorStatOperators::None)
            continue;
        ActorStatModifierPtr modifier = MakeActorStatModifier(
            type, itemStat->ActorStatSo()->m_mergeOperator, itemStat->TotalValue());
        modifier->Context = context;
        modifier->MergedActorStatsModule = item;
        m_actorStatModifiers.push_back(modifier);
    }
    owner->AddModifiers(m_actorStatModifiers, ActorStatModifierType::Merged);
}

void EquipableItem::ApplySkillBonuses(const std::vector<const SkillSO*>& skills, bool reset) {
    if (reset)
        ResetSkillBonuses();
    if (m_inventoryItemSO == nullptr)
        return;
    ActorStatModule* module = GetActorStatModule();
    const ItemIds id = GetUniqueItemId();
    for (const SkillSO* skill : skills) {
        if (module == nullptr || skill == nullptr || !skill->AffectsEquippedItemStats() ||
            !skill->AffectsItem(id))
            continue;
        module->AddModifiers(skill->Modifiers(), ActorStatModifierType::Skill);
        m_anySkillsApplied = true;
    }
    OnSkillsChanged();
}

void EquipableItem::ResetSkillBonuses() {
    if (!m_anySkillsApplied)
        return;
    if (ActorStatModule* module = GetActorStatModule())
        module->ResetAllModifiersWithContext(ActorStatModifierType::Skill);
    m_anySkillsApplied = false;
}

bool EquipableItem::IsBroken() const {
    const IDamageDoer* owner = Owner();
    return m_canBeDestroyed && owner != nullptr &&
           owner->GetDamageDoerType() == DamageDoerTypes::LocalDamageDoer &&
           m_itemData->DurabilityNormalized() <= 0.0f;
}

void EquipableItem::PlayDestroyFX() {
    platform::Debug::Log("Destroy particles not assigned.");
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
    m_itemData->SetDurabilityNormalized(std::clamp(durability, 0.0f, 1.0f));
}

void EquipableItem::ReduceDurability(float normalizedDurabilityReduction) {
    m_itemData->ReduceDurability(normalizedDurabilityReduction);
}

}  // namespace game
