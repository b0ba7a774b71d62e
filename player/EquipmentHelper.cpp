#include "player/EquipmentHelper.h"

#include <algorithm>

#include "actors/stats/ActorAnchorModule.h"
#include "items/definitions/WeaponSO.h"
#include "platform/animation/IKSolvers.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/EquipableItem.h"
#include "player/HumanAnimatorHelper.h"
#include "player/ToggleAimIK.h"
#include "player/ToggleGrabWeaponIK.h"

namespace game {

REGISTER_COMPONENT(EquipmentHelper);

REGISTER_RUN_STATE_RESET([] { EquipmentHelper::SetUseAltIdlePose(false); });

void EquipmentHelper::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_aimTarget", m_aimTargetPath);
    reader.Optional("m_invulnerabilityToEquipment", m_invulnerabilityToEquipment);
}

void EquipmentHelper::Awake() {
    if (!m_animatorHelper)
        m_animatorHelper = GetComponent<HumanAnimatorHelper>();
    if (!m_aimTargetPath.empty() && !m_aimTarget) {
        m_aimTarget = transform()->Find(m_aimTargetPath);
        if (!m_aimTarget)
            platform::Debug::LogError("[ERROR] The aim target " + m_aimTargetPath +
                                      " is not below " + name());
    }
}

void EquipmentHelper::Initialize(HumanAnimatorHelper* animatorHelper,
                                 const ActorAnchorModule* anchorModule, platform::AimIK* aimIks) {
    if (aimIks != nullptr) {
        m_aimIks = aimIks;
        m_toggleAimIK = aimIks->GetComponent<ToggleAimIK>();
        if (ToggleAimIK* aim = m_toggleAimIK.Get())
            aim->Initialize(aimIks);
        m_toggleGrabWeaponIK = aimIks->GetComponent<ToggleGrabWeaponIK>();
        if (ToggleGrabWeaponIK* grab = m_toggleGrabWeaponIK.Get())
            grab->Initialize(aimIks->GetComponent<platform::ArmIK>(), animatorHelper);
    }
    m_animatorHelper = animatorHelper;

    struct AnchorRead {
        ActorAnchorTypes type;
        platform::Ref<platform::Transform>* anchor;
        std::string missing;
    };
    const std::string actorName = gameObject()->name();
    const AnchorRead reads[] = {
        {ActorAnchorTypes::LeftHand, &m_leftHandAnchor,
         "Left hand anchor not found in this model."},
        {ActorAnchorTypes::RightHand, &m_rightHandAnchor,
         "Right hand anchor not found in this model."},
        {ActorAnchorTypes::BackSecondaryWeapon, &m_secondaryWeaponAnchor,
         "Secondary Back anchor not found in this model."},
        {ActorAnchorTypes::HipSecondaryWeapon, &m_hipAnchor,
         "Secondary Hip anchor not found in this model."},
        {ActorAnchorTypes::BackpackAnchor, &m_backpackAnchor,
         "Backpack anchor not found in this model. " + actorName},
        {ActorAnchorTypes::AimTransformLeftHand, &m_leftHandAimTransform,
         "Left hand Aim Transform not found in this model. " + actorName},
    };
    for (const AnchorRead& read : reads) {
        platform::Transform* anchor = nullptr;
        if (anchorModule == nullptr || !anchorModule->GetActorAnchor(read.type, anchor)) {
            platform::Debug::LogError(read.missing);
            read.anchor->Reset();
            continue;
        }
        *read.anchor = anchor;
    }
}

void EquipmentHelper::EquipItem(EquipableItem* equipable, bool isSecondaryItem) {
    if (isSecondaryItem)
        EquipSecondaryItem(equipable);
    else
        EquipPrimaryItem(equipable);
}

void EquipmentHelper::EquipPrimaryItem(EquipableItem* item) {
    // No item: the hands are emptied.
    if (item == nullptr) {
        UnequipPrimaryItem();
        return;
    }
    if (m_invulnerabilityToEquipment)
        item->SetCanBeDestroyed(false);
    if (item != PrimaryItem()) {
        item->gameObject()->SetActive(true);
        EquipableItem* previous = PrimaryItem();
        if (previous != nullptr)
            UnequipPrimaryItem();
        // The item may have been the stowed one: it cannot be in both places.
        if (item == SecondaryItem())
            m_secondaryItem.Reset();
        m_primaryItem = item;
        item->OnEquipped(EquippedStates::Primary);
        const EquipableData& data = item->GetEquipableData();
        platform::Transform* anchor =
            data.m_leftHandItem ? m_leftHandAnchor.Get() : m_rightHandAnchor.Get();
        m_equippedWeaponType = data.GetEquippableType();
        AttachToTransform(item->gameObject(), anchor, platform::Quaternion::identity(),
                          platform::Vector3::zero());
        NotifyListeners(item, previous);
    }
    ToggleIks(item, true);
    ToggleEquipmentAnimatorLayer(item, true);
}

void EquipmentHelper::EquipSecondaryItem(EquipableItem* item) {
    if (item == nullptr)
        return;
    if (item == SecondaryItem()) {
        platform::Debug::LogWarning(platform::Format(
            "You are equipping the same Secondary item {0} twice", item->ToString()));
        return;
    }
    item->gameObject()->SetActive(true);
    if (m_invulnerabilityToEquipment)
        item->SetCanBeDestroyed(false);
    EquipableItem* previous = SecondaryItem();
    if (previous != nullptr)
        UnequipSecondaryItem();
    if (item == PrimaryItem()) {
        ToggleIks(item, false);
        m_primaryItem.Reset();
    }
    m_secondaryItem = item;
    item->OnEquipped(EquippedStates::Secondary);
    const EquipableData& data = item->GetEquipableData();
    platform::Transform* anchor = data.m_secondaryAnchor == EquipableAnchorTypeEnum::Hip
                                      ? m_hipAnchor.Get()
                                      : m_secondaryWeaponAnchor.Get();
    AttachToTransform(item->gameObject(), anchor,
                      platform::Quaternion::Euler(data.m_attachRotation),
                      data.m_attachLocalPosition);
    if (data.m_hasSecondaryAnchorScript) {
        std::vector<ISecondaryAnchorListener*> listeners;
        item->gameObject()->GetComponentsInChildren(listeners, true);
        for (ISecondaryAnchorListener* listener : listeners)
            listener->Refresh();
    }
    NotifyListeners(item, previous);
}

void EquipmentHelper::UnequipPrimaryItem() {
    EquipableItem* item = PrimaryItem();
    if (item == nullptr)
        return;
    item->gameObject()->SetActive(false);
    ToggleIks(item, false);
    item->OnEquipped(EquippedStates::Unequipped);
    m_primaryItem.Reset();
}

void EquipmentHelper::UnequipSecondaryItem() {
    EquipableItem* item = SecondaryItem();
    if (item == nullptr)
        return;
    item->gameObject()->SetActive(false);
    item->OnEquipped(EquippedStates::Unequipped);
    m_secondaryItem.Reset();
}

void EquipmentHelper::AttachToTransform(platform::GameObject* object,
                                        platform::Transform* itemAnchor,
                                        platform::Quaternion initialRotation,
                                        platform::Vector3 attachLocalPosition) {
    if (object == nullptr)
        return;
    // Every human model carries its anchors; without one the item stays
    // where it is rather than being parented to nothing.
    if (itemAnchor == nullptr) {
        platform::Debug::LogError("[ERROR] Can't attach " + object->name() +
                                  ": the anchor was not found in this model.");
        return;
    }
    platform::Transform* t = object->transform();
    t->SetParent(itemAnchor, false);
    t->SetLocalPosition(attachLocalPosition);
    t->SetLocalRotation(initialRotation);
    const int layer = itemAnchor->gameObject()->layer();
    std::vector<platform::Transform*> parts;
    object->GetComponentsInChildren(parts, true);
    for (platform::Transform* part : parts)
        part->gameObject()->SetLayer(layer);
}

void EquipmentHelper::ToggleIks(EquipableItem* equipableItem, bool equip) {
    if (equipableItem == nullptr)
        return;
    const EquipableData& data = equipableItem->GetEquipableData();
    if (platform::AimIK* aim = m_aimIks.Get()) {
        if (data.UsesIksForAiming()) {
            aim->SetAimedTransform(data.GetEquippableType() == WeaponType::Throwable
                                       ? m_leftHandAimTransform.Get()
                                       : data.GetDamagePoint(equipableItem->transform()));
            aim->SetTarget(m_aimTarget.Get());
            if (ToggleAimIK* toggle = m_toggleAimIK.Get()) {
                if (!equip) {
                    toggle->Toggle(false, false);
                } else if (const auto* ranged = dynamic_cast<const RangeWeaponSO*>(
                               equipableItem->InventoryItemSo())) {
                    toggle->SetPoleTargetOffset(ranged->SubType());
                } else if (const auto* throwable = dynamic_cast<const ThrowableWeaponSO*>(
                               equipableItem->InventoryItemSo())) {
                    toggle->SetPoleTargetOffsetForThrowable(throwable->SubType());
                }
            }
        } else if (ToggleAimIK* toggle = m_toggleAimIK.Get()) {
            toggle->Toggle(false, true);
        }
    }
    ToggleGrabWeaponIK* grab = m_toggleGrabWeaponIK.Get();
    if (grab == nullptr || !data.m_usesGrabWeaponIK)
        return;
    platform::Transform* grabPoint = nullptr;
    if (data.GetLeftHandGrabPoint(grabPoint)) {
        grab->SetWeapon(equipableItem);
        grab->Toggle(equip, false);
    } else {
        platform::Debug::LogWarning("[WARNING] The weapon " + equipableItem->name() +
                                    " doesn't have the left hand anchor setup in the inspector.");
        grab->Toggle(false, true);
    }
}

void EquipmentHelper::ToggleEquipmentAnimatorLayer(bool toggle) {
    ToggleEquipmentAnimatorLayer(PrimaryItem(), toggle);
}

void EquipmentHelper::ToggleEquipmentAnimatorLayer(IEquipable* equipable, bool toggle) {
    HumanAnimatorHelper* helper = m_animatorHelper.Get();
    EquipableItem* primary = PrimaryItem();
    if (equipable == nullptr || helper == nullptr)
        return;
    if (!toggle) {
        helper->SetEquipmentAnimatorLayer(PlayerAnimationLayers::Base, PlayerAnimationLayers::Base);
        return;
    }
    if (primary == nullptr)
        return;
    const EquipableData& data = primary->GetEquipableData();
    PlayerAnimationLayers layer = data.m_playerAnimationLayer;
    if (layer == PlayerAnimationLayers::MeleeSpear && s_useAltIdlePose)
        layer = PlayerAnimationLayers::MeleeTwoHanded;
    helper->SetEquipmentAnimatorLayer(layer, data.m_playerBaseAnimationLayer);
}

void EquipmentHelper::ToggleHidePrimaryItem(bool hide) {
    EquipableItem* item = PrimaryItem();
    if (item == nullptr)
        return;
    item->gameObject()->SetActive(!hide);
    ToggleIks(item, !hide);
}

void EquipmentHelper::ToggleItem(bool toggle, platform::Transform* anchor) {
    if (anchor == nullptr)
        return;
    for (platform::Transform* child : anchor->children())
        child->gameObject()->SetActive(toggle);
}

void EquipmentHelper::ToggleAllEquippedItems(bool toggle) {
    ToggleItem(toggle, m_secondaryWeaponAnchor.Get());
    ToggleItem(toggle, m_hipAnchor.Get());
    ToggleItem(toggle, m_rightHandAnchor.Get());
    ToggleItem(toggle, m_leftHandAnchor.Get());
    ToggleItem(toggle, m_backpackAnchor.Get());
}

EquipableItem* EquipmentHelper::DropPrimaryItem(platform::Vector3 force, platform::Vector3 torque,
                                                float multiplicationForce) {
    EquipableItem* item = PrimaryItem();
    if (item == nullptr || item->VisualRigidbody() == nullptr)
        return nullptr;
    // The force given is unscaled; the multiplier is the caller's tuning
    // that the drop does not apply.
    (void)multiplicationForce;
    UnequipPrimaryItem();
    Drop(item, force, torque, platform::ForceMode::Impulse);
    return item;
}

void EquipmentHelper::Drop(EquipableItem* item, platform::Vector3 force,
                           platform::Vector3 /*torque*/, platform::ForceMode mode) {
    platform::Rigidbody* body = item != nullptr ? item->VisualRigidbody() : nullptr;
    if (body == nullptr)
        return;
    item->gameObject()->SetActive(true);
    item->transform()->SetParent(nullptr, true);
    if (auto* collider = body->GetComponent<platform::Collider>())
        collider->SetEnabled(true);
    body->SetIsKinematic(false);
    body->AddForce(force, mode);
    // TODO: the torque waits for torque on the physics stand-in's bodies.
}

void EquipmentHelper::RegisterListener(IEquipmentListener* listener) {
    if (listener == nullptr)
        return;
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) {
        const auto* object = dynamic_cast<const platform::Object*>(listener);
        platform::Debug::LogWarning(
            platform::Format("[WARNING] The listener {0} is already exist",
                             object != nullptr ? object->name() : std::string("listener")));
        return;
    }
    m_listeners.push_back(listener);
}

bool EquipmentHelper::RemoveListener(IEquipmentListener* listener) {
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end())
        return false;
    m_listeners.erase(it);
    return true;
}

void EquipmentHelper::NotifyListeners(IEquipable* newItem, IEquipable* previousItem) {
    // A listener may remove itself while told.
    const std::vector<IEquipmentListener*> listeners = m_listeners;
    for (IEquipmentListener* listener : listeners) {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->OnEquipmentChanged(newItem, previousItem);
    }
}

EquipableItem* EquipmentHelper::PrimaryItem() const {
    return m_primaryItem.Get();
}

EquipableItem* EquipmentHelper::SecondaryItem() const {
    return m_secondaryItem.Get();
}

HumanAnimatorHelper* EquipmentHelper::AnimatorHelper() const {
    return m_animatorHelper.Get();
}

void EquipmentHelper::SetAnimatorHelper(HumanAnimatorHelper* helper) {
    m_animatorHelper = helper;
}

}  // namespace game
