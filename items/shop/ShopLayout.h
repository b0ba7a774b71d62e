// Where the shop's slots sit on its tabs and which offer type each slot
// shows: a definition asset per shop, with entries that other features may
// inject into slots at run time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/shop/ShopTypes.h"
#include "platform/assets/ScriptableObject.h"

namespace platform {
class JsonReader;
}

namespace game {

// What a slot offers: the best content of a type. The slot id names the slot
// an injected entry joins; priority and provider are carried only.
class ShopSlotContent {
public:
    ShopContentType ContentType() const { return m_contentType; }
    const std::string& LayoutSlotId() const { return m_layoutSlotId; }
    int Priority() const { return m_priority; }
    const std::string& ProviderName() const { return m_providerName; }

    // "m_contentType" (name), "m_layoutSlotId", "m_priority", "m_providerName".
    void Deserialize(platform::JsonReader& reader);

    ShopContentType m_contentType = ShopContentType::None;
    std::string m_layoutSlotId;
    int m_priority = 0;
    std::string m_providerName;
};

// Entries are shared so that an injected entry is recognised by identity.
using ShopSlotContentPtr = std::shared_ptr<ShopSlotContent>;

class ShopSlot {
public:
    // Matches the id of a slot anchor in the shop window.
    const std::string& UniqueId() const { return m_uniqueId; }
    ShopTapType Tab() const { return m_tab; }
    ShopSlotType SlotType() const { return m_slotType; }
    const std::vector<ShopSlotContentPtr>& SlotContents() const { return m_slotContents; }

    // The first entry; null for a slot without entries (a data error).
    ShopSlotContentPtr GetCurrentContent() const;
    // Appended unless that same entry is in the list already.
    void InjectContent(const ShopSlotContentPtr& slotContent);

    // "m_uniqueId", "m_slotType" (name), "m_tab" (name), "m_slotContents"
    // (at least one entry).
    void Deserialize(platform::JsonReader& reader);

    std::string m_uniqueId;
    ShopSlotType m_slotType = ShopSlotType::None;
    ShopTapType m_tab = ShopTapType::None;
    std::vector<ShopSlotContentPtr> m_slotContents;
};

class ShopTab {
public:
    ShopTapType Type() const { return m_type; }
    std::vector<ShopSlot>& Slots() { return m_slots; }
    const std::vector<ShopSlot>& Slots() const { return m_slots; }

    // "m_type" (name), "m_slots".
    void Deserialize(platform::JsonReader& reader);

    ShopTapType m_type = ShopTapType::None;
    std::vector<ShopSlot> m_slots;
};

class ShopLayout {
public:
    std::vector<ShopTab>& Tabs() { return m_tabs; }
    const std::vector<ShopTab>& Tabs() const { return m_tabs; }

    // The last slot of any tab with that id; null when none has it.
    ShopSlot* GetShopSlot(const std::string& uniqueId);
    // Every slot whose id is the entry's layout slot id takes the entry.
    void InjectContent(const ShopSlotContentPtr& slotContent);

    // "m_tabs".
    void Deserialize(platform::JsonReader& reader);

    std::vector<ShopTab> m_tabs;
};

// The layout asset of one shop. Fields: "m_layout". The layout is the shop's
// run-time state too: injected entries are added to it.
class ShopLayoutSO : public platform::ScriptableObject {
public:
    ShopLayout& Layout() const { return m_layout; }

    void Deserialize(platform::JsonReader& reader) override;

private:
    mutable ShopLayout m_layout;
};

}  // namespace game
