// Test doubles for the shop's screens: the shop fixture with a loaded
// language, a fresh pointer per test, and the object templates of the cards
// as the scene content would describe them.
#pragma once

#include <string>
#include <string_view>

#include "core/pools/Prefabs.h"
#include "items/shop/RewardsWindow.h"
#include "items/shop/ShopSlotUI.h"
#include "items/shop/ShopTestSupport.h"
#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "ui/localization/LocalizationManager.h"

namespace game::testing {

class ShopUiTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        WriteFile("localization/LOC_EN",
                  "SHOP_LIMITED,Limited\nSHOP_MOST_POPULAR,Popular\nSHOP_BEST_VALUE,Best "
                  "value\nBONUS_KEY,bonus\nSHOP_CONTENT_RANDOM_DESC_KEY,[VALUE] of "
                  "[VALUE1]\nR1,Common\nR3,Rare\n_SHOP,Shop\nPACK,Survival pack\n");
        platform::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        WriteFile("templates/Card.json", CardTemplate("ShopSlotUIBase", 5));
        WriteFile("templates/HardCoinCard.json", CardTemplate("ShopSlotUIHardCoinsPack", 3));
    }
    void TearDown() override {
        ShopTest::TearDown();
        platform::Application::SetDataPath(m_previousDataPath);
    }

    // A card of that class with an icon strip of `icons` icons. Holders carry
    // their own text: "Discount", "Timer", "Label", "Fixed", "Random".
    static std::string CardTemplate(std::string_view type, int icons) {
        auto text = [](std::string_view name) {
            return std::string(R"({"name": ")") + std::string(name) +
                   R"(", "components": [{"type": "Text"}]})";
        };
        auto image = [](std::string_view name) {
            return std::string(R"({"name": ")") + std::string(name) +
                   R"(", "components": [{"type": "Image"}]})";
        };
        std::string paths;
        std::string strip;
        for (int i = 0; i < icons; ++i) {
            const std::string name = "Icon" + std::to_string(i);
            paths += (i > 0 ? ", \"" : "\"") + name + "\"";
            strip += std::string(i > 0 ? ", " : "") + R"({"name": ")" + name +
                     R"(", "components": [{"type": "ShopSlotUIContentTemplate", "m_withItem": )"
                     R"("WithItem", "m_withNumber": "WithNumber", "m_empty": "Empty", )"
                     R"("m_itemImage": "WithItem", "m_itemQuantityHolder": "Quantity", )"
                     R"("m_quantityOfItem": "Quantity", "m_quantity": "WithNumber", "m_random": )"
                     R"("Random"}], "children": [)" +
                     image("WithItem") + ", " + text("WithNumber") + R"(, {"name": "Empty"}, )" +
                     text("Quantity") + R"(, {"name": "Random"}]})";
        }
        const bool hardCoins = type == "ShopSlotUIHardCoinsPack";
        std::string card =
            R"({"name": "Card", "components": [{"type": "RectTransform"}, {"type": ")" +
            std::string(type) +
            R"(", "m_itemImage": "Art", "m_slotContent": "Strip", )"
            R"("m_fixedItems": "Fixed", "m_fixedItemsCount": "Fixed", )"
            R"("m_randomItems": "Random", "m_randomItemsCount": "Random", )"
            R"("m_discount": "Discount", "m_discountText": "Discount", )"
            R"("m_timer": "Timer", "m_timerText": "Timer", "m_label": "Label", )"
            R"("m_limitedText": "Label", "m_packName": "PackName", )"
            R"("m_rarityName": "RarityName", "m_rarityBg": "RarityBg", )"
            R"("m_infoButton": "Info", "m_buyButton": "Buy")";
        if (hardCoins)
            card += R"(, "m_quantityText": "Coins", "m_bonusText": "Bonus", )"
                    R"("m_quantityMinusBonusText": "Net")";
        card += R"(}], "children": [)" + image("Art") +
                R"(, {"name": "Strip", "components": [{"type": "ShopSlotUIContent", )"
                R"("m_contentSlots": [)" +
                paths + "]}], \"children\": [" + strip + "]}, " + text("Fixed") + ", " +
                text("Random") + ", " + text("Discount") + ", " + text("Timer") + ", " +
                text("Label") + ", " + text("PackName") + ", " + text("RarityName") + ", " +
                image("RarityBg") +
                R"(, {"name": "Info", "components": [{"type": "RectTransform"}, {"type": )"
                R"("Image"}, {"type": "Button"}, {"type": "VantorButton"}]}, )"
                R"({"name": "Buy", "components": [{"type": "RectTransform"}, {"type": "Image"}, )"
                R"({"type": "Button"}, {"type": "ShopButton", "m_resourceHolder": "Price", )"
                R"("m_virtualCurrencyText": "Price", "m_virtualCurrencyImage": "Price/Icon"}], )"
                R"("children": [{"name": "Price", "components": [{"type": "Text"}], )"
                R"("children": [)" +
                image("Icon") + "]}]}";
        if (hardCoins)
            card += ", " + text("Coins") + ", " + text("Bonus") + ", " + text("Net");
        card += "]}";
        return card;
    }

    // A rewards window on `go` with its four panels, the card anchors, card
    // templates whose animation lasts 0.1 s and five rows in each list;
    // opacity steps of a quarter for big cards and a half between states.
    RewardsWindow* MakeRewardsWindow(platform::GameObject* go) {
        for (const char* id : {"FixedSmall", "RandomSmall", "FixedBig", "RandomBig"})
            WriteFile(std::string("templates/") + id + ".json", RewardCardTemplate(id));
        auto* window = go->AddComponent<RewardsWindow>();
        window->SetWindowType(WindowTypes::RewardsWindow);
        RewardsWindow::Parts parts;
        parts.chestState = Panel(go, "Chest");
        parts.showSmallRewardsState = Panel(go, "Small");
        parts.smallRewardAnchor = parts.showSmallRewardsState->transform();
        parts.showRewardsState = Panel(go, "Big");
        parts.bigRewardAnchor = parts.showRewardsState->transform();
        parts.finalState = Panel(go, "Final");
        parts.fixedSmall = Prefabs::Get("FixedSmall");
        parts.randomSmall = Prefabs::Get("RandomSmall");
        parts.fixedBig = Prefabs::Get("FixedBig");
        parts.randomBig = Prefabs::Get("RandomBig");
        parts.finalRewardsWithoutScroll = UiChild(parts.finalState->gameObject(), "Plain");
        parts.finalRewardsWithScroll = UiChild(parts.finalState->gameObject(), "Scroll");
        parts.scrollContent = parts.finalRewardsWithScroll->AddComponent<platform::RectTransform>();
        for (int i = 0; i < 5; ++i) {
            parts.finalRewardsWithoutScrollTemplates.push_back(
                FinalRow(parts.finalRewardsWithoutScroll, i));
            parts.finalRewardsWithScrollTemplates.push_back(
                FinalRow(parts.finalRewardsWithScroll, i));
        }
        window->SetParts(parts);
        RewardsWindow::Steps steps;
        steps.quantityOfAlphaBigRewards = 0.25f;
        steps.quantityOfAlphaBetweenStates = 0.5f;
        window->SetSteps(steps);
        return window;
    }
    static std::string RewardCardTemplate(const std::string& id) {
        return R"({"name": ")" + id +
               R"(", "components": [{"type": "RectTransform"}, )"
               R"({"type": "PlayableDirector", "m_duration": 0.1}, {"type": "ShopRewardUI"}], )"
               R"("children": [{"name": "Icon", "components": [{"type": "Image"}]}, )"
               R"({"name": "Quantity", "components": [{"type": "Text"}]}]})";
    }
    static platform::GameObject* UiChild(platform::GameObject* parent, const std::string& name) {
        platform::GameObject* child = platform::GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }
    // The shown quantity of a final row, "-" when hidden.
    static std::string QuantityOf(const ShopRewardsUIFinalTemplate* row) {
        return row->GetParts().quantityHolder->activeSelf() ? row->GetParts().quantityText->text()
                                                            : std::string("-");
    }

    static std::string TextOf(const platform::Text* text) {
        return text != nullptr ? text->text() : std::string("(none)");
    }
    static bool Shown(const platform::GameObject* part) {
        return part != nullptr && part->activeSelf();
    }

    // An offer of `fixedCount` fixed items and `randomCount` random-set
    // entries, each highlighted, priced in hard coins.
    ShopContentPtr StripOffer(int fixedCount, int randomCount) const {
        auto content = Offer({{coin, 10}}, nullptr, 0);
        content->LootTableQuery()->m_useFixedItems = true;
        for (int i = 0; i < fixedCount; ++i) {
            content->LootTableQuery()->FixedItems().push_back(std::make_unique<InventorySlot>(
                InventorySlotType::All, rope, i + 1, Rarity::R1, 1.0f, nullptr));
            content->m_highlightedItems->push_back({rope, false, i + 1});
        }
        for (int i = 0; i < randomCount; ++i) {
            content->RandomItemSet()->m_itemsAndWeights.emplace_back(
                1.0f, 0.0f,
                std::make_unique<InventorySlot>(InventorySlotType::All, tarp, 1, Rarity::R3, 1.0f,
                                                nullptr));
            content->m_highlightedItems->push_back({tarp, true, 1});
        }
        content->m_packNameKey = "PACK";
        return content;
    }

private:
    static platform::CanvasGroup* Panel(platform::GameObject* parent, const std::string& name) {
        return UiChild(parent, name)->AddComponent<platform::CanvasGroup>();
    }
    static ShopRewardsUIFinalTemplate* FinalRow(platform::GameObject* list, int i) {
        platform::GameObject* row = UiChild(list, "Row" + std::to_string(i));
        auto* ui = row->AddComponent<ShopRewardsUIFinalTemplate>();
        ShopRewardsUIFinalTemplate::Parts parts;
        parts.itemImage = UiChild(row, "Image")->AddComponent<platform::Image>();
        parts.quantityText = UiChild(row, "Quantity")->AddComponent<platform::Text>();
        parts.quantityHolder = parts.quantityText->gameObject();
        ui->SetParts(parts);
        return ui;
    }

    std::filesystem::path m_previousDataPath;
};

}  // namespace game::testing
