// The gameplay HUD played headless: the shipped HUD template in a game UI,
// the survivor spawned by the player's initialisation and registered with
// the HUD through the game UI, and what a player sees on it while the
// survivor walks, is hit, gains experience, holds a knife, eats, meets a
// zombie and opens the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "actors/progress/LevelUpUI.h"
#include "actors/progress/TableExperienceModule.h"
#include "camera_hud/BatteryUI.h"
#include "camera_hud/EquipmentUIButton.h"
#include "camera_hud/EquipmentUIButtonConsumableState.h"
#include "camera_hud/EquipmentUIButtonWeaponState.h"
#include "camera_hud/HudPlayTesting.h"
#include "camera_hud/MenuDropdownWindow.h"
#include "camera_hud/MiniMap.h"
#include "camera_hud/MiniMapMarker.h"
#include "camera_hud/NotificationControllerUI.h"
#include "camera_hud/PlayerUI.h"
#include "camera_hud/SurvivorInfoUI.h"
#include "combat/Damage.h"
#include "core/grid/GridEntity.h"
#include "core/input/InputController.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ConditionController.h"
#include "needs/ConditionsUI.h"
#include "needs/VitalState.h"
#include "needs/VitalStatesController.h"
#include "needs/VitalStatesUI.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/TouchJoystick.h"
#include "platform/io/Application.h"
#include "platform/math/Quaternion.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/services/DeviceInfo.h"
#include "platform/time/Clock.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTesting.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayFixture.h"
#include "presentation/BatterySavingMode.h"
#include "ui/GameUI.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/VantorText.h"
#include "world_map/QuestNotificationUI.h"

namespace game {
namespace {

using testing::SetDeviceBattery;

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using testing::kFrame;

// The hand slots the HUD's equipment buttons show, and the slots worn
// gear goes into, as in the shipped equipment.
constexpr const char* kInventories = R"({ "assets": [
  { "id": "Global", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Global Inventory", "m_inventoryType": "Global",
      "m_inventory": [ { "m_slotType": 2 }, { "m_slotType": 2 } ] } },
  { "id": "Equipment", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Equipment Inventory", "m_inventoryType": "Equipment",
      "m_inventory": [ { "m_slotType": 8, "m_autoApply": true },
        { "m_slotType": 128, "m_autoApply": true, "m_slotTag": "MainItem" },
        { "m_slotType": 132, "m_autoApply": true, "m_slotTag": "SecondaryItem" } ] } },
  { "id": "Bag", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Bag Inventory", "m_inventoryType": "Bag",
      "m_inventory": [ { "m_slotType": 2 }, { "m_slotType": 2 } ] } },
  { "id": "Safe", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Safe Inventory", "m_inventoryType": "Safe",
      "m_inventory": [ { "m_slotType": 2 } ] } }
] })";

constexpr const char* kItems = R"({ "assets": [
  { "id": "Knife", "type": "WeaponSO", "m_id": "MeleeSlashOnehandMachete", "m_category": "Weapon",
    "m_icon": "icon-knife", "m_weaponType": "Melee", "m_slotType": "MainWeapon",
    "m_maxStackPerSlot": 1 },
  { "id": "Salve", "type": "ConsumableSO", "m_id": "KingsSalve", "m_category": "Consumable",
    "m_icon": "icon-salve", "m_maxStackPerSlot": 10, "m_itemsActionType": "Usable",
    "m_slotType": "UsableItem", "m_familyCooldown": "Health", "m_cooldown": 3.0,
    "m_lifeToAdd": 10 }
] })";

// The game UI of the play scenes, holding the shipped HUD on its gameplay
// canvas as the master gameplay template does.
constexpr const char* kGameUI = R"({ "name": "Game UI",
  "components": [
    { "type": "GameUI", "m_uiLayers": [
        { "m_layerType": "Floating", "m_canvas": "Floating" },
        { "m_layerType": "Gameplay", "m_canvas": "Gameplay" },
        { "m_layerType": "WindowLevel1", "m_canvas": "Level1", "m_autoHide": true } ],
      "m_gamePLayUis": [ "Gameplay/PlayerUI" ] },
    { "type": "WindowManager" } ],
  "children": [
    { "name": "Floating", "components": [ { "type": "RectTransform" }, { "type": "Canvas" },
                                         { "type": "CanvasGroup" } ] },
    { "name": "Gameplay", "components": [ { "type": "RectTransform" }, { "type": "Canvas" },
                                         { "type": "CanvasGroup" } ],
      "children": [ { "template": "PlayerUI" } ] },
    { "name": "Level1", "components": [ { "type": "RectTransform" }, { "type": "Canvas" },
                                       { "type": "CanvasGroup" } ] } ] })";

class HudPlayTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "persistent");
        platform::PlayerPrefs::DeleteAll();
        BatterySavingMode::Reset();
        WriteFile("definitions/inventories/player.json", kInventories);
        WriteFile("definitions/items/items.json", kItems);
        CopyShippedTemplate("PlayerUI");
        WriteFile("templates/Game UI.json", kGameUI);
        std::string level = testing::kLevel;
        level.insert(level.find('[') + 1, R"(
  { "template": "Game UI" },)");
        WriteFile("scenes/Level.json", level);
        experience.m_experienceTable.m_tableKeys = {
            {1, 0.0f}, {2, 100.0f}, {3, 250.0f}, {4, 450.0f}};
    }
    void TearDown() override {
        platform::PlayerPrefs::DeleteAll();
        platform::Clock::UseSystemClock();
        BatterySavingMode::Reset();
        SurvivorPlayTest::TearDown();
        platform::Application::SetPersistentDataPath({});
    }

    // The level with its game UI, the survivor registered with the HUD.
    void PlayHud() {
        Play();
        if (HasFatalFailure())
            return;
        player->SetTableExperience(&experience);
        hud = PlayerUI::Instance();
        ASSERT_NE(hud, nullptr) << "the game UI holds the shipped HUD";
        ASSERT_TRUE(hud->HasMainPlayer()) << "the spawned survivor was registered with the HUD";
        ASSERT_EQ(hud->GetSurvivor(), survivor);
        Frames(2, kFrame);
    }

    // The HUD's widget of type T; fails the test when the shipped HUD has
    // none.
    template <class T>
    T* Widget(const char* what) const {
        T* widget = hud->gameObject()->GetComponentInChildren<T>(true);
        EXPECT_NE(widget, nullptr) << "the shipped HUD shows " << what;
        return widget;
    }
    template <class T>
    std::vector<T*> Widgets() const {
        return hud->gameObject()->GetComponentsInChildren<T>(true);
    }

    PlayerUISections* Section(PlayerUISectionType type) const {
        for (PlayerUISections* section : Widgets<PlayerUISections>())
            if (section->SectionType() == type)
                return section;
        return nullptr;
    }

    // A blow of `amount` from a zombie, through the survivor's damage target.
    void Hit(float amount) {
        Damage blow(1, amount, DamageDoerTypes::RemoteDamageDoer, DamageGroups::All,
                    Vector3(0, 0, -1), DamageSourceTypes::MeleeWeapon, FXMaterials::Flesh,
                    FXHitTypes::Blunt, DeathType::Normal, AmputableOptionTypes::Separate, nullptr,
                    Vector3(), Vector3(0, 0, 1), amount, amount, AttackDirections::Left,
                    HitForceTypes::Light, FXHitIntensities::Normal, DamageTypes::Melee,
                    DeathHitPresetTypes::Generic, false, 0.0f, 0.0f);
        auto* target = survivor->GetComponent<PlayerDamageTarget>();
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->ApplyDamageFinal_(blow, true, true, true, false, false));
    }

    // An item of the fixture's definitions put into the survivor's equipment
    // slot, as dragging it there from the bag does.
    void Equip(int slot, const char* key, int quantity) {
        const auto* item = platform::AssetDatabase::Load<InventoryItemSO>(key);
        ASSERT_NE(item, nullptr) << key;
        Inventory* bag = survivor->GetBag();
        InventorySlot* looted = bag->AddItemInFirstFreeSpot(
            InventorySlot(InventorySlotType::All, item, quantity, Rarity::None, 1.0f, nullptr));
        ASSERT_NE(looted, nullptr);
        ASSERT_TRUE(player->Equipment()->AddItemAndRemoveFromPreviousInventory(slot, *looted));
    }

    EquipmentUIButton* ButtonForSlot(int slot) const {
        for (EquipmentUIButton* button : Widgets<EquipmentUIButton>())
            if (button->InventoryIndex() == slot)
                return button;
        return nullptr;
    }

    static std::string TextOf(const platform::Text* text) {
        if (const auto* vantor = dynamic_cast<const VantorText*>(text))
            return vantor->text();
        return text != nullptr ? text->text() : std::string();
    }

    TableExperienceModule experience;
    PlayerUI* hud = nullptr;
};

TEST_F(HudPlayTest, SwitchingTheMovementSectionHidesTheJoystickAndBarsItsInput) {
    PlayHud();
    PlayerUISections* movement = Section(PlayerUISectionType::Movement);
    ASSERT_NE(movement, nullptr) << "the shipped HUD has a Movement section";
    auto* joystick = movement->gameObject()->GetComponentInChildren<platform::TouchJoystick>();
    ASSERT_NE(joystick, nullptr) << "the Movement section holds the on-screen joystick";
    auto* input = survivor->GetComponent<InputController>();
    ASSERT_NE(input, nullptr);

    // The device's input player, which the joystick feeds; a finger holds
    // the joystick forward all along.
    platform::Input::AddPlayer(0);
    joystick->Touch(1, {0.0f, 1.0f});
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return HorizontalSpeed() > 3.0f; }, 100, kFrame))
        << "the HUD's joystick walks the survivor";
    EXPECT_TRUE(input->AnyUserInput());

    hud->ToggleSelectedSections(PlayerUISectionType::Movement, false);
    Frames(2, kFrame);
    platform::CanvasGroup* group = movement->CanvasGroup();
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->interactable());
    EXPECT_FALSE(group->blocksRaycasts()) << "a finger no longer reaches the joystick";
    EXPECT_FALSE(input->AnyUserInput()) << "the stick no longer counts as the player's input";

    hud->ToggleSelectedSections(PlayerUISectionType::Movement, true);
    Frames(2, kFrame);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(group->blocksRaycasts());
    EXPECT_TRUE(input->AnyUserInput());
    joystick->Release();
}

TEST_F(HudPlayTest, AHitDropsTheLifeSliderAndShowsADeltaBarThatFades) {
    PlayHud();
    SurvivorInfoUI* panel = hud->SurvivorInfo();
    ASSERT_NE(panel, nullptr) << "the shipped HUD has the survivor panel";
    EXPECT_EQ(panel->BoundSurvivor(), survivor);
    std::vector<VantorText*> texts = panel->gameObject()->GetComponentsInChildren<VantorText>(true);
    bool named = false;
    for (VantorText* text : texts)
        named = named || text->text() == "Ana";
    EXPECT_TRUE(named) << "the panel shows the survivor's name";

    // The panel's sliders as they read before the hit.
    std::vector<platform::Slider*> sliders =
        panel->gameObject()->GetComponentsInChildren<platform::Slider>(true);
    ASSERT_FALSE(sliders.empty()) << "the panel shows its bars";
    EXPECT_FALSE(panel->LifeDeltaRunning()) << "the first reading shows no delta";

    Hit(30.0f);
    Frames(1, kFrame);
    platform::Slider* life = nullptr;
    for (platform::Slider* slider : sliders)
        if (std::fabs(slider->value() - 0.7f) < 1e-4f)
            life = slider;
    ASSERT_NE(life, nullptr) << "a slider of the panel shows the life left, 70 of 100";
    EXPECT_TRUE(panel->LifeDeltaRunning()) << "the lost life shows as a delta bar";
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return !panel->LifeDeltaRunning(); },
        static_cast<int>(SurvivorInfoUI::DELTA_TIME / kFrame) + 5, kFrame))
        << "the delta bar fades out within its time";
    EXPECT_NEAR(life->value(), 0.7f, 1e-4f);
}

TEST_F(HudPlayTest, ThePanelShowsTheSurvivorsNeedBarsAndItsConditionIcons) {
    PlayHud();
    ASSERT_FALSE(HasFatalFailure());
    SurvivorInfoUI* panel = hud->SurvivorInfo();
    ASSERT_NE(panel, nullptr);
    VitalStatesUI* needBars = panel->VitalStates();
    ConditionsUI* conditionList = panel->Conditions();
    ASSERT_NE(needBars, nullptr) << "the shipped panel hosts the need bars";
    ASSERT_NE(conditionList, nullptr) << "the shipped panel hosts the condition list";

    ConditionSO fire;
    fire.m_conditionType = ConditionTypes::Fire;
    fire.m_icon = "icons/fire";
    ItemDatabase* database = ItemDatabase::Instance();
    if (database == nullptr)
        database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
    database->SetConditions({&fire});
    database->Init();
    auto* needs = survivor->gameObject()->AddComponent<VitalStatesController>();
    std::vector<std::unique_ptr<VitalState>> states;
    for (VitalStateTypes type : {VitalStateTypes::Hungry, VitalStateTypes::Thirst,
                                 VitalStateTypes::Poo, VitalStateTypes::Pee})
        states.push_back(std::make_unique<VitalState>(type));
    needs->SetVitalStates(std::move(states));
    auto* conditions = survivor->gameObject()->AddComponent<ConditionController>();
    panel->Initialize(survivor);

    needs->GetVitalState(VitalStateTypes::Hungry)->SetValue(25.0f);
    Frames(10, kFrame);
    bool hungerShown = false;
    for (VitalStateUITemplate* bar : needBars->Templates()) {
        if (bar != nullptr && bar->Type() == VitalStateTypes::Hungry &&
            bar->gameObject()->activeInHierarchy() && bar->PercentageImage() != nullptr)
            hungerShown = std::fabs(bar->PercentageImage()->fillAmount() - 0.25f) < 1e-4f;
    }
    EXPECT_TRUE(hungerShown) << "the hunger bar shows a quarter";

    conditions->AddCondition(ConditionTypes::Fire, 10.0f, -1, true);
    auto shownIcons = [&] {
        int shown = 0;
        for (const auto& icon : conditionList->PoolIcons())
            shown += icon && icon->gameObject()->activeInHierarchy() &&
                     icon->ShownCondition() != nullptr &&
                     icon->ShownCondition()->Type() == ConditionTypes::Fire;
        return shown;
    };
    EXPECT_EQ(shownIcons(), 1) << "the local player's condition shows in the panel";
    conditions->RemoveCondition(ConditionTypes::Fire, true, true);
    EXPECT_EQ(shownIcons(), 0);
}

TEST_F(HudPlayTest, ExperienceFillsTheBarWithADeltaAndALevelUpFlashes) {
    PlayHud();
    SurvivorInfoUI* panel = hud->SurvivorInfo();
    ASSERT_NE(panel, nullptr);
    player->AddExperience(50.0f, "Kill");
    Frames(1, kFrame);
    EXPECT_TRUE(panel->ExpDeltaRunning());
    EXPECT_FALSE(panel->LevelUpFlashRunning());

    player->AddExperience(60.0f, "Kill");  // 110: level 2
    Frames(1, kFrame);
    EXPECT_EQ(player->Level(), 2);
    EXPECT_TRUE(panel->LevelUpFlashRunning());
    bool levelShown = false;
    for (VantorText* text : panel->gameObject()->GetComponentsInChildren<VantorText>(true))
        levelShown = levelShown || text->text() == "2";
    EXPECT_TRUE(levelShown) << "the panel shows the new level";
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return !panel->LevelUpFlashRunning() && !panel->ExpDeltaRunning(); },
        static_cast<int>(2.0f * SurvivorInfoUI::LEVEL_UP_TIME / kFrame) + 5, kFrame))
        << "the flash and the delta bar end by themselves";
}

TEST_F(HudPlayTest, TheBatteryAndClockShowTheTimeAndALowBatteryInRed) {
    platform::Clock::SetUtcNow(platform::DateTime(2026, 3, 14, 9, 5, 0));
    SetDeviceBattery(0.1f, false);
    PlayHud();
    auto* battery = Widget<BatteryUI>("the battery and clock");
    ASSERT_NE(battery, nullptr);
    player->OptionsData().SetEnableBatteryAndTime(true);
    hud->CheckBatteryAndClock();
    ASSERT_NE(hud->BatteryAndClock(), nullptr);
    EXPECT_TRUE(hud->BatteryAndClock()->activeInHierarchy()) << "shown as the options ask";
    Frames(static_cast<int>(BatteryUI::CHECK_INTERVAL / kFrame) + 2, kFrame);
    const platform::DateTime now = platform::Clock::Now();
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", now.Hour(), now.Minute());
    bool timeShown = false;
    bool redFill = false;
    for (platform::Text* text :
         battery->gameObject()->GetComponentsInChildren<platform::Text>(true))
        timeShown = timeShown || TextOf(text) == clock;
    for (platform::Image* image :
         battery->gameObject()->GetComponentsInChildren<platform::Image>(true))
        redFill = redFill || image->color() == platform::Color::red();
    EXPECT_TRUE(timeShown) << "the clock reads " << clock;
    EXPECT_TRUE(redFill) << "a battery at 10% fills in red";

    player->OptionsData().SetEnableBatteryAndTime(false);
    hud->CheckBatteryAndClock();
    EXPECT_FALSE(hud->BatteryAndClock()->activeInHierarchy());
}

TEST_F(HudPlayTest, TheEquipmentButtonsShowTheHeldKnifeAndTheSalvesCountAndCooldown) {
    PlayHud();
    EquipmentUIButton* main = ButtonForSlot(1);
    EquipmentUIButton* second = ButtonForSlot(2);
    ASSERT_NE(main, nullptr) << "the shipped HUD has a button for the main hand";
    ASSERT_NE(second, nullptr) << "the shipped HUD has a button for the second hand";
    EXPECT_TRUE(main->Initialized());

    Equip(1, "items/Knife", 1);
    survivor->UseInventorySlotItem(player->Equipment()->GetSlot(1), true);
    Frames(10, kFrame);
    ASSERT_NE(main->WeaponState(), nullptr);
    EXPECT_TRUE(main->WeaponState()->IsOn());
    ASSERT_NE(main->WeaponState()->Icon(), nullptr);
    EXPECT_EQ(main->WeaponState()->Icon()->sprite(), "icon-knife");
    ASSERT_NE(main->Highlighted(), nullptr);
    EXPECT_TRUE(main->Highlighted()->activeInHierarchy()) << "the knife is in the hands";
    EXPECT_TRUE(hud->IsMelee());
    EXPECT_TRUE(hud->RangedButton() == nullptr || !hud->RangedButton()->activeSelf())
        << "a knife keeps the melee controls";

    Equip(2, "items/Salve", 3);
    Frames(2, kFrame);
    EquipmentUIButtonConsumableState* salve = second->ConsumableState();
    ASSERT_NE(salve, nullptr);
    EXPECT_TRUE(salve->gameObject()->activeInHierarchy());
    EXPECT_EQ(salve->Icon()->sprite(), "icon-salve");
    EXPECT_EQ(TextOf(salve->Quantity()), "x3");

    survivor->GetComponent<PlayerDamageTarget>()->OverrideHealth(50.0f, true);
    survivor->UseInventoryItem(player->Equipment()->GetSlot(2), false);
    Frames(2, kFrame);
    EXPECT_EQ(TextOf(salve->Quantity()), "x2");
    ASSERT_NE(salve->TimerText(), nullptr);
    EXPECT_TRUE(salve->TimerText()->gameObject()->activeInHierarchy())
        << "the cooldown's time left replaces the count";
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return !salve->TimerText()->gameObject()->activeInHierarchy(); },
        static_cast<int>(3.0f / kFrame) + 10, kFrame))
        << "the count comes back once the family's cooldown is over";
}

TEST_F(HudPlayTest, TheMiniMapPlacesAZombieAlongTheCamerasFlattenedAxes) {
    PlayHud();
    MiniMap* map = Widget<MiniMap>("the minimap");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(MiniMap::Instance(), map);
    ASSERT_TRUE(map->HasPlayerTransform()) << "the spawned survivor is the map's centre";

    // The camera turned 90 degrees about the vertical: the world's -z is the
    // map's right, +x its up.
    auto* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->transform()->SetRotation(platform::Quaternion::Euler(45.0f, 90.0f, 0.0f));
    GameObject* zombie = GameObject::Create("Zombie");
    zombie->transform()->SetPosition(survivor->transform()->position() + Vector3(2.0f, 0.0f, 1.0f));
    auto* entity = zombie->AddComponent<GridEntity>();
    entity->SetIcon(EntityIconType::Enemy);
    ASSERT_TRUE(map->RegisterEntity(entity, false, -1)) << "the shipped minimap draws enemies";
    Frames(2, kFrame);

    const MiniMapEntity* drawn = map->FindMapEntity(entity);
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(drawn->m_marker.Get(), nullptr);
    auto* icon = drawn->m_marker->Icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->enabled());
    // The marker relative to the survivor's, in map units.
    auto* root = icon->rectTransform();
    const Vector3 offset = zombie->transform()->position() - survivor->transform()->position();
    const Vector3 right{0.0f, 0.0f, -1.0f};
    const Vector3 forward{1.0f, 0.0f, 0.0f};
    const Vector2 expected{Vector3::Dot(offset, right) * map->RadiusScale(),
                           Vector3::Dot(offset, forward) * map->RadiusScale()};
    const Vector3 p = survivor->transform()->position();
    const Vector2 centre{Vector3::Dot(p, right) * map->RadiusScale(),
                         Vector3::Dot(p, forward) * map->RadiusScale()};
    const Vector2 placed = root->anchoredPosition() - centre;
    EXPECT_NEAR(placed.x, expected.x, 1e-2f);
    EXPECT_NEAR(placed.y, expected.y, 1e-2f);
}

TEST_F(HudPlayTest, TheMenuOpensWithItsFadeAndShowsTheFirstTimeBadges) {
    platform::PlayerPrefs::SetInt("TooltipShop", 1);
    PlayHud();
    MenuDropdownWindow* menu = hud->MenuDropdownWindow();
    ASSERT_NE(menu, nullptr) << "the shipped HUD has the menu";
    ASSERT_NE(menu->MenuCanvas(), nullptr);
    EXPECT_TRUE(menu->Hide());
    EXPECT_FLOAT_EQ(menu->MenuCanvas()->alpha(), 0.0f);
    MenuDropdownButton* shop = menu->Entry(MenuDropdownButtonType::Shop);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->Tooltip(), nullptr);
    EXPECT_TRUE(shop->Tooltip()->activeSelf()) << "the shop's first-time badge";
    MenuDropdownButton* quests = menu->Entry(MenuDropdownButtonType::Quest);
    if (quests != nullptr && quests->Tooltip() != nullptr) {
        EXPECT_FALSE(quests->Tooltip()->activeSelf()) << "no badge without its preference";
    }
    ASSERT_NE(menu->ButtonTooltip(), nullptr);
    EXPECT_TRUE(menu->ButtonTooltip()->activeInHierarchy())
        << "the closed menu's button shows that an entry has a badge";

    menu->HideMenuOnClickEvent(nullptr);
    EXPECT_FALSE(menu->Hide());
    Frames(1, kFrame);
    EXPECT_TRUE(menu->IsAnimating());
    const float early = menu->MenuCanvas()->alpha();
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 1.0f) << "the menu fades in";
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !menu->IsAnimating(); },
                                           static_cast<int>(menu->AnimationTime() / kFrame) + 5,
                                           kFrame));
    EXPECT_FLOAT_EQ(menu->MenuCanvas()->alpha(), 1.0f);
}

TEST_F(HudPlayTest, TwoLevelUpsAtOnceShowTheirBannersOneAfterTheOther) {
    PlayHud();
    auto* notifications = Widget<NotificationControllerUI>("the notification banners");
    ASSERT_NE(notifications, nullptr);
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return notifications->GetSurvivorPlayer() == player; }, 20, kFrame));
    LevelUpUI* banner = notifications->GetLevelUpUI();
    ASSERT_NE(banner, nullptr);
    const float length = banner->GetTimeLenght();
    ASSERT_GT(length, 0.0f) << "the banner has an animation";

    player->AddExperience(120.0f, "Kill");  // level 2
    player->AddExperience(150.0f, "Kill");  // level 3
    ASSERT_EQ(player->Level(), 3);
    // The banner's level text, frame by frame, while it shows.
    std::vector<std::string> shown;
    std::vector<float> starts;
    const int frames = static_cast<int>((2.0f * length + 2.0f) / kFrame);
    for (int i = 0; i < frames; ++i) {
        Frames(1, kFrame);
        if (!banner->gameObject()->activeInHierarchy())
            continue;
        std::string level;
        for (VantorText* text : banner->gameObject()->GetComponentsInChildren<VantorText>(true))
            if (text->text() == "2" || text->text() == "3")
                level = text->text();
        if (shown.empty() || shown.back() != level) {
            shown.push_back(level);
            starts.push_back(static_cast<float>(i) * kFrame);
        }
    }
    ASSERT_EQ(shown, (std::vector<std::string>{"2", "3"})) << "one banner per level, in order";
    EXPECT_GE(starts[1] - starts[0], length + notifications->OffsetBetweenAnimations() - kFrame)
        << "the second waits for the first and the pause";
}

TEST_F(HudPlayTest, NothingIsWrittenToTheHudOverAHundredQuietFrames) {
    PlayHud();
    Equip(1, "items/Knife", 1);
    Equip(2, "items/Salve", 2);
    // A zombie standing on the map.
    GameObject* zombie = GameObject::Create("Zombie");
    zombie->transform()->SetPosition(survivor->transform()->position() + Vector3(3.0f, 0.0f, 2.0f));
    auto* entity = zombie->AddComponent<GridEntity>();
    entity->SetIcon(EntityIconType::Enemy);
    ASSERT_NE(MiniMap::Instance(), nullptr);
    ASSERT_TRUE(MiniMap::Instance()->RegisterEntity(entity, false, -1));
    Frames(30, kFrame);
    platform::testkit::ResetUiWriteCount();
    Frames(100, kFrame);
    EXPECT_EQ(platform::testkit::UiWriteCount(), 0);
}

}  // namespace
}  // namespace game
