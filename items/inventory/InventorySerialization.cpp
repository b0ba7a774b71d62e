/*
 * Turns an inventory into save records and back. WriteInventory builds the record list with
 * InventoryToData and passes it to the serializer; ReadInventory decodes a list, checks the
 * reader, and only then creates an inventory and fills it through InventoryFromData. Position is
 * the only link between the two sides: record i belongs to slot i, so an empty slot must still
 * produce a record or the later ones would shift.
 */
#include "items/inventory/InventorySerialization.h"

#include <memory>

#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "platform/core/Format.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "save/SerializationExt.h"

namespace game {

void InventoryToData(const Inventory* source, ItemListPtr& target) {
    if (source == nullptr)
        return;
    const auto& slots = source->GetSlots();
    if (target == nullptr) {
        target = std::make_shared<ItemList>();
        target->reserve(slots.size());
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        if (i >= target->size())
            target->push_back(std::make_shared<SerializableItemData>());
        std::shared_ptr<SerializableItemData>& record = (*target)[i];
        // A list passed in by the caller may hold null entries; they are replaced in place so the
        // index still matches the slot.
        if (record == nullptr)
            record = std::make_shared<SerializableItemData>();
        // Cleared before the empty check, so a reused record does not keep the item of a slot that
        // has since been emptied.
        record->Clear();
        const InventorySlot& slot = *slots[i];
        if (slot.IsEmpty())
            continue;
        const InventoryItemData& stack = *slot.InventoryItemData();
        record->SetType(slot.InventoryItem()->Id());
        record->Add(slot.Quantity());
        record->SetDurability(stack.DurabilityNormalized());
        record->SetAmmo(stack.ColorIndex());
    }
}

void InventoryFromData(const ItemList* source, Inventory& target) {
    if (source == nullptr)
        return;
    target.Clear();
    const int records = static_cast<int>(source->size());
    // With 3 records, a target of 0 slots gains 3, while a target of 5 gains none and its last two
    // stay empty after the Clear above.
    if (target.SlotCount() < records)
        target.AddSlots(records - target.SlotCount());
    // Without a database, each record that names an item takes the not-found branch below: logged,
    // slot left empty.
    const ItemDatabase* database = ItemDatabase::Instance();
    for (int i = 0; i < records; ++i) {
        const auto& record = (*source)[static_cast<size_t>(i)];
        if (record == nullptr || record->Type() == ItemIds::None)
            continue;
        const InventoryItemSO* item =
            database != nullptr ? database->GetItem<InventoryItemSO>(record->Type()) : nullptr;
        if (item == nullptr) {
            platform::Debug::LogError(platform::Format(
                "[ERROR] Item {0} not found in the itemManager", ToString(record->Type())));
            continue;
        }
        auto stack = std::make_shared<InventoryItemData>(item, record->Quantity(), item->Rarity(),
                                                         record->Durability());
        stack->SetColorIndex(record->Ammo());
        target.GetSlot(i)->SetInventoryItemData(std::move(stack));
    }
    // Clearing drops the slots' parent references; the slots belong here.
    target.RefreshParentToAllSlots();
}

void Inventory::WriteInventory(const Inventory* inventory, platform::BinaryWriter& writer) {
    // Stays null when the inventory is null, because InventoryToData returns before creating a
    // list; a null list is then written.
    ItemListPtr records;
    InventoryToData(inventory, records);
    SerializationExt::Write(writer, records);
}

bool Inventory::ReadInventory(platform::BinaryReader& reader, std::unique_ptr<Inventory>& inventory,
                              int saveGameVersion, int applicationSaveGameVersion) {
    // Reset first, so each failing return leaves the caller with null and not with its previous
    // inventory.
    inventory.reset();
    const ItemListPtr records =
        SerializationExt::ReadItemList(reader, saveGameVersion, applicationSaveGameVersion);
    // Tested before the null check so that damaged input is logged, while a readable null list
    // fails silently.
    if (!reader.Ok()) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't deserialize inventory {0}",
            platform::Format("the bytes end or are damaged before byte {0}", reader.Position())));
        return false;
    }
    if (records == nullptr)
        return false;
    // Starts with 0 slots so that InventoryFromData grows it to exactly one per record. The
    // records carry neither type nor name, so a saved bag also comes back as a chest.
    inventory = std::make_unique<Inventory>(InventoryTypes::Chest, 0, std::string(), 0);
    InventoryFromData(records.get(), *inventory);
    return true;
}

}  // namespace game
