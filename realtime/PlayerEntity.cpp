#include "realtime/PlayerEntity.h"

#include <cstdint>
#include <string>

#include "combat/BasicDamageTarget.h"
#include "flow/PlayerInitBootstrap.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySO.h"
#include "items/inventory/InventorySlot.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "save/GameStateToGameDataConverter.h"
#include "save/SerializationExt.h"

namespace game {

REGISTER_COMPONENT(PlayerEntity);

namespace {

// The slots whose worn item follows the received equipment; a weapon or a
// usable item the other device changed stays as this copy has it.
bool PlayerEntityFollowsWornSlot(InventorySlotType type) {
    switch (type) {
        case InventorySlotType::Head:
        case InventorySlotType::Chest:
        case InventorySlotType::Feet:
        case InventorySlotType::Legs:
        case InventorySlotType::Bag:
            return true;
        default:
            return false;
    }
}

}  // namespace

PlayerEntity::PlayerEntity() {
    SetRegisterInClientOnStart(false);
    SetRegisterInServerOnStart(false);
}

PlayerEntity::~PlayerEntity() = default;

void PlayerEntity::Awake() {
    AliveEntity::Awake();
    m_survivor = GetComponent<Survivor>();
    SetSkipPendingEntityData(true);
}

void PlayerEntity::Recycle(bool recycleAll) {
    AliveEntity::Recycle(recycleAll);
    SetSkipPendingEntityData(true);
}

void PlayerEntity::Deserialize(platform::JsonReader& reader) {
    AliveEntity::Deserialize(reader);
    bool inClient = false;
    bool inServer = false;
    reader.Optional("m_registerInClientOnStart", inClient);
    reader.Optional("m_registerInServerOnStart", inServer);
    if (inClient || inServer) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] The player entity of {0} registers automatically ({1}: {2}, {3}: {4}): "
            "neither automatic registration may be on for a player; turn both off in the "
            "player's object template",
            gameObject()->name(), "m_registerInClientOnStart", inClient,
            "m_registerInServerOnStart", inServer));
    }
    SetRegisterInClientOnStart(false);
    SetRegisterInServerOnStart(false);
}

Survivor* PlayerEntity::OwnSurvivor() {
    if (m_survivor == nullptr)
        m_survivor = GetComponent<Survivor>();
    return m_survivor.Get();
}

void PlayerEntity::OnBoundWithServer(const MatchEntityData& record) {
    AliveEntity::OnBoundWithServer(record);
    NakamaSessionManager::LastPlayerJoined = platform::Time::unscaledTime();
}

void PlayerEntity::WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                                       ServerEntityModificationTypes modificationType,
                                       platform::BinaryWriter& writer) {
    AliveEntity::WriteBytesForServer(record, delta, modificationType, writer);
    if (!IsManagedLocally())
        return;
    Survivor* survivor = OwnSurvivor();
    const SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    const Inventory* equipment = survivor != nullptr ? survivor->GetEquipment() : nullptr;
    const bool registering = modificationType == ServerEntityModificationTypes::Register;
    if (registering) {
        m_serializableItems = std::make_shared<ItemList>();
        if (equipment != nullptr)
            m_serializableItems->reserve(static_cast<size_t>(equipment->SlotCount()));
        // The record is this player's own: only this device may override it.
        record.overrideData = true;
    }
    GameStateToGameDataConverter::InventoryToData(equipment, m_serializableItems);
    if (registering && survivor != nullptr)
        record.health *= survivor->GetHealthNormalizedData();
    SerializationExt::WriteEquipment(writer, m_serializableItems.get());
    writer.Write(static_cast<uint8_t>(player != nullptr && player->IsMale() ? 1 : 0));
    writer.Write(static_cast<uint8_t>(player != nullptr ? player->SkinColorIndex() : 0));
    writer.Write(static_cast<uint8_t>(player != nullptr ? player->HairColorIndex() : 0));
    writer.Write(static_cast<uint8_t>(player != nullptr ? player->HairIndex() : 0));
    writer.Write(static_cast<uint8_t>(player != nullptr ? player->BeardIndex() : 0));
}

bool PlayerEntity::ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                                       platform::BinaryReader* reader) {
    if (!AliveEntity::ReadBytesFromServer(record, isUpdate, reader))
        return false;
    if (!isUpdate && !IsManagedLocally()) {
        // The copy's survivor set its health up from the player's blob
        // before binding: the record tells how hurt the player is now.
        BasicDamageTarget* target = AliveDamageTarget();
        const float stored = ServerEntityData().health;
        if (target != nullptr && target->Initialized() && stored != MatchEntityData::DEFAULT_HEALTH)
            target->OverrideHealth(stored, false);
    }
    if (reader == nullptr || IsManagedLocally())
        return true;
    const ItemListPtr items = SerializationExt::ReadEquipment(*reader, 0, 0);
    const bool isMale = reader->ReadByte() == 1;
    const int skin = reader->ReadByte();
    const int hairColor = reader->ReadByte();
    const int hair = reader->ReadByte();
    const int beard = reader->ReadByte();
    if (!reader->Ok())
        return false;
    SyncEquipment(items.get());
    Survivor* survivor = OwnSurvivor();
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    if (player == nullptr)
        return true;
    if (player->IsMale() == isMale && player->SkinColorIndex() == skin &&
        player->HairColorIndex() == hairColor && player->HairIndex() == hair &&
        player->BeardIndex() == beard)
        return true;
    player->SetIsMale(isMale);
    player->SetSkinColorIndex(skin);
    player->SetHairColorIndex(hairColor);
    player->SetHairIndex(hair);
    player->SetBeardIndex(beard);
    survivor->CreateVisualSurvivor(nullptr, false);
    return true;
}

Inventory* PlayerEntity::ReceivedInventory(const ItemList& items) {
    if (m_receivedInventory == nullptr) {
        Survivor* survivor = OwnSurvivor();
        const auto* bootstrap =
            survivor != nullptr ? survivor->GetComponent<PlayerInitBootstrap>() : nullptr;
        const InventorySO* tmpl =
            bootstrap != nullptr ? bootstrap->EquipmentInventoryTemplate() : nullptr;
        if (tmpl == nullptr) {
            platform::Debug::LogError("[ERROR] Can't sync the equipment of " +
                                      gameObject()->name() +
                                      ": its player bootstrap has no equipment inventory template");
            return nullptr;
        }
        const SurvivorPlayer* player = survivor->Player();
        m_receivedInventory = PlayerInitBootstrap::CreateNewInventoryFromTemplate(
            player != nullptr ? player->PlayerName() : std::string(), tmpl->Content(),
            "Equipment Inventory");
    }
    GameStateToGameDataConverter::InventoryFromData(&items, m_receivedInventory.get());
    return m_receivedInventory.get();
}

void PlayerEntity::SyncEquipment(const ItemList* items) {
    if (items == nullptr) {
        platform::Debug::LogError("[ERROR] Can't sync a null item list in: " +
                                  gameObject()->name());
        return;
    }
    Survivor* survivor = OwnSurvivor();
    Inventory* own = survivor != nullptr ? survivor->GetEquipment() : nullptr;
    if (own == nullptr) {
        platform::Debug::LogError("[ERROR] Can't sync the equipment of " + gameObject()->name() +
                                  ": the survivor has no equipment inventory");
        return;
    }
    const Inventory* received = ReceivedInventory(*items);
    if (received == nullptr)
        return;
    if (received->SlotCount() != own->SlotCount()) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Severe error in {0}. The received inventory has a length of {1} and the "
            "survivor inventory of {2} in {3}",
            "SyncEquipment", received->SlotCount(), own->SlotCount(), gameObject()->name()));
        return;
    }
    SurvivorInventoryUser* user = survivor->UserInventory();
    if (user != nullptr)
        user->SetRecreatePlayerBasedOnEquipmentModifications(false);
    for (int i = 0; i < own->SlotCount(); ++i) {
        InventorySlot* mine = own->GetSlot(i);
        const InventorySlot* theirs = received->GetSlot(i);
        if (mine == nullptr || theirs == nullptr)
            continue;
        if (mine->SlotType() != theirs->SlotType()) {
            platform::Debug::LogError(
                platform::Format("[ERROR] {0} Slot {1}. Received slot type {2} is != of current "
                                 "slot {3}",
                                 "SyncEquipment", i, SlotTypeName(theirs->SlotType()),
                                 SlotTypeName(mine->SlotType())));
            continue;
        }
        const InventoryItemSO* mineItem = mine->IsEmpty() ? nullptr : mine->InventoryItem();
        const InventoryItemSO* theirItem = theirs->IsEmpty() ? nullptr : theirs->InventoryItem();
        if (mineItem == theirItem) {
            // The same stack on both: only its contents change, so the
            // weapon in the hands and the worn clothes stay as they are.
            const InventoryItemDataPtr& stack = mine->InventoryItemData();
            const InventoryItemDataPtr& source = theirs->InventoryItemData();
            if (mineItem != nullptr && stack != nullptr && source != nullptr) {
                stack->SetItemAndQuantity(source->ItemAndQuantity());
                stack->SetDurabilityNormalized(source->DurabilityNormalized());
                stack->SetColorIndex(source->ColorIndex());
                stack->SetAmmoProgress(source->AmmoProgress());
            }
            continue;
        }
        if (!PlayerEntityFollowsWornSlot(mine->SlotType()))
            continue;
        if (mineItem != nullptr && user != nullptr)
            user->RemoveItem(mine->InventoryItemData().get(), false, i);
        mine->CreateSlotAndCopyInfoFrom(*theirs, false);
        if (theirItem != nullptr && user != nullptr)
            user->UseItem(mine, true, true);
    }
    if (user != nullptr)
        user->SetRecreatePlayerBasedOnEquipmentModifications(true);
}

}  // namespace game
