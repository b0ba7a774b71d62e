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
#include "platform/codec/Base64.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "save/SerializationExt.h"

namespace game {

REGISTER_COMPONENT(SaveGameSummary);

namespace {

bool HoldsItem(const SerializableItemData& record) {
    return record.Type() != ItemIds::None;
}

bool IsEmptyRecord(const std::shared_ptr<SerializableItemData>& record) {
    return record != nullptr && record->Type() == ItemIds::None;
}

// The first empty record of the list among its first `end` records.
SerializableItemData* FirstEmpty(ItemList& list, size_t end) {
    for (size_t i = 0; i < std::min(end, list.size()); ++i) {
        if (IsEmptyRecord(list[i]))
            return list[i].get();
    }
    return nullptr;
}

}  // namespace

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
    if (!read->ReadError().empty() && !read->HasErrors()) {
        platform::Debug::LogError("[ERROR] " + read->ReadError());
        m_isValid = false;
        return false;
    }
    m_saveGame = std::move(read);
    m_overflow.clear();
    m_selectedLocation.reset();
    m_isValid = !m_saveGame->HasErrors();
    if (!m_isValid) {
        // What was read stays on the screen, but a partly read record must
        // never replace a player's save.
        m_summary = std::string(PARSE_ERROR_TEXT);
        RefreshAll();
        return false;
    }
    RefreshSummaryString();
    RefreshAll();
    return true;
}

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

std::string SaveGameSummary::SerializeData() {
    if (!OverflowIsEmpty())
        return {};
    const std::vector<uint8_t> block = m_saveGame->Serialize(true);
    return platform::Base64::Encode(block);
}

int SaveGameSummary::Progress1() const {
    return static_cast<int>(m_saveGame->SerializablePlayer().Experience());
}

int SaveGameSummary::Progress2() const {
    return m_saveGame->SerializableCity().Level();
}

int SaveGameSummary::Progress3() const {
    return m_saveGame->SerializablePlayer().CraftedItemCount();
}

int SaveGameSummary::PremiumCurrency() const {
    return GlobalTotal(ItemIds::HardCoin);
}

const ItemList* SaveGameSummary::GlobalList() const {
    return m_saveGame->SerializablePlayer().GlobalInventory().get();
}

int SaveGameSummary::GlobalTotal(ItemIds type) const {
    return SerializationExt::GetCount(GlobalList(), type);
}

void SaveGameSummary::RefreshSummaryString() {
    int buildings = 0;
    int walls = 0;
    for (const auto& item : m_saveGame->SerializableCity().Buildings()) {
        if (item == nullptr)
            continue;
        const std::string name = ToString(item->Type());
        if (name.find("Fence") != std::string::npos)
            ++walls;
        else if (name.find("Fireplace") == std::string::npos &&
                 name.find("Anchorable") == std::string::npos)
            ++buildings;
    }
    m_summary = platform::Format(
        "Level: {0}, Hard Coins: {1}, Buildings: {2}, Walls: {3}, Crafted: {4}, Survivors: {5}",
        m_saveGame->SerializablePlayer().Level(), PremiumCurrency(), buildings, walls,
        m_saveGame->SerializablePlayer().CraftedItemCount(), m_saveGame->Survivors().size());
}

void SaveGameSummary::RefreshAll() {
    if (ItemDatabase::Instance() == nullptr)
        return;
    CheckEquipment();
}

void SaveGameSummary::CheckEquipment() {
    const ItemDatabase* database = ItemDatabase::Instance();
    const ItemListPtr& bagPtr = m_saveGame->SerializablePlayer().Bag();
    if (database == nullptr || bagPtr == nullptr)
        return;
    size_t required = MIN_BAG_SIZE;
    if (const ItemListPtr& equipment = m_saveGame->SerializablePlayer().Equipment()) {
        for (const auto& record : *equipment) {
            if (record == nullptr || !HoldsItem(*record))
                continue;
            if (const auto* clothes = database->GetItem<ClothesSO>(record->Type()))
                required += static_cast<size_t>(std::max(clothes->InventorySlotsToAdd(), 0));
        }
    }
    ItemList& bag = *bagPtr;
    while (bag.size() > required) {
        std::shared_ptr<SerializableItemData>& cut = bag[required];
        if (cut != nullptr && HoldsItem(*cut)) {
            if (SerializableItemData* room = FirstEmpty(bag, required)) {
                SerializableItemData::Swap(*cut, *room);
            } else {
                const GameItemSO* item = database->GetItem(cut->Type());
                if (item != nullptr && item->Category() == ItemCategories::Bag &&
                    bag[required - 1] != nullptr)
                    SerializableItemData::Swap(*cut, *bag[required - 1]);
                m_overflow.push_back(*cut);
            }
        }
        bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(required));
    }
    while (bag.size() < required) {
        if (!m_overflow.empty()) {
            bag.push_back(std::make_shared<SerializableItemData>(m_overflow.front()));
            m_overflow.erase(m_overflow.begin());
        } else {
            bag.push_back(std::make_shared<SerializableItemData>());
        }
    }
}

bool SaveGameSummary::Select(Location location, int index) {
    m_selectedLocation.reset();
    m_maxStack = 1;
    if (location == Location::Global) {
        const ItemIds type = GetGlobalItemType(index);
        if (type == ItemIds::None)
            return false;
        m_globalShown = SerializableItemData(type, GlobalTotal(type), 1.0f);
    } else if (location == Location::Equipment || location == Location::Bag) {
        const ItemListPtr& list = location == Location::Bag
                                      ? m_saveGame->SerializablePlayer().Bag()
                                      : m_saveGame->SerializablePlayer().Equipment();
        if (list == nullptr || index < 0 || static_cast<size_t>(index) >= list->size() ||
            (*list)[index] == nullptr)
            return false;
        if (const ItemDatabase* database = ItemDatabase::Instance()) {
            if (const auto* item = database->GetItem<InventoryItemSO>((*list)[index]->Type()))
                m_maxStack = item->MaxStackPerSlot();
        }
    } else {
        return false;
    }
    m_selectedLocation = location;
    m_selectedIndex = index;
    return true;
}

SerializableItemData* SaveGameSummary::Selected() {
    if (!m_selectedLocation)
        return nullptr;
    if (*m_selectedLocation == Location::Global)
        return &m_globalShown;
    const ItemListPtr& list = *m_selectedLocation == Location::Bag
                                  ? m_saveGame->SerializablePlayer().Bag()
                                  : m_saveGame->SerializablePlayer().Equipment();
    if (list == nullptr || static_cast<size_t>(m_selectedIndex) >= list->size())
        return nullptr;
    return (*list)[m_selectedIndex].get();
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
    record->SetQuantity(std::max(record->Quantity() - 1, 1));
    m_anyChanges = true;
    RefreshAll();
}

void SaveGameSummary::OnFillButton() {
    SerializableItemData* record = Selected();
    if (record == nullptr)
        return;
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
    record->SetType(ItemIds::None);
    record->SetQuantity(1);
    record->SetDurability(1.0f);
    m_anyChanges = true;
    RefreshAll();
}

bool SaveGameSummary::TryUnEquip() {
    SerializableItemData* record = Selected();
    const ItemListPtr& bag = m_saveGame->SerializablePlayer().Bag();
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

void SaveGameSummary::AddToGlobal(ItemIds type, int amount) {
    SerializablePlayerData& player = m_saveGame->SerializablePlayer();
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
    if (error != std::errc() || end != text.data() + text.size())
        return;
    value = std::max(value, 0);
    const ItemIds type = m_globalShown.Type();
    AddToGlobal(type, value - GlobalTotal(type));
    RefreshAll();
    RefreshSummaryString();
    m_selectedLocation.reset();
}

void SaveGameSummary::OnGlobalAddButton() {
    if (!m_selectedLocation || *m_selectedLocation != Location::Global)
        return;
    const ItemIds type = m_globalShown.Type();
    AddToGlobal(type, GetStepSize(type));
    m_globalShown.SetQuantity(GlobalTotal(type));
    RefreshAll();
    RefreshSummaryString();
}

void SaveGameSummary::OnGlobalRemoveButton() {
    if (!m_selectedLocation || *m_selectedLocation != Location::Global)
        return;
    const ItemIds type = m_globalShown.Type();
    AddToGlobal(type, -std::min(GetStepSize(type), GlobalTotal(type)));
    m_globalShown.SetQuantity(GlobalTotal(type));
    RefreshAll();
    RefreshSummaryString();
}

std::string SaveGameSummary::OnLevelChanged(float value) {
    return "Level " + std::to_string(platform::Mathf::RoundToInt(value));
}

void SaveGameSummary::OnSetLevel(float value) {
    int level = platform::Mathf::RoundToInt(value);
    SerializablePlayerData& player = m_saveGame->SerializablePlayer();
    if (level == player.Level())
        return;
    float experience = 0.0f;
    if (m_experienceTable != nullptr) {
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

void SaveGameSummary::OnRecoverDeadBody() {
    PlayerDeadBodyData& body = m_saveGame->PlayerDeadBodyData();
    if (body.MissionId().empty())
        return;
    SerializablePlayerData& player = m_saveGame->SerializablePlayer();
    const ItemListPtr empty = std::make_shared<ItemList>();
    const ItemList& bodyEquipment = body.Equipment() ? *body.Equipment() : *empty;
    ItemList recovery = body.RecoveryItems() ? *body.RecoveryItems() : ItemList{};
    if (const ItemListPtr& equipment = player.Equipment()) {
        for (size_t i = 0; i < std::min(bodyEquipment.size(), equipment->size()); ++i) {
            const auto& worn = bodyEquipment[i];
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
        body.SetEquipment(std::make_shared<ItemList>());
        body.SetRecoveryItems(std::make_shared<ItemList>(std::move(leftOver)));
    }
    m_anyChanges = true;
    RefreshAll();
}

std::optional<int> SaveGameSummary::Step(std::vector<GridSlot>& slots, int columns, int dx, int dy,
                                         bool wrap) {
    const int n = static_cast<int>(std::count_if(slots.begin(), slots.end(),
                                                 [](const GridSlot& slot) { return slot.active; }));
    const int delta = dx + columns * dy;
    if (n == 0 || columns < 1 || delta == 0)
        return std::nullopt;
    int i = 0;
    for (int k = 0; k < static_cast<int>(slots.size()); ++k) {
        if (slots[static_cast<size_t>(k)].on) {
            i = k;
            break;
        }
    }
    const int column = i % columns;
    auto at = [&](int index) -> GridSlot& { return slots[static_cast<size_t>(index)]; };
    int d = i + delta;
    while (d >= 0 && d < n && !at(d).interactable)
        d += delta;
    if (d < 0) {
        if (!wrap) {
            d = i;
        } else if (dy != 0) {
            const int row = column < n % columns ? n / columns : n / columns - 1;
            d = row * columns + column;
        } else {
            d = n - 1;
        }
    } else if (d >= n) {
        d = wrap ? (dy != 0 ? column : 0) : i;
    }
    for (; d >= 0 && d < n; d += delta) {
        if (at(d).interactable && at(d).active) {
            for (GridSlot& slot : slots)
                slot.on = false;
            at(d).on = true;
            return d;
        }
    }
    return std::nullopt;
}

int SaveGameSummary::GetPriority(ItemCategories category) {
    switch (category) {
        case ItemCategories::Tool:
            return 10;
        case ItemCategories::Weapon:
            return 9;
        case ItemCategories::Consumable:
            return 8;
        case ItemCategories::Walkie:
            return 7;
        case ItemCategories::Resources:
            return 6;
        case ItemCategories::Loot:
            return 5;
        case ItemCategories::Clothes:
            return 4;
        default:
            return 0;
    }
}

int SaveGameSummary::GetPriority(WeaponType type) {
    switch (type) {
        case WeaponType::Ranged:
            return 10;
        case WeaponType::Melee:
            return 9;
        case WeaponType::Throwable:
            return 8;
        case WeaponType::Trap:
            return 7;
        default:
            return 0;
    }
}

int SaveGameSummary::GetPriority(RangedWeaponType type) {
    switch (type) {
        case RangedWeaponType::Pistol:
            return 10;
        case RangedWeaponType::SubMachineGun:
            return 9;
        case RangedWeaponType::Shotgun:
            return 8;
        case RangedWeaponType::Assault:
            return 7;
        case RangedWeaponType::MachineGun:
            return 6;
        case RangedWeaponType::SniperRifle:
            return 5;
        case RangedWeaponType::Heavy:
            return 4;
        case RangedWeaponType::Special:
            return 3;
        case RangedWeaponType::Bow:
            return 2;
        case RangedWeaponType::Crossbow:
            return 1;
        default:
            return 0;
    }
}

int SaveGameSummary::GetPriority(MeleeWeaponType type) {
    switch (type) {
        case MeleeWeaponType::Unarmed:
            return 10;
        case MeleeWeaponType::Knife:
            return 9;
        case MeleeWeaponType::Sword:
            return 8;
        case MeleeWeaponType::Club:
            return 7;
        case MeleeWeaponType::Axe:
            return 6;
        case MeleeWeaponType::Spear:
            return 5;
        case MeleeWeaponType::Chainsaw:
            return 4;
        case MeleeWeaponType::Special:
            return 3;
        default:
            return 0;
    }
}

bool SaveGameSummary::CheckWeaponSubFilter(const GameItemSO* item, int subFilterIndex) {
    if (subFilterIndex == 0)
        return true;
    const auto* weapon = dynamic_cast<const WeaponSO*>(item);
    const WeaponType type = weapon != nullptr ? weapon->WeaponType() : WeaponType::None;
    switch (subFilterIndex) {
        case 1:
            return type == WeaponType::Ranged;
        case 2:
            return type == WeaponType::Melee;
        case 3:
            return type != WeaponType::Ranged && type != WeaponType::Melee;
        default:
            return false;
    }
}

}  // namespace game
