#include "screens/InventoryLootWindow.h"

#include <algorithm>
#include <utility>

#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryHelper.h"
#include "items/inventory/InventorySlot.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_COMPONENT(InventoryLootWindow);

InventoryLootWindow::InventoryLootWindow() {
    SetWindowType(WindowTypes::TwoInventories);
}

bool InventoryLootWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    const bool initialized = Window::Initialize(openMode, std::move(parameters));
    // The first opening comes before the window's object was ever active.
    ForEachPart(PartResolver(*this));
    m_player.Reset();
    m_bag = nullptr;
    m_equipment = nullptr;
    m_inventories.clear();
    m_sourceObject.Reset();

    SurvivorPlayer* player = nullptr;
    if (!GetObjectParameter(SURVIVOR, player, false) || player == nullptr) {
        platform::Debug::LogError("[ERROR] Can't get Survivor.");
        return false;
    }
    m_player = player;
    player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Bag, m_bag);
    m_equipment = player->Equipment();

    std::vector<Inventory*> inventories;
    GetObjectParameter(INVENTORIES, inventories, false);
    for (Inventory* inventory : inventories) {
        if (inventory != nullptr &&
            std::find(m_inventories.begin(), m_inventories.end(), inventory) == m_inventories.end())
            m_inventories.push_back(inventory);
    }
    GetValueParameter(LOOT_IMAGE, m_lootImage, false);
    GetValueParameter(LOOT_WINDOW_TITLE_KEY, m_titleKey, false);
    GetValueParameter(ANALYTIC_OPENER_VALUE, m_analyticOpener, false);
    platform::GameObject* source = nullptr;
    if (GetObjectParameter(GAMEOBJECT_SOURCE, source, false))
        m_sourceObject = source;

    if (platform::Text* title = m_title.Get())
        title->SetText(m_titleKey.empty() ? std::string() : VantorLocalization::Get(m_titleKey));
    if (platform::Image* image = m_lootImageView.Get())
        image->SetSprite(m_lootImage);
    return initialized;
}

void InventoryLootWindow::Open(bool playSound) {
    Window::Open(playSound);
    BindTakeAll(true);
}

void InventoryLootWindow::Close(WindowCloseModes closeMode) {
    BindTakeAll(false);
    Window::Close(closeMode);
}

void InventoryLootWindow::CollectAll(int gridIndex) {
    if (gridIndex < 0 || gridIndex >= static_cast<int>(m_inventories.size()) || m_bag == nullptr)
        return;
    SurvivorPlayer* player = m_player.Get();
    Survivor* survivor = player != nullptr ? player->GetSurvivor() : nullptr;
    platform::GameObject* body = survivor != nullptr ? survivor->gameObject() : nullptr;
    SurvivorInventoryUser* user =
        body != nullptr ? body->GetComponent<SurvivorInventoryUser>() : nullptr;
    EquipmentHelper* helper = body != nullptr ? body->GetComponent<EquipmentHelper>() : nullptr;
    // Without equipment everything goes to the bag.
    Inventory noEquipment(InventoryTypes::Equipment, 0, "Equipment", 0);
    bool newBackpackEquipped = false;
    InventoryHelper::AddAndEquipAllItemsIntelligent(
        *m_inventories[static_cast<size_t>(gridIndex)],
        m_equipment != nullptr ? *m_equipment : noEquipment, *m_bag, user, true, helper,
        newBackpackEquipped, m_equipment != nullptr);
}

void InventoryLootWindow::TakeAll() {
    for (int i = 0; i < static_cast<int>(m_inventories.size()); ++i)
        CollectAll(i);
}

bool InventoryLootWindow::Shows(const Inventory& inventory) const {
    return &inventory == m_bag || &inventory == m_equipment ||
           std::find(m_inventories.begin(), m_inventories.end(), &inventory) != m_inventories.end();
}

bool InventoryLootWindow::MoveItem(Inventory& from, int fromIndex, Inventory& to, int toIndex) {
    // A container that refuses items (a one-time chest) takes nothing back.
    if (!Shows(from) || !Shows(to) || (&from != &to && !to.AcceptItems()))
        return false;
    InventorySlot* origin = from.GetSlot(fromIndex);
    InventorySlot* target = to.GetSlot(toIndex);
    if (origin == nullptr || target == nullptr || origin == target || origin->IsEmpty())
        return false;
    if (target->IsEmpty())
        return to.AddItemAndRemoveFromPreviousInventory(toIndex, *origin);
    if (to.CanMerge(toIndex, *origin)) {
        const int before = origin->Quantity();
        to.MergeItem(toIndex, *origin);
        return origin->IsEmpty() || origin->Quantity() != before;
    }
    return to.SwitchItems(toIndex, *origin, false);
}

void InventoryLootWindow::TakeAllClicked(platform::GameObject* /*source*/) {
    TakeAll();
}

void InventoryLootWindow::BindTakeAll(bool bind) {
    if (VantorButton* bound = m_boundTakeAll.Get())
        bound->OnClickEvent.Unsubscribe(this, &InventoryLootWindow::TakeAllClicked);
    m_boundTakeAll.Reset();
    if (!bind)
        return;
    if (VantorButton* button = m_takeAllButton.Get()) {
        button->OnClickEvent.Subscribe(this, &InventoryLootWindow::TakeAllClicked);
        m_boundTakeAll = button;
    }
}

void InventoryLootWindow::SetParts(platform::Text* title, platform::Image* lootImage,
                                   VantorButton* takeAll) {
    const bool bound = static_cast<bool>(m_boundTakeAll);
    BindTakeAll(false);
    m_title.Set(title);
    m_lootImageView.Set(lootImage);
    m_takeAllButton.Set(takeAll);
    if (bound)
        BindTakeAll(true);
}

void InventoryLootWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

void InventoryLootWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

}  // namespace game
