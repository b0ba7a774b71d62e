/*
 * Moves item objects in and out of a survivor's two equip roles, primary and secondary, which its
 * EquipmentHelper holds. A request by item id becomes a one-unit record and goes on to the
 * overload for stacks; that one reuses an object already shown or starts a load that ends in
 * EquipLoaded. There the role's old object is unequipped and recycled before the new one goes in.
 * Failures are reported through the callback as well as the return value, because a load can fail
 * after the call has returned. The tool searches, the health override and the layer change stand
 * apart from this path and keep no equipment state.
 */
#include "player/SurvivorUtils.h"

#include <memory>
#include <string>
#include <vector>

#include "combat/DamageTarget.h"
#include "combat/RangedWeapon.h"
#include "core/pools/AssetLoader.h"
#include "core/pools/PoolInstances.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "needs/ToolItemSO.h"
#include "online/NakamaSessionManager.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/SpriteRenderer.h"
#include "player/EquipableItem.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"
#include "presentation/world/CustomLightProbeReader.h"
#include "realtime/OverrideHealthPacketParameter.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntity.h"

namespace game {

namespace {

// The object already shows that stack: the same record, or one of the same
// instance id.
bool Shows(const EquipableItem* item, const InventoryItemDataPtr& itemData) {
    // A missing item or a missing stack matches nothing, so an empty role is never taken for the
    // requested stack.
    if (item == nullptr || itemData == nullptr)
        return false;
    const InventoryItemDataPtr& shown = item->ItemData();
    // The id comparison catches a second record of the same instance. Empty ids are left out,
    // since two records without an id would otherwise count as the same stack.
    return shown == itemData || (!itemData->Id().empty() && shown->Id() == itemData->Id());
}

void Call(const SurvivorUtils::EquipCallback& callback, EquipableItem* item, bool success) {
    if (callback)
        callback(item, success);
}

// The loaded object becomes the stack's object in the requested role.
void EquipLoaded(platform::GameObject* object, const std::string& assetName,
                 const InventoryItemDataPtr& itemData,
                 const platform::Ref<platform::GameObject>& survivorRef, bool isSecondary,
                 SurvivorUtils::PickItem pick, const SurvivorUtils::EquipCallback& callback) {
    // The load may finish long after the request, so the survivor is looked up again here and may
    // be gone by now. The request then ends with false.
    platform::GameObject* survivor = survivorRef.Get();
    EquipmentHelper* equipment =
        survivor != nullptr ? survivor->GetComponent<EquipmentHelper>() : nullptr;
    if (object == nullptr || equipment == nullptr) {
        Call(callback, nullptr, false);
        return;
    }
    // Only when both the item and the survivor have a reader is the item's tied to the survivor's;
    // the parent is set before Initialize runs.
    if (auto* reader = object->GetComponent<CustomLightProbeReader>()) {
        if (auto* survivorReader = survivor->GetComponent<CustomLightProbeReader>()) {
            reader->SetParent(survivorReader);
            reader->Initialize();
            platform::Debug::Log(assetName + " has been equipped with a CustomLightProbeReader");
        }
    }
    Survivor* owner = survivor->GetComponent<Survivor>();
    std::vector<EquipableItem*> items;
    object->GetComponentsInChildren(items, true);
    // Every item component in the object gets the record and the owner, not just the one picked
    // below, and gets them before EquipItem is called.
    for (EquipableItem* item : items) {
        item->SetData(itemData);
        item->SetOwner(owner);
    }
    // Empties only the requested role, and does so before the new object is equipped; the other
    // role keeps its object.
    SurvivorUtils::UnequipAndRecycleWeapon(survivor, isSecondary);
    EquipableItem* item = pick(object);
    if (item == nullptr) {
        platform::Debug::LogError("[ERROR] The object " + object->name() +
                                  " lacks the item component that was asked for");
        Call(callback, nullptr, false);
        return;
    }
    // A partly loaded weapon keeps its load.
    if (item->GetEquipableData().GetEquippableType() == WeaponType::Ranged)
        if (auto* ranged = dynamic_cast<RangedWeapon*>(item))
            ranged->ReloadAmmo(itemData->AmmoProgress(), true);
    // Comes last, when the data, the owner and the ammunition are already set on the item.
    equipment->EquipItem(item, isSecondary);
    Call(callback, item, true);
}

}  // namespace

// Tries the cheapest way first: the object in the primary role, then the one in the secondary
// role, then a load. Only the load returns a request id; the other exits call the callback before
// returning -1.
int SurvivorUtils::InstantiateAndEquip(const InventoryItemDataPtr& itemData,
                                       platform::GameObject* survivor, bool isSecondary,
                                       PickItem pick, EquipCallback callback) {
    EquipmentHelper* equipment =
        survivor != nullptr ? survivor->GetComponent<EquipmentHelper>() : nullptr;
    if (equipment == nullptr || itemData == nullptr) {
        Call(callback, nullptr, false);
        return -1;
    }
    // Both roles are read once up front, because the swaps below empty them and still need the
    // pointers.
    EquipableItem* primary = equipment->PrimaryItem();
    EquipableItem* secondary = equipment->SecondaryItem();
    if (Shows(primary, itemData)) {
        // The shown object has to change roles. With A as primary and B as secondary, a request
        // for A as secondary takes A off, then B, puts B in as primary and then A as secondary.
        // Neither object is recycled or loaded again.
        if (isSecondary) {
            equipment->UnequipPrimaryItem();
            if (secondary != nullptr) {
                equipment->UnequipSecondaryItem();
                equipment->EquipPrimaryItem(secondary);
            }
            equipment->EquipSecondaryItem(primary);
        } else {
            equipment->EquipPrimaryItem(primary);
        }
        EquipableItem* answer = equipment->PrimaryItem();
        Call(callback, answer != nullptr ? pick(answer->gameObject()) : nullptr, true);
        return -1;
    }
    if (Shows(secondary, itemData)) {
        // The mirror case: with A as primary and B as secondary, a request for B as primary frees
        // both roles, moves A to secondary and then puts B in as primary. With no primary object,
        // B simply moves over.
        if (!isSecondary) {
            equipment->UnequipSecondaryItem();
            if (primary != nullptr) {
                equipment->UnequipPrimaryItem();
                equipment->EquipSecondaryItem(primary);
            }
            equipment->EquipPrimaryItem(secondary);
            EquipableItem* answer = equipment->PrimaryItem();
            Call(callback, answer != nullptr ? pick(answer->gameObject()) : nullptr, true);
        } else {
            // The object is already in the role asked for, so nothing is moved and only the
            // callback is told.
            Call(callback, pick(secondary->gameObject()), true);
        }
        return -1;
    }
    // The cast gives null both for a record without an item and for an item that cannot be
    // equipped, so one test below covers both.
    const auto* definition =
        dynamic_cast<const EquipableItemSO*>(itemData->ItemAndQuantity().InventoryItem());
    AssetLoader* loader = AssetLoader::Instance();
    if (definition == nullptr || loader == nullptr) {
        Call(callback, nullptr, false);
        return -1;
    }
    // The callback holds this reference instead of the raw pointer, so that EquipLoaded can tell
    // whether the survivor still exists. The record is held by shared pointer and stays alive
    // until the load ends.
    platform::Ref<platform::GameObject> survivorRef = survivor;
    return loader->LoadSceneObject(
        &definition->ItemTemplate(),
        [assetName = definition->ItemTemplate().RuntimeKey(), itemData, survivorRef, isSecondary,
         pick, callback](platform::GameObject* object) {
            EquipLoaded(object, assetName, itemData, survivorRef, isSecondary, pick, callback);
        },
        true);
}

int SurvivorUtils::InstantiateAndEquip(ItemIds weaponId, platform::GameObject* survivor,
                                       bool isSecondary, PickItem pick, EquipCallback callback) {
    const ItemDatabase* database = ItemDatabase::Instance();
    const auto* item = database != nullptr ? database->GetItem<EquipableItemSO>(weaponId) : nullptr;
    if (item == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Item with id {0} doesn't exist in the ItemDatabase or it isn't an equipable "
            "item.",
            ToString(weaponId)));
        Call(callback, nullptr, false);
        return -1;
    }
    const SerializableActorStats* durability = nullptr;
    // A Durability stat with a base value of 0.8 gives a new unit at 0.8; an item without that
    // stat starts at 1.
    const float durabilityValue =
        item->SearchStat(ActorStatTypes::Durability, durability) ? durability->m_baseValue : 1.0f;
    auto data = std::make_shared<InventoryItemData>(item, 1, Rarity::None, durabilityValue);
    return InstantiateAndEquip(data, survivor, isSecondary, pick, std::move(callback));
}

void SurvivorUtils::UnequipAndRecycleWeapon(platform::GameObject* survivor, bool isSecondary) {
    EquipmentHelper* equipment =
        survivor != nullptr ? survivor->GetComponent<EquipmentHelper>() : nullptr;
    if (equipment == nullptr)
        return;
    EquipableItem* item = isSecondary ? equipment->SecondaryItem() : equipment->PrimaryItem();
    if (item == nullptr)
        return;
    // The item leaves its role before its object is recycled or destroyed, so the EquipmentHelper
    // is not left holding an object that is already back in its pool.
    if (isSecondary)
        equipment->UnequipSecondaryItem();
    else
        equipment->UnequipPrimaryItem();
    platform::GameObject* object = item->gameObject();
    // The pool component is asked first and the item's own IRecyclable second; each branch
    // returns, so an object is recycled at most once. Destroying it is the last resort.
    if (auto* pooled = object->GetComponent<PoolInstanceComponent>()) {
        pooled->Recycle(false);
        return;
    }
    if (auto* recyclable = dynamic_cast<IRecyclable*>(item)) {
        recyclable->Recycle(false);
        return;
    }
    platform::Debug::LogError(
        platform::Format("[ERROR] The item {0} has not implement the interface {1}.",
                         ToString(item->GetUniqueItemId()), "IRecyclable"));
    platform::Object::Destroy(object);
}

bool SurvivorUtils::HasToolEquiped(const Inventory& equipment, ToolFamilyTypes toolFamilyType,
                                   InventoryItemDataPtr& toolItem) {
    for (const std::unique_ptr<InventorySlot>& slot : equipment.GetSlots()) {
        // An empty slot gives a null item, and the cast passes the null on, so empty slots need no
        // test of their own.
        const auto* tool = dynamic_cast<const ToolItemSO*>(slot->InventoryItem());
        if (tool != nullptr && tool->ToolFamilyType() == toolFamilyType) {
            toolItem = slot->InventoryItemData();
            return true;
        }
    }
    // Clears whatever the caller passed in, so a failed search cannot leave an old tool behind.
    toolItem = nullptr;
    return false;
}

bool SurvivorUtils::GetBestToolItemInFamily(const Inventory& inventoryToCheck,
                                            ToolFamilyTypes toolFamilyType,
                                            InventoryItemDataPtr& toolItemData) {
    toolItemData = nullptr;
    Rarity best = Rarity::None;
    for (const std::unique_ptr<InventorySlot>& slot : inventoryToCheck.GetSlots()) {
        const auto* tool = dynamic_cast<const ToolItemSO*>(slot->InventoryItem());
        if (tool == nullptr || tool->ToolFamilyType() != toolFamilyType)
            continue;
        if (tool->Rarity() == Rarity::None) {
            platform::Debug::LogError("[ERROR] Rarity can not be NONE.");
            continue;
        }
        // The null test lets the first valid tool in; after that only a strictly higher rarity
        // replaces it. For ranks 1, 3, 3 the second slot wins and the third does not displace it.
        if (toolItemData == nullptr || tool->Rarity() > best) {
            best = tool->Rarity();
            toolItemData = slot->InventoryItemData();
        }
    }
    return toolItemData != nullptr;
}

void SurvivorUtils::OnlineOverrideHealth(DamageTarget& damageTarget, float quantity,
                                         bool isRevive) {
    if (!NakamaSessionManager::IsOnlineMatch()) {
        damageTarget.OverrideHealth(quantity, true);
        return;
    }
    // In a match the health reaches every device, this one included, in the
    // server's answer; only the device that manages the target asks for it.
    const ServerEntity* entity = damageTarget.GetServerEntity();
    // Comes before the packet checks, so a device that does not manage the target also skips the
    // local fallback below.
    if (entity == nullptr || !entity->IsManagedLocally())
        return;
    auto* packet =
        RTPacketManager::GetRTPacketOf<OverrideHealthPacketSO>(RTOpCodes::OverrideHealth);
    const int id = damageTarget.Id();
    // A negative id means the server has not numbered the target yet, so a packet could not say
    // whom it concerns.
    if (packet == nullptr || id < 0) {
        // Nothing could carry it: the change stays on this device rather
        // than being lost.
        platform::Debug::LogWarning(platform::Format(
            "[WARNING] The health override of {0} can't be sent ({1}); applied on this device only",
            damageTarget.gameObject()->name(),
            packet == nullptr ? "no health override packet" : "no server id"));
        damageTarget.OverrideHealth(quantity, true);
        return;
    }
    // One parameter object serves all calls. Recycle clears the previous use, so it has to come
    // before the fields are filled; a field added later must be set here as well.
    static OverrideHealthPacketParameter overrideHealthPacketParameter;
    overrideHealthPacketParameter.Recycle(true);
    overrideHealthPacketParameter.EntityId = id;
    overrideHealthPacketParameter.Quantity = quantity;
    overrideHealthPacketParameter.IsRevive = isRevive;
    packet->Send(overrideHealthPacketParameter);
}

void SurvivorUtils::SetupInventoryLayers(bool toggle, platform::Transform* parent) {
    if (parent == nullptr)
        return;
    const char* name = toggle ? "Player Inventory" : "Survivor";
    const int layer = platform::LayerMask::NameToLayer(name);
    if (layer < 0) {
        platform::Debug::LogError(std::string("[ERROR] No layer named ") + name);
        return;
    }
    // The layer belongs to each object and is not inherited from the parent. Since every object
    // has a Transform, collecting those reaches the whole model.
    std::vector<platform::Transform*> parts;
    parent->gameObject()->GetComponentsInChildren(parts, true);
    for (platform::Transform* part : parts) {
        platform::GameObject* go = part->gameObject();
        if (go->layer() == 4 || go->GetComponent<platform::SpriteRenderer>() != nullptr)
            continue;
        go->SetLayer(layer);
    }
}

}  // namespace game
