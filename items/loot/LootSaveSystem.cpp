#include "items/loot/LootSaveSystem.h"

#include <nlohmann/json.hpp>

#include "core/data/EncryptionUtility.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemIds.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/io/IoWorker.h"
#include "platform/log/Debug.h"

namespace game {
namespace {

constexpr std::string_view kFileSuffix = "_inv.json";

void CheckId(std::string_view id, std::string_view what) {
    const bool bad = id.empty() || id.find('/') != std::string_view::npos ||
                     id.find('\\') != std::string_view::npos ||
                     id.find('\0') != std::string_view::npos ||
                     id.find("..") != std::string_view::npos;
    if (bad)
        throw LootSaveError("Invalid " + std::string(what) + " for an event-chest file: \"" +
                            std::string(id) + "\"");
}

// Item definitions are written by their id name, which survives restarts and
// content reloads; null stands for no definition.
nlohmann::ordered_json ItemReference(const InventoryItemSO* item) {
    if (item == nullptr)
        return nullptr;
    return std::string(ItemIdsName(item->Id()));
}

const InventoryItemSO* ResolveItem(const nlohmann::json& node) {
    if (node.is_null())
        return nullptr;
    const std::string name = node.get<std::string>();
    const ItemDatabase* database = ItemDatabase::Instance();
    const InventoryItemSO* item =
        database == nullptr ? nullptr
                            : dynamic_cast<const InventoryItemSO*>(database->GetItem(name));
    if (item == nullptr)
        throw LootSaveError("Unknown inventory item in an event-chest file: \"" + name + "\"");
    return item;
}

nlohmann::ordered_json WriteSlot(const InventorySlot* slot) {
    static const InventorySlot kEmptySlot;
    if (slot == nullptr)
        slot = &kEmptySlot;
    const InventoryItemData* data = slot->InventoryItemData().get();
    nlohmann::ordered_json stack;
    stack["m_id"] = data != nullptr ? data->Id() : std::string();
    nlohmann::ordered_json pair;
    pair["m_inventoryItem"] =
        ItemReference(data != nullptr ? data->ItemAndQuantity().InventoryItem() : nullptr);
    pair["m_quantity"] = data != nullptr ? data->ItemAndQuantity().Quantity() : 0;
    stack["m_itemAndQuantity"] = std::move(pair);
    stack["m_durabilityNormalized"] = data != nullptr ? data->DurabilityNormalized() : 1.0f;
    stack["m_colorIndex"] = data != nullptr ? data->ColorIndex() : 0;
    stack["m_ammoProgress"] = data != nullptr ? data->AmmoProgress() : 1.0f;

    nlohmann::ordered_json out;
    out["m_slotType"] = static_cast<int>(slot->SlotType());
    out["m_inventoryItemData"] = std::move(stack);
    out["m_autoApply"] = slot->AutoApply();
    out["m_source"] = ItemReference(slot->Source());
    out["m_slotTag"] = slot->SlotTag();
    return out;
}

std::unique_ptr<InventorySlot> ReadSlot(const nlohmann::json& node) {
    const nlohmann::json& stack = node.at("m_inventoryItemData");
    const nlohmann::json& pair = stack.at("m_itemAndQuantity");
    auto data = std::make_shared<InventoryItemData>();
    data->SetId(stack.at("m_id").get<std::string>());
    data->SetItemAndQuantity(
        ItemAndQuantity(ResolveItem(pair.at("m_inventoryItem")), pair.at("m_quantity").get<int>()));
    data->SetDurabilityNormalized(stack.at("m_durabilityNormalized").get<float>());
    data->SetColorIndex(stack.at("m_colorIndex").get<int>());
    data->SetAmmoProgress(stack.at("m_ammoProgress").get<float>());

    auto slot = std::make_unique<InventorySlot>(
        static_cast<InventorySlotType>(node.at("m_slotType").get<int>()), std::move(data), nullptr);
    slot->SetAutoApply(node.at("m_autoApply").get<bool>());
    slot->SetOwner(ResolveItem(node.at("m_source")));
    slot->SetSlotTag(node.at("m_slotTag").get<std::string>());
    return slot;
}

bool HasSuffix(const std::string& name, std::string_view suffix) {
    return name.size() >= suffix.size() &&
           std::string_view(name).substr(name.size() - suffix.size()) == suffix;
}

}  // namespace

std::filesystem::path LootSaveSystem::GetFilePath(std::string_view eventId,
                                                  std::string_view chestId) {
    CheckId(eventId, "event id");
    CheckId(chestId, "chest id");
    std::string name(eventId);
    name += '_';
    name += chestId;
    name += kFileSuffix;
    return platform::Application::persistentDataPath() / name;
}

bool LootSaveSystem::SaveInventory(std::string_view eventId, std::string_view chestId,
                                   const std::vector<const InventorySlot*>& inventorySlots) {
    const std::filesystem::path path = GetFilePath(eventId, chestId);
    nlohmann::ordered_json slots = nlohmann::ordered_json::array();
    for (const InventorySlot* slot : inventorySlots)
        slots.push_back(WriteSlot(slot));
    nlohmann::ordered_json wrapper;
    wrapper["InventorySlots"] = std::move(slots);
    // The file writer replaces it off the main thread; reads of the path wait
    // for it.
    platform::IoWorker::Queue({path}, [path, text = EncryptionUtility::Encrypt(wrapper.dump())] {
        platform::File::WriteAtomic(path, text);
    });
    return true;
}

std::vector<std::unique_ptr<InventorySlot>> LootSaveSystem::LoadInventory(
    std::string_view eventId, std::string_view chestId) {
    const std::filesystem::path path = GetFilePath(eventId, chestId);
    if (!platform::File::Exists(path))
        return {};
    std::string cipherText;
    if (!platform::File::ReadAllText(path, cipherText))
        throw LootSaveError("Cannot read event-chest file " + path.string());
    const std::string text = EncryptionUtility::Decrypt(cipherText);
    InventoryListWrapper wrapper;
    try {
        const nlohmann::json root = nlohmann::json::parse(text);
        for (const nlohmann::json& node : root.at("InventorySlots"))
            wrapper.InventorySlots.push_back(ReadSlot(node));
    } catch (const nlohmann::json::exception& error) {
        throw LootSaveError("Event-chest file " + path.string() + " is not valid: " + error.what());
    }
    return std::move(wrapper.InventorySlots);
}

bool LootSaveSystem::TryLoadInventory(std::string_view eventId, std::string_view chestId,
                                      std::vector<std::unique_ptr<InventorySlot>>& inventorySlots) {
    inventorySlots.clear();
    try {
        inventorySlots = LoadInventory(eventId, chestId);
        return true;
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[ERROR] Event chest ") + std::string(eventId) + "_" +
                                  std::string(chestId) +
                                  " could not be loaded and is refilled: " + error.what());
        return false;
    }
}

bool LootSaveSystem::InventoryExists(std::string_view eventId, std::string_view chestId) {
    return platform::File::Exists(GetFilePath(eventId, chestId));
}

void LootSaveSystem::DeleteAllInventoriesForEvent(std::string_view eventId) {
    CheckId(eventId, "event id");
    const std::string prefix = std::string(eventId) + "_";
    for (const std::filesystem::path& file :
         platform::Directory::GetFiles(platform::Application::persistentDataPath())) {
        const std::string name = file.filename().string();
        // The "*" of "<eventId>_*_inv.json" may be empty, so the two underscores
        // may not be the same character.
        if (name.size() >= prefix.size() + kFileSuffix.size() && name.starts_with(prefix) &&
            HasSuffix(name, kFileSuffix))
            platform::File::Delete(file);
    }
}

void LootSaveSystem::DeleteAllInventories() {
    for (const std::filesystem::path& file :
         platform::Directory::GetFiles(platform::Application::persistentDataPath())) {
        if (HasSuffix(file.filename().string(), kFileSuffix))
            platform::File::Delete(file);
    }
}

}  // namespace game
