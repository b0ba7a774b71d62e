/*
 * Moves a container's items between its LootableInventory and the entity's saved bytes. Writing
 * hands the inventory to the writer. Reading starts either in ReadBytesFromLocal, with a reader
 * already open, or in RestoreFromLocalState, which decodes the local record's Base64 text itself,
 * and both end in ApplySavedContents. The component is looked up anew on each call, so each of
 * these paths handles a null result by logging it and leaving.
 */
#include "realtime/LootableEntity.h"

#include <memory>
#include <span>
#include <vector>

#include "items/inventory/Inventory.h"
#include "needs/LootableInventory.h"
#include "platform/codec/Base64.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "save/SerializableGameData.h"

namespace game {

REGISTER_COMPONENT(LootableEntity);

void LootableEntity::Awake() {
    ServerEntity::Awake();
    if (Lootable() == nullptr)
        LogMissingLootable();
}

// Searches the children only when this object has no such component itself; null when neither has
// one.
LootableInventory* LootableEntity::Lootable() {
    LootableInventory* lootable = GetComponent<LootableInventory>();
    return lootable != nullptr ? lootable
                               : gameObject()->GetComponentInChildren<LootableInventory>(true);
}

void LootableEntity::WriteBytesForLocal(MatchEntityData& /*record*/,
                                        platform::BinaryWriter& writer) {
    LootableInventory* lootable = Lootable();
    if (lootable == nullptr) {
        LogMissingLootable();
        return;
    }
    // An emptied container is saved too: left out, it would come back with
    // its first contents when the level loads again.
    Inventory::WriteInventory(&lootable->m_inventory, writer);
}

void LootableEntity::SaveLootState(ILocalEntityStorage* entityStorage) {
    SaveLocalEntityState(entityStorage);
}

void LootableEntity::LogMissingLootable() {
    platform::Debug::LogError(platform::Format("[ERROR] The {0} {1} needs a {2} component attached",
                                               "LootableEntity", gameObject()->name(),
                                               "LootableInventory"));
}

bool LootableEntity::ApplySavedContents(LootableInventory& lootable,
                                        platform::BinaryReader* reader) {
    bool read = true;
    // A null reader, or one with no bytes left, skips the restore and counts as success.
    if (reader != nullptr && reader->Remaining() > 0) {
        std::unique_ptr<Inventory> saved;
        // Reads into a separate inventory, so bytes that fail to parse leave the container's own
        // items in place. The null test guards the dereference of saved below.
        read = Inventory::ReadInventory(*reader, saved, SerializableGameData::VERSION,
                                        SerializableGameData::VERSION) &&
               saved != nullptr;
        if (read) {
            lootable.RestoreContents(*saved);
            lootable.CheckIfConsumed(true);
        } else {
            platform::Debug::LogError(platform::Format(
                "[ERROR] The saved contents of {0} can't be read; it keeps its own.", ToString()));
        }
    }
    lootable.CheckOneTimeEvent();
    return read;
}

bool LootableEntity::ReadBytesFromLocal(const MatchEntityData& /*record*/,
                                        platform::BinaryReader* reader) {
    LootableInventory* lootable = Lootable();
    if (lootable == nullptr) {
        LogMissingLootable();
        // True although nothing was applied: false stands for a payload that can't be read.
        return true;
    }
    return ApplySavedContents(*lootable, reader);
}

bool LootableEntity::RestoreFromLocalState() {
    LootableInventory* lootable = Lootable();
    if (lootable == nullptr) {
        LogMissingLootable();
        return false;
    }
    const std::string& text = LocalEntityData().base64;
    std::vector<uint8_t> payload;
    // Decode has to run before payload is tested for emptiness. Leaving here also skips the
    // one-time event check, which an empty reader in ReadBytesFromLocal still gets.
    if (text.empty() || !platform::Base64::Decode(text, payload) || payload.empty())
        return false;
    platform::BinaryReader reader(payload);
    return ApplySavedContents(*lootable, &reader);
}

}  // namespace game
