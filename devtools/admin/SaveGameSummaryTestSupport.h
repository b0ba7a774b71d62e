// Test support of the save editor's screen tests: item definitions of
// every kind the picker tells apart, and an editor on a test database.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "core/pools/Prefabs.h"
#include "devtools/admin/SaveGameSummary.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ToolItemSO.h"
#include "online/NakamaSessionManager.h"
#include "online/NakamaSessionNamesTestSupport.h"
#include "online/RemoteProcedureTestSupport.h"
#include "platform/codec/Base64.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "save/SerializableActorData.h"
#include "save/SerializableGameData.h"
#include "save/SerializationExt.h"

namespace game::summary_testing {

using Location = SaveGameSummary::Location;
using Slot = InventorySlotType;

inline ItemIds Id(int value) {
    return static_cast<ItemIds>(value);
}

// Definitions of every kind the picker tells apart, each with a model
// unless it says otherwise.
template <class Base>
class Def : public Base {
public:
    // The base is a template parameter, so its fields are reached through this->; a plain m_id
    // would not be looked up in Base and would not compile.
    Def(int id, ItemCategories category, Slot slot, bool model = true) {
        this->m_id = Id(id);
        this->m_category = category;
        this->m_slotType = slot;
        // Without a model the template reference keeps the base's default, which is how kModelless
        // differs from the other ranged weapons.
        if (model)
            this->m_itemTemplate = platform::AssetReference("templates/item");
    }
    // Returns a reference so that calls chain on a temporary. The result has the static type Def,
    // so Add copies the definition as a Def; chained on a class derived from Def, it would store
    // only the Def part.
    Def& Stack(int max) {
        this->m_maxStackPerSlot = max;
        return *this;
    }
    Def& Family(ItemFamilyType family) {
        this->m_familyCooldown = family;
        return *this;
    }
};

class Clothes : public Def<ClothesSO> {
public:
    // The category comes last with a default so that the backpack can be built from the clothes
    // type and still be filed under Bag.
    Clothes(int id, Slot slot, ClothesTypesEnum type, int slotsToAdd,
            ItemCategories category = ItemCategories::Clothes)
        : Def(id, category, slot) {
        m_clothesType = type;
        m_inventorySlotsToAdd = slotsToAdd;
    }
};

class Ranged : public Def<RangeWeaponSO> {
public:
    // The model flag is handed on to Def, so one weapon can go without a template while the others
    // get theirs by default.
    Ranged(int id, RangedWeaponType sub, bool model = true)
        : Def(id, ItemCategories::Weapon, Slot::MainWeapon, model) {
        m_weaponType = WeaponType::Ranged;
        m_subType = sub;
    }
};

class Melee : public Def<MeleeWeaponSO> {
public:
    Melee(int id, MeleeWeaponType sub) : Def(id, ItemCategories::Weapon, Slot::MainWeapon) {
        m_weaponType = WeaponType::Melee;
        m_subType = sub;
    }
};

class Tool : public Def<ToolItemSO> {
public:
    // A tool carries the Melee weapon type just as Melee does; the Tool category and the tool
    // family are what set it apart.
    Tool(int id, ToolFamilyTypes family) : Def(id, ItemCategories::Tool, Slot::MainWeapon) {
        m_weaponType = WeaponType::Melee;
        m_toolFamilyType = family;
    }
};

class Thrown : public Def<WeaponSO> {
public:
    // The slot type is a mask of two bits, so a test for equality with MainWeapon fails here while
    // a test of the MainWeapon bit passes.
    explicit Thrown(int id) : Def(id, ItemCategories::Weapon, Slot::MainWeapon | Slot::UsableItem) {
        m_weaponType = WeaponType::Throwable;
    }
};

// The ids of the fixture's definitions.
constexpr int kBandage = 40;    // consumable, stacks of 5, heals
constexpr int kPills = 41;      // consumable healing over time
constexpr int kStone = 42;      // resource, stacks of 5
constexpr int kScrap = 43;      // loot
constexpr int kRadio = 44;      // walkie
constexpr int kPistol = 50;     // ranged pistol
constexpr int kShotgun = 51;    // ranged shotgun
constexpr int kModelless = 52;  // ranged without a model
constexpr int kKnife = 53;      // melee knife
constexpr int kAxe = 54;        // melee axe
constexpr int kGrenade = 55;    // throwable, also usable
constexpr int kHatchet = 60;    // tool, cutting
constexpr int kPickaxe = 61;    // tool, mining
constexpr int kHelmet = 70;     // head clothes
constexpr int kCap = 71;        // head clothes, a wider slot type
constexpr int kPants = 72;      // legs, 4 more bag slots
constexpr int kShorts = 73;     // legs, no more bag slots
constexpr int kBackpack = 80;   // bag category
constexpr int kFloor = 90;      // a category the picker never shows

// A plain save's bytes with the first checkpoint byte after the header
// damaged such that the record no longer reads whole; none when no such
// byte exists.
inline std::optional<std::vector<uint8_t>> WithFailedCheckpoint(const std::vector<uint8_t>& bytes) {
    // Starting behind the header leaves a header byte that happens to equal the checkpoint value
    // untouched.
    for (size_t i = SerializableGameData::HEADER_SIZE; i < bytes.size(); ++i) {
        if (bytes[i] != SerializationExt::CHECKPOINT_BYTE)
            continue;
        // Each candidate is damaged in a fresh copy, so exactly one byte differs from the input
        // when the copy is returned.
        std::vector<uint8_t> damaged = bytes;
        damaged[i] = 0;
        // The same byte value can also occur as ordinary data, where changing it may still read
        // without errors. Each copy is therefore read back into a new record, and the search goes
        // on until one reports errors.
        SerializableGameData check;
        check.Deserialize(damaged);
        if (check.HasErrors())
            return damaged;
    }
    return std::nullopt;
}

// Every call makes a new record, so two slots built by separate calls never share one.
inline std::shared_ptr<SerializableItemData> Item(int type, int quantity = 1,
                                                  float durability = 1.0f) {
    return std::make_shared<SerializableItemData>(Id(type), quantity, durability);
}

// An empty slot is a record with id 0, quantity 1 and full durability, not a null pointer. Types
// reads each record without a null check, so lists need this in their gaps.
inline std::shared_ptr<SerializableItemData> None() {
    return Item(0);
}

class SaveGameSummaryScreenTest : public platform::testkit::EngineTest {
protected:
    // Builds the definitions first, then fills and initialises the database, then creates the
    // editor, so the items are in place by the time the editor exists.
    void SetUp() override {
        EngineTest::SetUp();
        using C = ItemCategories;
        Add(Def<InventoryItemSO>(kBandage, C::Consumable, Slot::None)
                .Stack(5)
                .Family(ItemFamilyType::Health));
        Add(Def<InventoryItemSO>(kPills, C::Consumable, Slot::None)
                .Family(ItemFamilyType::HealOverTime));
        Add(Def<InventoryItemSO>(kStone, C::Resources, Slot::None).Stack(5));
        Add(Def<InventoryItemSO>(kScrap, C::Loot, Slot::None));
        Add(Def<InventoryItemSO>(kRadio, C::Walkie, Slot::None));
        Add(Ranged(kPistol, RangedWeaponType::Pistol));
        Add(Ranged(kShotgun, RangedWeaponType::Shotgun));
        Add(Ranged(kModelless, RangedWeaponType::Bow, false));
        Add(Melee(kKnife, MeleeWeaponType::Knife));
        Add(Melee(kAxe, MeleeWeaponType::Axe));
        Add(Thrown(kGrenade));
        Add(Tool(kHatchet, ToolFamilyTypes::Cut));
        Add(Tool(kPickaxe, ToolFamilyTypes::Mining));
        Add(Clothes(kHelmet, Slot::Head, ClothesTypesEnum::Head, 0));
        Add(Clothes(kCap, Slot::Head | Slot::UsableItem, ClothesTypesEnum::Head, 0));
        Add(Clothes(kPants, Slot::Legs, ClothesTypesEnum::Trousers, 4));
        Add(Clothes(kShorts, Slot::Legs, ClothesTypesEnum::Trousers, 0));
        Add(Clothes(kBackpack, Slot::None, ClothesTypesEnum::None, 0, C::Bag));
        Add(Def<InventoryItemSO>(kFloor, C::Floor, Slot::None));
        // Load puts 300 of this item into the global inventory by default, so the database needs a
        // definition for it.
        Add(Def<InventoryItemSO>(static_cast<int>(ItemIds::HardCoin), C::None, Slot::None));
        // The database gets plain pointers while m_items keeps ownership. A definition added after
        // this point would not be in the list handed over.
        std::vector<const GameItemSO*> items;
        for (const auto& item : m_items)
            items.push_back(item.get());
        auto* database = platform::GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetItems(items);
        database->Init();
        m_summary = platform::GameObject::Create("Editor")->AddComponent<SaveGameSummary>();
        // Every definition, whatever its drop weight.
        m_summary->Query().SetIncludeDropWeightZero(true);
    }
    template <class T>
    void Add(T definition) {
        // Each definition is moved to the heap as its own concrete type, so its address stays the
        // same when m_items grows and moves its pointers.
        m_items.push_back(std::make_unique<T>(std::move(definition)));
    }

    // A record with this equipment (record order: head, main, secondary)
    // and bag, read by the editor; the bag laid out as given.
    void Load(ItemList bag, ItemList equipment = {None(), None(), None()},
              ItemList global = {Item(static_cast<int>(ItemIds::HardCoin), 300)}) {
        // The record goes through serializing, Base64 and Parse, the way a pasted save is read,
        // instead of being handed to the editor directly.
        SerializableGameData data;
        data.SerializablePlayer().SetEquipment(equipment);
        data.SerializablePlayer().SetGlobalInventory(std::make_shared<ItemList>(global));
        // The bag is serialized empty and put in only after Parse, so the positions the test gave
        // reach the editor without passing through the reading step.
        data.SerializablePlayer().SetBag(std::make_shared<ItemList>());
        // A failed assertion leaves Load but not the test that called it; the lines after the call
        // still run.
        ASSERT_TRUE(m_summary->Parse(platform::Base64::Encode(data.Serialize(true))));
        // The list is copied but its records are shared pointers, so the editor starts with the
        // very records the test passed. RefreshAll must follow, as the bag was replaced behind the
        // editor's back.
        m_summary->SaveGame().SerializablePlayer().SetBag(std::make_shared<ItemList>(bag));
        m_summary->RefreshAll();
    }
    // The descriptions ask for localized texts this fixture does not load.
    platform::LogCapture m_quiet;
    // Refers to the bag list held at the time of the call. Load installs a new list, so fetch the
    // reference again after it.
    ItemList& BagRecords() { return *m_summary->SaveGame().SerializablePlayer().Bag(); }
    ItemList& EquipmentRecords() { return *m_summary->SaveGame().SerializablePlayer().Equipment(); }
    // Keeps list order and includes empty slots as 0, so a bag with a gap compares as 40, 0, 42.
    static std::vector<int> Types(const ItemList& list) {
        std::vector<int> types;
        for (const auto& record : list)
            types.push_back(static_cast<int>(record->Type()));
        return types;
    }
    // Inactive entries are left out, so a position in this result need not equal the entry's index
    // in PopupItems.
    std::vector<int> PickerIds() const {
        std::vector<int> ids;
        for (const SimpleItemSlot& entry : m_summary->PopupItems()) {
            if (entry.Active())
                ids.push_back(static_cast<int>(entry.Data()->Type()));
        }
        return ids;
    }
    // Gives the index of the selected slot when it lies in the given location, otherwise -1. Call
    // it for the picker, the bag or the equipment; the last is the fallback of the choice below.
    int OnSlot(Location location) const {
        const SimpleItemSlot* slot =
            location == Location::ItemPopup ? m_summary->SelectedItem() : m_summary->SelectedSlot();
        if (slot == nullptr || slot->Location() != location)
            return -1;
        const auto& slots = location == Location::ItemPopup ? m_summary->PopupItems()
                            : location == Location::Bag     ? m_summary->BagSlots()
                                                            : m_summary->EquipmentSlots();
        // The slot pointer points into the vector chosen above, so the difference is its index:
        // three elements past the start gives 3.
        return static_cast<int>(slot - slots.data());
    }
    // Selects the first active entry of this id. The index passed on counts inactive entries too,
    // so an entry behind two hidden ones is selected as 2. An item the filter hides gives false.
    bool SelectEntry(int type) {
        const auto& entries = m_summary->PopupItems();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].Active() && static_cast<int>(entries[i].Data()->Type()) == type)
                return m_summary->Select(Location::ItemPopup, static_cast<int>(i));
        }
        return false;
    }

    // Owns the definitions. As a member it is destroyed after the test's TearDown has run, so the
    // database's pointers hold for the whole test.
    std::vector<std::unique_ptr<GameItemSO>> m_items;
    SaveGameSummary* m_summary = nullptr;
};

}  // namespace game::summary_testing
