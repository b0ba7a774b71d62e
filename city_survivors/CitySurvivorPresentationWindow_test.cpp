// The recruit's passport window on a small game UI: what it needs to open,
// what the passport shows of the recruit, its equipment and its namesakes,
// the survivor the recruit analytics report, and a return from a window
// stacked over it.
#include "city_survivors/CitySurvivorPresentationWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/CityData.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorIdCode.h"
#include "city_survivors/ColorPaletteSO.h"
#include "flow/GameController.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlot.h"
#include "platform/object/GameObject.h"
#include "player/SurvivorPlayer.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/popups/PopupsTestSupport.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;

class PassportIcon : public InventoryItemSO {
public:
    PassportIcon() { m_icon = "icons/Crowbar"; }
};

// Builds a whole passport window by hand for each test: every text, button, image and slot is
// created and wired through the SetParts calls, so a part the window starts to rely on has to be
// added in SetUp too. The tests fill the recruit and the city first and then call Open, since the
// passport is filled on opening.
class PresentationWindowTest : public testing::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The service keeps the address of a fixture member, so TearDown has to reset it before
        // the tracker is destroyed.
        AnalyticsService::Initialize(&tracker);
        // The main local player is shared between tests; it is cleared before a new one is
        // registered here, and again in TearDown.
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        GameController* game = GameObject::Create("Game")->AddComponent<GameController>();
        player = game->RegisterNewPlayer(true, "Me", "me", 1, 0.0f, Teams::TeamA);

        // The four logo colours all differ, so a logo tinted for another rarity cannot match the
        // one expected for R3.
        palette.m_citySurvivorRarityColorsPresentationLogoPalette = {{0.1f, 0.1f, 0.1f, 1},
                                                                     {0.2f, 0.3f, 0.4f, 1},
                                                                     {0.5f, 0.6f, 0.7f, 1},
                                                                     {0.9f, 0.8f, 0.7f, 1}};
        palette.m_citySurvivorRarityColorsPresentationPassportPalette = {
            {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
        // The window is given no palette itself; the colours are handed to the item database
        // alone, and this must happen before a window opens.
        auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetGameColors(&palette);

        window = AddWindow<CitySurvivorPresentationWindow>(WindowTypes::CitySurvivorPresentation,
                                                           "Presentation");
        passport = Child(window->gameObject(), "Passport")
                       ->AddComponent<CitySurvivorPreviewInfoDataModule>();
        CitySurvivorInfoDataModuleBase::Parts parts;
        parts.nameText = Label(passport, "Name");
        parts.greenButton = MakeButton(passport, "Hire");
        parts.redButton = MakeButton(passport, "Discard");
        passport->SetParts(parts);
        auto* equipment = Child(passport->gameObject(), "Equipment")
                              ->AddComponent<CitySurvivorEquipPreviewModule>();
        std::vector<CitySurvivorEquipmentSlotPreview*> slots;
        // Two slots are enough to show both states side by side: a test fills equipment slot 0 and
        // leaves slot 1 empty.
        for (int i = 0; i < 2; ++i) {
            auto* slot = Child(equipment->gameObject(), "Slot" + std::to_string(i))
                             ->AddComponent<CitySurvivorEquipmentSlotPreview>();
            slot->SetParts(Label<platform::Image>(slot, "Icon"), Label(slot, "Empty"),
                           {Label<platform::Image>(slot, "Bar")});
            slots.push_back(slot);
        }
        equipment->SetSlots(slots);
        passport->SetPassportParts(Label(passport, "Code"), Label(passport, "Line"),
                                   Child(passport->gameObject(), "Stamp"), equipment);
        logo = Label<platform::Image>(window, "Logo");
        // An alpha of 0.25 differs from the alpha of 1 in the palette entries, which lets a test
        // tell a kept alpha from an overwritten one.
        logo->SetColor({1, 1, 1, 0.25f});
        window->SetParts(passport, Label(window, "Count"), {logo});
        Start({window});

        // The fixture owns the recruit and passes it to the window as a plain pointer. It is not
        // in the player's city list, so it counts neither as a city survivor nor as its own
        // namesake.
        recruit = std::make_unique<CitySurvivorData>(1234, "recruit-1", Rarity::R3);
        recruit->SetName("Ana");
    }
    void TearDown() override {
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        AnalyticsService::ResetForTests();
        PopupTest::TearDown();
    }
    // Returns whether the directory opened the window. The opened pointer is dropped, because the
    // tests look at the window built in SetUp.
    bool Open(bool anim = true) {
        Window* opened = nullptr;
        return WindowDirectory::OpenCitySurvivorPresentationWindow(WindowOpenModes::Single, player,
                                                                   recruit.get(), anim, opened);
    }
    // Adds a survivor with a fresh id, so two calls with the same name give two separate
    // namesakes. The player's city takes ownership of the record.
    void AddToCity(const std::string& name) {
        auto survivor = std::make_unique<CitySurvivorData>(CitySurvivorData::NewUniqueID());
        survivor->SetName(name);
        player->CityData().m_citySurvivorsData.push_back(std::move(survivor));
    }

    testing::RecordingTracker tracker;
    ColorPaletteSO palette;
    SurvivorPlayer* player = nullptr;
    CitySurvivorPresentationWindow* window = nullptr;
    CitySurvivorPreviewInfoDataModule* passport = nullptr;
    platform::Image* logo = nullptr;
    std::unique_ptr<CitySurvivorData> recruit;
    PassportIcon icon;
};

TEST_F(PresentationWindowTest, OpeningNeedsTheRecruitThePlayerAndThePresentationFlag) {
    // Each pass leaves out one of the three parameters and sets the other two, so a refusal can
    // only come from the one named in the trace.
    for (std::string_view missing : {CitySurvivorPresentationWindow::CITY_SURVIVOR_DATA,
                                     CitySurvivorPresentationWindow::SURVIVOR_PLAYER,
                                     CitySurvivorPresentationWindow::PRESENTATION_ANIM}) {
        SCOPED_TRACE(missing);
        auto parameters = MakeWindowParameters();
        if (missing != CitySurvivorPresentationWindow::CITY_SURVIVOR_DATA)
            parameters->Set(CitySurvivorPresentationWindow::CITY_SURVIVOR_DATA, recruit.get());
        if (missing != CitySurvivorPresentationWindow::SURVIVOR_PLAYER)
            parameters->Set(CitySurvivorPresentationWindow::SURVIVOR_PLAYER, player);
        if (missing != CitySurvivorPresentationWindow::PRESENTATION_ANIM)
            parameters->Set(CitySurvivorPresentationWindow::PRESENTATION_ANIM, true);
        // A new capture for each pass keeps an error logged for an earlier key from satisfying the
        // check for this one.
        platform::LogCapture log;
        // Initialize is called directly, without the directory, so that the parameter set can be
        // incomplete.
        EXPECT_FALSE(window->Initialize(WindowOpenModes::Single, parameters));
        EXPECT_TRUE(log.Contains(platform::LogType::Error, std::string(missing)));
    }
    // The same window must still open after three refusals: a failed Initialize may not leave it
    // unusable.
    EXPECT_TRUE(Open());
}

TEST_F(PresentationWindowTest, PassportShowsTheRecruitItsEquipmentAndRarityColours) {
    // The item goes in before Open, so the first fill of the passport has to pick it up.
    recruit->Inventory()->GetSlot(0)->SetInventoryItemData(
        std::make_shared<InventoryItemData>(&icon, 1, Rarity::R1, 1.0f));
    // Bob has another name than the recruit: he raises the survivor count to 1 but leaves the
    // namesake count at 0.
    AddToCity("Bob");
    ASSERT_TRUE(Open());

    EXPECT_EQ(passport->NameText()->text(), "Ana");
    const std::string code = CitySurvivorIdCode::GenerateDni(recruit->ShortSeed());
    EXPECT_EQ(passport->DniText()->text(), code);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check and the rest of the line stays free. The first 0 after the code is the number of
    // namesakes.
    EXPECT_EQ(passport->LargeCodeText()->text().rfind("<<<ID " + code + "<<<0<<<0<0<0<<<", 0), 0u)
        << passport->LargeCodeText()->text();
    // Opening the passport alone must not mark the recruit as hired.
    EXPECT_FALSE(passport->HiredStamp()->activeSelf());
    EXPECT_EQ(window->SurvivorsCountText()->text(), "1/0") << "no factory: no limit known";

    // Slot 0 brings the crowbar, slot 1 is empty and greyed.
    const auto& slots = passport->EquipPreview()->Slots();
    CitySurvivorEquipmentSlotPreview* filled = slots[0].Get();
    CitySurvivorEquipmentSlotPreview* empty = slots[1].Get();
    EXPECT_TRUE(filled->Icon()->gameObject()->activeSelf());
    EXPECT_EQ(filled->Icon()->sprite(), "icons/Crowbar");
    EXPECT_FALSE(filled->EmptySlotText()->gameObject()->activeSelf());
    // The text is hidden in a filled slot and still takes the active colour, so visibility and
    // colour are checked separately.
    EXPECT_EQ(filled->EmptySlotText()->color(),
              CitySurvivorEquipmentSlotPreview::DEFAULT_ACTIVE_COLOR);
    EXPECT_FALSE(empty->Icon()->gameObject()->activeSelf());
    EXPECT_TRUE(empty->EmptySlotText()->gameObject()->activeSelf());
    EXPECT_EQ(empty->EmptySlotText()->color(),
              CitySurvivorEquipmentSlotPreview::DEFAULT_INACTIVE_COLOR);

    // The logo takes the rarity's colour and keeps its own alpha.
    const Color wanted = palette.GetSurvivorRarityColorForPresentationLogo(Rarity::R3);
    // Red, green and blue come from the palette, while the alpha must still be the 0.25 set in
    // SetUp and not the palette's 1.
    EXPECT_EQ(logo->color(), Color(wanted.r, wanted.g, wanted.b, 0.25f));
}

// Of the three city survivors two share the recruit's name, so the large code first carries 2 and,
// once the recruit is called Zed, 0.
TEST_F(PresentationWindowTest, RenamingTheRecruitRecountsItsNamesakes) {
    AddToCity("Ana");
    AddToCity("Ana");
    AddToCity("Bob");
    ASSERT_TRUE(Open());
    // The code is computed once and looked for both before and after the renaming, which also
    // proves that it does not depend on the name.
    const std::string code = CitySurvivorIdCode::GenerateDni(recruit->ShortSeed());
    EXPECT_NE(passport->LargeCodeText()->text().find(code + "<<<2<<<"), std::string::npos)
        << passport->LargeCodeText()->text();
    // The record is renamed behind the passport's back; RefreshName then has to update both the
    // name text and the namesake count in the large code.
    recruit->SetName("Zed");
    passport->RefreshName();
    EXPECT_EQ(passport->NameText()->text(), "Zed");
    EXPECT_NE(passport->LargeCodeText()->text().find(code + "<<<0<<<"), std::string::npos)
        << passport->LargeCodeText()->text();
}

TEST_F(PresentationWindowTest, HiringReportsThePresentedRecruit) {
    // Another survivor is stored as the one to report first. The event can name recruit-1 only if
    // opening the window replaces it.
    CitySurvivorData before("someone-before");
    MerkaAnalyticsUtils::StoreCitySurvivorData(before);
    // Only receives the output of AddPointsToAttribute; the test does not read it.
    int total = 0;
    // With 3 points in Survival and 1 in Crafting the event must read 1_0_0_3: Crafting comes
    // first, Survival last, and the two untouched attributes between them give 0.
    recruit->AddPointsToAttribute(CitySurvivorAttributeTypes::Survival, 3, total);
    recruit->AddPointsToAttribute(CitySurvivorAttributeTypes::Crafting, 1, total);
    ASSERT_TRUE(Open());
    Tap(window->HireButton());
    // No model was built: the stats read 0.
    const AnalyticsFields hired{
        {"survivor_id", std::string("recruit-1")},    {"survivor_rarity", std::string("R3")},
        {"survivor_points", std::string("1_0_0_3")},  {"survivor_hired", int32_t{1}},
        {"inventory", std::string("-1_-1_-1_-1_-1")}, {"stats", std::string("0_0")}};
    // Comparing the whole list demands exactly one such event with exactly these fields; a second
    // report or an extra field would fail. The inventory has a -1 for each of the five empty
    // equipment slots.
    EXPECT_EQ(tracker.FieldsOf("receive_survivor"), std::vector<AnalyticsFields>{hired});
}

TEST_F(PresentationWindowTest, AReturnFromAStackedWindowSkipsThePresentation) {
    ASSERT_TRUE(Open(true));
    // With the animation asked for, the window holds back until a model arrives. This is the state
    // that the return below must not enter again.
    EXPECT_TRUE(window->WaitingForModel());
    // Closing into the queue is what turns the stored animation flag off, so that the parameters
    // kept for the return no longer ask for it.
    window->Close(WindowCloseModes::AddedToQueue);
    // Starts as true so that the false expected below has to come from the stored parameter and
    // not from the variable itself.
    bool anim = true;
    ASSERT_TRUE(
        window->GetValueParameter(CitySurvivorPresentationWindow::PRESENTATION_ANIM, anim, true));
    EXPECT_FALSE(anim);
    // A return uses the window's own parameters again, so the recruit and the player must still be
    // in them along with the changed flag.
    ASSERT_TRUE(window->Initialize(WindowOpenModes::Single, window->Parameters()));
    window->Open(false);
    EXPECT_FALSE(window->PresentationAnim());
    EXPECT_FALSE(window->WaitingForModel());
}

}  // namespace
}  // namespace game
