// The recruit's passport in the shipped "City", played as a player does: a
// walkie-talkie from the bag calls a recruit, whose passport shows its ID
// code and identity line; discarding asks first and, confirmed, forgets the
// recruit; a second recruit hired while every bed is taken (the starting
// city has no bunkhouse) joins the city inactive, after the stamp, and the
// survivors' management window opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "app/PlayDriver.h"
#include "city/CityData.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorFactoryManager.h"
#include "city_survivors/CitySurvivorIdCode.h"
#include "city_survivors/CitySurvivorPresentationWindow.h"
#include "city_survivors/CitySurvivorStatsData.h"
#include "city_survivors/CitySurvivorsManagementLowerBarUI.h"
#include "city_survivors/CitySurvivorsManagementScrollUI.h"
#include "city_survivors/SurvivorsManagementWindow.h"
#include "items/inventory/Inventory.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/ui/Text.h"
#include "screens/InventoryButtonsController.h"
#include "screens/InventoryUI.h"
#include "screens/SurvivorInventoryWindow.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/popups/DualOptionPopUp.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WindowHeaderUI.h"

namespace game {
namespace {

namespace p = play;

class CitySurvivorPresentationPlayTest : public p::ShippedGameTest {
protected:
    static int StackOf(ItemIds item) {
        Inventory* bag = p::Body()->GetBag();
        for (int i = 0; i < bag->SlotCount(); ++i)
            if (!bag->GetSlot(i)->IsEmpty() && bag->GetSlot(i)->InventoryItem()->Id() == item)
                return i;
        return -1;
    }
    static CitySurvivorPresentationWindow* Presentation() {
        return p::OpenWindow<CitySurvivorPresentationWindow>(WindowTypes::CitySurvivorPresentation);
    }
    // The bag's walkie-talkie used from the inventory window, until its
    // recruit's passport shows.
    static void CallARecruit() {
        auto* inventory = p::OpenWindow<SurvivorInventoryWindow>(WindowTypes::SurvivalInventory);
        if (inventory == nullptr) {
            p::OpenInventoryWindow();
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            inventory = p::OpenWindow<SurvivorInventoryWindow>(WindowTypes::SurvivalInventory);
        }
        ASSERT_NE(inventory, nullptr) << p::DescribeScreen();
        const int stack = StackOf(ItemIds::Walkie1);
        ASSERT_GE(stack, 0) << p::DescribeScreen();
        ASSERT_TRUE(p::Tap(inventory->BagUI()->SlotView(stack))) << p::DescribeScreen();
        ASSERT_TRUE(p::Tap(inventory->Buttons()->UseButton())) << p::DescribeScreen();
        ASSERT_TRUE(p::StepUntil([] { return Presentation() != nullptr; }, 300))
            << "the recruit's passport; " << p::DescribeScreen();
    }
    static std::string Shown(const platform::Text* text) {
        return text != nullptr && text->gameObject()->activeInHierarchy() ? text->text()
                                                                          : "(not shown)";
    }
};

TEST_F(CitySurvivorPresentationPlayTest, ARecruitsPassportShowsItsCodeAndIsDiscardedOrHired) {
    platform::LogCapture log(std::getenv("RECRUIT_ECHO") != nullptr);
    const platform::Random::ScopedSeed seed(p::PlaySeed(11));
    p::StartInCity();
    ASSERT_FALSE(HasFatalFailure());
    p::Step(50);
    p::Body()->GetBag()->AddItems(ItemIds::Walkie1, 2);
    const auto& city = p::Player()->CityData().m_citySurvivorsData;
    const size_t before = city.size();
    const CitySurvivorFactoryManager* factory = CitySurvivorFactoryManager::Instance();
    ASSERT_NE(factory, nullptr);

    // The first recruit's passport: its code, drawn from its seed, and the
    // identity line that starts with it and ends with its language.
    CallARecruit();
    ASSERT_FALSE(HasFatalFailure());
    CitySurvivorPresentationWindow* window = Presentation();
    CitySurvivorPreviewInfoDataModule* passport = window->InfoModule();
    ASSERT_NE(passport, nullptr);
    CitySurvivorData* first = window->PresentedSurvivor();
    ASSERT_NE(first, nullptr);
    const std::string code = CitySurvivorIdCode::GenerateDni(first->ShortSeed());
    EXPECT_TRUE(std::regex_match(Shown(passport->DniText()), std::regex("[A-Y]-[0-9]{8}")))
        << Shown(passport->DniText());
    EXPECT_EQ(Shown(passport->DniText()), code);
    const std::string language =
        VantorLocalization::Get(CitySurvivorIdCode::LanguageKey(first->CitySurvivorStatsData()));
    EXPECT_EQ(Shown(passport->LargeCodeText()),
              "<<<ID " + code + "<<<0<<<0<0<0<<<" + language + "<<<");
    EXPECT_EQ(Shown(passport->NameText()), first->Name());
    EXPECT_EQ(
        Shown(window->SurvivorsCountText()),
        std::to_string(before) + "/" + std::to_string(factory->GetMaxCitySurvivorsAllowedInCity()));
    EXPECT_FALSE(passport->HiredStamp()->activeSelf()) << "no stamp before hiring";
    EXPECT_TRUE(window->HireButton()->gameObject()->activeInHierarchy());

    // Discard asks first; "Cancel" keeps the passport, accepting forgets
    // the recruit.
    ASSERT_TRUE(p::Tap(window->DiscardButton())) << p::DescribeScreen();
    auto* question = p::OpenWindow<DualOptionPopUp>(WindowTypes::DualOption);
    ASSERT_NE(question, nullptr) << p::DescribeScreen();
    EXPECT_EQ(question->TitleLabel()->text(), VantorLocalization::Get("_DISCARD"));
    EXPECT_EQ(question->DescriptionLabel()->text(),
              VantorLocalization::Get("DISCARD_SURVIVOR_QUESTION_KEY"));
    ASSERT_TRUE(p::Tap(question->CancelButton())) << p::DescribeScreen();
    p::Step(5);
    EXPECT_TRUE(window->IsActive()) << "refusing keeps the passport";
    ASSERT_TRUE(p::Tap(window->DiscardButton())) << p::DescribeScreen();
    question = p::OpenWindow<DualOptionPopUp>(WindowTypes::DualOption);
    ASSERT_NE(question, nullptr) << p::DescribeScreen();
    ASSERT_TRUE(p::Tap(question->AcceptButton())) << p::DescribeScreen();
    ASSERT_TRUE(p::StepUntil([window] { return !window->IsActive(); }, 50)) << p::DescribeScreen();
    EXPECT_EQ(city.size(), before) << "a discarded recruit never joins";

    // The second recruit is hired: the stamp shows, then the passport
    // closes and the recruit joins the city; no bed is free, so it stays
    // inactive and says so.
    CallARecruit();
    ASSERT_FALSE(HasFatalFailure());
    window = Presentation();
    passport = window->InfoModule();
    CitySurvivorData* second = window->PresentedSurvivor();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    const std::string secondCode = CitySurvivorIdCode::GenerateDni(second->ShortSeed());
    EXPECT_EQ(Shown(passport->DniText()), secondCode);
    ASSERT_TRUE(p::Tap(window->HireButton())) << p::DescribeScreen();
    p::Step(2);
    EXPECT_TRUE(passport->HiredStamp()->activeInHierarchy()) << "the stamp";
    EXPECT_FALSE(window->HireButton()->gameObject()->activeSelf());
    EXPECT_FALSE(window->DiscardButton()->gameObject()->activeSelf());
    EXPECT_TRUE(window->IsActive()) << "the stamp shows a moment first";
    ASSERT_TRUE(p::StepUntil([window] { return !window->IsActive(); }, 200)) << p::DescribeScreen();
    ASSERT_EQ(city.size(), before + 1);
    EXPECT_EQ(city.back().get(), second);
    EXPECT_FALSE(second->Active());
    EXPECT_TRUE(log.Contains(
        platform::LogType::Warning,
        "[WARNING] Can not active new city survivor because there are no beds available."));
    // Hired, the recruit is listed in the survivors' management window,
    // which opens over the rest.
    ASSERT_TRUE(p::StepUntil(
        [] {
            return p::OpenWindow<SurvivorsManagementWindow>(WindowTypes::CitySurvivorsManagement) !=
                   nullptr;
        },
        50))
        << "the management window after the hire; " << p::DescribeScreen();
    // Hired, its code is still the one its passport showed.
    EXPECT_EQ(CitySurvivorIdCode::GenerateDni(city.back()->ShortSeed()), secondCode);

    const std::string errors = p::LoggedErrors(log);
    EXPECT_TRUE(errors.empty()) << "the passport logs no error:" << errors;
}

}  // namespace
}  // namespace game
