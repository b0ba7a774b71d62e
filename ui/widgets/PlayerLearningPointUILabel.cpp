#include "ui/widgets/PlayerLearningPointUILabel.h"

#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace game {

REGISTER_COMPONENT(PlayerLearningPointUILabel);

void PlayerLearningPointUILabel::Initialize(Inventory* playerInventory, std::string_view context) {
    if (m_inventoryItem == nullptr) {
        if (const ItemDatabase* database = ItemDatabase::Instance())
            m_inventoryItem = database->GetItem<InventoryItemSO>(m_itemIds);
        if (m_inventoryItem == nullptr) {
            platform::Debug::LogError(
                platform::Format("[ERROR] Can't find item of type {0}", ToString(m_itemIds)));
            return;
        }
    }
    m_context = context;
    if (m_isRegistered)
        m_inventoryConnection.Disconnect();
    m_inventory = playerInventory;
    if (m_inventory != nullptr) {
        m_inventoryConnection = m_inventory->InventoryChanged.Connect(
            [this](InventoryChangedReasons /*reason*/, InventorySlot* /*slot*/) { Refresh(); });
    }
    m_isRegistered = true;
    Refresh();
}

void PlayerLearningPointUILabel::Refresh() {
    platform::Text* label = m_labelText.Get();
    if (label == nullptr)
        return;
    const int count = m_inventory != nullptr ? m_inventory->GetItemCount(m_itemIds) : 0;
    label->SetText(std::to_string(count));
}

void PlayerLearningPointUILabel::Close() {
    if (m_isRegistered)
        m_inventoryConnection.Disconnect();
}

void PlayerLearningPointUILabel::Awake() {
    ForEachPart(PartResolver(*this));
}

void PlayerLearningPointUILabel::Deserialize(platform::JsonReader& reader) {
    std::string id;
    if (reader.Optional("m_itemIds", id) && !id.empty()) {
        if (std::optional<ItemIds> parsed = ParseItemIds(id))
            m_itemIds = *parsed;
        else
            reader.Error("m_itemIds", "'" + id + "' is no ItemIds name");
    }
    ForEachPart(PartReader(reader));
}

}  // namespace game
