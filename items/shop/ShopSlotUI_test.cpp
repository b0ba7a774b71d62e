/*
 * Drives shop cards, walkie stars and the content info window through the component layer and
 * checks what ends up visible and written in their text parts. The card tests build a content,
 * instantiate a card from a template through MakeCard, which refreshes it, and then read its
 * parts. Offer tests also depend on the shared platform clock, which they set before the card is
 * refreshed, because the countdown is measured from it. The stars are built directly from game
 * objects, and the info window receives its content through window parameters.
 */
#include "items/shop/ShopSlotUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/timing/DateTimeUtils.h"
#include "items/shop/ShopContentInfoWindow.h"
#include "items/shop/ShopUiTestSupport.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Clock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace game {
namespace {

using platform::GameObject;
using testing::ShopUiTest;

// An item definition whose rarity the test picks. Instances share one id, so rarity is what tells
// them apart.
class RarityItemSO : public InventoryItemSO {
public:
    explicit RarityItemSO(game::Rarity rarity) {
        m_id = ItemIds::Rope;
        m_rarity = rarity;
        m_maxStackPerSlot = 5;
        m_slotType = InventorySlotType::All;
    }
};

class ShopCardTest : public ShopUiTest {
protected:
    // Sets the content directly and then calls Refresh, so the directory lookup of
    // SetShopSlotContent plays no part. Failures use EXPECT because the ASSERT macros return
    // without a value and cannot be used in a function that returns a pointer. A missing template
    // or component therefore comes back as null, and callers assert on the result before using it.
    template <class T = ShopSlotUIBase>
    T* MakeCard(std::string_view templateId, const ShopContentPtr& content) {
        GameObject* go = platform::Instantiate(templateId);
        EXPECT_NE(go, nullptr);
        T* card = go != nullptr ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(card, nullptr);
        if (card != nullptr) {
            card->SetContent(content);
            card->Refresh();
        }
        return card;
    }
    // Turns the strip into one word per icon, in slot order, so a whole strip can be compared at
    // once.
    std::vector<std::string> Icons(const ShopSlotUIBase& card) const {
        std::vector<std::string> out;
        for (const ShopSlotUIContentTemplate* icon : card.SlotContent()->ContentSlots()) {
            // The holders are tested one after another and the item is read only when the item
            // holder is the one shown. An item other than rope is reported as "tarp", so this fits
            // strips made of those two; "?" marks an icon with no holder shown.
            if (Shown(icon->WithNumber()))
                out.push_back(TextOf(icon->Quantity()));
            else if (Shown(icon->Empty()))
                out.push_back("empty");
            else if (Shown(icon->WithItem()))
                out.push_back(icon->GetItem()->ItemAndQuantity().InventoryItem() == rope ? "rope"
                                                                                         : "tarp");
            else
                out.push_back("?");
        }
        return out;
    }
};

TEST_F(ShopCardTest, IconStripShowsTheHighlightedItemsAndCountsWhatDoesNotFit) {
    struct Case {
        int icons;
        std::vector<std::string> shown;
        bool showDiff;
    };
    // StripOffer(3, 4) gives three ropes and four tarps. With five icons the last one becomes the
    // counter, so four items are visible and 7 - 4 = 3 remain. With eight icons everything fits,
    // the eighth is empty and ShowDiff stays false.
    const Case cases[] = {
        // Seven items on five icons: four shown, then "+3".
        {5, {"rope", "rope", "rope", "tarp", "+3"}, true},
        {8, {"rope", "rope", "rope", "tarp", "tarp", "tarp", "tarp", "empty"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icons);
        const std::string id = "Strip" + std::to_string(c.icons);
        // The template must be on disk before MakeCard instantiates it by id. The icon count in
        // the id keeps the two layouts in separate templates.
        WriteFile("templates/" + id + ".json", CardTemplate("ShopSlotUIBase", c.icons));
        const ShopSlotUIBase* card = MakeCard(id, StripOffer(3, 4));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(Icons(*card), c.shown);
        EXPECT_EQ(card->SlotContent()->ShowDiff(), c.showDiff);
        // The count is the sum of the quantities, 1 + 2 + 3 = 6, not the number of item kinds, and
        // it does not change with the number of icons.
        EXPECT_EQ(TextOf(card->FixedItemsCount()), "6");
    }
}

TEST_F(ShopCardTest, TheLabelNamesBestValueOverMostPopularAndLimitedOnlyForAnOffer) {
    struct Case {
        bool offer, recommended, bestValue;
        const char* label;
    };
    // The first row sets both flags to prove the precedence; the last sets nothing and expects the
    // label holder to be hidden.
    const Case cases[] = {
        {false, true, true, "BEST VALUE"},
        {false, true, false, "POPULAR"},
        {true, false, false, "LIMITED"},
        {false, false, false, nullptr},
    };
    // Ten o'clock lies inside the 09:00 to 12:00 window used below, so m_offerActive alone decides
    // whether an offer runs.
    platform::Clock::SetUtcNow(platform::DateTime(2026, 3, 1, 10, 0, 0));
    for (const Case& c : cases) {
        auto content = StripOffer(1, 0);
        content->m_recommended = c.recommended;
        content->m_bestValue = c.bestValue;
        content->OfferData().m_offerActive = c.offer;
        content->OfferData().Dates().m_startDateString = "2026-03-01 09:00:00";
        content->OfferData().Dates().m_endDateString = "2026-03-01 12:00:00";
        // The percentage is set for every row, including those without an offer, so the discount
        // check below shows that a percentage alone does not bring up the badge.
        content->OfferData().m_discountPercentage = 30;
        content->Initialize();
        const ShopSlotUIBase* card = MakeCard("Card", content);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(Shown(card->Label()), c.label != nullptr);
        if (c.label != nullptr) {
            EXPECT_EQ(TextOf(card->LimitedText()), c.label);
        }
        EXPECT_EQ(Shown(card->Discount()), c.offer);
        EXPECT_EQ(Shown(card->Timer()), c.offer);
        EXPECT_EQ(TextOf(card->PackName()), "SURVIVAL PACK");
        EXPECT_EQ(TextOf(card->BuyButton()->VirtualCurrencyText()), "10");
    }
}

TEST_F(ShopCardTest, ARunningOfferCountsDownAndItsDisplaysGoWhenItEnds) {
    platform::Clock::SetUtcNow(platform::DateTime(2026, 3, 1, 10, 0, 0));
    auto content = StripOffer(1, 0);
    content->OfferData().m_offerActive = true;
    content->OfferData().m_discountPercentage = 40;
    content->OfferData().Dates().m_startDateString = "2026-03-01 09:00:00";
    content->OfferData().Dates().m_endDateString = "2026-03-01 12:05:00";
    content->Initialize();
    const ShopSlotUIBase* card = MakeCard("Card", content);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(TextOf(card->DiscountText()), "40 %");
    // One frame lets the card's Update run, which follows the countdown. From 10:00 to 12:05 is
    // 125 minutes.
    Frames(1);
    EXPECT_TRUE(card->OfferRunning());
    EXPECT_EQ(TextOf(card->TimerText()),
              DateTimeUtils::FormatTime(platform::TimeSpan::FromMinutes(125)));

    // One second past the end. The card is not refreshed again, so the frame alone has to notice
    // the expiry and hide the displays.
    platform::Clock::SetUtcNow(platform::DateTime(2026, 3, 1, 12, 5, 1));
    Frames(1);
    EXPECT_FALSE(card->OfferRunning());
    EXPECT_FALSE(Shown(card->Discount()));
    EXPECT_FALSE(Shown(card->Timer()));
    // The label goes too, because neither the recommended nor the best value flag was set on this
    // content to take its place.
    EXPECT_FALSE(Shown(card->Label()));
}

TEST_F(ShopCardTest, AHardCoinPackShowsItsBonusAndTheCoinsWithoutIt) {
    auto content = Offer({}, coin, 1200, ShopContentType::HardCoinPack1);
    // The bonus is read from this text as an integer. It is part of the total, so the card shows
    // 1200 - 200 = 1000 as the amount without it.
    content->m_metadata1 = "200";
    const auto* card = MakeCard<ShopSlotUIHardCoinsPack>("HardCoinCard", content);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(TextOf(card->QuantityText()), "1200");
    EXPECT_EQ(TextOf(card->BonusText()), "+ 200 bonus");
    EXPECT_EQ(TextOf(card->QuantityMinusBonusText()), "1000");
}

TEST_F(ShopCardTest, WalkieStarsShowOneGroupPerDistinctRarityJoinedByTheLine) {
    struct Case {
        Rarity low, high;
        int first, second;  // -1: no star of that group
        bool line;
    };
    // Expected values are indices into the groups: R2 gives 1 and R4 gives 3. Equal rarities use
    // the first group only and drop the line, and None counts as the lowest star, index 0.
    const Case cases[] = {{Rarity::R2, Rarity::R4, 1, 3, true},
                          {Rarity::R3, Rarity::R3, 2, -1, false},
                          {Rarity::None, Rarity::R5, 0, 4, true}};
    auto* stars = GameObject::Create("Stars")->AddComponent<ShopContentWalkieStars>();
    std::vector<GameObject*> first, second;
    for (int i = 0; i < 5; ++i) {
        first.push_back(GameObject::Create("F" + std::to_string(i)));
        second.push_back(GameObject::Create("S" + std::to_string(i)));
    }
    stars->SetGroups(first, second, GameObject::Create("Line"));
    // The same stars serve all rows, so Initialize must also clear what the previous row lit:
    // second[3] from the first row has to be off in the second, and the line has to return in the
    // third.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.high));
        stars->Initialize(c.low, c.high);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(first[i]->activeSelf(), i == c.first) << i;
            EXPECT_EQ(second[i]->activeSelf(), i == c.second) << i;
        }
        EXPECT_EQ(stars->Line()->activeSelf(), c.line);
    }
}

TEST_F(ShopCardTest, RandomDescriptionNamesR1OnlyWhenNoHigherRarityOccurs) {
    struct Case {
        std::vector<Rarity> rarities;
        std::string expected;
    };
    // With R1 and R3 present only the R3 name appears; R1 is named when it is alone.
    const Case cases[] = {
        {{Rarity::R1, Rarity::R3}, "<b>2</b> of <b><color=#00B579> RARE </color></b>"},
        {{Rarity::R1}, "<b>2</b> of <b><color=#7D8EBC> COMMON </color></b>"},
    };
    for (const Case& c : cases) {
        // One item definition per rarity; the description reads the items'.
        std::vector<std::unique_ptr<RarityItemSO>> items;
        auto content = Offer({{coin, 1}}, nullptr, 0);
        for (Rarity rarity : c.rarities) {
            // The slot receives a raw pointer, so the vector keeps ownership while the window is
            // used. Holding each definition by unique_ptr keeps its address stable when the vector
            // grows.
            items.push_back(std::make_unique<RarityItemSO>(rarity));
            content->RandomItemSet()->m_itemsAndWeights.emplace_back(
                1.0f, 0.0f,
                std::make_unique<InventorySlot>(InventorySlotType::All, items.back().get(), 1,
                                                rarity, 1.0f, nullptr));
        }
        content->RandomItemSet()->m_rolls = 2;
        auto* window = GameObject::Create("Info")->AddComponent<ShopContentInfoWindow>();
        auto parameters = MakeWindowParameters();
        parameters->Set("Context", "");
        parameters->Set("Content", content);
        parameters->Set("SpecialBg", false);
        ASSERT_TRUE(window->Initialize(WindowOpenModes::Overlay, parameters));
        // One reward per slot in the random set, independent of the two rolls.
        EXPECT_EQ(window->RandomRewards().size(), c.rarities.size());
        EXPECT_EQ(window->GetRandomDescString(2), c.expected);
    }
}

TEST_F(ShopCardTest, AnInfoWindowFromItsTemplateShowsEveryFixedItemAndScrollsOnlyPastSix) {
    // The part paths in the component name children of the root. Eight icons are provided so that
    // both cases leave some unused.
    WriteFile("templates/Info.json",
              R"({"name": "Info", "components": [{"type": "ShopContentInfoWindow", )"
              R"("m_packName": "Name", "m_fixedNumberOfItemsText": "Count", )"
              R"("m_fixedScroll": "Scroll", "m_fixedItems": ["I0", "I1", "I2", "I3", "I4", )"
              R"("I5", "I6", "I7"]}], "children": [{"name": "Name", "components": [{"type": )"
              R"("Text"}]}, {"name": "Count", "components": [{"type": "Text"}]}, {"name": )"
              R"("Scroll", "components": [{"type": "ScrollRect"}]}, {"name": "I0", )"
              R"("components": [{"type": "ShopSlotUIContentTemplate"}]}, {"name": "I1", )"
              R"("components": [{"type": "ShopSlotUIContentTemplate"}]}, {"name": "I2", )"
              R"("components": [{"type": "ShopSlotUIContentTemplate"}]}, {"name": "I3", )"
              R"("components": [{"type": "ShopSlotUIContentTemplate"}]}, {"name": "I4", )"
              R"("components": [{"type": "ShopSlotUIContentTemplate"}]}, {"name": "I5", )"
              R"("components": [{"type": "ShopSlotUIContentTemplate"}]}, {"name": "I6", )"
              R"("components": [{"type": "ShopSlotUIContentTemplate"}]}, {"name": "I7", )"
              R"("components": [{"type": "ShopSlotUIContentTemplate"}]}]})");
    struct Case {
        int fixed;
        const char* count;  // 1 + 2 + ... + fixed
        bool scroll;
    };
    // Quantities add up to 1 + 2 + 3 = 6 and 1 + ... + 7 = 28. Seven items exceed the six that fit
    // without scrolling.
    for (const Case& c : {Case{3, "6", false}, Case{7, "28", true}}) {
        SCOPED_TRACE(c.fixed);
        GameObject* go = platform::Instantiate("Info");
        ASSERT_NE(go, nullptr);
        auto* window = go->GetComponent<ShopContentInfoWindow>();
        auto parameters = MakeWindowParameters();
        parameters->Set("Context", "");
        parameters->Set("Content", StripOffer(c.fixed, 0));
        parameters->Set("SpecialBg", false);
        ASSERT_TRUE(window->Initialize(WindowOpenModes::Overlay, parameters));
        const ShopContentInfoWindow::Parts& parts = window->GetParts();
        EXPECT_EQ(TextOf(parts.packName), "SURVIVAL PACK");
        EXPECT_EQ(TextOf(parts.fixedNumberOfItemsText), c.count);
        EXPECT_EQ(parts.fixedScroll->enabled(), c.scroll);
        // Asserted rather than expected, since the loop below indexes all eight entries. Icons
        // past the fixed items must be inactive as whole objects.
        ASSERT_EQ(parts.fixedItems.size(), 8u);
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ(parts.fixedItems[j]->gameObject()->activeSelf(), j < c.fixed) << j;
    }
}

}  // namespace
}  // namespace game
