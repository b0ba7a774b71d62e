// The item objects a human shows in the world: ItemBase knows its item
// definition; EquipableItem is the base of everything held or stowed
// (weapons, tools) and carries where it attaches, its own stats, the actor
// using it, its equipped state, the merge of its stats into the owner's and
// the owner's skill bonuses on its own stats.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "actors/actions/PlayerAnimationLayers.h"
#include "actors/stats/ActorStatModifier.h"
#include "combat/IDamageDoer.h"
#include "items/definitions/ItemEnums.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/InventoryItemData.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {
class Rigidbody;
class Transform;
}  // namespace platform

namespace game {

class ActorStat;
class ActorStatModule;
class InventoryItemSO;
class SkillSO;
class Survivor;

enum class EquippedStates : int32_t { Unequipped = 0, Primary = 1, Secondary = 2 };

// Where a secondary item is stowed; None counts as Back.
enum class EquipableAnchorTypeEnum : int32_t { None = 0, Back = 1, Hip = 2 };
inline constexpr std::pair<std::string_view, EquipableAnchorTypeEnum> kEquipableAnchorTypeNames[] =
    {
        {"None", EquipableAnchorTypeEnum::None},
        {"Back", EquipableAnchorTypeEnum::Back},
        {"Hip", EquipableAnchorTypeEnum::Hip},
};
constexpr std::span<const std::pair<std::string_view, EquipableAnchorTypeEnum>> EnumNames(
    EquipableAnchorTypeEnum) {
    return kEquipableAnchorTypeNames;
}

// What an equipment holds, as its listeners see it.
class IEquipable {
public:
    virtual ~IEquipable() = default;
    virtual ItemIds GetUniqueItemId() const = 0;
    virtual ItemIds GetInstanceItemId() const = 0;
    virtual platform::GameObject* GetGameObject() const = 0;
};

// A component on a stowed item's object that adapts it to where and on whom
// it is stowed.
class ISecondaryAnchorListener {
public:
    virtual ~ISecondaryAnchorListener() = default;
    virtual void OnAnchorSet(EquippedStates state, EquipableAnchorTypeEnum location,
                             platform::GameObject* owner) = 0;
    virtual void Refresh() = 0;
};

// The attach data of an item, set on its template.
struct EquipableData {
    // Aims with the aim inverse kinematics.
    bool m_requireIkAiming = false;
    // The left hand grabs the weapon.
    bool m_usesGrabWeaponIK = false;
    // Held in the left hand.
    bool m_leftHandItem = false;
    WeaponType _mWeaponType = WeaponType::None;
    EquipableAnchorTypeEnum m_secondaryAnchor = EquipableAnchorTypeEnum::None;
    // The muzzle or blade point, and the grip of the left hand; resolved from
    // their paths below the item.
    platform::Ref<platform::Transform> m_damagePoint;
    platform::Ref<platform::Transform> m_leftHandGrabPoint;
    // The animator layer while held, and the locomotion base layer while held.
    PlayerAnimationLayers m_playerAnimationLayer = PlayerAnimationLayers::None;
    PlayerAnimationLayers m_playerBaseAnimationLayer = PlayerAnimationLayers::None;
    // The local pose when stowed: Euler angles in degrees, and position.
    platform::Vector3 m_attachRotation;
    platform::Vector3 m_attachLocalPosition;
    // The object carries ISecondaryAnchorListener components.
    bool m_hasSecondaryAnchorScript = false;

    bool UsesIksForAiming() const { return m_requireIkAiming; }
    WeaponType GetEquippableType() const { return _mWeaponType; }
    // The damage point, or `defaultTransform` when none is set.
    platform::Transform* GetDamagePoint(platform::Transform* defaultTransform) const;
    // True, with the grip, when one is set.
    bool GetLeftHandGrabPoint(platform::Transform*& grabPoint) const;
};

// Every item object: it knows its item definition.
class ItemBase : public platform::Component {
public:
    // "{0} {1}": the object's name and the definition.
    virtual std::string ToString() const;
    // Both the definition's item id; None without a definition.
    virtual ItemIds GetUniqueItemId() const;
    virtual ItemIds GetInstanceItemId() const;

    const InventoryItemSO* InventoryItemSo() const { return m_inventoryItemSO; }
    void SetInventoryItemSo(const InventoryItemSO* item) { m_inventoryItemSO = item; }

    // "m_inventoryItemSO": the definition's asset key.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    const InventoryItemSO* m_inventoryItemSO = nullptr;  // shared definition
};

class EquipableItem : public ItemBase, public IEquipable {
public:
    EquipableItem();
    ~EquipableItem() override;

    // The physics body used when the item is dropped; none without one.
    platform::Rigidbody* VisualRigidbody() const;
    const EquipableData& GetEquipableData() const { return m_equipableData; }
    EquipableData& GetEquipableData() { return m_equipableData; }
    // The definition's id, else the stack's; None without either.
    ItemIds GetUniqueItemId() const override;
    ItemIds GetInstanceItemId() const override { return GetUniqueItemId(); }
    platform::GameObject* GetGameObject() const override { return gameObject(); }

    // Stores the actor using the item, its skills holder and its stat module.
    virtual void SetOwner(IDamageDoer* owner);
    IDamageDoer* Owner() const { return m_owner.Get(); }
    // Primary merges the item's stats into the owner's; Primary and
    // Secondary apply the owner's skills to the item's stats; Unequipped
    // takes both back off.
    virtual void OnEquipped(EquippedStates equippedState);
    // The hook run after the skill bonuses changed.
    virtual void OnSkillsChanged() {}
    EquippedStates EquippedState() const { return m_equippedState; }

    // The skills that affect equipped items and this item go onto the
    // item's own stats (after a reset when asked).
    void ApplySkillBonuses(const std::vector<const SkillSO*>& skills, bool reset);
    void ResetSkillBonuses();
    bool AnySkillsApplied() const { return m_anySkillsApplied; }
    // Apply: the item's stats whose definition names a merge operator go
    // into the owner's module; remove: exactly those modifiers come off.
    void ApplyStatModifiersToPlayer(bool apply);
    const std::vector<ActorStatModifierPtr>& MergedModifiers() const {
        return m_actorStatModifiers;
    }

    bool CanBeDestroyed() const { return m_canBeDestroyed; }
    void SetCanBeDestroyed(bool canBeDestroyed) { m_canBeDestroyed = canBeDestroyed; }
    // The total of the Durability stat, 1 without it.
    float GetMaxDurability() const;

    // The stack's remaining durability, 1 when new, 0 when broken.
    float DurabilityNormalized() const { return m_itemData->DurabilityNormalized(); }
    void SetDurabilityNormalized(float durability);
    // The stack's rule: the absolute value is taken; above 1 is refused with
    // an error; the result is kept within 0..1.
    void ReduceDurability(float normalizedDurabilityReduction);
    // Only an item that can break, used by the local player's doer, whose
    // stack is worn out.
    bool IsBroken() const;

    // The inventory stack the object stands for; an empty stack until one is
    // set, never null.
    const InventoryItemDataPtr& ItemData() const { return m_itemData; }
    void SetData(InventoryItemDataPtr itemData);
    void SetItemData(InventoryItemDataPtr itemData) { SetData(std::move(itemData)); }
    // The destruction effect of a broken item.
    // TODO: the destroy particles and sound at the destroy point wait for the
    // particle manager and sound cues of the effects subsystem; so far only
    // their absence is reported.
    void PlayDestroyFX();

    // The item object's own stats, and its owner's (none without owner).
    ActorStatModule* GetActorStatModule() const;
    ActorStatModule* OwnerActorStatModule() const;
    ActorStat* DurabilityActorStat() const { return m_durabilityActorStat; }

    // Fields: "m_canBeDestroyed", "m_visualRigidBody" (a path below the item,
    // "." for the item itself) and the attach data beside them:
    // "m_requireIkAiming", "m_usesGrabWeaponIK", "m_leftHandItem",
    // "_mWeaponType", "m_secondaryAnchor", "m_damagePoint" and
    // "m_leftHandGrabPoint" (paths), "m_playerAnimationLayer",
    // "m_playerBaseAnimationLayer", "m_attachRotation",
    // "m_attachLocalPosition", "m_hasSecondaryAnchorScript".
    void Deserialize(platform::JsonReader& reader) override;
    // Resolves the paths and runs SetUpItemStats.
    void Awake() override;

protected:
    // Initialises the item's stat module from its equipable definition and
    // takes its Durability stat; subclasses extend it.
    virtual void SetUpItemStats();

private:
    platform::Transform* ResolvePath(const std::string& path, const char* field) const;
    Survivor* OwnerWithSkills() const;

    EquipableData m_equipableData;
    std::string m_damagePointPath;
    std::string m_leftHandGrabPointPath;
    std::string m_visualRigidBodyPath;
    platform::Ref<platform::Rigidbody> m_visualRigidBody;
    bool m_canBeDestroyed = false;
    InventoryItemDataPtr m_itemData;
    DamageDoerRef m_owner;
    platform::Ref<Survivor> m_ownerWithSkills;
    bool m_ownerHasSkills = false;
    bool m_anySkillsApplied = false;
    ActorStat* m_durabilityActorStat = nullptr;  // owned by m_actorStatModule
    std::vector<ActorStatModifierPtr> m_actorStatModifiers;
    platform::Ref<ActorStatModule> m_ownerActorStatModule;
    platform::Ref<ActorStatModule> m_actorStatModule;
    EquippedStates m_equippedState = EquippedStates::Unequipped;
};

}  // namespace game
