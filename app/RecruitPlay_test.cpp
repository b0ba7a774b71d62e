// The shipped game played headless into "City" (the tutorial skipped by the
// developer switch in the cached game configuration): a bunkhouse is built
// for beds, a walkie-talkie in the bag is used from the inventory window,
// the recruit it calls is presented, hired and walks in the city, and the
// save on disk keeps the hired survivor, its name and the rarity weights
// once the survivor walks out onto the world map.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/CityPlayKit.h"
#include "app/PlayDriver.h"
#include "camera_hud/CameraManager.h"
#include "camera_hud/MenuDropdownWindow.h"
#include "city/CityData.h"
#include "city/CityGrid.h"
#include "city/CityManager.h"
#include "city/CommanderManager.h"
#include "city/ConstructionEditBuildingStep.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorPresentationWindow.h"
#include "city_survivors/CitySurvivorsManagementLowerBarUI.h"
#include "city_survivors/CitySurvivorsManagementScrollUI.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "city_survivors/CommanderModeUI.h"
#include "city_survivors/SurvivorsManagementWindow.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/inventory/Inventory.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/time/Clock.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "screens/InventoryButtonsController.h"
#include "screens/InventoryUI.h"
#include "screens/ItemSlotUI.h"
#include "screens/SurvivorInventoryWindow.h"
#include "ui/GameUI.h"
#include "ui/widgets/WindowHeaderUI.h"

namespace game {
namespace {

namespace p = play;

class RecruitPlayTest : public p::CityClockPlayTest {
protected:
    // The body of the save on disk, as `survivor save show` prints it.
    static nlohmann::json SavedBody() {
        const nlohmann::json saved = p::ShownSave();
        return saved.is_object() && saved.contains("body") ? saved["body"] : nlohmann::json();
    }
    // The bag's first stack of `item`; -1 without one.
    static int StackOf(ItemIds item) {
        Inventory* bag = p::Body()->GetBag();
        for (int i = 0; i < bag->SlotCount(); ++i)
            if (!bag->GetSlot(i)->IsEmpty() && bag->GetSlot(i)->InventoryItem()->Id() == item)
                return i;
        return -1;
    }
};

TEST_F(RecruitPlayTest, AWalkieTalkieUsedFromTheBagCallsARecruitWhoIsHiredAndSaved) {
    platform::LogCapture log(std::getenv("RECRUIT_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(5));
    p::StartInCity();
    ASSERT_FALSE(HasFatalFailure());
    p::Step(50);

    // A bunkhouse, for beds, built from the commander view.
    p::BuildBunkhouse();
    ASSERT_FALSE(HasFatalFailure());
    CommanderManager* commander = CommanderManager::Instance();

    // A walkie-talkie found on a trip, in the bag.
    p::Body()->GetBag()->AddItems(ItemIds::Walkie1, 1);
    const int stack = StackOf(ItemIds::Walkie1);
    ASSERT_GE(stack, 0) << p::DescribeScreen();
    const size_t before = p::Player()->CityData().m_citySurvivorsData.size();

    // The HUD menu's inventory entry, the walkie-talkie's slot, its use button.
    p::OpenInventoryWindow();
    ASSERT_FALSE(HasFatalFailure());
    auto* inventory = p::OpenWindow<SurvivorInventoryWindow>(WindowTypes::SurvivalInventory);
    ASSERT_TRUE(p::Tap(inventory->BagUI()->SlotView(stack))) << p::DescribeScreen();
    ASSERT_NE(inventory->Buttons(), nullptr);
    ASSERT_TRUE(p::Tap(inventory->Buttons()->UseButton())) << p::DescribeScreen();

    // The recruit is presented by name; the walkie-talkie is spent.
    ASSERT_TRUE(p::StepUntil(
        [] {
            return p::OpenWindow<CitySurvivorPresentationWindow>(
                       WindowTypes::CitySurvivorPresentation) != nullptr;
        },
        300))
        << "the recruit's window; " << p::DescribeScreen();
    auto* presentation =
        p::OpenWindow<CitySurvivorPresentationWindow>(WindowTypes::CitySurvivorPresentation);
    ASSERT_NE(presentation->PresentedSurvivor(), nullptr);
    const std::string name = presentation->PresentedSurvivor()->Name();
    const std::string uniqueId = presentation->PresentedSurvivor()->UniqueID();
    EXPECT_FALSE(name.empty());
    ASSERT_NE(presentation->NameLabel(), nullptr);
    EXPECT_NE(presentation->NameLabel()->text().find(name), std::string::npos)
        << presentation->NameLabel()->text();
    EXPECT_EQ(StackOf(ItemIds::Walkie1), -1);

    ASSERT_TRUE(p::Tap(presentation->HireButton())) << p::DescribeScreen();
    ASSERT_TRUE(p::StepUntil([presentation] { return !presentation->IsActive(); }, 200))
        << p::DescribeScreen();
    const auto& hired = p::Player()->CityData().m_citySurvivorsData;
    ASSERT_EQ(hired.size(), before + 1);
    EXPECT_EQ(hired.back()->UniqueID(), uniqueId);

    // The bunkhouse has a bed for the recruit: it walks in the city, beside
    // one of its buildings.
    EXPECT_TRUE(hired.back()->Active());
    CitySurvivor* actor = nullptr;
    ASSERT_TRUE(p::StepUntil(
        [&] {
            return CitySurvivorsManager::Instance()->GetCitySurvivorInScene(*hired.back(), actor,
                                                                            true) &&
                   actor != nullptr && actor->gameObject()->activeInHierarchy();
        },
        300))
        << "the recruit's actor; " << p::DescribeScreen();

    // The hire opened the survivors' management window over the rest; the
    // player closes it.
    auto* management =
        p::OpenWindow<SurvivorsManagementWindow>(WindowTypes::CitySurvivorsManagement);
    ASSERT_NE(management, nullptr)
        << "the management window after the hire; " << p::DescribeScreen();
    ASSERT_TRUE(p::Tap(management->CloseButton())) << p::DescribeScreen();
    ASSERT_TRUE(p::StepUntil([management] { return !management->IsActive(); }, 100));
    p::Step(5);

    if (inventory->IsActive()) {
        ASSERT_TRUE(p::Tap(inventory->transform()->Find("Close"))) << p::DescribeScreen();
        ASSERT_TRUE(p::StepUntil([inventory] { return !inventory->IsActive(); }, 100));
    }

    // In the commander view the recruit is tapped, dragged to a free node of
    // the grid and let go there; the screen's close button ends the view.
    p::OpenHudMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(p::Tap("Menu/Background/Commander")) << p::DescribeScreen();
    ASSERT_TRUE(p::StepUntil([commander] { return commander->IsInCommanderMode(); }, 100))
        << p::DescribeScreen();
    CommanderModeUI* screen = GameUI::Instance()->CommanderModeUI();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->gameObject()->activeInHierarchy());
    EXPECT_FALSE(p::Hud()->gameObject()->activeInHierarchy()) << "the HUD gives way";
    ASSERT_TRUE(p::StepUntil([actor] { return actor->CommanderViewMarker()->activeSelf(); }, 10));
    p::Step(90);  // the camera settles on the commander view
    platform::Camera* camera = CameraManager::Instance()->MainCamera();
    ASSERT_NE(camera, nullptr);
    auto onScreen = [camera](const platform::Vector3& world) {
        const platform::Vector3 point = camera->WorldToScreenPoint(world);
        return platform::Vector2{point.x, point.y};
    };
    auto shown = [](platform::Vector2 point) {
        return point.x > 150 && point.y > 150 && point.x < platform::Screen::width() - 150 &&
               point.y < platform::Screen::height() - 150;
    };
    const platform::Vector2 from = onScreen(actor->transform()->position());
    ASSERT_TRUE(shown(from)) << "the recruit is in view at " << from.x << ", " << from.y;
    const CityGrid& grid = CityManager::Instance()->Grid();
    // The free node nearest the middle of the screen, away from the recruit.
    const platform::Vector2 middle{platform::Screen::width() / 2.0f,
                                   platform::Screen::height() / 2.0f};
    std::optional<CityGridNode> target;
    float nearest = 1e9f;
    for (int x = 0; x < 60; ++x)
        for (int z = 0; z < 60; ++z) {
            const platform::Vector3 at = CityGrid::GetNodePosition({x, z});
            const platform::Vector2 point = onScreen(at);
            const float off = (point - middle).magnitude();
            if (grid.GetOccupant(x, z) == nullptr && shown(point) && off < nearest &&
                (at - actor->transform()->position()).magnitude() > 3.0f) {
                target = CityGridNode{x, z};
                nearest = off;
            }
        }
    ASSERT_TRUE(target) << "a free node in view";
    const platform::Vector2 to = onScreen(CityGrid::GetNodePosition(*target));

    ASSERT_TRUE(platform::EventSystem::Click(from));
    p::Step(2);
    ASSERT_TRUE(actor->CommanderSelectedMarker()->activeSelf()) << "the tap selects the recruit";
    platform::EventSystem::PointerDown(from);
    ASSERT_TRUE(platform::EventSystem::BeginDrag(from));
    EXPECT_TRUE(actor->IsLooked()) << "held while dragged";
    ASSERT_TRUE(platform::EventSystem::Drag(to));
    platform::EventSystem::EndDrag(to);
    platform::EventSystem::PointerUp(to);
    p::Step(2);
    EXPECT_FALSE(actor->IsLooked());
    EXPECT_NEAR(actor->transform()->position().x, CityGrid::GetNodePosition(*target).x, 0.01f);
    EXPECT_NEAR(actor->transform()->position().z, CityGrid::GetNodePosition(*target).z, 0.01f);

    ASSERT_TRUE(p::Tap(screen->CloseButton())) << p::DescribeScreen();
    ASSERT_TRUE(p::StepUntil([commander] { return !commander->IsInCommanderMode(); }, 10));
    EXPECT_FALSE(screen->gameObject()->activeInHierarchy());
    EXPECT_TRUE(p::Hud()->gameObject()->activeInHierarchy()) << "the HUD is back";
    EXPECT_FALSE(actor->CommanderViewMarker()->activeSelf());

    // Out onto the world map: the save on disk holds the hired survivor by
    // name and the rarity weights its draw left.
    p::WalkOutToTheWorldMap("City");
    ASSERT_FALSE(HasFatalFailure());
    p::Step(30);
    const nlohmann::json body = SavedBody();
    ASSERT_TRUE(body.contains("m_survivors")) << body.dump().substr(0, 1000);
    bool found = false;
    for (const nlohmann::json& survivor : body["m_survivors"])
        found = found || survivor.dump().find(name) != std::string::npos;
    EXPECT_TRUE(found) << name << " in " << body["m_survivors"].dump().substr(0, 2000);
    ASSERT_TRUE(body.contains("m_survivorRaritiesWeights"));
    EXPECT_FALSE(body["m_survivorRaritiesWeights"].empty());

    const std::string errors = p::LoggedErrors(log);
    EXPECT_TRUE(errors.empty()) << "the recruit logs no error:" << errors;
}

}  // namespace
}  // namespace game
