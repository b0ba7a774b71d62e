// The HUD's small widgets: armour figure, battery and clock, progress bar,
// location label, hard-coin label and revive ring.
#include <gtest/gtest.h>

#include <memory>

#include "camera_hud/ArmorStatusUI.h"
#include "camera_hud/BatteryUI.h"
#include "camera_hud/GameplayProgressBarUI.h"
#include "camera_hud/HudPlayTesting.h"
#include "camera_hud/PlayerLocationUI.h"
#include "camera_hud/RevivePlayerTimeLeftForFloatingContextualAction.h"
#include "combat/DeathSequence.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/log/Debug.h"
#include "platform/math/Gradient.h"
#include "platform/services/DeviceInfo.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "platform/ui/UiTesting.h"
#include "player/SurvivorPlayer.h"
#include "presentation/BatterySavingMode.h"
#include "save/ProgressRecords.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"

namespace game {
namespace {

using testing::SetDeviceBattery;

using platform::GameObject;
using platform::Image;

class HudWidgetsTest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        BatterySavingMode::Reset();
        MissionDirectory::Reset();
        m_canvas = MakeCanvas();
    }
    void TearDown() override {
        BatterySavingMode::Reset();
        MissionDirectory::Reset();
        platform::Clock::UseSystemClock();
        UiTest::TearDown();
    }
    template <class T>
    T* Add(const char* name, platform::Rect rect = {0, 0, 100, 20}) {
        return MakeElement(m_canvas, name, rect)->AddComponent<T>();
    }
    static platform::Gradient RedToGreen() {
        platform::Gradient gradient;
        gradient.SetKeys({{platform::Color::red(), 0.0f}, {platform::Color::green(), 1.0f}},
                         {{1.0f, 0.0f}, {1.0f, 1.0f}});
        return gradient;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::Engine::RunFrame(0.02f);
    }

    platform::Canvas* m_canvas = nullptr;
};

TEST_F(HudWidgetsTest, ArmourShowsEveryPartWhileOneIsDamagedAndOnlyThatOneInRed) {
    GameObject* host = GameObject::Create("Player");
    SurvivorPlayer* player = host->AddComponent<SurvivorPlayer>();
    player->SetupPlayer(true, 0, "Ana", "player-1", 1, 0.0f, Teams::None);
    ASSERT_EQ(SurvivorPlayer::MainLocalPlayer(), player);
    std::unique_ptr<Inventory> worn = Inventory::EmptyEquipmentInventory();
    Inventory& equipment = *worn;
    player->SetEquipment(&equipment);

    ArmorStatusUI* armour = Add<ArmorStatusUI>("Armour");
    Image* head = Add<Image>("Head");
    Image* chest = Add<Image>("Chest");
    Image* legs = Add<Image>("Legs");
    Image* feet = Add<Image>("Feet");
    armour->SetParts(head, chest, legs, feet);

    armour->Refresh();
    EXPECT_FALSE(armour->AnyDamaged());
    for (Image* part : {head, chest, legs, feet})
        EXPECT_FALSE(part->enabled()) << "no damaged part: the figure is invisible";

    InventorySlot* chestSlot = nullptr;
    ASSERT_TRUE(equipment.GetSlot(InventorySlotType::Chest, chestSlot));
    InventoryItemSO vest;
    chestSlot->SetInventoryItem(&vest);
    chestSlot->SetQuantity(1);
    chestSlot->InventoryItemData()->SetDurabilityNormalized(0.25f);  // at the threshold
    armour->Refresh();
    EXPECT_TRUE(armour->AnyDamaged());
    for (Image* part : {head, chest, legs, feet})
        EXPECT_TRUE(part->enabled());
    EXPECT_TRUE(chest->color() == armour->DamagedColor());
    for (Image* part : {head, legs, feet})
        EXPECT_TRUE(part->color() == armour->ShadowColor());

    chestSlot->InventoryItemData()->SetDurabilityNormalized(0.3f);
    armour->Refresh();
    EXPECT_FALSE(chest->enabled());
    player->SetEquipment(nullptr);
}

TEST_F(HudWidgetsTest, BatteryFillFollowsTheLevelTurnsRedBelowFifteenPercentAndShowsTheClock) {
    platform::Clock::SetUtcNow(platform::DateTime(2024, 3, 5, 7, 4, 0));
    BatteryUI* battery = Add<BatteryUI>("Battery");
    Image* icon = Add<Image>("Icon");
    Image* fill = Add<Image>("Fill", {0, 0, 57, 10});
    fill->SetColor(platform::Color::green());
    auto* clock = Add<platform::Text>("Clock");
    GameObject* eco = MakeElement(m_canvas, "Eco", {0, 0, 10, 10});
    battery->SetParts(icon, fill, clock, eco);
    SetDeviceBattery(0.1f, false);
    Frames(1);  // Start
    EXPECT_FLOAT_EQ(battery->BatteryFillMax(), 57.0f);
    EXPECT_EQ(clock->text(), "07:04");
    EXPECT_NEAR(fill->rectTransform()->sizeDelta().x, (57.0f - 7.0f) * 0.1f + 7.0f, 0.01f);
    EXPECT_TRUE(fill->color() == platform::Color::red());
    EXPECT_FALSE(icon->fillCenter()) << "not charging";
    EXPECT_FALSE(eco->activeSelf());

    SetDeviceBattery(0.15f, true);
    Frames(60);  // the next check
    EXPECT_TRUE(fill->color() == platform::Color::green()) << "15% is the normal colour";
    EXPECT_TRUE(icon->fillCenter());

    BatterySavingMode::SetEnabled(true);
    Frames(1);  // switching battery saving refreshes at once
    EXPECT_TRUE(eco->activeSelf());

    SetDeviceBattery(-1.0f, false);
    Frames(60);
    EXPECT_TRUE(battery->UnknownMode());
    EXPECT_TRUE(fill->color() == BatteryUI::UNKNOWN);
    SetDeviceBattery(0.5f, false);
    Frames(60);
    EXPECT_FALSE(battery->UnknownMode());
    EXPECT_TRUE(fill->color() == platform::Color::green()) << "its own colour back";

    platform::testkit::ResetUiWriteCount();
    Frames(100);
    EXPECT_EQ(platform::testkit::UiWriteCount(), 0) << "nothing changed";
}

TEST_F(HudWidgetsTest, ProgressBarAndReviveRingTakeTheGradientColour) {
    GameplayProgressBarUI* bar = Add<GameplayProgressBarUI>("Bar");
    auto* slider = Add<platform::Slider>("Slider");
    Image* barFill = Add<Image>("BarFill");
    bar->SetParts(slider, barFill);
    bar->SetColorGradient(RedToGreen());
    bar->SetProgress(0.25f);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_NEAR(barFill->color().r, 0.75f, 0.001f);
    EXPECT_NEAR(barFill->color().g, 0.25f, 0.001f);

    auto* ring = Add<RevivePlayerTimeLeftForFloatingContextualAction>("Ring");
    Image* border = Add<Image>("Border");
    Image* tinted = Add<Image>("Tinted");
    ring->SetParts(border, {tinted});
    ring->SetTimeLeftColor(RedToGreen());
    ring->Refresh(0.5f);
    EXPECT_FLOAT_EQ(border->fillAmount(), 0.5f);
    EXPECT_NEAR(tinted->color().g, 0.5f, 0.001f);

    GameObject* downed = GameObject::Create("Downed");
    DeathSequence sequence;
    sequence.RegisterSteps();
    DyingStep& step = sequence.GetDyingStep();
    step.SetOwner(downed, &sequence);
    step.SetTimeLeftNormalized(0.75f);
    ring->SetDyingStep(&step);
    EXPECT_FLOAT_EQ(border->fillAmount(), 0.75f);
    step.SetTimeLeftNormalized(0.2f);
    Frames(1);
    EXPECT_FLOAT_EQ(border->fillAmount(), 0.2f) << "followed every frame";

    platform::Object::Destroy(downed);
    Frames(1);
    EXPECT_EQ(ring->GetDyingStep(), nullptr) << "the downed body is gone";
    ring->gameObject()->SetActive(false);
    ring->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(border->fillAmount(), 1.0f) << "enabled: full";
}

class PlayerLocationUITest : public HudWidgetsTest {
protected:
    void SetUp() override {
        HudWidgetsTest::SetUp();
        location = Add<PlayerLocationUI>("Location");
        parts.cityLocationParent = MakeElement(m_canvas, "City", {});
        parts.missionLocationParent = MakeElement(m_canvas, "Mission", {});
        parts.lockedMission = MakeElement(m_canvas, "Locked", {});
        parts.worldMapLocation = MakeElement(m_canvas, "WorldMap", {});
        parts.locationIconImage = Add<Image>("Icon");
        parts.locationText = Add<platform::Text>("Text");
        parts.genericMissionImage = MakeElement(m_canvas, "Generic", {});
        location->SetParts(parts);
    }
    // Which of the four groups show: city, mission, locked, world map.
    std::string Groups() const {
        std::string shown;
        for (GameObject* g : {parts.cityLocationParent, parts.missionLocationParent,
                              parts.lockedMission, parts.worldMapLocation})
            shown += g->activeSelf() ? '1' : '0';
        return shown;
    }

    PlayerLocationUI* location = nullptr;
    PlayerLocationUI::Parts parts;
};

TEST_F(PlayerLocationUITest, EachPlaceShowsItsGroupAndText) {
    struct Case {
        PlayerGamePlaces place;
        const char* groups;
        const char* key;
    };
    const Case cases[] = {
        {PlayerGamePlaces::City, "1000", "CITY_KEY"},
        {PlayerGamePlaces::WorldMap, "0001", "WORLD_MAP"},
        {PlayerGamePlaces::Traveling, "0001", "_TRAVELING"},
        {PlayerGamePlaces::None, "0010", "_UNKNOWN"},
    };
    for (const Case& c : cases) {
        location->SetLocation(c.place, "");
        EXPECT_EQ(Groups(), c.groups) << c.key;
        EXPECT_NE(parts.locationText->text().find(c.key), std::string::npos)
            << parts.locationText->text();
    }
    platform::LogCapture log;
    location->SetLocation(static_cast<PlayerGamePlaces>(9), "");
    EXPECT_TRUE(log.Contains("[ERROR] Unknown place to setup the PlayerLocationUI: 9"));
    EXPECT_EQ(Groups(), "0010");
    location->SetLocation(PlayerGamePlaces::InWorldMapMission, "");
    EXPECT_TRUE(log.Contains(
        "[WARNING] Can't setup mission location ui because the mission id is null or empty."));

    location->SetToggleLocationIcons(false);
    location->SetLocation(PlayerGamePlaces::City, "");
    EXPECT_EQ(Groups(), "0000") << "icons switched off";
}

TEST_F(PlayerLocationUITest, AMissionShowsItsIconOrTheLockedIconWithItsLevelName) {
    MissionConfig locked;
    locked.m_missionId = "m-locked";
    locked.m_worldMapNodeIndex = 7;
    locked.m_sceneInfo.SetLevelNameKey("LEVEL_FOREST");
    MissionConfig open;
    open.m_missionId = "m-open";
    open.m_worldMapNodeIndex = 3;
    open.m_icon = "icons/mission";
    open.m_sceneInfo.SetLevelNameKey("LEVEL_TOWN");
    MissionDirectory::Initialize({&locked, &open});
    GameObject* host = GameObject::Create("Player");
    SurvivorPlayer* player = host->AddComponent<SurvivorPlayer>();
    player->SetupPlayer(true, 0, "Ana", "player-1", 1, 0.0f, Teams::None);
    player->UserMissionConnectionData().ConnectionsId().emplace_back(2, 3);

    location->SetLocation(PlayerGamePlaces::InWorldMapMission, "m-locked");
    EXPECT_EQ(Groups(), "0010");
    EXPECT_NE(parts.locationText->text().find("LEVEL_FOREST"), std::string::npos);

    location->SetLocation(PlayerGamePlaces::InWorldMapMission, "m-open");
    EXPECT_EQ(Groups(), "0100");
    EXPECT_EQ(parts.locationIconImage->sprite(), "icons/mission");
    EXPECT_TRUE(parts.locationIconImage->gameObject()->activeSelf());
    EXPECT_FALSE(parts.genericMissionImage->activeSelf());
    EXPECT_NE(parts.locationText->text().find("LEVEL_TOWN"), std::string::npos);

    location->SetLocation(PlayerGamePlaces::InWorldMapMission, "m-unknown");
    EXPECT_EQ(Groups(), "0100") << "developer mode shows the id";
    EXPECT_EQ(parts.locationText->text(), "m-unknown");
    EXPECT_TRUE(parts.genericMissionImage->activeSelf());
}

}  // namespace
}  // namespace game
