// The store of event-chest files: one enciphered JSON file per chest of a
// timed event's level, kept in the persistent data folder while the event runs.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "items/inventory/InventorySlot.h"

namespace game {

// Thrown for an event or chest id that would lead outside the data folder, and
// for a deciphered file that is not JSON of the chest's shape.
class LootSaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LootSaveSystem {
public:
    LootSaveSystem() = delete;

    // The serialized record of a chest's file.
    struct InventoryListWrapper {
        std::vector<std::unique_ptr<InventorySlot>> InventorySlots;
    };

    // "<data folder>/<eventId>_<chestId>_inv.json". Throws LootSaveError for an
    // empty id or one holding a path separator, ".." or a NUL character.
    static std::filesystem::path GetFilePath(std::string_view eventId, std::string_view chestId);

    // Replaces the file atomically with the slots in the given order (null
    // entries are written as empty slots), through the file writer: true once
    // the write is queued. A write that fails is logged by the file layer
    // when the writer delivers it, and leaves any earlier file unchanged.
    static bool SaveInventory(std::string_view eventId, std::string_view chestId,
                              const std::vector<const InventorySlot*>& inventorySlots);

    // An empty list when there is no file. Throws EncryptionError for a file
    // that does not decipher, LootSaveError for one that is unreadable or not
    // of the chest's shape.
    static std::vector<std::unique_ptr<InventorySlot>> LoadInventory(std::string_view eventId,
                                                                     std::string_view chestId);
    // The loot bootstrap's read: never throws. False, with the failure logged
    // and inventorySlots empty, when the file exists but cannot be used, so the
    // chest is filled anew; true otherwise (an empty list when there is no file).
    static bool TryLoadInventory(std::string_view eventId, std::string_view chestId,
                                 std::vector<std::unique_ptr<InventorySlot>>& inventorySlots);

    static bool InventoryExists(std::string_view eventId, std::string_view chestId);

    // Files directly in the data folder named "<eventId>_*_inv.json".
    static void DeleteAllInventoriesForEvent(std::string_view eventId);
    // Files directly in the data folder named "*_inv.json".
    static void DeleteAllInventories();
};

}  // namespace game
