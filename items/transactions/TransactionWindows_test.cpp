#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "camera_hud/PlayerHardCoinsUILabel.h"
#include "city_survivors/Gestures.h"
#include "city_survivors/ResourceRequireModule.h"
#include "items/transactions/HardCoinConversionWindow.h"
#include "items/transactions/PaymentWindowsTestSupport.h"
#include "items/transactions/ResourcesButton.h"
#include "items/transactions/TransactionConfirmationWindow.h"
#include "items/transactions/TransactionUtils.h"
#include "platform/log/Debug.h"
#include "platform/log/RichText.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"

using namespace game;
using game::testing::PaymentWindowsTest;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

namespace {

using game::testing::RecordingTracker;

// What a player reads of a text: its colour tags take no room.
std::string Shown(const platform::Text* text) {
    return text != nullptr ? platform::RenderRichText(text->text(), platform::RichTextMode::Strip)
                           : std::string("(no text)");
}

// A shown item: an icon, a category and a rarity.
class ShownItemSO : public InventoryItemSO {
public:
    ShownItemSO(ItemIds id, std::string icon, ItemCategories category) {
        m_id = id;
        m_icon = std::move(icon);
        m_category = category;
        m_rarity = Rarity::R3;
        m_nameKey = "ITEM_NAME";
        m_hardCoinsCost = 1.0f;
        m_maxStackPerSlot = 10;
        m_slotType = InventorySlotType::All;
    }
};

// Both windows under the game UI.
class TransactionWindowsTest : public PaymentWindowsTest {
protected:
    void SetUp() override {
        PaymentWindowsTest::SetUp();
        Gestures::Reset();
        AnalyticsService::Initialize(&tracker);
        WindowDirectory* directory = nullptr;
        GameObject* root =
            CreateGameUi("ITEM_NAME,Planks\nR3,Rare\nCONFIRM_TITLE,Craft it?\n", directory);

        GameObject* conversionObject = Child(root, "HardCoinConversion");
        conversion = conversionObject->AddComponent<HardCoinConversionWindow>();
        conversion->SetWindowType(WindowTypes::HardCoinConversionWindow);
        conversion->SetCloseButton(MakeButton<VantorButton>(conversionObject, "Close"));
        conversion->SetItemImage(Image(conversionObject, "ItemImage"));
        conversion->SetWeaponImage(Image(conversionObject, "WeaponImage"));
        conversion->SetItemNameText(Text(conversionObject, "Name"));
        conversion->SetRarityText(Text(conversionObject, "Rarity"));
        conversion->SetRarityBackground(Image(conversionObject, "RarityBackground"));
        auto* accept = MakeButton<ResourcesButton>(conversionObject, "Accept");
        accept->SetIcon(Image(accept->gameObject(), "Icon"));
        accept->SetQuantityText(Text(accept->gameObject(), "Quantity"));
        conversion->SetAcceptButton(accept);
        conversion->SetNeededResources(
            Child(conversionObject, "Needed")->AddComponent<ResourceRequireModule>());
        conversion->SetHardCoinsText(Text(conversionObject, "HardCoins"));
        conversion->SetFallbackSprite("Icons/Fallback");

        GameObject* confirmationObject = Child(root, "TransactionConfirmation");
        confirmation = confirmationObject->AddComponent<TransactionConfirmationWindow>();
        confirmation->SetWindowType(WindowTypes::TransactionConfirmationWindow);
        confirmation->SetCloseButton(MakeButton<VantorButton>(confirmationObject, "Close"));
        confirmation->SetAcceptButton(MakeButton<VantorButton>(confirmationObject, "Accept"));
        confirmation->SetItemGroup(Child(confirmationObject, "ItemGroup"));
        confirmation->SetItemImage(Image(confirmationObject, "ItemImage"));
        confirmation->SetWeaponImage(Image(confirmationObject, "WeaponImage"));
        confirmation->SetRepairImage(Image(confirmationObject, "RepairImage"));
        confirmation->SetItemNameText(Text(confirmationObject, "Name"));
        confirmation->SetItemTypeText(Text(confirmationObject, "Type"));
        confirmation->SetInformationText(Text(confirmationObject, "Information"));
        confirmation->SetTitleText(Text(confirmationObject, "Title"));
        confirmation->SetNeededResources(
            Child(confirmationObject, "Needed")->AddComponent<ResourceRequireModule>());
        GameObject* hardCoins = Child(confirmationObject, "HardCoinsLabel");
        auto* label = hardCoins->AddComponent<PlayerHardCoinsUILabel>();
        label->SetLabelText(hardCoins->AddComponent<platform::Text>());
        confirmation->SetHardCoinsLabel(label);

        directory->SetWindows({conversion, confirmation});
        root->SetActive(true);
    }
    void TearDown() override {
        AnalyticsService::ResetForTests();
        Gestures::Reset();
        PaymentWindowsTest::TearDown();
    }

    TransactionPtr MakeTransaction(TransactionResultType type, std::vector<ItemAndQuantity> costs,
                                   std::string resultId = "Tarp") {
        return std::make_shared<Transaction>("id", std::move(costs), 0.0f, std::move(resultId),
                                             type, TransactionReasons::Purchase, "Shop");
    }
    TransactionWindowOpeners::Answer Recorder() {
        return [this](const TransactionPtr&, bool accepted) { answers.push_back(accepted); };
    }

    // Opens the window of that kind through the directory's typed opener.
    bool Open(WindowTypes type, const TransactionPtr& t) {
        Window* window = nullptr;
        if (type == WindowTypes::HardCoinConversionWindow)
            return WindowDirectory::OpenHardCoinConversionWindow(WindowOpenModes::Overlay, t, pool,
                                                                 Recorder(), window);
        return WindowDirectory::OpenTransactionConfirmationWindow(
            WindowOpenModes::Overlay, t, pool, "CONFIRM_TITLE", Recorder(), window);
    }
    Window* WindowOf(WindowTypes type) const {
        if (type == WindowTypes::HardCoinConversionWindow)
            return conversion;
        return confirmation;
    }
    VantorButton* AcceptOf(WindowTypes type) const {
        if (type == WindowTypes::HardCoinConversionWindow)
            return conversion->AcceptButton();
        return confirmation->AcceptButton();
    }

    RecordingTracker tracker;
    HardCoinConversionWindow* conversion = nullptr;
    TransactionConfirmationWindow* confirmation = nullptr;
    std::vector<bool> answers;
};

constexpr WindowTypes kBothWindows[] = {WindowTypes::HardCoinConversionWindow,
                                        WindowTypes::TransactionConfirmationWindow};

}  // namespace

TEST_F(TransactionWindowsTest, EachWindowAnswersOnceFalseOnCloseButtonAndTrueOnAccept) {
    for (WindowTypes type : kBothWindows) {
        for (bool accept : {false, true}) {
            SCOPED_TRACE(std::string(ToString(type)) + (accept ? " accepted" : " closed"));
            answers.clear();
            ASSERT_TRUE(Open(type, MakeTransaction(TransactionResultType::Item, {{log, 2}})));
            Window* window = WindowOf(type);
            ASSERT_TRUE(window->IsOpened());
            if (accept) {
                AcceptOf(type)->OnClick();
                EXPECT_EQ(window->ClosedMode(), WindowCloseModes::None);
            } else {
                window->CloseButton()->OnClick();
            }
            EXPECT_FALSE(window->IsOpened());
            EXPECT_EQ(answers, std::vector<bool>{accept});
            // The closed window's buttons are no longer heard.
            AcceptOf(type)->OnClick();
            window->CloseButton()->OnClick();
            EXPECT_EQ(answers, std::vector<bool>{accept});
            EXPECT_FALSE(WindowManager::Instance()->HasSomeWindowOpened());
        }
    }
}

TEST_F(TransactionWindowsTest, ConversionOfAShopPurchaseShowsTheFirstCostsItem) {
    const ShownItemSO planks(ItemIds::Wood1Log, "Icons/Planks", ItemCategories::Resources);
    const ShownItemSO pistol(ItemIds::Rope, "Icons/Pistol", ItemCategories::Weapon);
    struct Case {
        const InventoryItemSO* firstCost;
        const char* itemSprite;
        const char* weaponSprite;
    };
    const Case cases[] = {
        {&planks, "Icons/Planks", nullptr},
        {&pistol, nullptr, "Icons/Pistol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstCost->Icon());
        // The result names the purchased content, which is also an item here.
        const auto t = MakeTransaction(TransactionResultType::ComposedReward,
                                       {{c.firstCost, 3}, {coin, 5}}, "Tarp");
        ASSERT_TRUE(Open(WindowTypes::HardCoinConversionWindow, t));
        const platform::Image* itemImage = conversion->ItemImage();
        const platform::Image* weaponImage = conversion->WeaponImage();
        EXPECT_EQ(itemImage->gameObject()->activeSelf(), c.itemSprite != nullptr);
        EXPECT_EQ(weaponImage->gameObject()->activeSelf(), c.weaponSprite != nullptr);
        const platform::Image* shown = c.itemSprite != nullptr ? itemImage : weaponImage;
        EXPECT_EQ(shown->sprite(), c.itemSprite != nullptr ? c.itemSprite : c.weaponSprite);
        EXPECT_EQ(conversion->ItemNameText()->text(), "PLANKS");
        EXPECT_EQ(conversion->RarityText()->text(), "RARE");
        conversion->CloseButton()->OnClick();
    }
}

TEST_F(TransactionWindowsTest,
       AcceptingTheConversionReportsTheHardCoinsSpentOnlyWhenSomeAreMissing) {
    struct Case {
        int neededHardCoins;
        bool sent;
    };
    for (const Case& c : {Case{0, false}, Case{4, true}}) {
        SCOPED_TRACE(c.neededHardCoins);
        tracker.keys.clear();
        tracker.fields.clear();
        const auto t = MakeTransaction(TransactionResultType::Item, {{log, 10}}, "Tarp");
        t->SetNeededItemsHardCoins(c.neededHardCoins);
        ASSERT_TRUE(Open(WindowTypes::HardCoinConversionWindow, t));
        EXPECT_EQ(conversion->AcceptButton()->QuantityText()->text(),
                  std::to_string(c.neededHardCoins));
        conversion->AcceptButton()->OnClick();
        if (!c.sent) {
            EXPECT_TRUE(tracker.keys.empty());
            continue;
        }
        ASSERT_EQ(tracker.keys, std::vector<std::string>{"spend_virtual_currency"});
        EXPECT_EQ(tracker.fields[0], (AnalyticsFields{{"virtual_currency_name", "HARD_COIN"},
                                                      {"value", int32_t{4}},
                                                      {"item_name", "acquire_materials_Tarp"}}));
    }
}

TEST_F(TransactionWindowsTest, AMissingParameterRefusesTheOpening) {
    struct Case {
        WindowTypes type;
        const char* missing;
    };
    const Case cases[] = {
        {WindowTypes::HardCoinConversionWindow, "Transaction"},
        {WindowTypes::HardCoinConversionWindow, "InventoryPool"},
        {WindowTypes::HardCoinConversionWindow, "Callback"},
        {WindowTypes::TransactionConfirmationWindow, "Transaction"},
        {WindowTypes::TransactionConfirmationWindow, "InventoryPool"},
        {WindowTypes::TransactionConfirmationWindow, "Callback"},
        {WindowTypes::TransactionConfirmationWindow, "Title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)) + " without " + c.missing);
        auto parameters = MakeWindowParameters();
        parameters->Set("Transaction", MakeTransaction(TransactionResultType::Item, {{log, 1}}));
        parameters->Set("InventoryPool", pool);
        parameters->Set("Callback", Recorder());
        parameters->Set("Title", "CONFIRM_TITLE");
        parameters->Set("ShowShop", false);
        parameters->Remove(c.missing);
        LogCapture capture;
        Window* window = nullptr;
        EXPECT_FALSE(WindowDirectory::OpenWindowByEnum(c.type, window, WindowOpenModes::Overlay,
                                                       parameters));
        EXPECT_EQ(window, WindowOf(c.type));
        EXPECT_FALSE(window->IsOpened());
        EXPECT_TRUE(
            capture.Contains(LogType::Error, std::string("Can't get ") + c.missing + " of type"));
    }
    EXPECT_FALSE(WindowManager::Instance()->HasSomeWindowOpened());
    EXPECT_TRUE(answers.empty());
}

TEST_F(TransactionWindowsTest, TheUsualSettlementPaysTheShortfallOnceTheRealConversionIsAccepted) {
    Put(bag, log, 4);
    Put(global, coin, 10);
    // 6 logs missing at 0.75 hard coins each.
    const TransactionPtr t = TransactionUtils::GenerateTransaction(Craft({{log, 10}}));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->NeededItemsHardCoins(), 4);
    std::vector<bool> results;
    TransactionUtils::ProcessTransactionAndOpenShop(
        t, false, false, [&results](bool success) { results.push_back(success); });

    ASSERT_TRUE(conversion->IsOpened());
    EXPECT_EQ(conversion->CurrentTransaction(), t);
    EXPECT_EQ(conversion->HardCoinsText()->text(), "10");
    ASSERT_EQ(conversion->NeededResources()->ShownRows(), 1);
    EXPECT_EQ(Shown(conversion->NeededResources()->RowQuantity(0)), "4/6");
    EXPECT_TRUE(results.empty());

    conversion->AcceptButton()->OnClick();
    EXPECT_FALSE(conversion->IsOpened());
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(t->Paid());
    EXPECT_TRUE(t->HardCoinsUsedInPayment());
    EXPECT_EQ(Stock(log), 0);
    EXPECT_EQ(Stock(coin), 6);
}

TEST_F(TransactionWindowsTest, ConfirmationShowsTheItemBoughtAgainstItsFullCosts) {
    Put(bag, log, 4);
    Put(global, coin, 7);
    const auto t = MakeTransaction(TransactionResultType::Item, {{log, 10}, {rope, 2}}, "Tarp");
    ASSERT_TRUE(Open(WindowTypes::TransactionConfirmationWindow, t));
    EXPECT_EQ(confirmation->TitleText()->text(), "Craft it?");
    EXPECT_TRUE(confirmation->ItemGroup()->activeSelf());
    EXPECT_FALSE(confirmation->RepairImage()->gameObject()->activeSelf());
    EXPECT_FALSE(confirmation->WeaponImage()->gameObject()->activeSelf());
    const ResourceRequireModule* needed = confirmation->NeededResources();
    ASSERT_EQ(needed->ShownRows(), 2);
    EXPECT_EQ(Shown(needed->RowQuantity(0)), "4/10");
    EXPECT_EQ(Shown(needed->RowQuantity(1)), "0/2");
    const PlayerHardCoinsUILabel* label = confirmation->HardCoinsLabel();
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->BoundInventory(), &global);
    EXPECT_EQ(label->Context(), "Shop Purchase");
    EXPECT_EQ(label->LabelText()->text(), "7");
    confirmation->CloseButton()->OnClick();

    // A key-lock repair shows the repair picture instead of an item.
    ASSERT_TRUE(Open(WindowTypes::TransactionConfirmationWindow,
                     MakeTransaction(TransactionResultType::KeyLockRepaired, {{log, 1}}, "")));
    EXPECT_FALSE(confirmation->ItemGroup()->activeSelf());
    EXPECT_TRUE(confirmation->RepairImage()->gameObject()->activeSelf());
}
