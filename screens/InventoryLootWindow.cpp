/*
 * Runs the loot screen: it shows the survivor's bag and equipment beside the looted inventories
 * and moves stacks between them. Initialize reads the opening's parameters, then points the shared
 * inventory controller and the views at the inventories found; Open hooks the buttons and Close
 * unhooks them. Grid i shows inventory i throughout, and the collect buttons rely on that pairing.
 * Button clicks end in CollectAll, while drops come back from the controller through a callback
 * into MoveItem.
 */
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
#include "platform/scene/ObjectTemplate.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "screens/InventoryController.h"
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
    // Cleared ahead of the survivor check, so a refused opening keeps no inventory pointers from
    // the one before.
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
        // Repeats are dropped by address: a list of A, null, B, A becomes A, B. Each inventory
        // thus gets a single grid, and TakeAll visits it once.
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

    // Both calls read the bag, the equipment and the looted list, so they must come after all
    // three are filled.
    BindController();
    BindViews();
    if (platform::Text* title = m_title.Get())
        title->SetText(m_titleKey.empty() ? std::string() : VantorLocalization::Get(m_titleKey));
    if (platform::Image* image = m_lootImageView.Get())
        image->SetSprite(m_lootImage);
    return initialized;
}

void InventoryLootWindow::Open(bool playSound) {
    Window::Open(playSound);
    // The grids must already exist here, since their collect buttons are looked up now; BindViews
    // made them during Initialize.
    BindTakeAll(true);
    BindCollectAll(true);
}

void InventoryLootWindow::Close(WindowCloseModes closeMode) {
    BindTakeAll(false);
    BindCollectAll(false);
    // A window put back in the queue keeps its views and routing and loses only its button hooks,
    // which Open restores.
    if (closeMode != WindowCloseModes::AddedToQueue) {
        ReleaseViews();
        // The controller is shared between screens, so its routing is cleared only while its main
        // inventory is still this window's bag. Clearing also drops the callback set in
        // BindController.
        if (InventoryController* controller = InventoryController::Instance();
            controller != nullptr && m_bag != nullptr && controller->MainInventory() == m_bag)
            controller->SetInventories(nullptr, nullptr);
    }
    Window::Close(closeMode);
}

void InventoryLootWindow::CollectAll(int gridIndex) {
    // Without a bag nothing is collected, not even stacks that could be equipped.
    if (gridIndex < 0 || gridIndex >= static_cast<int>(m_inventories.size()) || m_bag == nullptr)
        return;
    SurvivorPlayer* player = m_player.Get();
    Survivor* survivor = player != nullptr ? player->GetSurvivor() : nullptr;
    platform::GameObject* body = survivor != nullptr ? survivor->gameObject() : nullptr;
    // The inventory user and the equipment helper are looked up on the survivor's own object;
    // either is handed on as null when it is absent.
    SurvivorInventoryUser* user =
        body != nullptr ? body->GetComponent<SurvivorInventoryUser>() : nullptr;
    EquipmentHelper* helper = body != nullptr ? body->GetComponent<EquipmentHelper>() : nullptr;
    // Without equipment everything goes to the bag.
    Inventory noEquipment(InventoryTypes::Equipment, 0, "Equipment", 0);
    bool newBackpackEquipped = false;
    Inventory& grid = *m_inventories[static_cast<size_t>(gridIndex)];
    const int before = grid.GetFilledSlotCount();
    InventoryHelper::AddAndEquipAllItemsIntelligent(
        grid, m_equipment != nullptr ? *m_equipment : noEquipment, *m_bag, user, true, helper,
        newBackpackEquipped, m_equipment != nullptr);
    // Going from 5 filled slots to 2 shows that stacks left the grid. The backpack flag covers a
    // collection that equips one yet ends with the same count.
    if (grid.GetFilledSlotCount() != before || newBackpackEquipped)
        InventoryController::MarkChanged();
}

void InventoryLootWindow::TakeAll() {
    // Earlier grids get first claim on the free room in the bag. Each grid that changed marks the
    // save itself.
    for (int i = 0; i < static_cast<int>(m_inventories.size()); ++i)
        CollectAll(i);
}

bool InventoryLootWindow::Shows(const Inventory& inventory) const {
    // The controller's own routing knows just one looted inventory; this test covers the whole
    // list, so with three chests a stack can be dragged from the second to the third.
    return &inventory == m_bag || &inventory == m_equipment ||
           std::find(m_inventories.begin(), m_inventories.end(), &inventory) != m_inventories.end();
}

bool InventoryLootWindow::MoveItem(Inventory& from, int fromIndex, Inventory& to, int toIndex) {
    return Shows(from) && Shows(to) && InventoryController::MoveSlot(from, fromIndex, to, toIndex);
}

void InventoryLootWindow::BindController() {
    InventoryController* controller = InventoryController::FindOrAdd(*gameObject());
    // This call must come first, because it resets the equipment and the callback set below. The
    // first looted inventory becomes the target of a double tap in the bag; with none, the
    // controller falls back to the equipment.
    controller->SetInventories(m_bag, m_inventories.empty() ? nullptr : m_inventories.front());
    controller->SetEquipment(m_equipment);
    // Every grid takes drops, not only the first.
    platform::Ref<InventoryLootWindow> self(this);
    // The callback holds a reference that turns null once the window is gone, and then returns
    // false to leave the drop to the controller. Otherwise it returns true even when MoveItem
    // refuses, so the controller does not try the same move again.
    controller->SetCustomLogic([self](ItemSlotUI& dragged, ItemSlotUI& target) {
        InventoryLootWindow* window = self.Get();
        Inventory* from = dragged.GetInventory();
        Inventory* to = target.GetInventory();
        if (window == nullptr || from == nullptr || to == nullptr)
            return false;
        window->MoveItem(*from, dragged.Index(), *to, target.Index());
        return true;
    });
}

void InventoryLootWindow::BindViews() {
    if (InventoryUI* bag = m_bagUI.Get())
        bag->Initialize(m_bag, true);
    if (InventoryUI* equipment = m_equipmentUI.Get())
        equipment->Initialize(m_equipment, false);
    // Dead references go first: the loop below counts entries to decide how many grids to make,
    // and the last loop uses each one without a null test.
    std::erase_if(m_grids, [](const platform::Ref<InventoryUI>& grid) { return !grid; });
    platform::Transform* parent = m_gridParent.Get() != nullptr ? m_gridParent.Get() : transform();
    // Grids are kept from one opening to the next and only the shortfall is made: one grid and
    // three inventories make two more.
    while (m_grids.size() < m_inventories.size() && !m_gridTemplate.empty()) {
        platform::GameObject* made = platform::Instantiate(m_gridTemplate, parent);
        InventoryUI* grid = made != nullptr ? made->GetComponent<InventoryUI>() : nullptr;
        // Stopping here matters, because the list did not grow and the loop would otherwise make
        // objects without end. The unusable object is destroyed so it does not stay under the
        // parent.
        if (grid == nullptr) {
            if (made != nullptr)
                platform::Object::Destroy(made);
            break;
        }
        m_grids.emplace_back(grid);
    }
    for (size_t i = 0; i < m_grids.size(); ++i) {
        InventoryUI* grid = m_grids[i].Get();
        // Surplus grids are hidden and emptied: after an opening with three inventories, one with
        // two leaves the third grid inactive and without an inventory.
        const bool shown = i < m_inventories.size();
        grid->gameObject()->SetActive(shown);
        grid->Initialize(shown ? m_inventories[i] : nullptr, false);
    }
}

// The views let go of inventories owned elsewhere, which may not outlive the window's opening. The
// grids themselves stay for reuse.
void InventoryLootWindow::ReleaseViews() {
    if (InventoryUI* bag = m_bagUI.Get())
        bag->Initialize(nullptr, true);
    if (InventoryUI* equipment = m_equipmentUI.Get())
        equipment->Initialize(nullptr, false);
    for (const platform::Ref<InventoryUI>& grid : m_grids)
        if (InventoryUI* view = grid.Get())
            view->Initialize(nullptr, false);
}

std::vector<InventoryUI*> InventoryLootWindow::Grids() const {
    std::vector<InventoryUI*> grids;
    // Hidden surplus grids are left out. A grid that is gone is skipped, so later entries then sit
    // at a lower position than their grid index.
    for (size_t i = 0; i < m_grids.size() && i < m_inventories.size(); ++i)
        if (InventoryUI* grid = m_grids[i].Get())
            grids.push_back(grid);
    return grids;
}

void InventoryLootWindow::SetViews(InventoryUI* bagUI, InventoryUI* equipmentUI,
                                   std::vector<InventoryUI*> grids) {
    m_bagUI.Set(bagUI);
    m_equipmentUI.Set(equipmentUI);
    // Nothing is shown yet: the new views receive their inventories at the next Initialize, where
    // null entries are also dropped.
    m_grids.assign(grids.begin(), grids.end());
}

void InventoryLootWindow::BindCollectAll(bool bind) {
    // Unhooks the remembered buttons, not those of the current grids, since SetViews may have
    // replaced the list meanwhile. Doing so before each bind also keeps a click from collecting
    // twice.
    for (const platform::Ref<VantorButton>& bound : m_boundCollectAll)
        if (VantorButton* button = bound.Get())
            button->OnClickEvent.Unsubscribe(this);
    m_boundCollectAll.clear();
    if (!bind)
        return;
    for (size_t i = 0; i < m_grids.size() && i < m_inventories.size(); ++i) {
        InventoryUI* grid = m_grids[i].Get();
        VantorButton* button = grid != nullptr ? grid->CollectAllButton() : nullptr;
        if (button == nullptr)
            continue;
        // Captured by value, so each button keeps its own grid's number after the loop ends.
        // CollectAll checks the range again at the click.
        const int index = static_cast<int>(i);
        button->OnClickEvent.Subscribe(this,
                                       [this, index](platform::GameObject*) { CollectAll(index); });
        m_boundCollectAll.emplace_back(button);
    }
}

void InventoryLootWindow::TakeAllClicked(platform::GameObject* /*source*/) {
    TakeAll();
}

void InventoryLootWindow::BindTakeAll(bool bind) {
    // The hooked button is remembered apart from the part, so the right one is released even when
    // the part has changed.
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
    // Read before unbinding, which clears it. A button replaced while hooked passes its click on
    // to the new one.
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
    reader.Optional("m_gridTemplate", m_gridTemplate);
    // Reading and resolving walk the same list in ForEachPart, so a part added there is covered by
    // both.
    ForEachPart(PartReader(reader));
}

}  // namespace game
