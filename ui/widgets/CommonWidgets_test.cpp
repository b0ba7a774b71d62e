#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "items/inventory/InventoryTestSupport.h"
#include "platform/codec/JsonReader.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "player/SurvivorPlayer.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/widgets/ArraySelectorUI.h"
#include "ui/widgets/ObjectUI.h"
#include "ui/widgets/PlayerLearningPointUILabel.h"
#include "ui/widgets/TabButton.h"
#include "ui/widgets/TabButtonUI.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/widgets/WidgetTesting.h"
#include "ui/widgets/WindowHeaderUI.h"

namespace game {
namespace {

using platform::EventSystem;
using platform::GameObject;

class CommonWidgetsTest : public testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_previousDataPath = platform::Application::dataPath();
    }
    void TearDown() override {
        SurvivorPlayer::Init();
        platform::Application::SetDataPath(m_previousDataPath);
        WidgetTest::TearDown();
    }

    // An item database holding the hard coin and the learning point.
    void StartDatabase() {
        for (ItemIds id : {ItemIds::HardCoin, ItemIds::LearningPoint})
            m_items.push_back(std::make_unique<testing::TestInventoryItemSO>(
                testing::TestInventoryItemSO::Fields{id, 9999}));
        std::vector<const GameItemSO*> items;
        for (const auto& item : m_items)
            items.push_back(item.get());
        auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetItems(std::move(items));
        database->Init();
    }

    PlayerLearningPointUILabel* MakeLabel(ItemIds id) {
        GameObject* go = MakeElement(m_canvas, "Coins", {0, 0, 80, 20});
        auto* label = go->AddComponent<PlayerLearningPointUILabel>();
        label->SetItemId(id);
        label->SetLabelText(go->AddComponent<platform::Text>());
        return label;
    }

    std::vector<std::unique_ptr<testing::TestInventoryItemSO>> m_items;
    std::filesystem::path m_previousDataPath;
};

class TestObjectUI : public ObjectUI {};

// The parts of a widget as one list: objects and components by path.
struct ProbeParts {
    WidgetPart<GameObject> holder;
    WidgetPart<GameObject> self;
    WidgetPart<GameObject> missing;
    WidgetPart<GameObject> setInCode;
    WidgetPart<VantorText> label;
    WidgetPart<VantorText> notAText;

    template <class F>
    void ForEachPart(F&& f) {
        f(holder, "m_holder");
        f(self, "m_self");
        f(missing, "m_missing");
        f(setInCode, "m_setInCode");
        f(label, "m_label");
        f(notAText, "m_notAText");
    }
};

TEST_F(CommonWidgetsTest, APartListReadsEveryFieldAndResolvesObjectsAndComponents) {
    GameObject* card = MakeElement(m_canvas, "Card", {0, 0, 100, 100});
    GameObject* holder = MakeElement(card, "Holder", {0, 0, 10, 10});
    GameObject* other = MakeElement(card, "Other", {0, 0, 10, 10});
    auto* text = MakeElement(card, "Label", {0, 0, 10, 10})->AddComponent<VantorText>();
    auto* owner = card->AddComponent<platform::Image>();
    const nlohmann::json node = nlohmann::json::parse(
        R"({"m_holder": "Holder", "m_self": "", "m_missing": "Nowhere", "m_setInCode": "Holder",
            "m_label": "Label", "m_notAText": "Holder"})");
    platform::ContentErrors errors;
    platform::JsonReader reader(node, "card.json", "", errors);
    ProbeParts parts;
    parts.ForEachPart(PartReader(reader));
    EXPECT_TRUE(reader.Finish()) << errors.ToString();

    parts.setInCode.Set(other);
    platform::LogCapture log;
    parts.ForEachPart(PartResolver(*owner));
    EXPECT_EQ(parts.holder.Get(), holder);
    EXPECT_EQ(parts.self.Get(), card) << "an empty path is the widget's own object";
    EXPECT_EQ(parts.missing.Get(), nullptr);
    EXPECT_EQ(parts.setInCode.Get(), other) << "a part set in code wins over its path";
    EXPECT_EQ(parts.label.Get(), text);
    EXPECT_EQ(parts.notAText.Get(), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "Image on 'Card': nothing at 'Nowhere' for m_missing"));
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "Image on 'Card': nothing fitting m_notAText at 'Holder'"));
    EXPECT_EQ(log.Count(platform::LogType::Error), 2u);

    // Each path resolves once.
    parts.ForEachPart(PartResolver(*owner));
    EXPECT_EQ(log.Count(platform::LogType::Error), 2u);
}

TEST_F(CommonWidgetsTest, ObjectUIClosesOnlyWhenArmed) {
    auto* element = MakeElement(m_canvas, "Module", {0, 0, 10, 10})->AddComponent<TestObjectUI>();
    element->SetActiveTrue();
    EXPECT_FALSE(element->Close());
    EXPECT_TRUE(element->gameObject()->activeSelf());
    EXPECT_TRUE(element->Opened());

    element->PreClose();
    EXPECT_TRUE(element->Close());
    EXPECT_FALSE(element->gameObject()->activeSelf());
    EXPECT_FALSE(element->Opened());
    EXPECT_TRUE(element->Close());  // the arm stays until it opens again

    element->SetActiveTrue();
    EXPECT_FALSE(element->Close());
    EXPECT_TRUE(element->gameObject()->activeSelf());
}

TEST_F(CommonWidgetsTest, ALabelCountsItsItemAndFollowsOnlyTheInventoryItIsBoundTo) {
    StartDatabase();
    Inventory first(InventoryTypes::Global, 4, "Global", 0);
    Inventory second(InventoryTypes::Global, 4, "Other", 0);
    first.AddItems(ItemIds::HardCoin, 7);
    second.AddItems(ItemIds::HardCoin, 2);
    PlayerLearningPointUILabel* label = MakeLabel(ItemIds::HardCoin);

    label->Initialize(nullptr, "ctx");
    EXPECT_EQ(label->LabelText()->text(), "0");

    label->Initialize(&first, "Header SHOP ");
    EXPECT_EQ(label->LabelText()->text(), "7");
    EXPECT_EQ(label->Context(), "Header SHOP ");
    first.AddItems(ItemIds::HardCoin, 3);
    first.Refresh();
    EXPECT_EQ(label->LabelText()->text(), "10");

    label->Initialize(&second, "ctx");
    EXPECT_EQ(label->LabelText()->text(), "2");
    first.AddItems(ItemIds::HardCoin, 1);
    first.Refresh();
    EXPECT_EQ(label->LabelText()->text(), "2");

    label->Close();
    second.AddItems(ItemIds::HardCoin, 5);
    second.Refresh();
    EXPECT_EQ(label->LabelText()->text(), "2");
    EXPECT_TRUE(label->IsRegistered());
}

TEST_F(CommonWidgetsTest, ALabelForAnItemTheDatabaseLacksLogsAndKeepsItsText) {
    StartDatabase();
    Inventory inventory(InventoryTypes::Global, 4, "Global", 0);
    PlayerLearningPointUILabel* label = MakeLabel(ItemIds::SkillPoint);
    label->LabelText()->SetText("old");
    platform::LogCapture log;
    label->Initialize(&inventory, "ctx");
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "[ERROR] Can't find item of type SkillPoint"));
    EXPECT_EQ(label->LabelText()->text(), "old");
    EXPECT_FALSE(label->IsRegistered());
}

TEST_F(CommonWidgetsTest, AHeaderShowsItsTitleAndTheHardCoinsOfTheMainPlayer) {
    StartDatabase();
    platform::Application::SetDataPath(Root());
    WriteFile("localization/LOC_EN", "Shop_title,Shop\n");
    GameObject::Create("Localization")->AddComponent<LocalizationManager>();
    struct Case {
        const char* name;
        bool withLabel;
        bool withPlayer;
        bool upperCase;
        bool labelShown;
        const char* title;
    };
    const Case cases[] = {
        {"no label", false, true, true, false, "SHOP"},
        {"label and player", true, true, false, true, "Shop"},
        {"label without Global inventory", true, false, true, false, "SHOP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inventory global(InventoryTypes::Global, 4, "Global", 0);
        global.AddItems(ItemIds::HardCoin, 12);
        SurvivorPlayer* player = nullptr;
        if (c.withPlayer) {
            player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
            platform::LogCapture quiet;
            player->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
            player->InventoryPool().AddInventory(&global);
        }
        GameObject* go = MakeElement(m_canvas, "Header", {0, 0, 300, 50});
        auto* header = go->AddComponent<WindowHeaderUI>();
        header->SetTitleText(MakeElement(go, "Title", {0, 0, 200, 50})->AddComponent<VantorText>());
        header->SetUpperCaseTitle(c.upperCase);
        PlayerLearningPointUILabel* label = nullptr;
        if (c.withLabel) {
            label = MakeLabel(ItemIds::HardCoin);
            header->SetHardCoinsLabel(label);
        }
        platform::LogCapture log;
        EXPECT_TRUE(header->Initialize("Shop_title"));
        EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
        EXPECT_EQ(header->Title()->GetUnfixedText(), c.title);
        if (label != nullptr) {
            EXPECT_EQ(label->gameObject()->activeSelf(), c.labelShown);
            if (c.labelShown) {
                EXPECT_EQ(label->LabelText()->text(), "12");
                EXPECT_EQ(label->Context(), "Header Shop_title ");
            }
            GameObject::DestroyImmediate(label->gameObject());
        }
        GameObject::DestroyImmediate(go);
        if (player != nullptr) {
            player->InventoryPool().RemoveInventory(&global);
            GameObject::DestroyImmediate(player->gameObject());
            SurvivorPlayer::Init();
        }
    }
}

// A window is initialised before it is first shown, so the header of a
// window that starts hidden is initialised before it woke: its title, named
// by path, must still be found (the options window logged its title as
// missing on every first opening).
TEST_F(CommonWidgetsTest, AHeaderNotYetAwakeFindsItsNamedTitleWhenInitialised) {
    GameObject* go = MakeElement(m_canvas, "Header", {0, 0, 300, 50});
    go->SetActive(false);
    auto* title = MakeElement(go, "Title", {0, 0, 200, 50})->AddComponent<VantorText>();
    auto* header = go->AddComponent<WindowHeaderUI>();
    const nlohmann::json fields = {{"m_title", "Title"}, {"m_upperCaseTitle", false}};
    platform::ContentErrors errors;
    platform::JsonReader reader(fields, "Header.json", "", errors);
    header->Deserialize(reader);
    reader.Finish();
    ASSERT_TRUE(errors.Empty()) << errors.ToString();

    platform::LogCapture log;
    EXPECT_TRUE(header->Initialize("TITLE"));
    EXPECT_FALSE(log.Contains("m_title reference is null"));
    EXPECT_EQ(header->Title(), title);
    EXPECT_FALSE(title->GetUnfixedText().empty());
    GameObject::DestroyImmediate(go);
}

TEST_F(CommonWidgetsTest, AHeaderWithoutTitleFailsAndItsCloseHandlerLeavesWithIt) {
    GameObject* go = MakeElement(m_canvas, "Header", {0, 0, 300, 50});
    GameObject* closeGo = MakeImage(go, "Close", {0, 0, 20, 20});
    closeGo->AddComponent<platform::Button>();
    auto* close = closeGo->AddComponent<VantorButton>();
    auto* header = go->AddComponent<WindowHeaderUI>();
    header->SetCloseButton(close);
    int closes = 0;
    platform::LogCapture log;
    EXPECT_FALSE(header->Initialize("TITLE", [&closes](GameObject*) { ++closes; }));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] m_title reference is null."));

    EventSystem::Click(closeGo);
    EXPECT_EQ(closes, 1);
    header->Initialize("TITLE", [&closes](GameObject*) { closes += 10; });
    EventSystem::Click(closeGo);
    EXPECT_EQ(closes, 11);  // the handler was swapped, not added

    GameObject::DestroyImmediate(header);
    EventSystem::Click(closeGo);
    EXPECT_EQ(closes, 11);
    EXPECT_TRUE(close->OnClickEvent.Empty());
}

TEST_F(CommonWidgetsTest, AHeaderTemplateFindsItsParts) {
    StartDatabase();
    WriteFile("templates/Header.json", R"({
        "name": "Header",
        "components": [{"type": "RectTransform"},
            {"type": "WindowHeaderUI", "m_title": "Title", "m_close": "Close",
             "m_playerHardCoinsUILabel": "Coins", "m_upperCaseTitle": false}],
        "children": [
            {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "VantorText"}]},
            {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "Button"}, {"type": "VantorButton"}]},
            {"name": "Coins", "components": [{"type": "RectTransform"}, {"type": "Text"},
                {"type": "PlayerLearningPointUILabel", "m_itemIds": "HardCoin", "m_labelText": ""}]}
        ]
    })");
    GameObject* go = platform::Instantiate("Header", m_canvas->transform());
    ASSERT_NE(go, nullptr);
    auto* header = go->GetComponent<WindowHeaderUI>();
    ASSERT_NE(header->Title(), nullptr);
    ASSERT_NE(header->CloseButton(), nullptr);
    ASSERT_NE(header->HardCoinsLabel(), nullptr);
    EXPECT_EQ(header->HardCoinsLabel()->ItemId(), ItemIds::HardCoin);
    EXPECT_NE(header->HardCoinsLabel()->LabelText(), nullptr);
    EXPECT_FALSE(header->UpperCaseTitle());
    platform::LogCapture quiet;  // no localization manager here
    header->Initialize("Craft");
    EXPECT_EQ(header->Title()->GetUnfixedText(), "Craft");
    EXPECT_FALSE(header->HardCoinsLabel()->gameObject()->activeSelf());  // no main player
}

class ArraySelectorTest : public testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        GameObject* go = MakeElement(m_canvas, "Selector", {0, 0, 300, 100});
        m_left = MakeButton(go, "Left", {0, 0, 40, 40});
        m_main = MakeButton(go, "Main", {50, 0, 40, 40});
        m_right = MakeButton(go, "Right", {100, 0, 40, 40});
        m_image = m_main->GetComponent<platform::Image>();
        m_image->SetSprite("hair_0");
        m_image->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
        m_count = MakeElement(go, "Count", {0, 50, 100, 20})->AddComponent<VantorText>();
        m_on = MakeElement(go, "On", {0, 0, 1, 1});
        m_off = MakeElement(go, "Off", {0, 0, 1, 1});
        go->SetActive(false);
        m_selector = go->AddComponent<ArraySelectorUI>();
        m_selector->SetParts(nullptr, m_left, m_main, m_right, m_image, m_count);
        m_selector->SetStates(m_on, m_off);
        go->SetActive(true);
        m_selector->SelectionChanged.Subscribe(this, [this](int index) {
            m_selected.push_back(index);
            m_image->SetSprite("hair_" + std::to_string(index));  // the owner's look
        });
    }
    static VantorButton* MakeButton(GameObject* parent, std::string_view name, platform::Rect r) {
        GameObject* go = MakeImage(parent, name, r);
        go->AddComponent<platform::Button>();
        return go->AddComponent<VantorButton>();
    }

    ArraySelectorUI* m_selector = nullptr;
    VantorButton* m_left = nullptr;
    VantorButton* m_main = nullptr;
    VantorButton* m_right = nullptr;
    platform::Image* m_image = nullptr;
    VantorText* m_count = nullptr;
    GameObject* m_on = nullptr;
    GameObject* m_off = nullptr;
    std::vector<int> m_selected;
};

TEST_F(ArraySelectorTest, StepsWrapAtBothEndsAndShowCurrentOfTotal) {
    struct Case {
        int start;
        int arrow;  // 0 left, 1 main, 2 right
        int expected;
        const char* label;
    };
    const Case cases[] = {
        {2, 2, 0, "1/3"},
        {0, 0, 2, "3/3"},
        {1, 1, 2, "3/3"},
        {1, 0, 0, "1/3"},
    };
    VantorButton* const arrows[] = {m_left, m_main, m_right};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_selector->Initialize("HAIR", 3, c.start);
        EXPECT_EQ(m_image->sprite(), "hair_0");  // the authored look, no event
        m_selected.clear();
        EventSystem::Click(arrows[c.arrow]->gameObject());
        EXPECT_EQ(m_selected, std::vector<int>{c.expected});
        EXPECT_EQ(m_selector->CurrentIndex(), c.expected);
        EXPECT_EQ(m_count->GetUnfixedText(), c.label);
        EXPECT_EQ(m_image->sprite(), "hair_" + std::to_string(c.expected));
        EXPECT_EQ(m_image->color(), (platform::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    }
}

TEST_F(ArraySelectorTest, DeactivationDropsTheOwnersSubscriptionAndEmptyListsDoNotStep) {
    m_selector->Initialize("HAIR", 3, 0);
    m_selector->gameObject()->SetActive(false);
    m_selector->gameObject()->SetActive(true);
    EventSystem::Click(m_right->gameObject());
    EXPECT_TRUE(m_selected.empty());
    EXPECT_EQ(m_selector->CurrentIndex(), 1);

    m_selector->Initialize("HAIR", 0, 0);
    m_selector->StepBack();
    m_selector->StepForward();
    EXPECT_EQ(m_selector->CurrentIndex(), 0);
}

TEST_F(ArraySelectorTest, ToggleSwapsTheStateObjects) {
    m_selector->Toggle(false);
    EXPECT_FALSE(m_on->activeSelf());
    EXPECT_TRUE(m_off->activeSelf());
    m_selector->Toggle(true);
    EXPECT_TRUE(m_on->activeSelf());
    EXPECT_FALSE(m_off->activeSelf());
}

TEST_F(CommonWidgetsTest, TabsReportTheirClickAndShowTheirState) {
    WriteFile("templates/Tab.json", R"({
        "name": "Tab",
        "components": [
            {"type": "RectTransform", "sizeDelta": [100, 40]},
            {"type": "TabButtonUI", "m_button": "Button", "m_gameObjectToActivate": "Content",
             "m_bgImage": "Button", "m_text": "Button/Label",
             "m_bgActivateColor": [1, 0, 0], "m_bgDeactivateColor": [0, 0, 1],
             "m_textActivateColor": [0, 1, 0]}
        ],
        "children": [
            {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "Button"}, {"type": "VantorButton"}],
             "children": [{"name": "Label", "components": [{"type": "RectTransform"},
                {"type": "VantorText"}]}]},
            {"name": "Content", "components": [{"type": "RectTransform"}]}
        ]
    })");
    GameObject* go = platform::Instantiate("Tab", m_canvas->transform());
    ASSERT_NE(go, nullptr);
    auto* tab = go->GetComponent<TabButtonUI>();
    std::vector<TabButtonUI*> clicked;
    tab->OnClickEvent.Subscribe(this, [&clicked](TabButtonUI* t) { clicked.push_back(t); });
    EventSystem::Click(tab->Button()->gameObject());
    EXPECT_EQ(clicked, std::vector<TabButtonUI*>{tab});

    tab->ToggleTab(false);
    EXPECT_FALSE(tab->Content()->activeSelf());
    EXPECT_EQ(tab->Background()->color(), platform::Color(0, 0, 1));
    EXPECT_EQ(tab->Text()->color(), platform::Color::white());
    tab->ToggleTab(true);
    EXPECT_TRUE(tab->Content()->activeSelf());
    EXPECT_EQ(tab->Background()->color(), platform::Color(1, 0, 0));
    EXPECT_EQ(tab->Text()->color(), platform::Color(0, 1, 0));

    go->SetActive(false);
    go->SetActive(true);
    tab->SetEnabled(false);  // an inactive tab does not answer its button
    EventSystem::Click(tab->Button()->gameObject());
    EXPECT_EQ(clicked.size(), 1u);
}

class RecipeTab : public TabButton<int> {};

TEST_F(CommonWidgetsTest, ATypedTabTellsItsBarWhenClicked) {
    GameObject* go = MakeImage(m_canvas, "Tab", {0, 0, 60, 30});
    go->AddComponent<platform::Button>();
    auto* tab = go->AddComponent<RecipeTab>();
    tab->ItemList().push_back(4);
    std::vector<TabButton<int>*> clicked;
    tab->OnTabClicked.Subscribe(this, [&clicked](TabButton<int>* t) { clicked.push_back(t); });
    EventSystem::Click(go);
    EXPECT_EQ(clicked, std::vector<TabButton<int>*>{tab});
    EXPECT_EQ(PlayedKeys(), std::vector<std::string>{"Sounds/GeneralClick"});
}

}  // namespace
}  // namespace game
