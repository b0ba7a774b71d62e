#include "screens/InventoryUI.h"

#include <utility>

#include "camera_hud/HudWrites.h"
#include "city_survivors/ColorPaletteSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryFeedback.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "screens/InventoryController.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(InventoryUI);

void InventoryUI::Initialize(Inventory* inventory, bool isMainInventory) {
    ForEachPart(PartResolver(*this));
    m_inventory = inventory;
    m_isMainInventory = isMainInventory;
    RefreshTemplates();
}

void InventoryUI::RefreshInventoryUI() {
    InventoryFeedback::RefreshInventoryUI();
}

void InventoryUI::SetSlotViews(const std::vector<ItemSlotUI*>& views) {
    m_slotViews.clear();
    for (ItemSlotUI* view : views)
        m_slotViews.emplace_back(view);
    m_slotViewsFound = true;
}

void InventoryUI::RefreshTemplates() {
    if (!m_slotViewsFound) {
        m_slotViewsFound = true;
        for (ItemSlotUI* view : gameObject()->GetComponentsInChildren<ItemSlotUI>(true))
            m_slotViews.emplace_back(view);
    }
    std::erase_if(m_slotViews, [](const platform::Ref<ItemSlotUI>& view) { return !view; });
    const int slots = m_inventory != nullptr ? m_inventory->SlotCount() : 0;
    platform::Transform* parent = m_slotParent.Get() != nullptr ? m_slotParent.Get() : transform();
    while (static_cast<int>(m_slotViews.size()) < slots && !m_slotTemplate.empty()) {
        platform::GameObject* made = platform::Instantiate(m_slotTemplate, parent);
        ItemSlotUI* view = made != nullptr ? made->GetComponent<ItemSlotUI>() : nullptr;
        if (view == nullptr) {
            if (made != nullptr)
                platform::Object::Destroy(made);
            break;
        }
        m_slotViews.emplace_back(view);
    }
    for (int i = 0; i < static_cast<int>(m_slotViews.size()); ++i) {
        ItemSlotUI* view = m_slotViews[static_cast<size_t>(i)].Get();
        const bool bound = i < slots;
        view->gameObject()->SetActive(bound);
        if (bound)
            view->Initialize(*m_inventory, i);
    }
    ShowNameAndColor();
}

void InventoryUI::Redraw() {
    // A change of slot count (a new backpack) needs new bindings, not only
    // new looks.
    RefreshTemplates();
}

std::vector<ItemSlotUI*> InventoryUI::SlotViews() const {
    std::vector<ItemSlotUI*> views;
    const int slots = m_inventory != nullptr ? m_inventory->SlotCount() : 0;
    for (int i = 0; i < slots && i < static_cast<int>(m_slotViews.size()); ++i)
        if (ItemSlotUI* view = m_slotViews[static_cast<size_t>(i)].Get())
            views.push_back(view);
    return views;
}

ItemSlotUI* InventoryUI::SlotView(int index) const {
    const std::vector<ItemSlotUI*> views = SlotViews();
    return index >= 0 && index < static_cast<int>(views.size()) ? views[static_cast<size_t>(index)]
                                                                : nullptr;
}

bool InventoryUI::IsChest() const {
    return m_inventory != nullptr && m_inventory->InventoryType() == InventoryTypes::Chest;
}

std::string InventoryUI::ShownName() const {
    if (m_inventory == nullptr)
        return {};
    if (!m_inventory->InventoryName().empty())
        return m_inventory->InventoryName();
    return VantorLocalization::Get(DEFAULT_CHEST_NAME_KEY);
}

void InventoryUI::ShowNameAndColor() {
    const bool chest = IsChest();
    if (VantorButton* button = m_nameAndColorButton.Get())
        hud::SetActive(button->gameObject(), chest);
    if (!chest)
        return;
    // Colour index 0 is no colour of its own; index i is the palette's chest
    // colour the chest window's swatch i shows, entry i - 1, so the chest
    // wears the colour the player picked.
    const int index = m_inventory->ColorIndex();
    const ItemDatabase* database = ItemDatabase::Instance();
    const ColorPaletteSO* palette = database != nullptr ? database->GameColors() : nullptr;
    const platform::Color color = index >= 1 && palette != nullptr
                                      ? palette->GetChestColor(index - 1)
                                      : platform::Color(1.0f, 1.0f, 1.0f, 1.0f);
    if (platform::Text* name = m_nameText.Get()) {
        hud::SetText(name, ShownName());
        hud::SetColor(name, color);
    }
    if (platform::Image* logo = m_logo.Get())
        hud::SetColor(logo, color);
}

bool InventoryUI::OpenNameAndColorPopUp() {
    if (!IsChest())
        return false;
    Window* window = nullptr;
    platform::Ref<InventoryUI> self(this);
    return WindowDirectory::OpenChestNameAndColorPopUp(
        WindowOpenModes::Overlay, ShownName(), m_inventory->ColorIndex(),
        [self](bool accepted, const std::string& name, int colorIndex) {
            if (InventoryUI* view = self.Get())
                view->NameAndColorAccepted(accepted, name, colorIndex);
        },
        window);
}

void InventoryUI::NameAndColorAccepted(bool accepted, const std::string& name, int colorIndex) {
    if (!accepted || !IsChest())
        return;
    m_inventory->SetInventoryName(name);
    m_inventory->SetColorIndex(colorIndex);
    ShowNameAndColor();
    InventoryController::MarkChanged();
}

void InventoryUI::NameAndColorClicked(platform::GameObject* /*source*/) {
    OpenNameAndColorPopUp();
}

void InventoryUI::BindButton(bool bind) {
    if (VantorButton* bound = m_boundButton.Get())
        bound->OnClickEvent.Unsubscribe(this, &InventoryUI::NameAndColorClicked);
    m_boundButton.Reset();
    if (!bind)
        return;
    if (VantorButton* button = m_nameAndColorButton.Get()) {
        button->OnClickEvent.Subscribe(this, &InventoryUI::NameAndColorClicked);
        m_boundButton = button;
    }
}

void InventoryUI::SetParts(platform::Text* nameText, platform::Image* logo,
                           VantorButton* nameAndColor) {
    const bool bound = static_cast<bool>(m_boundButton);
    BindButton(false);
    m_nameText.Set(nameText);
    m_logo.Set(logo);
    m_nameAndColorButton.Set(nameAndColor);
    if (bound)
        BindButton(true);
}

void InventoryUI::Awake() {
    ForEachPart(PartResolver(*this));
}

void InventoryUI::OnEnable() {
    InventoryFeedback::InventoryUIRefreshRequested.Subscribe(this, &InventoryUI::Redraw);
    BindButton(true);
}

void InventoryUI::OnDisable() {
    InventoryFeedback::InventoryUIRefreshRequested.Unsubscribe(this, &InventoryUI::Redraw);
    BindButton(false);
}

void InventoryUI::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_slotTemplate", m_slotTemplate);
    ForEachPart(PartReader(reader));
}

}  // namespace game
