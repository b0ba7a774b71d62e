/*
 * Turns a Base64 save into an editable record, shows it as equipment, bag, global and picker
 * slots, and gives the result back as Base64 or into the running player's inventories. SaveGame()
 * decides whether the edits go to the editor's own record or to the live game's. The edit handlers
 * change a record, mark the change and call RefreshAll, which fits the bag to the worn clothes,
 * fills the slots again and updates the panels of the selected one. Selection runs through
 * SetSlotOn into OnItemSelected. Bag items that find no room wait in m_overflow, and while it
 * holds something, serializing, uploading and applying are refused.
 */
#include "devtools/admin/SaveGameSummary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <span>

#include "actors/progress/TableExperienceModule.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "items/inventory/InventorySlot.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/Base64.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "save/GameStateToGameDataConverter.h"
#include "save/SaveGameManager.h"
#include "save/SerializationExt.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_COMPONENT(SaveGameSummary);

namespace {

bool HoldsItem(const SerializableItemData& record) {
    return record.Type() != ItemIds::None;
}

// A null entry is not an empty record: callers write into the record they get, and a null entry
// offers nothing to write into.
bool IsEmptyRecord(const std::shared_ptr<SerializableItemData>& record) {
    return record != nullptr && record->Type() == ItemIds::None;
}

// The first empty record of the list among its first `end` records.
SerializableItemData* FirstEmpty(ItemList& list, size_t end) {
    // The limit may exceed the list's size; the smaller of the two is used.
    for (size_t i = 0; i < std::min(end, list.size()); ++i) {
        if (IsEmptyRecord(list[i]))
            return list[i].get();
    }
    return nullptr;
}

}  // namespace

// Translates a position in the save's equipment list into a position on the screen: 0 goes to 2, 1
// to 0, 2 to 1, and others stay. The first three only trade places, so no two positions meet on
// one screen slot.
int SaveGameSummary::EquipmentMapping(int index) {
    switch (index) {
        case 0:
            return 2;
        case 1:
            return 0;
        case 2:
            return 1;
        default:
            return index;
    }
}

// The order here fixes which type each global slot stands for. RefreshGlobalSlots and the global
// buttons both use it, so the slot shown and the type edited agree.
ItemIds SaveGameSummary::GetGlobalItemType(int index) {
    switch (index) {
        case 0:
            return ItemIds::HardCoin;
        case 1:
            return ItemIds::SkillPoint;
        case 2:
            return ItemIds::LearningPoint;
        case 3:
            return ItemIds::TravelPoint;
        case 4:
            return ItemIds::TravelPointVehicle;
        default:
            return ItemIds::None;
    }
}

int SaveGameSummary::GetStepSize(ItemIds type) {
    return type == ItemIds::HardCoin ? 250 : 5;
}

// The text is decoded into a separate record first. Bad Base64, an exception or a plain read error
// leaves the former record and slots in place, but clears m_isValid so that CanUpload refuses.
bool SaveGameSummary::Parse(std::string_view base64) {
    std::vector<uint8_t> bytes;
    if (!platform::Base64::Decode(base64, bytes)) {
        platform::Debug::LogError("[ERROR] The save game data is not Base64 text");
        m_isValid = false;
        return false;
    }
    auto read = std::make_unique<SerializableGameData>();
    try {
        read->Deserialize(std::span<uint8_t>(bytes));
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[ERROR] ") + error.what());
        m_isValid = false;
        return false;
    }
    // A read error alone rejects the record. If HasErrors is set as well, the record goes on and
    // is shown as far as it was read, though still marked invalid.
    if (!read->ReadError().empty() && !read->HasErrors()) {
        platform::Debug::LogError("[ERROR] " + read->ReadError());
        m_isValid = false;
        return false;
    }
    // A parsed record is the editor's own, never the live game's.
    m_saveGame = std::move(read);
    // The link to the game is cut before the refresh below. Otherwise SaveGame() would still
    // return the live record, and OnCloseItemPopup could hide the screen as it does at the end of
    // a synced session.
    m_saveGameManager.Reset();
    m_boundToGame = false;
    m_isSynchedWithGame = false;
    // Waiting items belong to the former save. Left here, CheckEquipment would put them into the
    // new save's bag.
    m_overflow.clear();
    ClearSelection();
    m_isValid = !m_saveGame->HasErrors();
    if (!m_isValid) {
        // What was read stays on the screen, but a partly read record must
        // never replace a player's save.
        m_summary = std::string(PARSE_ERROR_TEXT);
        OnCloseItemPopup();
        return false;
    }
    RefreshSummaryString();
    // Closing the pop-ups also runs RefreshAll, which fills the slots from the new record.
    OnCloseItemPopup();
    return true;
}

// More than a question: when items are waiting, it also stores the message in m_lastError and logs
// it.
bool SaveGameSummary::OverflowIsEmpty() {
    if (m_overflow.empty())
        return true;
    m_lastError = platform::Format(OVERFLOW_MESSAGE, m_overflow.size());
    platform::Debug::LogError("[ERROR] " + m_lastError);
    return false;
}

bool SaveGameSummary::CanUpload() {
    if (!m_isValid) {
        m_lastError = "The save game data was not read whole";
        return false;
    }
    return OverflowIsEmpty();
}

// Returns an empty string while items wait in the overflow, so a caller has to treat empty text as
// a refusal and read m_lastError.
std::string SaveGameSummary::SerializeData() {
    if (!OverflowIsEmpty())
        return {};
    const std::vector<uint8_t> block = SaveGame().Serialize(true);
    return platform::Base64::Encode(block);
}

// The experience is a float and loses its fraction here: 1250.7 becomes 1250.
int SaveGameSummary::Progress1() const {
    return static_cast<int>(SaveGame().SerializablePlayer().Experience());
}

int SaveGameSummary::Progress2() const {
    return SaveGame().SerializableCity().Level();
}

int SaveGameSummary::Progress3() const {
    return SaveGame().SerializablePlayer().CraftedItemCount();
}

int SaveGameSummary::PremiumCurrency() const {
    return GlobalTotal(ItemIds::HardCoin);
}

// The pointer is borrowed from the record and may be null when the save has no global list.
const ItemList* SaveGameSummary::GlobalList() const {
    return SaveGame().SerializablePlayer().GlobalInventory().get();
}

int SaveGameSummary::GlobalTotal(ItemIds type) const {
    return SerializationExt::GetCount(GlobalList(), type);
}

// RefreshAll does not call this, so handlers that change the level or a global amount call it
// themselves.
void SaveGameSummary::RefreshSummaryString() {
    int buildings = 0;
    int walls = 0;
    for (const auto& item : SaveGame().SerializableCity().Buildings()) {
        if (item == nullptr)
            continue;
        // Buildings are sorted by words in their type's name, so renaming a type can change the
        // counts. A name with "Fence" is a wall, one with "Fireplace" or "Anchorable" is counted
        // nowhere, and the rest are buildings.
        const std::string name = ToString(item->Type());
        if (name.find("Fence") != std::string::npos)
            ++walls;
        else if (name.find("Fireplace") == std::string::npos &&
                 name.find("Anchorable") == std::string::npos)
            ++buildings;
    }
    m_summary = platform::Format(
        "Level: {0}, Hard Coins: {1}, Buildings: {2}, Walls: {3}, Crafted: {4}, Survivors: {5}",
        SaveGame().SerializablePlayer().Level(), PremiumCurrency(), buildings, walls,
        SaveGame().SerializablePlayer().CraftedItemCount(), SaveGame().Survivors().size());
}

// Brings the whole screen in line with the record. It may also change the record, because
// CheckEquipment resizes the bag. Without the item database nothing is refreshed.
void SaveGameSummary::RefreshAll() {
    if (ItemDatabase::Instance() == nullptr)
        return;
    SerializablePlayerData& player = SaveGame().SerializablePlayer();
    std::vector<SimpleItemSlot*> equipment;
    // The slots are gathered in the save's order through m_equipment, so that record i lands on
    // its mapped screen slot.
    for (int screen : m_equipment)
        equipment.push_back(&m_equipment0[static_cast<size_t>(screen)]);
    RefreshSlots(equipment, player.Equipment().get());
    // The bag must have its final size before its slots are filled, or they would show records
    // that are about to be cut or moved.
    CheckEquipment();
    std::vector<SimpleItemSlot*> bag;
    for (SimpleItemSlot& slot : m_inventory)
        bag.push_back(&slot);
    RefreshSlots(bag, player.Bag().get());
    RefreshGlobalSlots();
    // The selected slot may now hold another record, so its text, buttons and stack limit are
    // worked out again.
    if (m_selectedLocation)
        OnItemSelected(SlotAtIndex(*m_selectedLocation, m_selectedIndex));

    // A bag of 20 records is small and one of 21 is not. A save without a bag does not count as
    // small.
    const bool smallBag = player.Bag() != nullptr && player.Bag()->size() < 21;
    const PlayerDeadBodyData& body = SaveGame().PlayerDeadBodyData();
    m_deadBodyButtonShown = !body.MissionId().empty();
    // Both buttons exist on this screen.
    m_globalButton1Shown = smallBag || m_deadBodyButtonShown;
    m_globalButton2Shown = !smallBag;
    m_displayNameText = player.PlayerName().value_or(std::string());
    m_levelSliderValue = static_cast<float>(player.Level());
    if (m_experienceTable != nullptr)
        m_levelSliderMax = static_cast<float>(m_experienceTable->GetMaxLevel());
    int bodyItems = 0;
    if (const ItemListPtr& recovery = body.RecoveryItems()) {
        // Null and empty entries are left out, so the text gives the items that can be recovered,
        // not the length of the list.
        bodyItems = static_cast<int>(std::count_if(
            recovery->begin(), recovery->end(),
            [](const auto& record) { return record != nullptr && HoldsItem(*record); }));
    }
    m_deadBodyCountText = std::to_string(bodyItems);
}

// Each slot is reset first, so slots beyond the end of the list show nothing instead of their
// former item.
void SaveGameSummary::RefreshSlots(std::vector<SimpleItemSlot*>& slots, const ItemList* records) {
    for (SimpleItemSlot* slot : slots)
        slot->ResetItem();
    if (records == nullptr)
        return;
    for (size_t i = 0; i < std::min(slots.size(), records->size()); ++i)
        slots[i]->SetItem((*records)[i]);
}

// The records made here are built for display and are not part of the save. Changing one would not
// change the global inventory, which is why the global buttons go through AddToGlobal.
void SaveGameSummary::RefreshGlobalSlots() {
    for (int i = 0; i < std::min<int>(GLOBAL_SLOT_COUNT, static_cast<int>(m_global.size())); ++i) {
        const ItemIds type = GetGlobalItemType(i);
        m_global[static_cast<size_t>(i)].SetItem(
            std::make_shared<SerializableItemData>(type, GlobalTotal(type), 1.0f));
    }
}

// Makes the bag exactly as long as the worn clothes allow: MIN_BAG_SIZE plus the slots each piece
// adds. Surplus items move into empty places or the overflow, and a growing bag takes waiting
// items back.
void SaveGameSummary::CheckEquipment() {
    const ItemDatabase* database = ItemDatabase::Instance();
    const ItemListPtr& bagPtr = SaveGame().SerializablePlayer().Bag();
    if (database == nullptr || bagPtr == nullptr)
        return;
    size_t required = MIN_BAG_SIZE;
    if (const ItemListPtr& equipment = SaveGame().SerializablePlayer().Equipment()) {
        for (const auto& record : *equipment) {
            if (record == nullptr || !HoldsItem(*record))
                continue;
            // A negative number of slots counts as zero, so no piece of clothing can push the size
            // below the minimum.
            if (const auto* clothes = database->GetItem<ClothesSO>(record->Type()))
                required += static_cast<size_t>(std::max(clothes->InventorySlotsToAdd(), 0));
        }
    }
    ItemList& bag = *bagPtr;
    // The cut is made at the same index each time. With 12 records and 10 required, index 10 is
    // handled and erased, the former index 11 moves down to 10, and the second round removes that
    // one.
    while (bag.size() > required) {
        std::shared_ptr<SerializableItemData>& cut = bag[required];
        if (cut != nullptr && HoldsItem(*cut)) {
            if (SerializableItemData* room = FirstEmpty(bag, required)) {
                SerializableItemData::Swap(*cut, *room);
            } else {
                const GameItemSO* item = database->GetItem(cut->Type());
                // With no empty place left, an item of the Bag category takes the last place that
                // is kept, and the item from there goes to the overflow instead.
                if (item != nullptr && item->Category() == ItemCategories::Bag &&
                    bag[required - 1] != nullptr)
                    SerializableItemData::Swap(*cut, *bag[required - 1]);
                // The overflow stores a copy, because the record itself is erased from the bag
                // just below.
                m_overflow.push_back(*cut);
            }
        }
        bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(required));
    }
    while (bag.size() < required) {
        // Waiting items return in the order they were cut, and only then do empty records fill the
        // rest. Taking off a piece that adds 3 slots and putting it on again therefore brings the
        // cut items back.
        if (!m_overflow.empty()) {
            bag.push_back(std::make_shared<SerializableItemData>(m_overflow.front()));
            m_overflow.erase(m_overflow.begin());
        } else {
            bag.push_back(std::make_shared<SerializableItemData>());
        }
    }
}

// Sets up the slots with their places and accepted types; the items come later through RefreshAll.
SaveGameSummary::SaveGameSummary() {
    // SlotAtIndex hands out pointers into these vectors. Growing one past its reserved space would
    // move its slots and leave such pointers dangling.
    m_equipment0.reserve(8);
    m_equipment.reserve(8);
    m_inventory.reserve(BAG_SLOT_COUNT);
    m_popupItems.reserve(POPUP_CAPACITY);
    m_global.reserve(10);
    m_result.reserve(POPUP_CAPACITY);
    std::vector<InventorySlotType> screenOrder;
    const std::unique_ptr<Inventory> equipment = Inventory::EmptyEquipmentInventory();
    screenOrder.resize(static_cast<size_t>(equipment->SlotCount()), InventorySlotType::None);
    // Each type is written at its screen position, so the type of equipment slot 0 ends up at
    // index 2 of the list.
    for (int i = 0; i < equipment->SlotCount(); ++i)
        screenOrder[static_cast<size_t>(EquipmentMapping(i))] = equipment->GetSlot(i)->SlotType();
    SetEquipmentSlotTypes(screenOrder);
    for (int i = 0; i < BAG_SLOT_COUNT; ++i)
        m_inventory.emplace_back(Location::Bag, InventorySlotType::All);
    for (int i = 0; i < GLOBAL_SLOT_COUNT; ++i)
        m_global.emplace_back(Location::Global, InventorySlotType::None);
    // The first picker entry is the one the others are copied from.
    m_popupItems.emplace_back(Location::ItemPopup, InventorySlotType::None);
    // Being inactive, it is passed over when OnAddItemButton looks for the entry to preselect.
    m_popupItems.front().SetActive(false);
}

// Takes the types in screen order and rebuilds both the slots and the table that leads from save
// order to them.
void SaveGameSummary::SetEquipmentSlotTypes(const std::vector<InventorySlotType>& screenOrder) {
    m_equipment0.clear();
    m_equipment.clear();
    for (InventorySlotType type : screenOrder)
        m_equipment0.emplace_back(Location::Equipment, type);
    const int count = static_cast<int>(m_equipment0.size());
    for (int i = 0; i < count; ++i) {
        const int screen = EquipmentMapping(i);
        // A mapped position beyond the list falls back to the plain index, so the table never
        // points outside m_equipment0.
        m_equipment.push_back(screen < count ? screen : i);
    }
    // The slots were replaced, so a remembered position would refer to a slot that was never
    // switched on.
    m_selectedLocation.reset();
}

// Editing methods reach the record through here, so one switch decides where changes go. If the
// bound manager has gone, the editor's own record is used instead.
SerializableGameData& SaveGameSummary::SaveGame() {
    if (m_boundToGame) {
        if (SaveGameManager* manager = m_saveGameManager.Get())
            return manager->SerializableGameData();
    }
    return *m_saveGame;
}

const SerializableGameData& SaveGameSummary::SaveGame() const {
    // The cast only reuses the choice above, which changes no member; the caller still gets a
    // const reference.
    return const_cast<SaveGameSummary*>(this)->SaveGame();
}

std::vector<SimpleItemSlot>* SaveGameSummary::SlotsOf(Location location) {
    switch (location) {
        case Location::Equipment:
            return &m_equipment0;
        case Location::Bag:
            return &m_inventory;
        case Location::Global:
            return &m_global;
        case Location::ItemPopup:
            return &m_popupItems;
    }
    return nullptr;
}

// For equipment the index is a screen position, not a position in the save. An index out of range
// gives null.
SimpleItemSlot* SaveGameSummary::SlotAtIndex(Location location, int index) {
    std::vector<SimpleItemSlot>* slots = SlotsOf(location);
    if (slots == nullptr || index < 0 || static_cast<size_t>(index) >= slots->size())
        return nullptr;
    return &(*slots)[static_cast<size_t>(index)];
}

// Takes a position in the save's order and checks no range, so the caller must pass an index below
// the size of m_equipment.
const SimpleItemSlot& SaveGameSummary::EquipmentSlot(int index) const {
    return m_equipment0[static_cast<size_t>(m_equipment[static_cast<size_t>(index)])];
}

const SimpleItemSlot* SaveGameSummary::SelectedSlot() const {
    if (!m_selectedLocation)
        return nullptr;
    return const_cast<SaveGameSummary*>(this)->SlotAtIndex(*m_selectedLocation, m_selectedIndex);
}

// The picker keeps its own selection beside that of the slot areas: one names the item to add, the
// other the place it goes to.
const SimpleItemSlot* SaveGameSummary::SelectedItem() const {
    if (!m_selectedItem)
        return nullptr;
    return const_cast<SaveGameSummary*>(this)->SlotAtIndex(Location::ItemPopup, *m_selectedItem);
}

// Switches a slot and keeps the selection in step. The return for an unchanged state also ends the
// nested calls, which only switch slots off.
void SaveGameSummary::SetSlotOn(Location location, int index, bool on) {
    SimpleItemSlot* slot = SlotAtIndex(location, index);
    if (slot == nullptr || slot->IsOn() == on)
        return;
    if (on) {
        // The slot areas form one group and the picker another: switching
        // one on switches the others of its group off first.
        const bool picker = location == Location::ItemPopup;
        for (Location area :
             {Location::Equipment, Location::Bag, Location::Global, Location::ItemPopup}) {
            if ((area == Location::ItemPopup) != picker)
                continue;
            std::vector<SimpleItemSlot>& slots = *SlotsOf(area);
            for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
                // The old slot is switched off while it is still recorded as the selection, so
                // OnItemSelected recognises it and clears the old panels before the new position
                // is stored.
                if (slots[static_cast<size_t>(i)].IsOn() && !(area == location && i == index))
                    SetSlotOn(area, i, false);
            }
        }
    }
    slot->SetIsOn(on);
    if (on) {
        if (location == Location::ItemPopup) {
            m_selectedItem = index;
        } else {
            m_selectedLocation = location;
            m_selectedIndex = index;
        }
    }
    // This runs last, because it reads the state set above: an on slot fills the panels, an off
    // slot may clear them.
    OnItemSelected(slot);
}

// Equipment indexes come in the save's order here and are turned into screen positions before
// SlotAtIndex is asked. Returns false when the slot does not exist, is locked or holds no record.
bool SaveGameSummary::Select(Location location, int index) {
    if (location == Location::Equipment) {
        if (index < 0 || static_cast<size_t>(index) >= m_equipment.size())
            return false;
        index = m_equipment[static_cast<size_t>(index)];
    }
    // A global slot that has no record yet is filled first, since the test below would refuse it.
    if (location == Location::Global && SlotAtIndex(location, index) != nullptr &&
        SlotAtIndex(location, index)->Data() == nullptr)
        RefreshGlobalSlots();
    SimpleItemSlot* slot = SlotAtIndex(location, index);
    if (slot == nullptr || !slot->Interactable() || slot->Data() == nullptr)
        return false;
    // SetSlotOn does nothing for a slot that is already on, so its panels are refreshed directly.
    if (slot->IsOn()) {
        OnItemSelected(slot);
        return true;
    }
    SetSlotOn(location, index, true);
    return true;
}

void SaveGameSummary::ClearSelection() {
    if (m_selectedLocation)
        SetSlotOn(*m_selectedLocation, m_selectedIndex, false);
    // OnItemSelected leaves early for a slot without a record or when the database is absent, so
    // the selection is also reset here.
    m_selectedLocation.reset();
}

// For a global slot this is the display record made by RefreshGlobalSlots, not an entry of the
// save.
SerializableItemData* SaveGameSummary::Selected() {
    const SimpleItemSlot* slot = SelectedSlot();
    return slot != nullptr ? slot->Data() : nullptr;
}

// Clears only what is shown. The selected slot stays selected, so a later RefreshAll can bring its
// panels back.
void SaveGameSummary::HideSelected() {
    m_selectedItemText.clear();
    m_panels.fill = false;
    m_panels.repair = false;
    m_panels.emptySlot = false;
    m_panels.trash = false;
    m_panels.add = false;
    m_panels.global = false;
    m_panels.error = false;
}

// Works out the text and buttons for a slot that was switched or refreshed. Picker entries set
// only the text, the error and the add button; the other locations set the full group of buttons.
void SaveGameSummary::OnItemSelected(SimpleItemSlot* slot) {
    const ItemDatabase* database = ItemDatabase::Instance();
    if (slot == nullptr || slot->Data() == nullptr || database == nullptr)
        return;
    const bool picker = slot->Location() == Location::ItemPopup;
    if (!slot->IsOn()) {
        const SimpleItemSlot* current = picker ? SelectedItem() : SelectedSlot();
        // Only the slot that is the current selection may clear it. Another slot going off must
        // not wipe the panels of the selected one.
        if (current == slot) {
            if (picker)
                m_selectedItem.reset();
            else
                m_selectedLocation.reset();
            HideSelected();
        }
        return;
    }
    const SerializableItemData& record = *slot->Data();
    const GameItemSO* item =
        record.Type() == ItemIds::None ? nullptr : database->GetItem(record.Type());
    if (item != nullptr) {
        m_selectedItemText = "<b><color=cyan>" + item->name() + ": </color>" +
                             VantorLocalization::Get(item->NameKey()) + "</b>\n" +
                             VantorLocalization::Get(item->DescriptionKey());
    } else if (record.Type() != ItemIds::None) {
        // A value without a name shows as its number.
        std::string name = ToString(record.Type());
        if (name.empty())
            name = std::to_string(static_cast<int>(record.Type()));
        m_selectedItemText =
            "<b>" + name + "</b>: <color=red>Not found in the Item Database</color>";
    } else {
        m_selectedItemText.clear();
    }
    m_panels.error = !slot->IsValid();
    m_errorText = slot->ErrorMessage();
    // An invalid slot still counts as allowed when m_canEquipUnsafe is set, though its error stays
    // visible.
    const bool allowed = slot->IsValid() || m_canEquipUnsafe;
    if (picker) {
        const SimpleItemSlot* selected = SelectedSlot();
        // The validity of a picker entry matters only for an equipment slot; for any other target
        // the item can be added regardless.
        m_panels.add =
            allowed || selected == nullptr || selected->Location() != Location::Equipment;
        return;
    }
    m_panels.add = false;
    const auto* inventoryItem = dynamic_cast<const InventoryItemSO*>(item);
    // The plus and fill handlers use this limit later, so it has to match the selected slot.
    // Without an inventory item it is 1.
    m_maxStack = inventoryItem != nullptr ? inventoryItem->MaxStackPerSlot() : 1;
    // An item is equipable only if it names particular slots; None and All both mean that it has
    // no equipment place of its own.
    const bool equipable = inventoryItem != nullptr &&
                           inventoryItem->SlotType() != InventorySlotType::None &&
                           inventoryItem->SlotType() != InventorySlotType::All;
    const bool g = slot->Location() == Location::Global;
    const bool e = slot->Location() == Location::Equipment;
    const int quantity = record.Quantity();
    // The threshold leaves room for small losses: 0.98 counts as worn, 0.995 does not.
    const bool worn = record.Durability() < 0.99f;
    m_panels.repair = worn || (equipable && !g && (allowed || e));
    m_panels.fill = !g && m_maxStack > 1;
    m_panels.emptySlot = !equipable && !g && record.Type() == ItemIds::None;
    // With a stack limit of 20, a quantity of 20 turns plus and fill off and, outside the global
    // slots, shows the maximum message; a quantity of 1 turns minus off.
    m_panels.minusEnabled = quantity > 1;
    m_panels.plusEnabled = quantity < m_maxStack;
    m_panels.repairButton = !g && worn;
    m_panels.fillButton = !g && quantity < m_maxStack;
    m_panels.maxMessage = !g && quantity >= m_maxStack;
    // Equipping needs an allowed slot, but unequipping does not, so an item that fails the check
    // can still be taken off.
    m_panels.equipButton = equipable && slot->Location() == Location::Bag && allowed;
    m_panels.unequipButton = equipable && e;
    m_panels.trash = !g && record.Type() != ItemIds::None;
    // Shown only when the item needs no repair, so the change and repair buttons never appear
    // together.
    m_panels.changeButton = m_panels.unequipButton && !m_panels.repairButton;
    m_panels.global = g;
    if (g) {
        m_globalInput = std::to_string(quantity);
        // The labels use the same step as the buttons: "+250" and "-250" for HardCoin, "+5" and
        // "-5" for the others.
        const int step = GetStepSize(record.Type());
        m_globalAddButtonText = platform::Format("+{0}", step);
        m_globalRemoveButtonText = platform::Format("-{0}", step);
    }
}

void SaveGameSummary::OnPlusButton() {
    SerializableItemData* record = Selected();
    if (record == nullptr)
        return;
    if (record->Quantity() < m_maxStack)
        record->SetQuantity(record->Quantity() + 1);
    m_anyChanges = true;
    RefreshAll();
}

void SaveGameSummary::OnMinusButton() {
    SerializableItemData* record = Selected();
    if (record == nullptr)
        return;
    // The quantity stops at 1; OnDeleteConfirmButton is the way to empty a slot.
    record->SetQuantity(std::max(record->Quantity() - 1, 1));
    m_anyChanges = true;
    RefreshAll();
}

void SaveGameSummary::OnFillButton() {
    SerializableItemData* record = Selected();
    if (record == nullptr)
        return;
    // m_maxStack was set when the slot was last shown, so the selection has to be refreshed after
    // a change of item before this is called.
    record->SetQuantity(m_maxStack);
    m_anyChanges = true;
    RefreshAll();
}

void SaveGameSummary::OnRepairButton() {
    SerializableItemData* record = Selected();
    if (record == nullptr)
        return;
    record->SetDurability(1.0f);
    m_anyChanges = true;
    RefreshAll();
}

void SaveGameSummary::OnDeleteConfirmButton() {
    SerializableItemData* record = Selected();
    if (record == nullptr)
        return;
    // The record becomes an empty one in place. Erasing it from its list would shift the later
    // items to other slots.
    record->SetType(ItemIds::None);
    record->SetQuantity(1);
    record->SetDurability(1.0f);
    m_anyChanges = true;
    RefreshAll();
}

// Swaps the selected record with the first empty one in the bag. Without such a record it returns
// false and changes nothing. The refresh afterwards may shorten the bag, since the piece taken off
// no longer adds its slots.
bool SaveGameSummary::TryUnEquip() {
    SerializableItemData* record = Selected();
    const ItemListPtr& bag = SaveGame().SerializablePlayer().Bag();
    if (record == nullptr || bag == nullptr)
        return false;
    SerializableItemData* room = FirstEmpty(*bag, bag->size());
    if (room == nullptr)
        return false;
    SerializableItemData::Swap(*record, *room);
    m_anyChanges = true;
    RefreshAll();
    return true;
}

// A negative amount removes items. A save without a global list gets one first, because Add needs
// a list to work on.
void SaveGameSummary::AddToGlobal(ItemIds type, int amount) {
    SerializablePlayerData& player = SaveGame().SerializablePlayer();
    if (player.GlobalInventory() == nullptr)
        player.SetGlobalInventory(std::make_shared<ItemList>());
    SerializationExt::Add(*player.GlobalInventory(), type, amount,
                          std::numeric_limits<int32_t>::max(), true);
    m_anyChanges = true;
}

void SaveGameSummary::OnGlobalSetButton(std::string_view text) {
    if (!m_selectedLocation || *m_selectedLocation != Location::Global)
        return;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number; an empty field or "12x" changes nothing.
    if (error != std::errc() || end != text.data() + text.size())
        return;
    value = std::max(value, 0);
    const ItemIds type = GetGlobalItemType(m_selectedIndex);
    // The amount is set by adding the difference: with 300 present and 120 typed, -180 is added.
    // Negative input was raised to 0 above, so it asks for the removal of what is there.
    AddToGlobal(type, value - GlobalTotal(type));
    RefreshAll();
    RefreshSummaryString();
    // The type was read from the selection earlier, so the selection can be dropped now.
    ClearSelection();
    ApplyChangesToPlayer();
}

void SaveGameSummary::OnGlobalAddButton() {
    if (!m_selectedLocation || *m_selectedLocation != Location::Global)
        return;
    const ItemIds type = GetGlobalItemType(m_selectedIndex);
    AddToGlobal(type, GetStepSize(type));
    RefreshAll();
    RefreshSummaryString();
    ApplyChangesToPlayer();
}

void SaveGameSummary::OnGlobalRemoveButton() {
    if (!m_selectedLocation || *m_selectedLocation != Location::Global)
        return;
    const ItemIds type = GetGlobalItemType(m_selectedIndex);
    // Limiting the step to what is there keeps the total from going below zero: a step of 5 with 3
    // left removes 3.
    AddToGlobal(type, -std::min(GetStepSize(type), GlobalTotal(type)));
    RefreshAll();
    RefreshSummaryString();
    ApplyChangesToPlayer();
}

// Rounds the same way as OnSetLevel, so the label shows the level that the slider value asks for.
std::string SaveGameSummary::OnLevelChanged(float value) {
    return "Level " + std::to_string(platform::Mathf::RoundToInt(value));
}

void SaveGameSummary::OnSetLevel(float value) {
    int level = platform::Mathf::RoundToInt(value);
    SerializablePlayerData& player = SaveGame().SerializablePlayer();
    // The slider resting on the current level must not count as a change.
    if (level == player.Level())
        return;
    float experience = 0.0f;
    if (m_experienceTable != nullptr) {
        // The level is limited first, so that the experience is looked up for the level that is
        // stored. Without a table only the level is written.
        level = std::min(level, m_experienceTable->GetMaxLevel());
        experience = m_experienceTable->GetLevelTotalExp(level);
    }
    player.SetLevel(level);
    if (experience > 0.0f)
        player.SetExperience(experience);
    m_anyChanges = true;
    RefreshAll();
    RefreshSummaryString();
}

// An empty name, an absent session or data that is not ready ends the call without a request.
void SaveGameSummary::OnSetDisplayName(std::string_view text) {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (text.empty() || session == nullptr || !NakamaSessionManager::IsDataReady())
        return;
    // The answer comes in a later frame; the screen may be gone by then.
    const platform::Ref<SaveGameSummary> self(this);
    session->SetUniqueDisplayName(std::string(text), [self](bool success, const std::string&) {
        if (success && self)
            self->RefreshAll();
    });
}

// Puts the body's gear back on the player where the same place is empty, then moves the recovery
// items into the bag. An empty mission id means there is no body.
void SaveGameSummary::OnRecoverDeadBody() {
    PlayerDeadBodyData& body = SaveGame().PlayerDeadBodyData();
    if (body.MissionId().empty())
        return;
    SerializablePlayerData& player = SaveGame().SerializablePlayer();
    const ItemListPtr empty = std::make_shared<ItemList>();
    const ItemList& bodyEquipment = body.Equipment() ? *body.Equipment() : *empty;
    // This is a copy of the list, so taking entries out of it leaves the body's own list as it was
    // until the end.
    ItemList recovery = body.RecoveryItems() ? *body.RecoveryItems() : ItemList{};
    if (const ItemListPtr& equipment = player.Equipment()) {
        for (size_t i = 0; i < std::min(bodyEquipment.size(), equipment->size()); ++i) {
            const auto& worn = bodyEquipment[i];
            // Gear goes only into an empty record at the same index, so nothing the player wears
            // now is overwritten.
            if (worn == nullptr || !HoldsItem(*worn) || worn->Quantity() <= 0 ||
                !IsEmptyRecord((*equipment)[i]))
                continue;
            (*equipment)[i]->Clone(*worn);
            // The recovery items begin with what the body wore.
            if (!recovery.empty())
                recovery.erase(recovery.begin());
        }
    }
    ItemList leftOver;
    for (const auto& record : recovery) {
        if (record == nullptr || !HoldsItem(*record))
            continue;
        SerializableItemData* room =
            player.Bag() ? FirstEmpty(*player.Bag(), player.Bag()->size()) : nullptr;
        // Without a bag, or with a full one, the item is kept as a separate copy and the loop goes
        // on.
        if (room == nullptr) {
            leftOver.push_back(std::make_shared<SerializableItemData>(*record));
            continue;
        }
        room->Clone(*record);
    }
    if (leftOver.empty()) {
        body.ClearDeadBody();
    } else {
        // What found no room stays in the body for a later recovery.
        platform::Debug::LogError(platform::Format(
            "[ERROR] Not enough room! {0} items left in the dead body", leftOver.size()));
        // The body's equipment is emptied so that a later recovery does not put the same pieces on
        // again. The mission id is left alone here, so that recovery remains possible.
        body.SetEquipment(std::make_shared<ItemList>());
        body.SetRecoveryItems(std::make_shared<ItemList>(std::move(leftOver)));
    }
    m_anyChanges = true;
    RefreshAll();
}

// Moves the selected item to an equipment slot that accepts it, by swapping records; an item worn
// there before lands in the place the new one came from.
void SaveGameSummary::OnEquipButton() {
    const SerializableItemData* record = Selected();
    const ItemDatabase* database = ItemDatabase::Instance();
    if (record == nullptr || database == nullptr)
        return;
    const auto* item = database->GetItem<InventoryItemSO>(record->Type());
    if (item == nullptr)
        return;
    // Slot types are bit flags, so one shared bit is enough for a slot to accept the item.
    const auto accepts = [&](const SimpleItemSlot& slot) {
        return slot.Interactable() && slot.Data() != nullptr &&
               (static_cast<int>(slot.SlotType()) & static_cast<int>(item->SlotType())) != 0;
    };
    SimpleItemSlot* target = nullptr;
    for (int screen : m_equipment) {
        SimpleItemSlot& slot = m_equipment0[static_cast<size_t>(screen)];
        if (!accepts(slot))
            continue;
        // An empty slot ends the search at once, while a taken one is only remembered if it is the
        // first. With the first slot taken and the second empty, the second wins; with both taken,
        // the first is swapped.
        if (slot.Data()->Type() == ItemIds::None) {
            target = &slot;
            break;
        }
        if (target == nullptr)
            target = &slot;
    }
    if (target == nullptr)
        return;
    SerializableItemData::Swap(*Selected(), *target->Data());
    m_anyChanges = true;
    RefreshAll();
}

// Opens the picker and locks the slot areas behind it. It works without a selection too, but then
// the tabs and the confirm text stay as they were.
void SaveGameSummary::OnAddItemButton() {
    HideSelected();
    RefreshItemsPopup();
    m_addItemsPopupShown = true;
    m_inventoriesInteractable = false;
    m_inventoriesAlpha = 0.25f;
    const SimpleItemSlot* selected = SelectedSlot();
    if (selected == nullptr)
        return;
    // For an equipment slot the tabs are hidden.
    m_popupTabsShown = selected->Location() != Location::Equipment;
    const bool empty = selected->Data() == nullptr || selected->Data()->Type() == ItemIds::None;
    // The condition covers both tests: "Select" appears only for a filled slot outside a synced
    // session.
    m_confirmAddButtonText = empty || m_isSynchedWithGame ? "Add" : "Select";
    if (empty)
        return;
    for (int i = 0; i < static_cast<int>(m_popupItems.size()); ++i) {
        const SimpleItemSlot& entry = m_popupItems[static_cast<size_t>(i)];
        // The entry of the item already in the slot is preselected; inactive entries are skipped
        // because they are not on show.
        if (entry.Active() && entry.Data() != nullptr &&
            entry.Data()->Type() == selected->Data()->Type()) {
            SetSlotOn(Location::ItemPopup, i, true);
            break;
        }
    }
}

void SaveGameSummary::OnAddItemConfirmButton() {
    SerializableItemData* record = Selected();
    const SimpleItemSlot* entry = SelectedItem();
    if (record == nullptr || entry == nullptr || entry->Data() == nullptr)
        return;
    // The location is remembered now, since the calls below can move or clear the selection.
    const Location location = SelectedSlot()->Location();
    *record = SerializableItemData(entry->Data()->Type(), 1, 1.0f);
    m_anyChanges = true;
    RefreshAll();
    // RefreshAll has just set the fill panel and m_maxStack for the new item. One that stacks to
    // 20 goes from 1 to 20, while one that does not stack stays at 1.
    if (m_panels.fill)
        OnFillButton();
    if (location == Location::Bag) {
        // The picker stays open and the selection moves on, so several items can be added in a
        // row.
        SelectNextEmptyOrLast(Location::Bag);
        HideSelected();
        // HideSelected also wiped the picker entry's text and add button, so the entry is shown
        // again.
        if (m_selectedItem)
            OnItemSelected(SlotAtIndex(Location::ItemPopup, *m_selectedItem));
    } else if (location == Location::Equipment) {
        OnCloseItemPopup();
    }
    ApplyChangesToPlayer();
}

// Closes whichever pop-up is open and unlocks the slot areas. With none open it still unlocks and
// refreshes, which is what Parse relies on.
void SaveGameSummary::OnCloseItemPopup() {
    bool closed = false;
    if (m_globalPopupShown) {
        ClearSelection();
        HideSelected();
        m_globalPopupShown = false;
        closed = true;
    }
    if (m_addItemsPopupShown) {
        m_addItemsPopupShown = false;
        closed = true;
    }
    m_inventoriesInteractable = true;
    m_inventoriesAlpha = 1.0f;
    RefreshAll();
    // In a synced session the screen was opened for the picker, so it goes away with it, but only
    // if a pop-up really closed.
    if (closed && m_isSynchedWithGame)
        m_screenShown = false;
}

void SaveGameSummary::OnGlobalButton() {
    HideSelected();
    m_globalPopupShown = true;
    m_inventoriesInteractable = false;
    m_inventoriesAlpha = 0.25f;
    // The slot needs a record before it is switched on, because OnItemSelected ignores a slot
    // without one and the panel would stay empty.
    if (!m_global.empty() && m_global.front().Data() == nullptr)
        RefreshGlobalSlots();
    SetSlotOn(Location::Global, 0, true);
}

// Unlike OnCloseItemPopup, this leaves the screen open in a synced session and goes on to a bag
// slot.
void SaveGameSummary::OnCloseGlobalPopup() {
    if (!m_globalPopupShown)
        return;
    ClearSelection();
    HideSelected();
    m_globalPopupShown = false;
    // The slot areas come back with the screen: left faded and locked, no
    // slot could be picked once the pop-up had gone.
    if (!m_addItemsPopupShown) {
        m_inventoriesInteractable = true;
        m_inventoriesAlpha = 1.0f;
    }
    RefreshAll();
    SelectNextEmptyOrLast(Location::Bag);
}

void SaveGameSummary::RefreshButton() {
    m_anyChanges = true;
    RefreshAll();
}

// Binds the editor to the running game's record and opens the picker on it. Without a player, a
// bag list or a live bag, the record is bound but the session is not marked as synced, so
// ApplyChangesToPlayer does nothing.
void SaveGameSummary::SyncWithGame() {
    SaveGameManager* manager = SaveGameManager::Instance();
    if (manager == nullptr)
        return;
    m_saveGameManager = manager;
    m_boundToGame = true;
    m_isValid = true;
    SerializableGameData& record = manager->SerializableGameData();
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    Inventory* bag = nullptr;
    if (record.SerializablePlayer().Bag() == nullptr || player == nullptr ||
        !player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Bag, bag))
        return;
    ItemListPtr bagRecords = record.SerializablePlayer().Bag();
    // The live bag is written into the record first, so editing starts from what the player
    // carries now and not from the state of the last save.
    GameStateToGameDataConverter::InventoryToData(bag, bagRecords);
    record.SerializablePlayer().SetBag(bagRecords);
    m_isSynchedWithGame = true;
    m_screenShown = true;
    RefreshSummaryString();
    RefreshAll();
    // The slots must be filled before one can be chosen, and one must be chosen before the picker
    // opens, since OnAddItemButton takes its tabs and confirm text from the selected slot.
    SelectNextEmptyOrLast(Location::Bag);
    OnAddItemButton();
}

// Pushes the record's bag and global inventory into the running player. It needs a synced session
// and a pending change, so handlers can call it after each edit.
void SaveGameSummary::ApplyChangesToPlayer() {
    if (!m_isSynchedWithGame || !m_anyChanges || SurvivorPlayer::MainLocalPlayer() == nullptr ||
        m_saveGameManager.Get() == nullptr)
        return;
    // The live bag has no room for what waits in the overflow: applying now
    // would lose it.
    if (!OverflowIsEmpty())
        return;
    const SerializablePlayerData& player = SaveGame().SerializablePlayer();
    RebuildInventory(InventoryTypes::Bag, player.Bag().get());
    RebuildInventory(InventoryTypes::Global, player.GlobalInventory().get());
    // Cleared only after both inventories are written; the early returns above leave the change
    // pending for a later call.
    m_anyChanges = false;
}

// The caller must have checked that there is a local player. The records are first turned into a
// temporary inventory, whose slots are then copied one by one, so the live inventory object stays
// the same for whoever holds it.
void SaveGameSummary::RebuildInventory(InventoryTypes type, const ItemList* records) {
    Inventory* live = nullptr;
    if (!SurvivorPlayer::MainLocalPlayer()->InventoryPool().GetFirstInventoryOfType(type, live))
        return;
    Inventory built(type, 0, std::string(), 0);
    GameStateToGameDataConverter::InventoryFromData(records, &built);
    // Only the global inventory may grow: with 6 slots built and 4 live, 2 are added. The live bag
    // keeps its own size.
    if (type == InventoryTypes::Global && built.SlotCount() > live->SlotCount())
        live->AddSlots(built.SlotCount() - live->SlotCount());
    for (int i = 0; i < std::min(built.SlotCount(), live->SlotCount()); ++i)
        live->GetSlot(i)->CreateSlotAndCopyInfoFrom(*built.GetSlot(i), false);
    // Refreshing once after the loop lets the inventory react to the complete set of slots.
    live->Refresh();
}

}  // namespace game
