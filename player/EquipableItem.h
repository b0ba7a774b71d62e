// The base of every item object a human can hold or stow (weapons, tools):
// where it attaches and which animator layers it plays on, its own stats, the
// actor using it and how worn it is.
#pragma once

#include <string>

#include "actors/actions/PlayerAnimationLayers.h"
#include "combat/IDamageDoer.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/InventoryItemData.h"
#include "platform/object/Component.h"

namespace platform {
class Transform;
}

namespace game {

class ActorStat;
class ActorStatModule;

enum class EquippedStates : int32_t { Unequipped = 0, Primary = 1, Secondary = 2 };

// The attach data of an item, set on its template.
struct EquipableData {
    // The animator layer while held, and the locomotion base layer while held.
    PlayerAnimationLayers m_playerAnimationLayer = PlayerAnimationLayers::None;
    PlayerAnimationLayers m_playerBaseAnimationLayer = PlayerAnimationLayers::None;
    // The muzzle or blade point; resolved from its path below the item.
    platform::Ref<platform::Transform> m_damagePoint;

    // The damage point, or `defaultTransform` when none is set.
    platform::Transform* GetDamagePoint(platform::Transform* defaultTransform) const;
};

class EquipableItem : public platform::Component {
public:
    EquipableItem();
    ~EquipableItem() override;

    const EquipableData& GetEquipableData() const { return m_equipableData; }
    EquipableData& GetEquipableData() { return m_equipableData; }

    // Stores the actor using the item and its stat module.
    virtual void SetOwner(IDamageDoer* owner);
    IDamageDoer* Owner() const { return m_owner.Get(); }
    virtual void OnEquipped(EquippedStates equippedState);
    EquippedStates EquippedState() const { return m_equippedState; }

    bool CanBeDestroyed() const { return m_canBeDestroyed; }
    void SetCanBeDestroyed(bool canBeDestroyed) { m_canBeDestroyed = canBeDestroyed; }
    // The total of the Durability stat, 1 without it.
    float GetMaxDurability() const;

    // Remaining durability, 1 when new, 0 when broken.
    // TODO: this is the inventory stack's durability; it moves to the stack
    // record of the items subsystem once the item objects get their stacks.
    float DurabilityNormalized() const { return m_durabilityNormalized; }
    void SetDurabilityNormalized(float durability);
    // The stack's rule: the absolute value is taken; above 1 is refused with
    // an error; the result is kept within 0..1.
    void ReduceDurability(float normalizedDurabilityReduction);
    bool IsBroken() const { return m_durabilityNormalized <= 0.0f; }

    // The inventory stack the object stands for; none for an object that
    // is not taken from an inventory.
    const InventoryItemDataPtr& ItemData() const { return m_itemData; }
    void SetItemData(InventoryItemDataPtr itemData) { m_itemData = std::move(itemData); }
    // The id of the stack's item; None without a stack.
    ItemIds GetUniqueItemId() const;
    // The destruction effect of a broken item.
    // TODO: the destroy particles and sound at the item's destroy point, once
    // the item objects' templates carry them (the survivor's equipment,
    // player/); so far only their absence is reported.
    void PlayDestroyFX();

    // The item object's own stats, and its owner's (none without owner).
    ActorStatModule* GetActorStatModule() const;
    ActorStatModule* OwnerActorStatModule() const;
    ActorStat* DurabilityActorStat() const { return m_durabilityActorStat; }

    // Fields: "m_playerAnimationLayer", "m_playerBaseAnimationLayer",
    // "m_damagePoint" (a path of child names), "m_canBeDestroyed".
    void Deserialize(platform::JsonReader& reader) override;
    // Resolves the damage point and runs SetUpItemStats.
    void Awake() override;

protected:
    // The item's stat module and its Durability stat; subclasses extend it.
    virtual void SetUpItemStats();

private:
    EquipableData m_equipableData;
    std::string m_damagePointPath;
    bool m_canBeDestroyed = false;
    DamageDoerRef m_owner;
    platform::Ref<ActorStatModule> m_actorStatModule;
    platform::Ref<ActorStatModule> m_ownerActorStatModule;
    ActorStat* m_durabilityActorStat = nullptr;  // owned by m_actorStatModule
    EquippedStates m_equippedState = EquippedStates::Unequipped;
    float m_durabilityNormalized = 1.0f;
    InventoryItemDataPtr m_itemData;
};

}  // namespace game
