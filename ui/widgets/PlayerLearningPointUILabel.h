// A label that counts one item of an inventory (learning points, hard coins)
// and follows every change of that inventory; the HUD's hard-coin label
// builds on it.
#pragma once

#include <string>
#include <string_view>

#include "items/definitions/ItemIds.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class Inventory;
class InventoryItemSO;

class PlayerLearningPointUILabel : public platform::Component {
public:
    // Looks the item up once; without a definition logs the error and keeps
    // the previous text and binding. Otherwise stores the context, leaves
    // the inventory it was bound to, binds `playerInventory` (none is
    // allowed: the count shows "0") and refreshes.
    virtual void Initialize(Inventory* playerInventory, std::string_view context);
    // No label text: nothing. No inventory: "0". Otherwise the item's count.
    void Refresh();
    // Stops following the inventory; the subscribed mark stays set.
    virtual void Close();

    ItemIds ItemId() const { return m_itemIds; }
    void SetItemId(ItemIds id) { m_itemIds = id; }
    platform::Text* LabelText() const { return m_labelText.Get(); }
    void SetLabelText(platform::Text* text) { m_labelText.Set(text); }
    Inventory* BoundInventory() const { return m_inventory; }
    const std::string& Context() const { return m_context; }
    bool IsRegistered() const { return m_isRegistered; }

    // Resolves the label text's path.
    void Awake() override;
    // Fields "m_itemIds" (an ItemIds name) and "m_labelText" (path of the
    // text below this object, "" for this object), both optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_labelText, "m_labelText");
    }

    ItemIds m_itemIds = ItemIds::None;
    WidgetPart<platform::Text> m_labelText;
    // Not owned: the player's inventories live for the app. The connection
    // is what unsubscribes, and it is safe against an inventory gone first.
    Inventory* m_inventory = nullptr;
    platform::ScopedConnection m_inventoryConnection;
    const InventoryItemSO* m_inventoryItem = nullptr;
    std::string m_context;
    bool m_isRegistered = false;
};

}  // namespace game
