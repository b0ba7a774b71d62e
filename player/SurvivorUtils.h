// Operations on a survivor that several subsystems share: the one way an
// item's object reaches a survivor's hands or its back and hip
// (InstantiateAndEquipWeapon), unequipping and recycling such an object,
// finding the tool for a gathering action, changing health so that a
// realtime match stays consistent, and the inventory screens' layers.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "items/definitions/ItemIds.h"
#include "items/inventory/InventoryItemData.h"

namespace platform {
class GameObject;
class Transform;
struct ApiUser;
struct GroupUser;
}  // namespace platform

namespace game {

class DamageTarget;
class EquipableItem;
class Inventory;
class MissionConfig;
class OnlinePlayerStatusData;
class Party;
enum class ToolFamilyTypes : int32_t;

class SurvivorUtils {
public:
    SurvivorUtils() = delete;

    // Receives the equipped item object and true, or none and false.
    using EquipCallback = std::function<void(EquipableItem*, bool)>;
    // The component of the loaded object that is equipped; none when the
    // object lacks the kind the caller asked for.
    using PickItem = EquipableItem* (*)(platform::GameObject*);

    // Puts the object of `itemData`'s item into the survivor's hands or, with
    // `isSecondary`, onto its back or hip. An object that already shows that
    // stack is reused (the two objects swap places when asked for the other
    // role); otherwise the item's template is loaded (from its pool first).
    // The asset request id of a load that was started, or -1 when the call
    // finished at once; the callback (may be empty) hears the result either
    // way. T is the component kind the caller wants back.
    template <class T>
    static int InstantiateAndEquipWeapon(
        const InventoryItemDataPtr& itemData, platform::GameObject* survivor, bool isSecondary,
        std::type_identity_t<std::function<void(T*, bool)>> callback = {}) {
        return InstantiateAndEquip(itemData, survivor, isSecondary, &Pick<T>,
                                   Adapt<T>(std::move(callback)));
    }
    // The same for a new stack of one unit of the item (rarity None, the
    // durability the Durability stat's base value gives, else 1); an id that
    // is not an equipable item is logged and answers -1 with false.
    template <class T>
    static int InstantiateAndEquipWeapon(
        ItemIds weaponId, platform::GameObject* survivor, bool isSecondary,
        std::type_identity_t<std::function<void(T*, bool)>> callback = {}) {
        return InstantiateAndEquip(weaponId, survivor, isSecondary, &Pick<T>,
                                   Adapt<T>(std::move(callback)));
    }

    // The stack's object when there is a stack (an item sequence played from
    // an inventory slot), else a new stack of one unit of `weaponId`.
    template <class T>
    static int InstantiateAndEquipWeapon(
        const InventoryItemDataPtr& itemData, ItemIds weaponId, platform::GameObject* survivor,
        bool isSecondary, std::type_identity_t<std::function<void(T*, bool)>> callback = {}) {
        return itemData != nullptr ? InstantiateAndEquipWeapon<T>(itemData, survivor, isSecondary,
                                                                  std::move(callback))
                                   : InstantiateAndEquipWeapon<T>(weaponId, survivor, isSecondary,
                                                                  std::move(callback));
    }

    // Unequips the survivor's primary (or secondary) object and returns it to
    // its pool; an object that no pool made is logged and destroyed.
    static void UnequipAndRecycleWeapon(platform::GameObject* survivor, bool isSecondary);

    // The first equipment slot holding a tool of the family.
    static bool HasToolEquiped(const Inventory& equipment, ToolFamilyTypes toolFamilyType,
                               InventoryItemDataPtr& toolItem);
    // The family's tool of highest rarity, the first on ties; a tool of
    // rarity None is logged and never chosen.
    static bool GetBestToolItemInFamily(const Inventory& inventoryToCheck,
                                        ToolFamilyTypes toolFamilyType,
                                        InventoryItemDataPtr& toolItemData);

    // Outside a realtime match sets the target's health to `quantity`,
    // clamped to its maximum. In a match only the device that manages the
    // target sends the health-override packet (entity id, quantity, revive
    // flag) and applies nothing until the server's answer comes back; the
    // other devices do nothing. A managing device that cannot send (no
    // packet, no server id yet) applies it itself, with a warning.
    static void OnlineOverrideHealth(DamageTarget& damageTarget, float quantity, bool isRevive);

    // Moves the objects of the model under `parent` (the parent included) to
    // the "Player Inventory" layer, which the window's background camera
    // draws, or back to the "Survivor" layer; objects on layer 4 and sprite
    // objects keep theirs. Nothing for a null parent or an unnamed layer.
    static void SetupInventoryLayers(bool toggle, platform::Transform* parent);

    // Whether the player can join the squad member `user` where its last
    // known status (null when none) places it: online, not a player of this
    // device, in a mission's level and in another match than this device's.
    // A mission the game does not know counts in developer builds; a known
    // one must have its world-map node unlocked for the main local player,
    // else `missionIsLocked`. On success `missionId` is the mission's id.
    static bool CanTravelToPlayer(const platform::ApiUser& user,
                                  const OnlinePlayerStatusData* playerStatusData,
                                  bool& missionIsLocked, std::string& missionId);
    // Refills the list (room for 5 when it had none) with the party's members
    // other than the main local player whose known status puts them in the
    // mission (in the city for the mission id "City"), online; with
    // `onlyMembersThatICanTravel`, those CanTravelToPlayer lets the player
    // join in that mission. Returns how many; 0 without a party.
    static int GetPartyMembersInMission(const MissionConfig* missionConfig, const Party* party,
                                        bool onlyMembersThatICanTravel,
                                        std::vector<platform::GroupUser>& partyMembersInMission);

private:
    template <class T>
    static EquipableItem* Pick(platform::GameObject* object);
    template <class T>
    static EquipCallback Adapt(std::function<void(T*, bool)> callback) {
        if (!callback)
            return {};
        return [callback = std::move(callback)](EquipableItem* item, bool success) {
            callback(dynamic_cast<T*>(item), success);
        };
    }

    static int InstantiateAndEquip(const InventoryItemDataPtr& itemData,
                                   platform::GameObject* survivor, bool isSecondary, PickItem pick,
                                   EquipCallback callback);
    static int InstantiateAndEquip(ItemIds weaponId, platform::GameObject* survivor,
                                   bool isSecondary, PickItem pick, EquipCallback callback);
};

}  // namespace game

#include "platform/object/GameObject.h"

namespace game {

template <class T>
EquipableItem* SurvivorUtils::Pick(platform::GameObject* object) {
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

}  // namespace game
