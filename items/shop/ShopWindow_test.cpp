/*
 * Drives the shop through its windows as a player would, opening it with parameters and clicking
 * buttons, then checks pages, cards, stocks and the windows that follow. The fixture builds the
 * windows under an inactive root, hands them to the directory and switches them on; only then does
 * the shop get its templates, layout and offers. Opening runs one frame before cards are read. A
 * purchase goes from a buy button, by way of the conversion or info window where needed, to the
 * safe and the rewards window, whose closing leads back to the shop.
 */
#include "items/shop/ShopWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city_survivors/Gestures.h"
#include "city_survivors/ResourceRequireModule.h"
#include "items/shop/ShopContentInfoWindow.h"
#include "items/shop/ShopLayout.h"
#include "items/shop/ShopRewardInfo.h"
#include "items/shop/ShopUiTestSupport.h"
#include "items/transactions/HardCoinConversionWindow.h"
#include "items/transactions/ResourcesButton.h"
#include "platform/log/Debug.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "ui/GameUI.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"

namespace game {
namespace {

using platform::EventSystem;
using platform::GameObject;
using testing::ShopUiTest;

// Two opaque colours with no red or blue in common, so a button's background tells plainly whether
// it is selected.
const platform::Color kSelected{1.0f, 0.0f, 0.0f, 1.0f};
const platform::Color kUnselected{0.0f, 0.0f, 1.0f, 1.0f};

// The shop window with Survivor, HardCoins and Inbox pages under a game UI,
// beside the hard-coin conversion, content info and rewards windows. The
// layout puts a survival pack on the Survivor page (slot "Pack") and a
// hard-coin pack on the HardCoins page (slot "Coins").
class ShopWindowTest : public ShopUiTest {
protected:
    void SetUp() override {
        ShopUiTest::SetUp();
        // Gestures keeps its state outside the fixture, so it is reset here and again in TearDown
        // to carry nothing from one test to the next.
        Gestures::Reset();
        GameObject* root = GameObject::Create("GameUI");
        // The tree stays inactive until the windows have their parts and the directory knows them;
        // a window switched on earlier would start with references unset.
        root->SetActive(false);
        std::vector<GameUILayer> layers;
        for (GameUILayerTypes type :
             {GameUILayerTypes::Floating, GameUILayerTypes::Gameplay,
              GameUILayerTypes::WindowLevel1, GameUILayerTypes::WindowLevel2}) {
            GameObject* layer = Child(root, std::string(ToString(type)));
            layer->AddComponent<platform::CanvasGroup>();
            layers.emplace_back(type, layer->AddComponent<platform::Canvas>());
        }
        // The canvases are all created before this call, because the list is moved into GameUI and
        // must not be used here afterwards.
        root->AddComponent<GameUI>()->SetLayers(std::move(layers));
        root->AddComponent<WindowManager>();
        auto* windows = root->AddComponent<WindowDirectory>();

        BuildShopWindow(Child(root, "Shop"));
        BuildConversionWindow(Child(root, "Conversion"));
        BuildInfoWindow(Child(root, "Info"));
        rewardsWindow = MakeRewardsWindow(Child(root, "Rewards"));
        // The close button is added here because tests leave the rewards window by clicking it.
        rewardsWindow->SetCloseButton(
            MakeButton<VantorButton>(rewardsWindow->gameObject(), "Close"));
        windows->SetWindows({shopWindow, conversion, info, rewardsWindow});
        root->SetActive(true);

        auto* templates = shop->gameObject()->AddComponent<ShopUITemplatesDirectory>();
        // A template is found by slot type and category together. The slot types in the layout and
        // the categories of the offers below have to match these pairs, or a slot has no card to
        // build.
        templates->SetShopUITemplates(
            {{ShopSlotType::SquareBig, ShopContentCategory::Equipment, "Card"},
             {ShopSlotType::SquareSmall, ShopContentCategory::HardCoins, "HardCoinCard"}});
        layout = std::make_unique<ShopLayoutSO>();
        layout->Layout().m_tabs = {Tab(ShopTapType::Survivor, "Pack", ShopSlotType::SquareBig,
                                       ShopContentType::SurvivalPack),
                                   Tab(ShopTapType::HardCoins, "Coins", ShopSlotType::SquareSmall,
                                       ShopContentType::HardCoinPack1)};
        // The shop gets a bare pointer, so the fixture's layout member has to outlive the shop's
        // use of it.
        shop->SetCurrentShopLayoutSO(layout.get());
        // The pack costs 3 logs and grants 2 ropes; the stocks and texts expected in the tests
        // follow from these numbers.
        pack = Offer({{log, 3}}, rope, 2);
        pack->m_packNameKey = "PACK";
        auto coins = Offer({{rope, 1}}, coin, 500, ShopContentType::HardCoinPack1);
        coins->m_shopContentCategory = ShopContentCategory::HardCoins;
        directory->SetShopItems({pack, coins});
        // Comes last, once templates, layout and offers are in place for the shop to work from.
        shop->Initialize(player);
    }
    void TearDown() override {
        Gestures::Reset();
        ShopUiTest::TearDown();
    }

    // Makes a tab with one slot holding one content. The slot repeats the tab's type, and its id
    // must equal that of an anchor from BuildShopWindow, or Card finds nothing for it.
    static ShopTab Tab(ShopTapType type, std::string slotId, ShopSlotType slotType,
                       ShopContentType contentType) {
        ShopTab tab;
        tab.m_type = type;
        ShopSlot slot;
        slot.m_uniqueId = std::move(slotId);
        slot.m_slotType = slotType;
        slot.m_tab = type;
        auto entry = std::make_shared<ShopSlotContent>();
        entry->m_contentType = contentType;
        slot.m_slotContents.push_back(entry);
        tab.m_slots.push_back(std::move(slot));
        return tab;
    }
    static GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }
    // Puts the component on a child of its own, so several texts or images of one window do not
    // share an object.
    template <class T>
    static T* Part(GameObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<T>();
    }
    // Image and Button go on first and T last, so T joins an object that already has them.
    // BuildShopWindow relies on that Image when it fetches a tab button's background.
    template <class T>
    static T* MakeButton(GameObject* parent, const std::string& name) {
        GameObject* go = Child(parent, name);
        go->AddComponent<platform::RectTransform>();
        go->AddComponent<platform::Image>();
        go->AddComponent<platform::Button>();
        return go->AddComponent<T>();
    }

    // One pass over the types keeps pages and buttons in the same order. The inbox page gets a
    // take-all button and no anchor, since it shows what lies in the safe and not the slots of the
    // layout.
    void BuildShopWindow(GameObject* go) {
        shopWindow = go->AddComponent<ShopWindow>();
        shopWindow->SetWindowType(WindowTypes::Shop);
        shopWindow->SetCloseButton(MakeButton<VantorButton>(go, "Close"));
        std::vector<ShopTabButtonUI*> buttons;
        std::vector<ShopSlotUIAnchor*> anchors;
        for (ShopTapType type :
             {ShopTapType::Survivor, ShopTapType::HardCoins, ShopTapType::Inbox}) {
            const std::string name(ToString(type));
            GameObject* page = Child(go, name + "Page");
            ShopTabUI* tab = nullptr;
            if (type == ShopTapType::Inbox) {
                inbox = page->AddComponent<ShopInBoxTapUI>();
                inbox->SetTakeAllButton(MakeButton<VantorButton>(page, "TakeAll"));
                tab = inbox;
            } else {
                tab = page->AddComponent<ShopTabUI>();
                auto* anchor = Part<ShopSlotUIAnchor>(page, "Anchor");
                // These ids must equal the slot ids given to Tab in SetUp.
                anchor->SetUniqueId(type == ShopTapType::Survivor ? "Pack" : "Coins");
                anchors.push_back(anchor);
            }
            tab->SetType(type);
            pages.push_back(tab);
            auto* vantorButton = MakeButton<VantorButton>(go, name + "Button");
            auto* button = vantorButton->gameObject()->AddComponent<ShopTabButtonUI>();
            button->SetTabType(type);
            // The background is the image MakeButton put on the same object, and tests read its
            // colour through TabBg. Only the inbox button has a marker; the others pass null.
            button->SetParts(
                vantorButton, vantorButton->gameObject()->GetComponent<platform::Image>(),
                Part<platform::Text>(button->gameObject(), "Name"),
                type == ShopTapType::Inbox ? Child(button->gameObject(), "Marker") : nullptr);
            // The same two colours are given twice, so both pairs agree on red for selected and
            // blue for unselected.
            button->SetColors(kSelected, kUnselected, kSelected, kUnselected);
            buttons.push_back(button);
        }
        shopWindow->SetParts(nullptr, pages, buttons, anchors);
    }
    // The tests use only the accept and close buttons; the images, texts and resource list are
    // there for the window to fill.
    void BuildConversionWindow(GameObject* go) {
        conversion = go->AddComponent<HardCoinConversionWindow>();
        conversion->SetWindowType(WindowTypes::HardCoinConversionWindow);
        conversion->SetCloseButton(MakeButton<VantorButton>(go, "Close"));
        conversion->SetItemImage(Part<platform::Image>(go, "ItemImage"));
        conversion->SetWeaponImage(Part<platform::Image>(go, "WeaponImage"));
        conversion->SetItemNameText(Part<platform::Text>(go, "Name"));
        conversion->SetRarityText(Part<platform::Text>(go, "Rarity"));
        conversion->SetRarityBackground(Part<platform::Image>(go, "RarityBackground"));
        auto* accept = MakeButton<ResourcesButton>(go, "Accept");
        accept->SetIcon(Part<platform::Image>(accept->gameObject(), "Icon"));
        accept->SetQuantityText(Part<platform::Text>(accept->gameObject(), "Quantity"));
        conversion->SetAcceptButton(accept);
        conversion->SetNeededResources(Part<ResourceRequireModule>(go, "Needed"));
        conversion->SetHardCoinsText(Part<platform::Text>(go, "HardCoins"));
    }
    void BuildInfoWindow(GameObject* go) {
        info = go->AddComponent<ShopContentInfoWindow>();
        info->SetWindowType(WindowTypes::ShopContentInfo);
        info->SetCloseButton(MakeButton<VantorButton>(go, "Close"));
        ShopContentInfoWindow::Parts parts;
        parts.packName = Part<platform::Text>(go, "PackName");
        parts.fixedNumberOfItems = Child(go, "FixedCount");
        parts.fixedNumberOfItemsText = Part<platform::Text>(go, "FixedCountText");
        parts.hardCoinsQuantity = Part<platform::Text>(go, "HardCoins");
        parts.buyButton = MakeButton<ShopButton>(go, "Buy");
        // One text object serves as both the holder and the text of the price, so showing or
        // hiding the holder acts on the text itself.
        auto* price = Part<platform::Text>(parts.buyButton->gameObject(), "Price");
        parts.buyButton->SetResourceHolder(price->gameObject());
        parts.buyButton->SetVirtualCurrencyText(price);
        info->SetParts(parts);
    }

    // Opens the shop with that tab text, as the typed opener does with a
    // tab's name, and lets it build its cards.
    bool OpenShop(const std::string& tab) {
        auto parameters = MakeWindowParameters();
        // Both parameters are needed, as the shop refuses to open when either is absent.
        parameters->Set("Context", "Test");
        parameters->Set("Tab", tab);
        Window* window = nullptr;
        const bool opened = WindowDirectory::OpenWindowByEnum(WindowTypes::Shop, window,
                                                              WindowOpenModes::Single, parameters);
        // The result was taken before this frame, so it reports the open call alone; without the
        // frame, Card could still return null.
        Frames(1);
        return opened;
    }
    // Goes from slot id to anchor, card object and card component, giving null where one is
    // absent. Tests look the card up again after a refresh, because the shop may have replaced it
    // and an old pointer would be stale.
    ShopSlotUIBase* Card(const std::string& slotId) const {
        const ShopSlotUIAnchor* anchor = shopWindow->GetAnchor(slotId);
        GameObject* card = anchor != nullptr ? anchor->Card() : nullptr;
        return card != nullptr ? card->GetComponent<ShopSlotUIBase>() : nullptr;
    }
    // None stands for a window with no page shown, so a comparison with an expected tab fails
    // instead of following a null pointer.
    ShopTapType ShownTab() const {
        const ShopTabUI* tab = shopWindow->ShownTab();
        return tab != nullptr ? tab->Type() : ShopTapType::None;
    }
    // Lets the rewards window present its bundle to the end.
    void WatchRewards() {
        // The cap keeps a presentation that does not end from hanging the run. IsPresenting may
        // then still be true, which the buying test checks afterwards.
        for (int i = 0; i < 300 && rewardsWindow->IsPresenting(); ++i)
            Frames(1);
    }
    // A tap on the button, as the player gives it; its effects tell whether
    // the button heard it.
    static void Click(const platform::Component* button) {
        EventSystem::Click(button->gameObject());
    }

    // The components belong to the objects they were added to, so the fixture holds plain pointers
    // and deletes none of them.
    ShopWindow* shopWindow = nullptr;
    // The same object as the last entry of pages, kept under its own type to reach the take-all
    // button.
    ShopInBoxTapUI* inbox = nullptr;
    // Survivor, HardCoins, Inbox.
    std::vector<ShopTabUI*> pages;
    HardCoinConversionWindow* conversion = nullptr;
    ShopContentInfoWindow* info = nullptr;
    RewardsWindow* rewardsWindow = nullptr;
    std::unique_ptr<ShopLayoutSO> layout;
    // Kept so that tests can compare the content of a card or window with this very offer.
    ShopContentPtr pack;
};

TEST_F(ShopWindowTest, OpeningSelectsTheTabItsParametersNameAndSurvivorOtherwise) {
    struct Case {
        const char* tab;
        ShopTapType shown;
    };
    // The texts name a tab, give its number or fit none: "5" is accepted as the number of
    // HardCoins, while "Nowhere" and "99" match no page and fall back to Survivor.
    const Case cases[] = {{"Inbox", ShopTapType::Inbox},
                          {"HardCoins", ShopTapType::HardCoins},
                          {"5", ShopTapType::HardCoins},
                          {"Nowhere", ShopTapType::Survivor},
                          {"99", ShopTapType::Survivor}};
    // The window is not closed between cases, so the passes also show that opening it again moves
    // the selection off the tab shown before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(OpenShop(c.tab));
        EXPECT_EQ(ShownTab(), c.shown);
        EXPECT_EQ(shopWindow->GetTab(c.shown)->TabBg()->color(), kSelected);
        // Looking at the other backgrounds too catches a switch that leaves the old button
        // highlighted.
        for (ShopTapType other :
             {ShopTapType::Survivor, ShopTapType::HardCoins, ShopTapType::Inbox}) {
            if (other != c.shown) {
                EXPECT_EQ(shopWindow->GetTab(other)->TabBg()->color(), kUnselected);
            }
        }
    }
    // The typed opener passes the tab by name.
    Window* window = nullptr;
    ASSERT_TRUE(WindowDirectory::OpenShop("", ShopTapType::Inbox, window));
    EXPECT_EQ(window, shopWindow);
    EXPECT_EQ(ShownTab(), ShopTapType::Inbox);
}

TEST_F(ShopWindowTest, OpeningWithoutContextOrTabIsRefused) {
    for (const char* missing : {"Context", "Tab"}) {
        SCOPED_TRACE(missing);
        // Each pass starts from a complete set and removes one entry, so the refusal can only come
        // from that one.
        auto parameters = MakeWindowParameters();
        parameters->Set("Context", "Test");
        parameters->Set("Tab", "Inbox");
        parameters->Remove(missing);
        platform::LogCapture capture;
        Window* window = nullptr;
        EXPECT_FALSE(WindowDirectory::OpenWindowByEnum(WindowTypes::Shop, window,
                                                       WindowOpenModes::Single, parameters));
        // A refusal must also leave the window closed, not merely return false.
        EXPECT_FALSE(shopWindow->IsOpened());
    }
}

TEST_F(ShopWindowTest, ClickingATabButtonShowsItsPageAndReclickingChangesNothingElse) {
    ASSERT_TRUE(OpenShop("Survivor"));
    Click(shopWindow->GetTab(ShopTapType::HardCoins)->Button());
    EXPECT_EQ(ShownTab(), ShopTapType::HardCoins);
    EXPECT_EQ(shopWindow->GetTab(ShopTapType::HardCoins)->TabBg()->color(), kSelected);
    EXPECT_EQ(shopWindow->GetTab(ShopTapType::Survivor)->TabBg()->color(), kUnselected);
    // A second click on the shown tab must neither switch it off nor bring back the page it
    // replaced.
    Click(shopWindow->GetTab(ShopTapType::HardCoins)->Button());
    EXPECT_EQ(ShownTab(), ShopTapType::HardCoins);
    // The first entry of pages is Survivor, whose object has to stay inactive.
    EXPECT_FALSE(pages[0]->Tab()->activeSelf());
}

TEST_F(ShopWindowTest, EachSlotGetsTheCardOfItsContentOnceAndIsRebuiltWhenABetterOneAppears) {
    ASSERT_TRUE(OpenShop("Survivor"));
    // Kept to compare addresses after reopening: the same address means the card was not built
    // again.
    ShopSlotUIBase* packCard = Card("Pack");
    ASSERT_NE(packCard, nullptr);
    EXPECT_EQ(packCard->Content(), pack);
    EXPECT_EQ(TextOf(packCard->PackName()), "SURVIVAL PACK");
    ASSERT_NE(Card("Coins"), nullptr);
    // The cast shows that this slot got the hard-coin card and not the plain one.
    EXPECT_NE(dynamic_cast<ShopSlotUIHardCoinsPack*>(Card("Coins")), nullptr);
    // Maps each slot id to a key that holds the content type and category, such as
    // SurvivalPack_0_Equipment. Both slots are filled although only the Survivor tab was opened.
    EXPECT_EQ(shop->SlotsActive(),
              (std::map<std::string, std::string>{{"Coins", "HardCoinPack1_0_HardCoins"},
                                                  {"Pack", "SurvivalPack_0_Equipment"}}));

    // Reopening keeps the cards; a content of higher priority replaces one.
    ASSERT_TRUE(OpenShop("Survivor"));
    EXPECT_EQ(Card("Pack"), packCard);
    auto better = Offer({{log, 1}}, rope, 5);
    // The offer has the same content type as pack and so competes for the same slot; the priority
    // decides between them.
    better->m_priority = 4;
    auto items = directory->ShopItems();
    // The old pack stays in the list, so the refresh has to choose between two offers and not
    // merely fill a gap.
    items.push_back(better);
    directory->SetShopItems(items);
    shop->RefreshUIIfNeeded();
    ASSERT_NE(Card("Pack"), nullptr);
    EXPECT_EQ(Card("Pack")->Content(), better);
}

TEST_F(ShopWindowTest, BuyingWithResourcesGrantsTheOfferShowsTheRewardsAndLightsTheInbox) {
    // Five logs against a price of 3 leave 2, so this purchase needs no conversion.
    Put(bag, log, 5);
    ASSERT_TRUE(OpenShop("Survivor"));
    // Checked before buying, so that the lit marker at the end can only come from the purchase.
    EXPECT_FALSE(shopWindow->GetTab(ShopTapType::Inbox)->GetNotificationState());
    Click(Card("Pack")->BuyButton());

    EXPECT_EQ(Stock(log), 2);
    // The ropes land in the safe and not in the bag, which is why the inbox has something to
    // announce.
    EXPECT_EQ(SafeContents(), (std::vector<std::pair<const InventoryItemSO*, int>>{{rope, 2}}));
    ASSERT_TRUE(rewardsWindow->IsActive());
    std::string context;
    EXPECT_TRUE(rewardsWindow->GetValueParameter("Context", context, true));
    EXPECT_EQ(context, ShopManager::REWARDS_CONTEXT);
    ASSERT_NE(rewardsWindow->RewardsInfo(), nullptr);
    ASSERT_EQ(rewardsWindow->RewardsInfo()->Rewards().size(), 1u);
    EXPECT_EQ(rewardsWindow->RewardsInfo()->Rewards()[0].Slot().InventoryItem(), rope);
    // Two ropes make one entry with the quantity 2, not two entries.
    ASSERT_EQ(rewardsWindow->SmallRewards().size(), 1u);
    EXPECT_EQ(rewardsWindow->SmallRewards()[0]->QuantityText()->text(), "2");

    // The granted ropes are presented and end in the final list.
    EXPECT_TRUE(rewardsWindow->IsPresenting());
    WatchRewards();
    EXPECT_FALSE(rewardsWindow->IsPresenting());
    const auto& parts = rewardsWindow->GetParts();
    EXPECT_FLOAT_EQ(parts.finalState->alpha(), 1.0f);
    // The single reward takes the first template of the list, and the second stays hidden.
    EXPECT_TRUE(parts.finalRewardsWithoutScrollTemplates[0]->gameObject()->activeSelf());
    EXPECT_EQ(QuantityOf(parts.finalRewardsWithoutScrollTemplates[0]), "2");
    EXPECT_FALSE(parts.finalRewardsWithoutScrollTemplates[1]->gameObject()->activeSelf());

    // Closing it goes back to the shop, on the Inbox where the ropes wait.
    Click(rewardsWindow->CloseButton());
    EXPECT_FALSE(rewardsWindow->IsOpened());
    // Gives the shop a frame to come forward again before its tab and marker are read.
    Frames(1);
    EXPECT_TRUE(shopWindow->IsActive());
    EXPECT_EQ(ShownTab(), ShopTapType::Inbox);
    EXPECT_TRUE(shopWindow->GetTab(ShopTapType::Inbox)->GetNotificationState());
}

TEST_F(ShopWindowTest, MissingResourcesArePaidWithHardCoinsOnlyOnceTheConversionIsAccepted) {
    // The closed pass runs first because it expects RewardsInfo to be null, and an earlier
    // purchase could have filled it.
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "closed");
        // The pack costs 3 logs, so with 1 in the bag 2 are missing and the conversion has to
        // cover them.
        Put(bag, log, 1);
        Put(global, coin, 10);
        ASSERT_TRUE(OpenShop("Survivor"));
        Click(Card("Pack")->BuyButton());
        ASSERT_TRUE(conversion->IsOpened());
        // Opening the conversion must grant nothing by itself.
        EXPECT_TRUE(SafeContents().empty());
        // The cast gives both branches the common type Component, which Click takes.
        Click(accept ? static_cast<platform::Component*>(conversion->AcceptButton())
                     : conversion->CloseButton());
        EXPECT_FALSE(conversion->IsOpened());
        if (accept) {
            EXPECT_EQ(Stock(log), 0);
            // Some coins must be gone, but the test leaves the exact rate open.
            EXPECT_LT(Stock(coin), 10);
            EXPECT_EQ(SafeContents(),
                      (std::vector<std::pair<const InventoryItemSO*, int>>{{rope, 2}}));
            EXPECT_TRUE(rewardsWindow->IsOpened());
            ASSERT_NE(rewardsWindow->RewardsInfo(), nullptr);
            EXPECT_EQ(rewardsWindow->RewardsInfo()->Rewards()[0].Slot().InventoryItem(), rope);
        } else {
            EXPECT_EQ(Stock(log), 1);
            EXPECT_EQ(Stock(coin), 10);
            EXPECT_TRUE(SafeContents().empty());
            EXPECT_FALSE(rewardsWindow->IsOpened());
            EXPECT_EQ(rewardsWindow->RewardsInfo(), nullptr);
        }
        // Lets the next pass start again from 1 log and 10 coins. The safe needs no clearing,
        // since the closed pass leaves it empty.
        bag.Clear();
        global.Clear();
    }
}

TEST_F(ShopWindowTest, APlayerWhoCannotPayGetsNothingAndIsSentToTheHardCoinsTab) {
    // With no logs and 1 coin, the missing 3 logs cannot be paid for. The conversion still opens,
    // and the refusal comes only when it is accepted.
    Put(global, coin, 1);
    ASSERT_TRUE(OpenShop("Survivor"));
    Click(Card("Pack")->BuyButton());
    ASSERT_TRUE(conversion->IsOpened());
    Click(conversion->AcceptButton());
    EXPECT_EQ(ShownTab(), ShopTapType::HardCoins);
    // A refused payment takes nothing, not even the coin the player has.
    EXPECT_EQ(Stock(coin), 1);
    EXPECT_TRUE(SafeContents().empty());
    EXPECT_FALSE(rewardsWindow->IsOpened());
    EXPECT_EQ(rewardsWindow->RewardsInfo(), nullptr);
}

TEST_F(ShopWindowTest, TheInfoButtonOpensTheOfferInFullAndItsBuyClosesItOncePaid) {
    // The bag holds exactly the price, so buying needs no conversion and ends at 0 logs; the 7
    // coins serve the balance text.
    Put(bag, log, 3);
    Put(global, coin, 7);
    ASSERT_TRUE(OpenShop("Survivor"));
    Click(Card("Pack")->InfoButton());
    ASSERT_TRUE(info->IsOpened());
    EXPECT_TRUE(shopWindow->IsActive());
    EXPECT_EQ(info->Content(), pack);
    EXPECT_EQ(TextOf(info->GetParts().packName), "SURVIVAL PACK");
    // Of the three numbers, 2 is the ropes granted, 7 the player's coins and 3 the price in logs.
    EXPECT_EQ(TextOf(info->GetParts().fixedNumberOfItemsText), "2");
    EXPECT_EQ(TextOf(info->GetParts().hardCoinsQuantity), "7");
    EXPECT_EQ(TextOf(info->GetParts().buyButton->VirtualCurrencyText()), "3");

    Click(info->GetParts().buyButton);
    EXPECT_FALSE(info->IsOpened());
    EXPECT_EQ(Stock(log), 0);
    EXPECT_EQ(SafeContents(), (std::vector<std::pair<const InventoryItemSO*, int>>{{rope, 2}}));
    EXPECT_TRUE(rewardsWindow->IsActive());
    ASSERT_NE(rewardsWindow->RewardsInfo(), nullptr);
    EXPECT_EQ(rewardsWindow->RewardsInfo()->Rewards().size(), 1u);
}

TEST_F(ShopWindowTest, ClosingTheRewardsSelectsTheInboxUnlessTheyCameInTheHardCoinChest) {
    struct Case {
        ChestRewardType chest;
        ShopTapType shownAfter;
    };
    const Case cases[] = {{ChestRewardType::Wood, ShopTapType::Inbox},
                          {ChestRewardType::Metal, ShopTapType::Inbox},
                          {ChestRewardType::HardCoins, ShopTapType::HardCoins}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.chest));
        // Starting on HardCoins makes both outcomes telling: Wood and Metal have to move the
        // selection to Inbox, and the HardCoins chest has to leave it alone.
        ASSERT_TRUE(OpenShop("HardCoins"));
        InventorySlot slot(InventorySlotType::All, coin, 50, Rarity::R1, 1.0f, nullptr);
        // The rewards are opened directly and not by buying, so only the chest kind differs
        // between cases.
        ASSERT_TRUE(WindowDirectory::OpenRewardsWindow(
            "Test", std::make_shared<ShopRewardInfo>(c.chest, platform::Color::white(),
                                                     std::vector<ShopReward>{{slot, false}})));
        WatchRewards();
        Click(rewardsWindow->CloseButton());
        Frames(1);
        EXPECT_TRUE(shopWindow->IsActive());
        EXPECT_EQ(ShownTab(), c.shownAfter);
    }
}

TEST_F(ShopWindowTest, TakeAllMovesWhatFitsIntoTheBagAndEveryInboxChangeRequestsASave) {
    // The bag has room for one stack of rope (max 10 a stack) beside its logs.
    for (int i = 0; i < 3; ++i)
        Put(bag, log, 5);
    // Twenty ropes in two full stacks, of which the bag can take one.
    Put(safe, rope, 10);
    Put(safe, rope, 10);
    ASSERT_TRUE(OpenShop("Inbox"));
    VantorButton* takeAll = inbox->TakeAllButton();
    EXPECT_TRUE(takeAll->interactable());
    EXPECT_FALSE(safe.AcceptItems());
    // Drops the saves requested so far, so the later check sees only those that follow the click.
    saves.clear();
    Click(takeAll);
    int ropeInBag = 0;
    // The empty check comes first, so an empty slot is not asked for its item.
    for (const auto& slot : bag.GetSlots())
        ropeInBag += !slot->IsEmpty() && slot->InventoryItem() == rope ? slot->Quantity() : 0;
    EXPECT_EQ(ropeInBag, 10);
    EXPECT_EQ(SafeContents(), (std::vector<std::pair<const InventoryItemSO*, int>>{{rope, 10}}));
    // Ten ropes are left behind, so the button stays usable.
    EXPECT_TRUE(takeAll->interactable());
    // The inbox's save waits for the save debounce.
    Frames(300);
    EXPECT_FALSE(saves.empty());
    EXPECT_TRUE(shopWindow->GetTab(ShopTapType::Inbox)->GetNotificationState());

    // With room in the bag, the same button moves the remaining 10 ropes. It goes off at once,
    // while the marker is read a frame later.
    bag.Clear();
    Click(takeAll);
    EXPECT_TRUE(SafeContents().empty());
    EXPECT_FALSE(takeAll->interactable());
    Frames(1);
    EXPECT_FALSE(shopWindow->GetTab(ShopTapType::Inbox)->GetNotificationState());
}

}  // namespace
}  // namespace game
