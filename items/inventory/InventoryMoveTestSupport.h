// Test doubles for the tests of moves between inventories: a backpack whose
// added bag slots a test sets, a viewer that records what it is asked and
// refuses on demand, and a recorder of the feedback toasts.
#pragma once

#include <string>
#include <vector>

#include "items/definitions/EquipableItemSO.h"
#include "items/inventory/IInventoryUser.h"
#include "items/inventory/InventoryFeedback.h"
#include "items/inventory/InventorySlot.h"
#include "platform/core/Format.h"

namespace game::testing {

class TestBackpackSO : public ClothesSO {
public:
    TestBackpackSO(ItemIds id, int slotsToAdd) {
        m_id = id;
        m_category = ItemCategories::Bag;
        m_slotType = InventorySlotType::Bag;
        m_inventorySlotsToAdd = slotsToAdd;
    }
};

inline std::string IdOf(const InventoryItemData* data) {
    if (data == nullptr || data->ItemAndQuantity().InventoryItem() == nullptr)
        return "null";
    return ToString(data->ItemAndQuantity().InventoryItem()->Id());
}

// Calls read "CanUse <item>", "CanRemove <item>", "Use <item>",
// "Remove <item> switch|move <index>".
class RecordingUser : public IInventoryUser {
public:
    bool refuseUse = false;
    bool refuseRemove = false;
    std::vector<std::string> calls;

    bool CanUseItem(const InventoryItemData* newItem, std::string& error, const InventoryItemSO*,
                    bool) override {
        calls.push_back("CanUse " + IdOf(newItem));
        if (refuseUse)
            error = "refused by the viewer";
        return !refuseUse;
    }
    bool CanRemoveItem(const InventoryItemData* inventoryItem) override {
        calls.push_back("CanRemove " + IdOf(inventoryItem));
        return !refuseRemove;
    }
    void UseItem(InventorySlot* slot, bool, bool) override {
        calls.push_back("Use " + IdOf(slot != nullptr ? slot->InventoryItemData().get() : nullptr));
    }
    void RemoveItem(InventoryItemData* inventoryItem, bool isSwitch, int slotIndex) override {
        calls.push_back(platform::Format("Remove {0} {1} {2}", IdOf(inventoryItem),
                                         isSwitch ? "switch" : "move", slotIndex));
    }
};

// Records the toasts for the lifetime of the recorder.
class FeedbackRecorder {
public:
    FeedbackRecorder()
        : m_errors(InventoryFeedback::ErrorShown.Connect(
              [this](std::string_view key, bool, bool) { errors.emplace_back(key); })),
          m_messages(InventoryFeedback::MessageShown.Connect(
              [this](std::string_view key, bool) { messages.emplace_back(key); })),
          m_refreshes(
              InventoryFeedback::InventoryUIRefreshRequested.Connect([this] { ++refreshes; })) {}

    std::vector<std::string> errors;
    std::vector<std::string> messages;
    int refreshes = 0;

private:
    platform::ScopedConnection m_errors;
    platform::ScopedConnection m_messages;
    platform::ScopedConnection m_refreshes;
};

}  // namespace game::testing
