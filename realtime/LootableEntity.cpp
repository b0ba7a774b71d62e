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
    if (Lootable() == nullptr)
        platform::Debug::LogError(
            platform::Format("[ERROR] The {0} {1} needs a {2} component attached", "LootableEntity",
                             gameObject()->name(), "LootableInventory"));
}

LootableInventory* LootableEntity::Lootable() {
    LootableInventory* lootable = GetComponent<LootableInventory>();
    return lootable != nullptr ? lootable
                               : gameObject()->GetComponentInChildren<LootableInventory>(true);
}

void LootableEntity::WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& /*delta*/,
                                         ServerEntityModificationTypes /*modificationType*/,
                                         platform::BinaryWriter& writer) {
    WriteBytesForLocal(record, writer);
}

void LootableEntity::WriteBytesForLocal(MatchEntityData& /*record*/,
                                        platform::BinaryWriter& writer) {
    LootableInventory* lootable = Lootable();
    Inventory::WriteInventory(lootable != nullptr ? &lootable->m_inventory : nullptr, writer);
}

void LootableEntity::SaveLootState(ILocalEntityStorage* entityStorage) {
    SaveLocalEntityState(entityStorage);
}

bool LootableEntity::RestoreFromLocalState() {
    LootableInventory* lootable = Lootable();
    if (lootable == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] The {0} {1} needs a {2} component attached", "LootableEntity",
                             gameObject()->name(), "LootableInventory"));
        return false;
    }
    const std::string& text = LocalEntityData().base64;
    if (text.empty())
        return false;
    std::vector<uint8_t> payload;
    std::unique_ptr<Inventory> saved;
    bool read = platform::Base64::Decode(text, payload) && !payload.empty();
    if (read) {
        platform::BinaryReader reader(payload);
        read = Inventory::ReadInventory(reader, saved, SerializableGameData::VERSION,
                                        SerializableGameData::VERSION) &&
               saved != nullptr;
    }
    if (!read) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] The saved contents of {0} can't be read; it keeps its own.", ToString()));
        return false;
    }
    lootable->RestoreContents(*saved);
    lootable->CheckIfConsumed(true);
    lootable->CheckOneTimeEvent();
    return true;
}

}  // namespace game
