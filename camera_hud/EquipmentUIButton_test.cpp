/*
 * Drives a whole equipment button, built from a JSON template and JSON item definitions, through a
 * simulated engine and checks what its child objects show. The fixture writes both files, sets up
 * a survivor with a three-slot equipment inventory, and instantiates the button on slot 1. A test
 * then fills slots with Put, picks the held slot through the inventory user, calls Initialize, and
 * reads the result by child path. Time passes only through RunFrame, so countdown values follow
 * exactly from the number of frames run.
 */
#include "camera_hud/EquipmentUIButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "camera_hud/CooldownButtonUI.h"
#include "camera_hud/EquipmentUIButtonConsumableState.h"
#include "camera_hud/EquipmentUIButtonWeaponState.h"
#include "city_survivors/ColorPaletteSO.h"
#include "combat/AmmoModule.h"
#include "combat/RangedWeapon.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiWriteCounter.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "screens/WeaponDurabilityBar.h"
#include "ui/widgets/VantorText.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Text;

// Seconds per simulated frame, so 50 frames make one second. The countdown expectations below are
// worked out from this value.
constexpr float kFrame = 0.02f;

// The tests lean on several of these values: the rifle's 2.5 s ReloadTime, the rarities that pick
// palette entries, the bandage's 4 s cooldown with its Health family, and the berries having no
// family at all.
constexpr const char* kItems = R"({ "assets": [
  { "id": "ReloadTime", "type": "ActorStatSO", "m_actorStatType": "ReloadTime",
    "m_maxValue": 100 },
  { "id": "Durability", "type": "ActorStatSO", "m_actorStatType": "Durability",
    "m_maxValue": 100 },
  { "id": "StoppingPower", "type": "ActorStatSO", "m_actorStatType": "StoppingPower",
    "m_maxValue": 100 },
  { "id": "Rifle", "type": "RangeWeaponSO", "m_id": "RangedRifleMP5", "m_category": "Weapon",
    "m_rarity": "R4", "m_icon": "icon-rifle", "m_weaponType": "Ranged", "m_subType": "Assault",
    "m_maxStackPerSlot": 1, "m_serializableActorStats": [
      { "m_actorStatSo": "items/ReloadTime", "m_baseValue": 2.5 },
      { "m_actorStatSo": "items/Durability", "m_baseValue": 1 },
      { "m_actorStatSo": "items/StoppingPower", "m_baseValue": 1 } ] },
  { "id": "Knife", "type": "WeaponSO", "m_id": "MeleeSlashOnehandMachete",
    "m_category": "Weapon", "m_rarity": "R2", "m_icon": "icon-knife", "m_weaponType": "Melee",
    "m_maxStackPerSlot": 1 },
  { "id": "Pickaxe", "type": "WeaponSO", "m_id": "MeleeBluntOnehandToolStonePickaxe",
    "m_category": "Tool", "m_rarity": "R1", "m_icon": "icon-pickaxe", "m_weaponType": "Melee",
    "m_maxStackPerSlot": 1 },
  { "id": "Grenade", "type": "ThrowableWeaponSO", "m_id": "CannedGrenade", "m_category": "Weapon",
    "m_rarity": "R3", "m_icon": "icon-grenade", "m_weaponType": "Throwable",
    "m_subType": "Grenade", "m_maxStackPerSlot": 5 },
  { "id": "Bandage", "type": "ConsumableSO", "m_id": "CleanBandage", "m_category": "Consumable",
    "m_rarity": "R1", "m_icon": "icon-bandage", "m_maxStackPerSlot": 10,
    "m_familyCooldown": "Health", "m_cooldown": 4.0 },
  { "id": "Berries", "type": "ConsumableSO", "m_id": "Berries", "m_category": "Consumable",
    "m_rarity": "R1", "m_icon": "icon-berries", "m_maxStackPerSlot": 10 }
] })";

// The button as a HUD template lays it out.
constexpr const char* kButton = R"({ "name": "Equipment Button", "components": [
    { "type": "EquipmentUIButton", "m_inventoryIndex": 1, "m_weaponState": "Weapon",
      "m_consumableState": "Consumable", "m_cooldown": "Cooldown", "m_highlighted": "Highlight",
      "m_reloadButton": "Reload", "m_empty": "Empty", "m_emptyIcon": "Empty/Icon",
      "m_frameImages": ["Frame"], "m_glowImages": ["Glow"] } ],
  "children": [
    { "name": "Frame", "components": [ { "type": "Image" } ] },
    { "name": "Glow", "components": [ { "type": "Image" } ] },
    { "name": "Highlight" },
    { "name": "Reload" },
    { "name": "Empty", "children": [ { "name": "Icon" } ] },
    { "name": "Cooldown", "components": [ { "type": "CooldownButtonUI",
        "m_cooldownTimerImage": "Fill", "m_cooldownText": "Text" } ],
      "children": [ { "name": "Fill", "components": [ { "type": "Image" } ] },
                    { "name": "Text", "components": [ { "type": "Text" } ] } ] },
    { "name": "Weapon", "components": [ { "type": "EquipmentUIButtonWeaponState",
        "m_icon": "Icon", "m_currentAmmoLabel": "Ammo/Current", "m_totalAmmoLabel": "Ammo/Total",
        "m_weaponLife": "Life", "m_ammoGameObject": "Ammo", "m_reloadCooldown": "Countdown",
        "m_reloadCooldownImage": "Countdown/Fill", "m_reloadCooldownText": "Countdown/Text",
        "m_reloadImage": "ReloadImage", "m_quantity": "Quantity",
        "m_disabledMaterial": "materials/Disabled", "registeredToWeaponChanges": true } ],
      "children": [
        { "name": "Icon", "components": [ { "type": "Image" } ] },
        { "name": "Ammo", "children": [
            { "name": "Current", "components": [ { "type": "Text" } ] },
            { "name": "Total", "components": [ { "type": "Text" } ] } ] },
        { "name": "Life", "components": [ { "type": "WeaponDurabilityBar",
            "m_slider": "Slider", "m_sliderFillImage": "Slider/Fill" } ],
          "children": [ { "name": "Slider", "components": [ { "type": "Slider" } ],
                          "children": [ { "name": "Fill",
                                          "components": [ { "type": "Image" } ] } ] } ] },
        { "name": "Countdown", "children": [
            { "name": "Fill", "components": [ { "type": "Image" } ] },
            { "name": "Text", "components": [ { "type": "VantorText" } ] } ] },
        { "name": "ReloadImage" },
        { "name": "Quantity", "components": [ { "type": "Text" } ] } ] },
    { "name": "Consumable", "components": [ { "type": "EquipmentUIButtonConsumableState",
        "m_icon": "Icon", "m_quantity": "Quantity", "m_cooldown": "Fill", "m_timer": "Timer" } ],
      "children": [ { "name": "Icon", "components": [ { "type": "Image" } ] },
                    { "name": "Quantity", "components": [ { "type": "Text" } ] },
                    { "name": "Fill", "components": [ { "type": "Image" } ] },
                    { "name": "Timer", "components": [ { "type": "Text" } ] } ] } ] })";

// A magazine whose bullets follow the loaded fraction.
class TestMagazine : public AmmoModule {
public:
    // Consuming does nothing, so the bullet count moves only when m_progress is changed, as the
    // tests do through the rifle's ReloadAmmo.
    void ConsumeAmmo(float) override {}
    std::string GetAmmoText() const override { return {}; }
    bool AmmoIsDiscrete() const override { return true; }
    int GetMaxAmmo() const override { return 30; }
    // Truncates: a progress of 0.5 gives 15 bullets, 1.0 gives 30 and 0 gives 0.
    int GetRemainingBullets() const override { return static_cast<int>(m_progress * 30.0f); }
};
// On the template, so the weapon finds it when it is created.
REGISTER_COMPONENT(TestMagazine);

// Counts how often its object is shown.
class ShowCounter : public platform::Component {
public:
    // Runs when the object goes from inactive to active, so a redraw of an object already on show
    // is counted if it is hidden and shown again on the way.
    void OnEnable() override { ++shown; }
    int shown = 0;
};

// One button, one survivor and one equipment inventory per test. The inventory and the palette
// belong to the fixture and are handed out by address, so they have to outlive the engine objects
// that TearDown destroys.
class EquipmentUIButtonTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteFile("definitions/items/items.json", kItems);
        // The folder has to point at the test's own files before the first definition is loaded.
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        WriteFile("templates/Equipment Button.json", kButton);

        // Each entry has a different colour, so a colour comparison shows which rarity was looked
        // up: R1 is entry 0, R2 is entry 1, and so on.
        palette.m_itemsRarityFrameColorsPalette = {Color(0.1f, 0.1f, 0.1f), Color(0.2f, 0.2f, 0.2f),
                                                   Color(0.3f, 0.3f, 0.3f), Color(0.4f, 0.4f, 0.4f),
                                                   Color(0.5f, 0.5f, 0.5f)};
        palette.m_itemsRarityGlowColorsPalette = {Color(0.0f, 0.0f, 0.1f), Color(0.0f, 0.0f, 0.2f),
                                                  Color(0.0f, 0.0f, 0.3f), Color(0.0f, 0.0f, 0.4f),
                                                  Color(0.0f, 0.0f, 0.5f)};
        auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetGameColors(&palette);

        // Slots run from 0 to 2. The tests treat 1 and 2 as the hand slots.
        equipment = std::make_unique<Inventory>(InventoryTypes::Equipment, 3, "Equipment", 0);
        auto* player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        player->SetEquipment(equipment.get());
        GameObject* body = GameObject::Create("Survivor");
        helper = body->AddComponent<EquipmentHelper>();
        user = body->AddComponent<SurvivorInventoryUser>();
        survivor = body->AddComponent<Survivor>();
        survivor->SetPlayer(player);
        // Matches the template's m_inventoryIndex of 1, so unless a test says otherwise the
        // button's own slot is the held one.
        user->SetEquippedItemIndex(1);

        GameObject* go = platform::Instantiate("Equipment Button");
        // A failed ASSERT ends SetUp here, before the missing object is dereferenced below.
        ASSERT_NE(go, nullptr);
        button = go->GetComponent<EquipmentUIButton>();
        ASSERT_NE(button, nullptr);
        weapon = button->WeaponState();
        consumable = button->ConsumableState();
        ASSERT_NE(weapon, nullptr);
        ASSERT_NE(consumable, nullptr);
        platform::Engine::RunFrame(kFrame);
    }
    // Engine objects go first, while the inventory and palette they point to still exist. The
    // definitions folder and the asset database are static state and would otherwise carry over
    // into the next test.
    void TearDown() override {
        EngineTest::TearDown();
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        platform::AssetDatabase::Reset();
    }

    // Uses EXPECT because gtest's ASSERT macros need a function returning void. The key in the
    // message tells which definition failed to load.
    const InventoryItemSO* Item(const char* key) {
        const auto* item = platform::AssetDatabase::Load<InventoryItemSO>(key);
        EXPECT_NE(item, nullptr) << key;
        return item;
    }
    // Returns the slot as stored in the inventory, which MakeRifle needs to tie a weapon object to
    // the same stack. Durability is a fraction, with 1 meaning unworn.
    InventorySlot* Put(int index, const char* key, int quantity, float durability = 1.0f) {
        return equipment->AddItem(index, InventorySlot(InventorySlotType::All, Item(key), quantity,
                                                       Rarity::None, durability, nullptr));
    }
    GameObject* Part(std::string_view path) const {
        platform::Transform* t = button->transform()->Find(path);
        return t != nullptr ? t->gameObject() : nullptr;
    }
    // Looks at the object's own switch and not at its parents, so a child of a hidden parent can
    // still count as shown. A path that does not exist also gives false.
    bool Shown(std::string_view path) const {
        GameObject* go = Part(path);
        return go != nullptr && go->activeSelf();
    }
    // Null when either the object or the component is absent. Callers dereference the result
    // directly, so the path has to exist in the button template.
    template <class T>
    T* Get(std::string_view path) const {
        GameObject* go = Part(path);
        return go != nullptr ? go->GetComponent<T>() : nullptr;
    }
    // A rifle object of that stack, reloading in 2.5 s, with a magazine.
    RangedWeapon* MakeRifle(const InventorySlot* slot) {
        // The magazine stands in the template beside the weapon, so it is already there when the
        // weapon looks for its ammo module.
        WriteFile("templates/Rifle.json", R"({ "name": "Rifle", "components": [
            { "type": "ActorStatModule" }, { "type": "TestMagazine" },
            { "type": "RangedWeapon", "m_inventoryItemSO": "items/Rifle" } ] })");
        GameObject* go = platform::Instantiate("Rifle");
        EXPECT_NE(go, nullptr);
        auto* rifle = go->GetComponent<RangedWeapon>();
        // The weapon state compares the object's item id with the definition in the slot and hides
        // the magazine if they differ, so the object must carry the slot's item.
        rifle->SetItemData(slot->InventoryItemData());
        return rifle;
    }
    // Advances time by count times 0.02 s: Frames(50) is one second.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            platform::Engine::RunFrame(kFrame);
    }

    ColorPaletteSO palette;
    std::unique_ptr<Inventory> equipment;
    EquipmentHelper* helper = nullptr;
    SurvivorInventoryUser* user = nullptr;
    Survivor* survivor = nullptr;
    EquipmentUIButton* button = nullptr;
    EquipmentUIButtonWeaponState* weapon = nullptr;
    EquipmentUIButtonConsumableState* consumable = nullptr;
};

// Slot 1 is empty in all three cases. What varies is whether the other hand slot is filled and
// which slot is held, the two things that bring up the empty icon. The highlight follows the held
// slot alone.
TEST_F(EquipmentUIButtonTest,
       AnEmptySlotShowsTheEmptyLookWithItsIconOnlyWhenAHandSlotHoldsOrIsHeld) {
    struct Case {
        const char* name;
        int filledSlot;  // -1 for none
        int equippedIndex;
        bool icon;
        bool highlight;
    };
    const Case cases[] = {
        {"both hand slots empty, other slot held", -1, 2, false, false},
        {"both hand slots empty, this slot held", -1, 1, true, true},
        {"the other hand slot holds a knife", 2, 2, true, false},
    };
    button->SetInventoryIndex(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the knife of one case must not reach the next.
        equipment->Clear();
        if (c.filledSlot >= 0)
            Put(c.filledSlot, "items/Knife", 1);
        user->SetEquippedItemIndex(c.equippedIndex);
        button->Initialize(survivor);
        EXPECT_TRUE(Shown("Empty"));
        EXPECT_EQ(Shown("Empty/Icon"), c.icon);
        EXPECT_EQ(Shown("Highlight"), c.highlight);
        EXPECT_FALSE(Shown("Weapon"));
        EXPECT_FALSE(Shown("Consumable"));
        EXPECT_FALSE(Shown("Reload"));
    }
}

// Covers the path of a non-ranged weapon: icon, wear bar and tint are set, while magazine and
// stack count stay hidden. The second half swaps the item and the held slot on the same button to
// show that nothing of the first look remains.
TEST_F(EquipmentUIButtonTest,
       AWeaponOrToolShowsItsIconWearAndRarityTintAndTheHeldSlotIsHighlighted) {
    // The 0.4 durability is expected unchanged as the slider's value.
    Put(1, "items/Knife", 1, 0.4f);
    user->SetEquippedItemIndex(1);
    button->Initialize(survivor);
    EXPECT_FALSE(Shown("Empty"));
    EXPECT_TRUE(Shown("Highlight"));
    EXPECT_TRUE(Shown("Weapon"));
    EXPECT_FALSE(Shown("Consumable"));
    EXPECT_EQ(Get<Image>("Weapon/Icon")->sprite(), "icon-knife");
    EXPECT_TRUE(Shown("Weapon/Life"));
    EXPECT_FLOAT_EQ(Get<platform::Slider>("Weapon/Life/Slider")->value(), 0.4f);
    EXPECT_FALSE(Shown("Weapon/Ammo")) << "a melee weapon has no magazine";
    EXPECT_FALSE(Shown("Weapon/Quantity"));
    // The knife is R2, the second entry of each rarity palette.
    EXPECT_EQ(Get<Image>("Frame")->color(), palette.m_itemsRarityFrameColorsPalette[1]);
    EXPECT_EQ(Get<Image>("Glow")->color(), palette.m_itemsRarityGlowColorsPalette[1]);

    // Another slot in the hands, a tool, and the rarity glow switched off.
    button->SetShowRarityGlow(false);
    equipment->Clear();
    Put(1, "items/Pickaxe", 1);
    user->SetEquippedItemIndex(2);
    // The survivor is already set by Initialize, so a refresh is enough to pick up the new item
    // and the new held slot.
    button->Refresh();
    EXPECT_FALSE(Shown("Highlight"));
    EXPECT_TRUE(Shown("Weapon"));
    EXPECT_EQ(Get<Image>("Weapon/Icon")->sprite(), "icon-pickaxe");
    EXPECT_EQ(Get<Image>("Frame")->color(), palette.m_itemsRarityFrameColorsPalette[0]);
    // Switching the glow off does not stop its tinting: the image still takes the colour of the R1
    // pickaxe, the first palette entry.
    EXPECT_EQ(Get<Image>("Glow")->color(), palette.m_itemsRarityGlowColorsPalette[0]);
}

// After Initialize the test changes nothing but the inventory and calls no refresh, so the new
// counts prove that the button listens to its slot.
TEST_F(EquipmentUIButtonTest, ThrowablesShowTheirStackCountAndRedrawWhenItChanges) {
    Put(1, "items/Grenade", 3);
    button->Initialize(survivor);
    EXPECT_TRUE(Shown("Weapon/Quantity"));
    EXPECT_EQ(Get<Text>("Weapon/Quantity")->text(), "3");
    EXPECT_FALSE(Shown("Weapon/Life")) << "throwables wear no bar";
    EXPECT_FALSE(Shown("Weapon/Ammo"));

    // Takes one grenade from slot 1, leaving 3 - 1 = 2. The next removal takes the remaining two
    // and empties the slot.
    equipment->DeleteQuantityFromIndex(1, 1);
    EXPECT_EQ(Get<Text>("Weapon/Quantity")->text(), "2");
    equipment->DeleteQuantityFromIndex(1, 2);
    EXPECT_TRUE(Shown("Empty")) << "the last grenade thrown empties the slot";
    EXPECT_FALSE(Shown("Weapon"));
}

// Follows one rifle through full, empty, reloading and full again. After Initialize only the rifle
// is touched, so the changes seen reach the view through its listener callbacks or its own Update.
TEST_F(EquipmentUIButtonTest, TheHeldRifleShowsItsMagazineAndReloadButtonAndCountsDownItsReload) {
    InventorySlot* slot = Put(1, "items/Rifle", 1);
    RangedWeapon* rifle = MakeRifle(slot);
    // Primary item and held slot 1 have to agree: Refresh reads the primary item because the
    // button's slot is the equipped one, and RefreshAmmo offers a reload for the primary item
    // alone.
    helper->EquipPrimaryItem(rifle);
    rifle->ReloadAmmo(1.0f, true);
    button->Initialize(survivor);
    ASSERT_TRUE(Shown("Weapon/Ammo"));
    EXPECT_EQ(weapon->GetRangedWeapon(), rifle);
    EXPECT_EQ(Get<Text>("Weapon/Ammo/Current")->text(), "30");
    EXPECT_EQ(Get<Text>("Weapon/Ammo/Total")->text(), "/30");
    EXPECT_FALSE(Shown("Reload")) << "a full magazine needs no reload";

    // Empties the magazine: progress 0 selects the no-ammo colour and, being below 1, brings up
    // the reload button.
    rifle->ReloadAmmo(0.0f, false);
    EXPECT_EQ(Get<Text>("Weapon/Ammo/Current")->text(), "0");
    EXPECT_EQ(Get<Text>("Weapon/Ammo/Current")->color(), Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(Shown("Reload"));
    EXPECT_TRUE(Shown("Weapon/ReloadImage"));

    // Starts the countdown with the rifle's 2.5 s. The magazine gives way to it, and the reload
    // button goes although the magazine is still empty.
    rifle->ReloadStart(rifle->GetTotalReloadTime());
    EXPECT_FALSE(Shown("Reload"));
    EXPECT_TRUE(Shown("Weapon/Countdown"));
    EXPECT_FALSE(Shown("Weapon/Ammo"));
    EXPECT_EQ(Get<Image>("Weapon/Icon")->material(), "materials/Disabled");
    EXPECT_EQ(Get<Image>("Weapon/Life/Slider/Fill")->material(), "materials/Disabled");
    auto* countdown = Get<VantorText>("Weapon/Countdown/Text");
    // After one frame 0.02 s have passed, and 2 - 0 + 1 gives 3.
    Frames(1);
    EXPECT_EQ(countdown->GetUnfixedText(), "3 s");
    // Makes 51 frames or 1.02 s. The one extra frame keeps the elapsed time clear of the whole
    // second, where float rounding could truncate it either way.
    Frames(50);
    EXPECT_EQ(countdown->GetUnfixedText(), "2 s");
    Frames(50);
    EXPECT_EQ(countdown->GetUnfixedText(), "1 s");
    // 101 frames are 2.02 s, so the fill stands at about 0.81 of the 2.5 s reload.
    EXPECT_NEAR(Get<Image>("Weapon/Countdown/Fill")->fillAmount(), 2.02f / 2.5f, 0.01f);

    // Filled before the reload ends, so that the refresh made on leaving the countdown sees a full
    // magazine: white label, no reload button.
    rifle->ReloadAmmo(1.0f, true);
    rifle->ReloadEnd();
    // Only 2.04 s of the 2.5 s have passed by now, so it is ReloadEnd that removes the countdown
    // and not the timer running out.
    Frames(1);
    EXPECT_FALSE(Shown("Weapon/Countdown"));
    EXPECT_TRUE(Shown("Weapon/Ammo"));
    EXPECT_EQ(Get<Image>("Weapon/Icon")->material(), "");
    EXPECT_EQ(Get<Text>("Weapon/Ammo/Current")->color(), Color::white());
    EXPECT_FALSE(Shown("Reload"));
}

// The button's slot is 1 but slot 2 is held, so Refresh reads the secondary item. The magazine
// shows 0.5 * 30 = 15 bullets. It is not full, yet the reload button stays off because the rifle
// is not the primary item.
TEST_F(EquipmentUIButtonTest, AStowedRifleIsReadFromTheBackAndKeepsTheReloadButtonOff) {
    InventorySlot* slot = Put(1, "items/Rifle", 1);
    RangedWeapon* rifle = MakeRifle(slot);
    helper->EquipSecondaryItem(rifle);
    rifle->ReloadAmmo(0.5f, true);
    user->SetEquippedItemIndex(2);
    button->Initialize(survivor);
    EXPECT_EQ(weapon->GetRangedWeapon(), rifle);
    EXPECT_TRUE(Shown("Weapon/Ammo"));
    EXPECT_EQ(Get<Text>("Weapon/Ammo/Current")->text(), "15");
    EXPECT_FALSE(Shown("Reload")) << "only the held weapon reloads";

    // An object of another item is not this slot's weapon.
    equipment->Clear();
    // The rifle object stays on the survivor's back. The slot now holds a melee weapon, so Refresh
    // skips the lookup of a ranged object and hides the magazine.
    Put(1, "items/Knife", 1);
    button->Refresh();
    EXPECT_FALSE(Shown("Weapon/Ammo"));
}

// Checks both ways a view can go: its survivor being unregistered, and its object being destroyed.
// RemoveListener serves as the probe, since it returns false when the listener was no longer
// registered.
TEST_F(EquipmentUIButtonTest, AnUnregisteredOrDestroyedViewIsNoLongerToldOfItsWeapon) {
    InventorySlot* slot = Put(1, "items/Rifle", 1);
    RangedWeapon* rifle = MakeRifle(slot);
    helper->EquipPrimaryItem(rifle);
    button->Initialize(survivor);
    ASSERT_EQ(weapon->GetRangedWeapon(), rifle);
    button->UnregisterSurvivor(survivor);
    EXPECT_FALSE(button->Initialized());
    EXPECT_EQ(weapon->GetRangedWeapon(), nullptr);
    EXPECT_FALSE(rifle->RemoveListener(weapon)) << "the view left the weapon's listeners";
    // The button itself listens to the helper for equipment changes and has to leave that list as
    // well.
    EXPECT_FALSE(helper->RemoveListener(button));
    EXPECT_FALSE(Shown("Highlight"));

    // Registers everything anew, so that the destruction below has listeners to remove.
    button->Initialize(survivor);
    ASSERT_EQ(weapon->GetRangedWeapon(), rifle);
    platform::Object::Destroy(button->gameObject());
    // Lets the destruction take effect before the rifle reports anything again.
    Frames(1);
    rifle->ReloadAmmo(0.2f, false);  // must reach no destroyed view
    rifle->ReloadStart(1.0f);
    EXPECT_FALSE(helper->RemoveListener(button));
}

// Starts with no cooldown running, then starts one of the bandage's family and lets it run out.
// Count and timer take turns, and the icon is faded only while the cooldown lasts.
TEST_F(EquipmentUIButtonTest, AConsumableShowsItsCountAndItsFamilyCooldownInPlaceOfIt) {
    Put(1, "items/Bandage", 4);
    button->Initialize(survivor);
    EXPECT_TRUE(Shown("Consumable"));
    EXPECT_FALSE(Shown("Weapon"));
    EXPECT_EQ(Get<Image>("Consumable/Icon")->sprite(), "icon-bandage");
    EXPECT_EQ(Get<Text>("Consumable/Quantity")->text(), "x4");
    Frames(1);
    EXPECT_TRUE(Shown("Consumable/Quantity"));
    EXPECT_FALSE(Shown("Consumable/Timer"));
    EXPECT_FALSE(Get<Image>("Consumable/Fill")->enabled());

    // The cooldown is started on the inventory user, not on the button. The view finds it on the
    // next frame because the bandage belongs to the Health family.
    user->UseItemWithCooldown(ItemFamilyType::Health, 4.0f);
    Frames(1);
    EXPECT_FALSE(Shown("Consumable/Quantity"));
    EXPECT_TRUE(Shown("Consumable/Timer"));
    // After one frame 3.98 s are left, which the label cuts to 3. The fill is 3.98 / 4 = 0.995,
    // within the tolerance below.
    EXPECT_EQ(Get<Text>("Consumable/Timer")->text(), "3s");
    EXPECT_TRUE(Get<Image>("Consumable/Fill")->enabled());
    EXPECT_NEAR(Get<Image>("Consumable/Fill")->fillAmount(), 0.99f, 0.011f);
    EXPECT_EQ(Get<Image>("Consumable/Icon")->color(), EquipmentUIButtonConsumableState::FADE);
    // The count keeps the faded colour even though its object is hidden at this point.
    EXPECT_EQ(Get<Text>("Consumable/Quantity")->color(), EquipmentUIButtonConsumableState::FADE);

    // Together with the frame before, 201 frames make 4.02 s, just past the 4 s cooldown.
    Frames(200);
    EXPECT_TRUE(Shown("Consumable/Quantity"));
    EXPECT_FALSE(Shown("Consumable/Timer"));
    EXPECT_FALSE(Get<Image>("Consumable/Fill")->enabled());
    EXPECT_EQ(Get<Image>("Consumable/Icon")->color(), Color::white());
}

// The berries' family is None, and a cooldown is started under that same value. Matching by family
// alone would find it, so None has to be treated as having no cooldown.
TEST_F(EquipmentUIButtonTest, AConsumableWithoutFamilyNeverShowsACooldown) {
    Put(1, "items/Berries", 2);
    button->Initialize(survivor);
    user->UseItemWithCooldown(ItemFamilyType::None, 5.0f);
    // Ten frames are 0.2 s of a 5 s cooldown, so one shown by mistake would still be visible.
    // Checking after each frame also catches a flicker.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_TRUE(Shown("Consumable/Quantity"));
        EXPECT_FALSE(Shown("Consumable/Timer"));
        EXPECT_EQ(Get<Image>("Consumable/Icon")->color(), Color::white());
    }
    EXPECT_EQ(consumable->FamilyType(), ItemFamilyType::None);
}

// The cooldown is already running when the button is initialized, so the overlay has to pick it up
// without having seen it start.
TEST_F(EquipmentUIButtonTest, TheCooldownOverlayCountsTheFamilyCooldownDownInWholeSeconds) {
    Put(1, "items/Bandage", 4);
    user->UseItemWithCooldown(ItemFamilyType::Health, 3.5f);
    button->Initialize(survivor);
    CooldownButtonUI* overlay = button->Cooldown();
    EXPECT_TRUE(overlay->CoolDownByFamily());
    // The remaining 3.5 s are taken over as 3 whole seconds, and the countdown below starts from
    // that 3.
    EXPECT_EQ(overlay->ActiveCooldown(), 3);
    Frames(1);
    EXPECT_EQ(Get<Text>("Cooldown/Text")->text(), "3");
    // One frame leaves 2.98 s, divided by the bandage's own 4 s cooldown rather than by the time
    // taken over, which gives 0.745.
    EXPECT_NEAR(Get<Image>("Cooldown/Fill")->fillAmount(), (3.0f - kFrame) / 4.0f, 0.001f);
    // Now 61 frames or 1.22 s have passed and 1.78 s are left. The label shows 2, so a second
    // already begun counts as whole.
    Frames(60);
    EXPECT_EQ(Get<Text>("Cooldown/Text")->text(), "2");
    overlay->ToggleCooldown(true);
    EXPECT_FALSE(overlay->TimerActive()) << "whatever the argument, the countdown stops";
}

// Counts redraws through the activations of the consumable view. One added stack can reach the
// button twice in a frame, as an inventory change and as an equipment change, and must cost one
// redraw.
TEST_F(EquipmentUIButtonTest, AStackAddedToTheSlotRedrawsOnceInThatFrameEvenWhenTheHandsChangeToo) {
    auto* counter = Part("Consumable")->AddComponent<ShowCounter>();
    button->Initialize(survivor);
    // Taken after Initialize, so that whatever the set-up itself shows is left out of the count.
    const int before = counter->shown;
    Put(1, "items/Bandage", 2);
    // The redraw happens inside the inventory call, with no frame run in between.
    EXPECT_EQ(counter->shown, before + 1);
    button->OnEquipmentChanged(nullptr, nullptr);
    EXPECT_EQ(counter->shown, before + 1) << "the inventory change already redrew this frame";
    // The suppression holds for the current frame, so a new frame has to begin before an equipment
    // change redraws again.
    Frames(1);
    button->OnEquipmentChanged(nullptr, nullptr);
    EXPECT_EQ(counter->shown, before + 2) << "a later equip redraws";

    // Changes of other slots leave this button alone.
    Put(2, "items/Knife", 1);
    // Slot 2 is not this button's slot, so filling it must not add to the count.
    EXPECT_EQ(counter->shown, before + 2);
}

// Goes through each look a button can take and demands that an idle one writes nothing to the UI.
// Code that sets text, colour or visibility every frame without comparing first would fail here.
TEST_F(EquipmentUIButtonTest, NothingIsWrittenToTheUiOverFramesInWhichNothingChanges) {
    struct Case {
        const char* name;
        const char* key;
        int quantity;
    };
    const Case cases[] = {
        {"empty", nullptr, 0},
        {"knife", "items/Knife", 1},
        {"grenades", "items/Grenade", 3},
        {"bandages", "items/Bandage", 2},
        {"rifle", "items/Rifle", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        equipment->Clear();
        // The hands are emptied along with the slots, so each case starts without a held weapon.
        helper->UnequipPrimaryItem();
        if (c.key != nullptr) {
            InventorySlot* slot = Put(1, c.key, c.quantity);
            if (std::string(c.key) == "items/Rifle") {
                RangedWeapon* rifle = MakeRifle(slot);
                helper->EquipPrimaryItem(rifle);
                // A half-full magazine keeps the reload button on show without a reload running,
                // so no countdown text is due.
                rifle->ReloadAmmo(0.5f, true);
            }
        }
        button->Initialize(survivor);
        // The first frames may still write while the new look settles. The counter is reset after
        // them, so the 100 frames that follow, 2 s of idling, are all that is measured.
        Frames(3);
        platform::UiWriteCounter::Reset();
        Frames(100);
        EXPECT_EQ(platform::UiWriteCounter::Count(), 0);
    }
}

}  // namespace
}  // namespace game
