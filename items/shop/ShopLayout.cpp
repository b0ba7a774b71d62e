/*
 * Reads shop layouts, made of tabs, slots and slot contents, from JSON and lets further contents
 * be added to slots at run time. Deserialization goes down level by level, each type reading its
 * own children. An injected content is handed from the layout to the slots whose id it names, and
 * lands behind those already there.
 */
#include "items/shop/ShopLayout.h"

#include <algorithm>

#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(ShopLayoutSO);

void ShopSlotContent::Deserialize(platform::JsonReader& reader) {
    reader.RequiredEnum("m_contentType", m_contentType, EnumNames(m_contentType));
    reader.Optional("m_layoutSlotId", m_layoutSlotId);
    reader.Optional("m_priority", m_priority);
    reader.Optional("m_providerName", m_providerName);
}

// The first entry is the current one; m_priority plays no part in the choice. Injected contents
// are appended, so they become current only in a slot that was empty.
ShopSlotContentPtr ShopSlot::GetCurrentContent() const {
    return m_slotContents.empty() ? nullptr : m_slotContents.front();
}

void ShopSlot::InjectContent(const ShopSlotContentPtr& slotContent) {
    if (slotContent == nullptr)
        return;
    // Compares pointers, not values: the same object is added once, but an equal second object
    // would be added too.
    if (std::find(m_slotContents.begin(), m_slotContents.end(), slotContent) ==
        m_slotContents.end())
        m_slotContents.push_back(slotContent);
}

void ShopSlot::Deserialize(platform::JsonReader& reader) {
    reader.Required("m_uniqueId", m_uniqueId);
    reader.OptionalEnum("m_slotType", m_slotType, EnumNames(m_slotType));
    reader.OptionalEnum("m_tab", m_tab, EnumNames(m_tab));
    reader.Array(
        "m_slotContents",
        [this](platform::JsonReader& element, size_t) {
            auto content = std::make_shared<ShopSlotContent>();
            content->Deserialize(element);
            m_slotContents.push_back(std::move(content));
        },
        true);
    // Reported so that a loaded slot has a current content to show.
    if (m_slotContents.empty())
        reader.Error("m_slotContents", "a slot needs at least one content");
}

void ShopTab::Deserialize(platform::JsonReader& reader) {
    reader.RequiredEnum("m_type", m_type, EnumNames(m_type));
    reader.Array(
        "m_slots",
        [this](platform::JsonReader& element, size_t) {
            m_slots.emplace_back();
            m_slots.back().Deserialize(element);
        },
        false);
}

// Goes through all tabs without stopping, so the last slot with the id wins. The pointer leads
// into the layout's vectors and is invalid once they grow.
ShopSlot* ShopLayout::GetShopSlot(const std::string& uniqueId) {
    ShopSlot* found = nullptr;
    for (ShopTab& tab : m_tabs) {
        for (ShopSlot& slot : tab.m_slots) {
            if (slot.m_uniqueId == uniqueId)
                found = &slot;
        }
    }
    return found;
}

// Every slot with a matching id receives the same shared object, so a change to it shows in all of
// them. An id that matches no slot has no effect.
void ShopLayout::InjectContent(const ShopSlotContentPtr& slotContent) {
    if (slotContent == nullptr)
        return;
    for (ShopTab& tab : m_tabs) {
        for (ShopSlot& slot : tab.m_slots) {
            if (slot.m_uniqueId == slotContent->m_layoutSlotId)
                slot.InjectContent(slotContent);
        }
    }
}

void ShopLayout::Deserialize(platform::JsonReader& reader) {
    reader.Array(
        "m_tabs",
        [this](platform::JsonReader& element, size_t) {
            m_tabs.emplace_back();
            m_tabs.back().Deserialize(element);
        },
        false);
}

void ShopLayoutSO::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "m_layout", [this](platform::JsonReader& layout) { m_layout.Deserialize(layout); }, true);
}

}  // namespace game
