/*
 * Tests the shop's data from single contents up to the shipped assets. The first tests build
 * contents, a directory and a layout in code and check ids, copying, the choice by priority and
 * the injection of slot entries. The last one loads the shipped definitions and checks that offers
 * and layouts fit together. Tests that move the clock or set the definitions folder change shared
 * state, so they have to put it back.
 */
#include "items/shop/ShopContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "items/definitions/ItemDatabase.h"
#include "items/shop/ShopContentDirectory.h"
#include "items/shop/ShopLayout.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogType;

// Sets only the fields that the id and the choice by priority need. Initialize is not called, so
// no dates are parsed.
ShopContentPtr Content(ShopContentType type, int priority,
                       ShopContentCategory category = ShopContentCategory::Equipment) {
    auto content = std::make_shared<ShopContent>();
    content->m_shopContentType = type;
    content->m_priority = priority;
    content->m_shopContentCategory = category;
    return content;
}

// The id joins type, priority and category with underscores. A negative priority keeps its sign,
// as in "HardCoinPack2_-1_HardCoins".
TEST(ShopContentTest, UniqueIdIsTypePriorityAndCategory) {
    EXPECT_EQ(Content(ShopContentType::TacticalPack, 3)->UniqueId(), "TacticalPack_3_Equipment");
    EXPECT_EQ(Content(ShopContentType::MedikitPack, 0)->UniqueId(), "MedikitPack_0_Equipment");
    EXPECT_EQ(
        Content(ShopContentType::HardCoinPack2, -1, ShopContentCategory::HardCoins)->UniqueId(),
        "HardCoinPack2_-1_HardCoins");
}

// Follows one offer through time: the product id is the offer's while the clock lies between the
// parsed dates and the regular one otherwise.
TEST(ShopContentTest, ACopySharesWhatItGrantsButOwnsItsPriceAndOffer) {
    ShopContent original;
    original.m_resourcesCost.emplace_back(nullptr, 3);
    original.m_offerData.m_offerActive = true;
    original.m_offerData.m_newPaymentId = "offer";
    original.m_regularProductId = "regular";
    original.m_offerData.m_dates.m_startDateString = "2023-06-01 00:00:00";
    original.m_offerData.m_dates.m_endDateString = "2023-06-30 00:00:00";
    original.Initialize();

    ShopContent copy(original);
    EXPECT_EQ(copy.LootTableQuery(), original.LootTableQuery());
    EXPECT_EQ(copy.RandomItemSet(), original.RandomItemSet());
    EXPECT_EQ(&copy.HighlightedItems(), &original.HighlightedItems());
    // The copy's price becomes 9 while the original keeps 3, which shows that the cost list is not
    // shared.
    copy.m_resourcesCost.front().SetQuantity(9);
    EXPECT_EQ(original.ResourcesCost().front().Quantity(), 3);

    // 15 June lies inside the offer's range of 1 to 30 June, so the original, whose dates were
    // parsed by Initialize, answers with the offer's id.
    platform::Clock::SetUtcNow(platform::DateTime(2023, 6, 15));
    bool isOffer = false;
    EXPECT_EQ(original.GetProductId(isOffer), "offer");
    EXPECT_TRUE(isOffer);
    // The copy's dates are parsed only when it is initialised.
    EXPECT_EQ(copy.GetProductId(isOffer), "regular");
    EXPECT_FALSE(isOffer);
    copy.Initialize();
    EXPECT_EQ(copy.GetProductId(isOffer), "offer");
    // One day past the end date the same initialised copy falls back to the regular id.
    platform::Clock::SetUtcNow(platform::DateTime(2023, 7, 1));
    EXPECT_EQ(copy.GetProductId(isOffer), "regular");
    // The clock is set for the whole process and this test has no fixture to restore it, so later
    // tests would otherwise still see July 2023.
    platform::Clock::UseSystemClock();
}

class ShopContentDirectoryTest : public platform::testkit::EngineTest {};

// Each case lists the priorities of the asked type alone, and `expected` is an index into that
// list. For {1, 5, 2} the winner is index 1, with priority 5; for {3, 3} it is index 1 again, as
// the later of two equals.
TEST_F(ShopContentDirectoryTest, OffersTheHighestPriorityAndTheLaterOnTies) {
    struct Case {
        const char* name;
        std::vector<int> priorities;  // of contents of the asked type, in list order
        int expected;                 // index among them; -1 for none
    };
    const Case cases[] = {
        {"highest wins", {1, 5, 2}, 1}, {"later on equal priority", {3, 3}, 1},
        {"zero is offered", {0}, 0},    {"negative priorities never", {-1, -1}, -1},
        {"none of the type", {}, -1},
    };
    for (const Case& c : cases) {
        auto* directory =
            platform::GameObject::Create("Directory")->AddComponent<ShopContentDirectory>();
        // An offer of another type with priority 99 comes first in each list. It would win if the
        // look-up ignored the type, and in the cases without a valid offer it must not be returned
        // instead.
        std::vector<ShopContentPtr> items{Content(ShopContentType::MedikitPack, 99)};
        std::vector<ShopContentPtr> ofType;
        for (int priority : c.priorities) {
            ofType.push_back(Content(ShopContentType::TacticalPack, priority));
            items.push_back(ofType.back());
        }
        directory->SetShopItems(items);
        ShopContentPtr found;
        // The capture has to exist before the look-up, or the warning would be missed.
        LogCapture log;
        const bool ok = directory->GetShopContent(ShopContentType::TacticalPack, found);
        EXPECT_EQ(ok, c.expected >= 0) << c.name;
        EXPECT_EQ(found, c.expected >= 0 ? ofType[c.expected] : nullptr) << c.name;
        // The warning must appear exactly in the cases without an offer. Its text is repeated here
        // from the directory's message, so the two have to be changed together.
        EXPECT_EQ(log.Contains(LogType::Warning,
                               "[SHOP CONTENT DIRECTORY] There is no conten "
                               "with the type TacticalPack"),
                  c.expected < 0)
            << c.name;
    }
}

// Both tabs hold a slot with the same id and one content, so a single injection has to reach two
// slots. Injecting the same object twice must leave each at two entries, with the old one still
// current.
TEST(ShopLayoutTest, InjectedEntriesJoinTheirSlotsOnceAfterTheExistingOnes) {
    ShopLayout layout;
    layout.m_tabs.resize(2);
    for (ShopTab& tab : layout.m_tabs) {
        tab.m_slots.resize(1);
        tab.m_slots[0].m_uniqueId = "big";
        tab.m_slots[0].m_slotContents.push_back(std::make_shared<ShopSlotContent>());
    }
    auto injected = std::make_shared<ShopSlotContent>();
    injected->m_layoutSlotId = "big";
    injected->m_contentType = ShopContentType::RangedTop;
    layout.InjectContent(injected);
    layout.InjectContent(injected);
    for (const ShopTab& tab : layout.Tabs()) {
        ASSERT_EQ(tab.Slots()[0].SlotContents().size(), 2u);
        EXPECT_EQ(tab.Slots()[0].SlotContents()[1], injected);
        EXPECT_NE(tab.Slots()[0].GetCurrentContent(), injected);
    }
    // With the id in both tabs, the slot of the last tab is returned.
    EXPECT_EQ(layout.GetShopSlot("big"), &layout.m_tabs[1].m_slots[0]);
    EXPECT_EQ(layout.GetShopSlot("small"), nullptr);
}

// The shipped offers load, can be bought, and the shipped layout shows only
// types that some offer provides.
class ShippedShopTest : public platform::testkit::EngineTest {
protected:
    // The folder is set after the base set-up, and TearDown undoes the steps in reverse order, so
    // the assets are reset before the base fixture ends.
    void SetUp() override {
        EngineTest::SetUp();
        platform::AssetDatabase::SetDefinitionsFolder(std::string(SURVIVOR_ASSETS_DIR) +
                                                      "/definitions");
    }
    void TearDown() override {
        platform::AssetDatabase::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(ShippedShopTest, EveryOfferIsPricedAndEveryLayoutSlotHasAnOffer) {
    std::set<ShopContentType> types;
    std::set<std::string> ids;
    for (const std::string& key : platform::AssetDatabase::Keys("shop")) {
        platform::ContentErrors errors;
        // Load errors are checked before the cast, so they are reported for every asset under
        // "shop". Assets that are not offers, such as layouts, give null and are skipped.
        const auto* asset =
            dynamic_cast<const ShopContentSO*>(platform::AssetDatabase::LoadAny(key, &errors));
        EXPECT_TRUE(errors.Empty()) << key << ": " << errors.ToString();
        if (asset == nullptr)
            continue;
        const ShopContent& content = asset->ShopContent();
        EXPECT_TRUE(content.IsReady()) << key;
        for (const ItemAndQuantity& cost : content.ResourcesCost())
            EXPECT_NE(cost.InventoryItem(), nullptr) << key;
        // The insertion fails on an id already seen, so two offers with equal type, priority and
        // category are reported at the second one.
        EXPECT_TRUE(ids.insert(content.UniqueId()).second) << key;
        types.insert(content.ShopContentType());
    }
    // Without this check and the one on the layouts, an empty folder would pass, since the loops
    // would have nothing to test.
    ASSERT_FALSE(types.empty());

    const auto layouts = platform::AssetDatabase::LoadAll<ShopLayoutSO>("shop");
    ASSERT_FALSE(layouts.empty());
    for (const ShopLayoutSO* layout : layouts) {
        for (const ShopTab& tab : layout->Layout().Tabs()) {
            for (const ShopSlot& slot : tab.Slots()) {
                // This has to be an assertion that stops the test, because the next check
                // dereferences the content.
                ASSERT_NE(slot.GetCurrentContent(), nullptr) << slot.UniqueId();
                EXPECT_TRUE(types.count(slot.GetCurrentContent()->ContentType()))
                    << slot.UniqueId();
            }
        }
    }
}

}  // namespace
}  // namespace game
