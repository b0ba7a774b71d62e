// The item objects a human carries: one held in a hand (primary) and one
// stowed on the back or the hip (secondary). Parents them to the actor's
// anchors, tells them their equipped state, switches the held item's
// inverse kinematics and animator layer, and tells its listeners of every
// equip. It neither makes nor destroys item objects (SurvivorUtils does).
#pragma once

#include <string>
#include <vector>

#include "items/definitions/ItemEnums.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
class AimIK;
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class ActorAnchorModule;
class EquipableItem;
class HumanAnimatorHelper;
class IEquipable;
class ToggleAimIK;
class ToggleGrabWeaponIK;

// Told of every equip, with the new and the previous item (either may be
// none). A listener removes itself before it goes away.
class IEquipmentListener {
public:
    virtual ~IEquipmentListener() = default;
    virtual void OnEquipmentChanged(IEquipable* newItem, IEquipable* previousItem) = 0;
};

class EquipmentHelper : public platform::Component {
public:
    // Once when the actor is built: the toggles on the solver's object (when
    // a solver is given), the animator helper, then the six anchors of the
    // anchor module; a missing anchor is logged and stays empty.
    void Initialize(HumanAnimatorHelper* animatorHelper, const ActorAnchorModule* anchorModule,
                    platform::AimIK* aimIks);

    void EquipItem(EquipableItem* equipable, bool isSecondaryItem);
    // The held item again only switches its IK and animator layer back on;
    // none empties the hands.
    void EquipPrimaryItem(EquipableItem* item);
    // The same secondary item again is refused with a warning.
    void EquipSecondaryItem(EquipableItem* item);
    // Deactivate and un-state the item; listeners, weapon type and animator
    // layer wait for the next equip.
    void UnequipPrimaryItem();
    void UnequipSecondaryItem();

    void ToggleIks(EquipableItem* equipableItem, bool equip);
    // On: the held item's layer and base layer; off: the Base layer for
    // both. Nothing without an item in hand.
    void ToggleEquipmentAnimatorLayer(bool toggle);
    void ToggleEquipmentAnimatorLayer(IEquipable* equipable, bool toggle);
    // Hides or shows the held item with its inverse kinematics.
    void ToggleHidePrimaryItem(bool hide);
    // Shows or hides everything hanging at the anchors.
    void ToggleAllEquippedItems(bool toggle);
    static void ToggleItem(bool toggle, platform::Transform* anchor);

    // None unless a held item with a visual rigid body was dropped.
    EquipableItem* DropPrimaryItem(platform::Vector3 force, platform::Vector3 torque,
                                   float multiplicationForce);
    void Drop(EquipableItem* item, platform::Vector3 force, platform::Vector3 torque,
              platform::ForceMode mode);

    // Parents without keeping the world pose, sets the local pose and gives
    // the object and its children the anchor object's layer.
    static void AttachToTransform(platform::GameObject* object, platform::Transform* itemAnchor,
                                  platform::Quaternion initialRotation,
                                  platform::Vector3 attachLocalPosition);

    // A listener already registered is refused with a warning.
    void RegisterListener(IEquipmentListener* listener);
    bool RemoveListener(IEquipmentListener* listener);

    EquipableItem* PrimaryItem() const;
    EquipableItem* SecondaryItem() const;
    bool HasMainEquippedItem() const { return PrimaryItem() != nullptr; }
    bool HasSecondaryEquippedItem() const { return SecondaryItem() != nullptr; }
    // The weapon type of the last primary item equipped.
    WeaponType EquippedWeaponType() const { return m_equippedWeaponType; }
    platform::Transform* GetRightHand() const { return m_rightHandAnchor.Get(); }
    platform::Transform* SecondaryWeaponAnchor() const { return m_secondaryWeaponAnchor.Get(); }
    platform::Transform* BackpackAnchor() const { return m_backpackAnchor.Get(); }
    platform::Transform* HipAnchor() const { return m_hipAnchor.Get(); }
    platform::Transform* LeftHandAnchor() const { return m_leftHandAnchor.Get(); }

    // The human's animator helper, the one on the same object unless set.
    HumanAnimatorHelper* AnimatorHelper() const;
    void SetAnimatorHelper(HumanAnimatorHelper* helper);

    // Shared by every human: while set (the city survivor configuration
    // window is open) a spear is held in the two-handed melee layer.
    static bool UseAltIdlePose() { return s_useAltIdlePose; }
    static void SetUseAltIdlePose(bool use) { s_useAltIdlePose = use; }

    bool InvulnerabilityToEquipment() const { return m_invulnerabilityToEquipment; }
    void SetInvulnerabilityToEquipment(bool value) { m_invulnerabilityToEquipment = value; }
    platform::Transform* AimTarget() const { return m_aimTarget.Get(); }
    void SetAimTarget(platform::Transform* target) { m_aimTarget = target; }

    // Fields: "m_aimTarget" (a path below the actor), "m_invulnerabilityToEquipment".
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    void NotifyListeners(IEquipable* newItem, IEquipable* previousItem);

    std::string m_aimTargetPath;
    platform::Ref<platform::Transform> m_aimTarget;
    bool m_invulnerabilityToEquipment = false;
    platform::Ref<platform::AimIK> m_aimIks;
    platform::Ref<ToggleAimIK> m_toggleAimIK;
    platform::Ref<ToggleGrabWeaponIK> m_toggleGrabWeaponIK;
    platform::Ref<HumanAnimatorHelper> m_animatorHelper;
    std::vector<IEquipmentListener*> m_listeners;
    platform::Ref<platform::Transform> m_rightHandAnchor;
    platform::Ref<platform::Transform> m_hipAnchor;
    platform::Ref<platform::Transform> m_secondaryWeaponAnchor;
    platform::Ref<platform::Transform> m_backpackAnchor;
    platform::Ref<platform::Transform> m_leftHandAnchor;
    platform::Ref<platform::Transform> m_leftHandAimTransform;
    WeaponType m_equippedWeaponType = WeaponType::None;
    platform::Ref<EquipableItem> m_primaryItem;
    platform::Ref<EquipableItem> m_secondaryItem;

    static inline bool s_useAltIdlePose = false;
};

}  // namespace game
