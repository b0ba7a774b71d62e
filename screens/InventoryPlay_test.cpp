// The survivor's inventory screen played headless: the HUD's inventory
// button opens the shipped window through the survivor's open-window
// sequence, the player drags a helmet from the bag onto the equipment and
// double-taps it back, and the survivor's armour follows; a finger opens the
// HUD's menu, taps its inventory entry and wears the helmet with the
// window's equip button while the window's stats follow.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "actors/sequences/SequencePlayer.h"
#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "camera_hud/MenuDropdownWindow.h"
#include "camera_hud/PlayerUI.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Text.h"
#include "player/SurvivorPlayFixture.h"
#include "screens/InventoryButtonsController.h"
#include "screens/InventoryController.h"
#include "screens/InventoryUI.h"
#include "screens/ItemSlotUI.h"
#include "screens/SkillWindow.h"
#include "screens/SurvivorInventoryWindow.h"
#include "services/FeatureConfig.h"
#include "ui/toasts/MessageTemplateUI.h"
#include "ui/widgets/VantorButton.h"
#include "ui/windows/WindowDirectory.h"

namespace game {
namespace {

using testing::kFrame;
using testing::SurvivorPlayTest;

namespace fs = std::filesystem;

// The folder is set by the build, and the tests only read from it: what they need is copied under
// Root() and changed there.
const fs::path kAssets = SURVIVOR_ASSETS_DIR;
// Upper limit for each wait, counted in frames of length kFrame.
constexpr int kFrameCap = 300;

// The shipped equipment layout (auto-applying slots) and a small bag.
constexpr const char* kInventories = R"({ "assets": [
  { "id": "Global", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Global Inventory", "m_inventoryType": "Global",
      "m_inventory": [ { "m_slotType": 2 }, { "m_slotType": 2 } ] } },
  { "id": "Equipment", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Equipment Inventory", "m_inventoryType": "Equipment",
      "m_inventory": [ { "m_slotType": 8, "m_autoApply": true },
        { "m_slotType": 128, "m_autoApply": true, "m_slotTag": "MainItem" },
        { "m_slotType": 132, "m_autoApply": true, "m_slotTag": "SecondaryItem" },
        { "m_slotType": 16, "m_autoApply": true }, { "m_slotType": 64, "m_autoApply": true },
        { "m_slotType": 32, "m_autoApply": true }, { "m_slotType": 256, "m_autoApply": true } ] } },
  { "id": "Bag", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Bag Inventory", "m_inventoryType": "Bag",
      "m_inventory": [ { "m_slotType": 2 }, { "m_slotType": 2 }, { "m_slotType": 2 } ] } },
  { "id": "Safe", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Safe Inventory", "m_inventoryType": "Safe",
      "m_inventory": [ { "m_slotType": 2 } ] } }
] })";

// The helmet refers to its stat as folder plus id, "gear/ArmorAdd", and is loaded the same way as
// "gear/Helmet". Its Add modifier of 4.5 is the exact armour change the tests expect, and its Head
// slot type decides where it can be worn.
constexpr const char* kGear = R"({ "assets": [
  { "id": "ArmorAdd", "type": "ActorStatSO", "m_actorStatType": "Armor", "m_mergeOperator": "Add",
    "m_maxValue": 1000 },
  { "id": "Helmet", "type": "ClothesSO", "m_id": "Tier1Helmet", "m_category": "Clothes",
    "m_maxStackPerSlot": 1, "m_itemsActionType": "Equipable", "m_slotType": "Head",
    "m_clothesType": "Head", "m_icon": "icons/Helmet", "m_serializableActorStats": [
      { "m_actorStatSo": "gear/ArmorAdd", "m_baseValue": 4.5 } ] }
] })";

// One skill for the skill tree to show.
constexpr const char* kSkills = R"({ "assets": [
  { "id": "Sturdy1", "type": "SkillSO", "m_type": 1, "m_familyType": 1, "m_typeGrouped": 1,
    "m_nameKey": "SKILL_STURDY_NAME", "m_descKey": "SKILL_STURDY_DESC", "m_skillPointCost": 1,
    "m_statsModifiers": [ { "m_actorStatType": "Health", "m_actorStatOperator": "Add",
                            "m_value": 10 } ] }
] })";

// A file that can't be opened or isn't valid JSON makes parse throw, so set-up stops there instead
// of going on with empty data.
nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The shipped gameplay scene's game UI, with its windows.
nlohmann::json ShippedGameUi() {
    const nlohmann::json gameplay = ReadJson(kAssets / "templates" / "Master Gameplay.json");
    for (const auto& child : gameplay["children"])
        if (child.value("name", "") == "Game UI")
            return child;
    // Without a child of that name the result is a null JSON value.
    return {};
}

// Puts the shipped UI into the small test level and gives it known inventories, gear and skills,
// so the tests can compare exact amounts and slot numbers. The helpers below answer the questions
// the tests ask again and again: is the window open, how much armour is there, is the opening
// sequence still running.
class InventoryPlayTest : public SurvivorPlayTest {
protected:
    // All files have to be in place before a test calls Play(), which is why this only prepares
    // data and starts nothing.
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        // Templates already under Root() win over the shipped ones. Without skip_existing the copy
        // would report an error at the first file that is already there.
        fs::copy(kAssets / "templates", Root() / "templates",
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
        // The game UI's sleep cinematic.
        fs::copy(kAssets / "definitions" / "timelines", Root() / "definitions" / "timelines",
                 fs::copy_options::recursive);
        // Assets are found by folder and id, not by file name: the helmet in gear.json is
        // "gear/Helmet".
        WriteFile("definitions/inventories/player.json", kInventories);
        WriteFile("definitions/gear/gear.json", kGear);
        WriteFile("definitions/skills/skills.json", kSkills);
        // The shipped survivor's way of opening windows.
        nlohmann::json survivorTemplate = nlohmann::json::parse(testing::kSurvivor);
        // The loop takes references, so the edit lands in the template itself. The list is
        // replaced, not extended, which leaves the open-window sequence as the only one.
        for (auto& component : survivorTemplate["components"])
            if (component["type"] == "SequencePlayer")
                component["sequenceTemplates"] = {"PlayerOpenWindowSequence"};
        // Appended between the two loops and not inside one, since push_back on the array can
        // invalidate a running loop's iterators.
        survivorTemplate["components"].push_back({{"type", "SurvivorCameraHelper"}});
        // A shadow drawn only while the inventory shows the survivor.
        for (auto& component : survivorTemplate["components"])
            if (component["type"] == "Survivor")
                component["m_inventoryBlobShadows"] = {"Inventory Shadow"};
        // The name has to equal the entry in m_inventoryBlobShadows. It starts inactive, so
        // finding it active later proves that opening the inventory switched it on.
        survivorTemplate["children"].push_back({{"name", "Inventory Shadow"}, {"active", false}});
        // Written after the shipped templates were copied, so the edited survivor is the one found
        // under this name.
        WriteFile("templates/Survivor Player.json", survivorTemplate.dump());
        nlohmann::json level = nlohmann::json::parse(testing::kLevel);
        // The shipped localization tables, as the game reads them.
        m_previousDataPath = platform::Application::dataPath();
        // The old path is saved just before, because this setting is shared by the whole process
        // and TearDown has to put it back.
        platform::Application::SetDataPath(Root());
        fs::copy(kAssets / "localization", Root() / "localization", fs::copy_options::recursive);
        // The managers go in ahead of the game UI. The skill database lists the single test skill
        // by folder and id, which gives the skill tree something to show.
        level["objects"].push_back(
            {{"name", "SceneManagers"},
             {"components",
              {{{"type", "LocalizationManager"}},
               {{"type", "WindowManager"}},
               {{"type", "SkillDatabase"}, {"m_skills", {"skills/Sturdy1"}}}}}});
        level["objects"].push_back(ShippedGameUi());
        // The level is turned into text only here, so objects added to the JSON after this point
        // would not reach the scene.
        WriteFile("scenes/Level.json", level.dump());
    }

    // Restores the path before the base clean-up, so a later test doesn't inherit this test's
    // folder.
    void TearDown() override {
        platform::Application::SetDataPath(m_previousDataPath);
        SurvivorPlayTest::TearDown();
    }

    // Runs frames until the condition holds or the cap is reached. Tests assert on the result, so
    // a window that never opens fails the test instead of hanging it.
    static bool RunUntil(const std::function<bool()>& condition) {
        return platform::Engine::RunUntil(condition, kFrameCap, kFrame);
    }
    // Null means either that the directory has no such window or that it is closed, so one
    // comparison with null is enough to say "not open". Tests call it again whenever the state may
    // have changed.
    static SurvivorInventoryWindow* OpenWindow() {
        auto* window = WindowDirectory::GetWindowByType<SurvivorInventoryWindow>(
            WindowTypes::SurvivalInventory);
        return window != nullptr && window->IsOpened() ? window : nullptr;
    }
    // A missing stat gives -1, which keeps it apart from a real armour of 0. The first test checks
    // for this before it uses the value as a baseline.
    float Armor() const {
        const ActorStat* armor =
            survivor->GetActorStatModule()->GetActorStat(ActorStatTypes::Armor, false);
        return armor != nullptr ? armor->TotalValue() : -1.0f;
    }
    // Only the yes or no matters; the sequence handed back through the last argument is dropped. A
    // survivor without a sequence player also reads as not running, so the first test sees it
    // running before it waits for the end.
    bool OpenWindowSequenceRunning() const {
        BaseSequence* running = nullptr;
        const auto* sequences = survivor->GetComponent<SequencePlayer>();
        return sequences != nullptr &&
               sequences->IsSequenceRunning(SequenceTypes::PlayerOpenWindow,
                                            SequenceRunningModes::Running, running);
    }

    fs::path m_previousDataPath;
};

// Follows one helmet from the bag to the equipment and back, calling the widgets' handlers
// directly. After each step both the inventories and the armour are checked, so a move that
// forgets the stat is noticed.
TEST_F(InventoryPlayTest, TheHudButtonOpensTheInventoryAndEquippingFromTheBagChangesTheStats) {
    Play();
    // A fatal assertion inside Play() leaves only Play(), so the test must ask for it and stop by
    // itself.
    ASSERT_FALSE(HasFatalFailure());
    Frames(5, kFrame);
    const auto* helmet = platform::AssetDatabase::Load<InventoryItemSO>("gear/Helmet");
    ASSERT_NE(helmet, nullptr);
    Inventory* bag = survivor->GetBag();
    Inventory* equipment = player->Equipment();
    ASSERT_NE(bag, nullptr);
    ASSERT_NE(equipment, nullptr);
    // The middle of the three bag slots is used, so a view that mixes up its slot order would show
    // the helmet in the wrong place.
    bag->AddItem(1, InventorySlot(InventorySlotType::All, helmet, 1, Rarity::R1, 1.0f, nullptr));
    // Later checks compare with this value, so they hold whatever armour the survivor starts with.
    const float bare = Armor();
    ASSERT_GE(bare, 0.0f);

    // The HUD's inventory button: the survivor stops and the window opens.
    PlayerUI* hud = PlayerUI::Instance();
    ASSERT_NE(hud, nullptr) << "the shipped game UI has its HUD";
    hud->OnInventoryButton();
    // The button only starts the sequence; the window may open some frames later, hence the wait.
    ASSERT_TRUE(RunUntil([&] { return OpenWindow() != nullptr; }))
        << "the shipped game UI lists the inventory window";
    SurvivorInventoryWindow* window = OpenWindow();
    EXPECT_TRUE(OpenWindowSequenceRunning());
    EXPECT_EQ(window->GetSurvivor(), survivor);
    ASSERT_NE(window->Title(), nullptr);
    EXPECT_EQ(window->Title()->text(), "Inventory") << "the title from the localization tables";

    // The views show the survivor's own inventories, one widget per slot.
    InventoryUI* bagView = window->BagUI();
    InventoryUI* equipmentView = window->EquipmentUI();
    ASSERT_NE(bagView, nullptr);
    ASSERT_NE(equipmentView, nullptr);
    // Three and seven are the slot counts given to the bag and the equipment in kInventories.
    ASSERT_EQ(bagView->SlotViews().size(), 3u);
    ASSERT_EQ(equipmentView->SlotViews().size(), 7u);
    ItemSlotUI* helmetView = bagView->SlotView(1);
    ASSERT_NE(helmetView->Icon(), nullptr);
    EXPECT_EQ(helmetView->Icon()->sprite(), "icons/Helmet");

    // Dragged onto the head slot, the helmet is worn.
    platform::PointerEventData drag;
    drag.pointerDrag = helmetView->gameObject();
    // The drag begins on the source before the drop reaches the target, and both get the same
    // event, whose pointerDrag tells the target where the item comes from.
    helmetView->OnDrag(drag);
    equipmentView->SlotView(0)->OnDrop(drag);
    EXPECT_TRUE(bag->GetSlot(1)->IsEmpty());
    EXPECT_EQ(equipment->GetSlot(0)->InventoryItem(), helmet);
    // The slot applies its item by itself, so the armour must have risen by the helmet's 4.5 with
    // no frame run since the drop.
    EXPECT_FLOAT_EQ(Armor(), bare + 4.5f);
    // The inventories were checked right away, but the icons get a few frames to catch up.
    Frames(10, kFrame);
    EXPECT_TRUE(equipmentView->SlotView(0)->Icon()->gameObject()->activeSelf())
        << "the views redraw after the move";
    EXPECT_FALSE(bagView->SlotView(1)->Icon()->gameObject()->activeSelf());

    // Two quick taps on the worn helmet put it back into the bag.
    platform::PointerEventData tap;
    // No frame runs between the two clicks, so no game time passes that could split them into
    // single taps.
    equipmentView->SlotView(0)->OnPointerClick(tap);
    equipmentView->SlotView(0)->OnPointerClick(tap);
    EXPECT_TRUE(equipment->GetSlot(0)->IsEmpty());
    // Counts the helmet in the whole bag, as the slot it returns to is not part of what is tested.
    EXPECT_EQ(bag->GetItemCount(ItemIds::Tier1Helmet), 1);
    EXPECT_FLOAT_EQ(Armor(), bare);

    // A drag across the survivor turns it; closing turns it back and ends
    // the survivor's open-window sequence.
    const platform::Quaternion facing = survivor->transform()->localRotation();
    SurvivorRotateWithDragHelper* rotate = window->RotateHelper();
    ASSERT_NE(rotate, nullptr);
    platform::PointerEventData swipe;
    swipe.delta = platform::Vector2(60.0f, 0.0f);
    rotate->OnDrag(swipe);
    // For unit quaternions the dot product is the cosine of half the angle between them, so a
    // value below 0.99 means a turn of more than about 16 degrees.
    EXPECT_LT(platform::Quaternion::Dot(survivor->transform()->localRotation(), facing), 0.99f);
    window->CloseButton()->OnClick();
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation. Above 0.9999 the survivor is within about 1.6 degrees of where it started.
    EXPECT_GT(std::abs(platform::Quaternion::Dot(survivor->transform()->localRotation(), facing)),
              0.9999f);
    ASSERT_TRUE(RunUntil([&] { return !OpenWindowSequenceRunning(); }));
    EXPECT_EQ(OpenWindow(), nullptr);
}

// Takes the other way in and sends the clicks through the event system, so visibility and hit
// handling count too. Only the final close calls its button directly.
TEST_F(InventoryPlayTest, AFingerOpensTheInventoryFromTheHudMenuAndWearsAHelmetByTheEquipButton) {
    Play();
    ASSERT_FALSE(HasFatalFailure());
    Frames(5, kFrame);
    const auto* helmet = platform::AssetDatabase::Load<InventoryItemSO>("gear/Helmet");
    ASSERT_NE(helmet, nullptr);
    Inventory* bag = survivor->GetBag();
    ASSERT_NE(bag, nullptr);
    bag->AddItem(2, InventorySlot(InventorySlotType::All, helmet, 1, Rarity::R1, 1.0f, nullptr));
    const float bare = Armor();

    // The menu opens with a tap on its button, then its inventory entry
    // takes the next tap.
    PlayerUI* hud = PlayerUI::Instance();
    ASSERT_NE(hud, nullptr);
    MenuDropdownWindow* menu = hud->MenuDropdownWindow();
    ASSERT_NE(menu, nullptr) << "the shipped HUD has its menu";
    platform::Transform* openButton = menu->transform()->Find("Open Button");
    ASSERT_NE(openButton, nullptr);
    MenuDropdownButton* entry = menu->Entry(MenuDropdownButtonType::Inventory);
    ASSERT_NE(entry, nullptr);
    // The entry object exists while the menu is closed, so finding it isn't enough: a click on it
    // must be turned down.
    EXPECT_FALSE(platform::EventSystem::Click(entry->gameObject()))
        << "the closed menu lets taps pass";
    // Gives a wrongly accepted tap time to open the window before checking that it didn't.
    Frames(3, kFrame);
    EXPECT_EQ(OpenWindow(), nullptr);
    // Each tap acts on release, which hides what was tapped: the effects
    // tell that it went through.
    platform::EventSystem::Click(openButton->gameObject());
    // Waits for the menu to be shown and its animation to be over before tapping the entry.
    ASSERT_TRUE(RunUntil([&] { return !menu->Hide() && !menu->IsAnimating(); }));
    platform::EventSystem::Click(entry->gameObject());
    ASSERT_TRUE(RunUntil([&] { return OpenWindow() != nullptr; }));
    SurvivorInventoryWindow* window = OpenWindow();
    ASSERT_NE(window->Stats(), nullptr) << "the shipped window shows the survivor's stats";
    platform::Transform* shadow = survivor->transform()->Find("Inventory Shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->gameObject()->activeSelf()) << "the inventory shows the survivor";
    const std::string before = window->Stats()->text();
    // The text must start from zero armour, or the later search for "Armour: 4.5" would not match
    // a correct result.
    EXPECT_NE(before.find("Armour: 0"), std::string::npos) << before;

    // One tap chooses the helmet; the equip button puts it on.
    ItemSlotUI* helmetView = window->BagUI()->SlotView(2);
    ASSERT_NE(helmetView, nullptr);
    // A single tap only selects. The equip button then acts on that selection, so the order of
    // these two clicks matters.
    platform::EventSystem::Click(helmetView->gameObject());
    InventoryButtonsController* buttons = window->Buttons();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->EquipButton(), nullptr);
    EXPECT_TRUE(platform::EventSystem::Click(buttons->EquipButton()->gameObject()));
    EXPECT_TRUE(bag->GetSlot(2)->IsEmpty());
    EXPECT_EQ(player->Equipment()->GetSlot(0)->InventoryItem(), helmet);
    EXPECT_FLOAT_EQ(Armor(), bare + 4.5f);
    // The inventory and the armour are already right at this point; the text gets one frame to
    // follow.
    Frames(1, kFrame);
    const std::string after = window->Stats()->text();
    // Comparing with the old text shows that the label was really rewritten while the window
    // stayed open.
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("Armour: 4.5"), std::string::npos) << after;
    EXPECT_NE(after.find("Health: "), std::string::npos) << after;

    window->CloseButton()->OnClick();
    ASSERT_TRUE(RunUntil([&] { return !OpenWindowSequenceRunning(); }));
    // Checked only once the opening sequence has ended, when the survivor is no longer on show.
    EXPECT_FALSE(shadow->gameObject()->activeSelf());
}

TEST_F(InventoryPlayTest, WithTheSkillTreeOffTheSkillsButtonIsGreyAndItsPressSaysComingSoon) {
    // The switch is static and would leak into other tests. A destructor turns it back on even
    // when an ASSERT leaves the test early.
    struct RestoreSkillTree {
        ~RestoreSkillTree() { FeatureConfig::SetSkillTreeEnabled(true); }
    } restore;
    // Set before Play(), so the window finds the feature off from its very first frame.
    FeatureConfig::SetSkillTreeEnabled(false);
    Play();
    ASSERT_FALSE(HasFatalFailure());
    Frames(5, kFrame);

    PlayerUI* hud = PlayerUI::Instance();
    ASSERT_NE(hud, nullptr);
    hud->OnInventoryButton();
    ASSERT_TRUE(RunUntil([&] { return OpenWindow() != nullptr; }));
    SurvivorInventoryWindow* window = OpenWindow();
    VantorButton* skills = window->SkillsButton();
    ASSERT_NE(skills, nullptr) << "the shipped window has its skills button";
    const platform::Image* image = skills->GetComponent<platform::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color(), platform::Color(0.5f, 0.5f, 0.5f, 1.0f));

    // Grey here is only a colour: the button must still accept the click, or the player would get
    // no message.
    EXPECT_TRUE(platform::EventSystem::Click(skills->gameObject()));
    // Searches every loaded scene, the persistent ones included, so the test needn't know where
    // toasts live. Inactive toasts and those without a text are passed over, so a hidden one with
    // the same words doesn't count.
    const auto toastShown = [] {
        for (const platform::Scene& scene : platform::SceneManager::LoadedScenesWithPersistent())
            for (platform::GameObject* root : scene.GetRootGameObjects())
                for (const MessageTemplateUI* toast :
                     root->GetComponentsInChildren<MessageTemplateUI>())
                    if (toast->gameObject()->activeInHierarchy() && toast->Text() != nullptr &&
                        toast->Text()->text() == "Coming soon")
                        return true;
        return false;
    };
    EXPECT_TRUE(RunUntil(toastShown)) << "the press says the skill tree is coming soon";
    // The open window type and the window object are both checked: nothing covers the inventory,
    // and it is still the same one.
    EXPECT_EQ(WindowDirectory::GetWindowTypeOpen(), WindowTypes::SurvivalInventory)
        << "no skill-tree window opens";
    EXPECT_EQ(OpenWindow(), window);
}

TEST_F(InventoryPlayTest, WithTheSkillTreeOnTheSkillsButtonOpensTheSkillTree) {
    // Set explicitly, so the result doesn't depend on what ran earlier.
    FeatureConfig::SetSkillTreeEnabled(true);
    Play();
    ASSERT_FALSE(HasFatalFailure());
    Frames(5, kFrame);

    PlayerUI::Instance()->OnInventoryButton();
    ASSERT_TRUE(RunUntil([&] { return OpenWindow() != nullptr; }));
    VantorButton* skills = OpenWindow()->SkillsButton();
    ASSERT_NE(skills, nullptr);
    const platform::Image* image = skills->GetComponent<platform::Image>();
    ASSERT_NE(image, nullptr);
    // Only the grey of the switched-off state is ruled out; the button's normal colour is left to
    // the shipped template.
    EXPECT_NE(image->color(), platform::Color(0.5f, 0.5f, 0.5f, 1.0f)) << "not greyed";

    // The capture starts just before the press, so messages from loading the level don't count.
    platform::LogCapture log;
    // The tree opens on the press and hides the inventory under it, so the
    // event system's own answer (a click on a still shown button) says
    // nothing here.
    platform::EventSystem::Click(skills->gameObject());
    // The directory also returns windows that aren't open yet, so finding the tree proves only
    // that it exists; the wait after it proves that it opens.
    auto* tree = WindowDirectory::GetWindowByType<SkillWindow>(WindowTypes::SkillTree);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(RunUntil([tree] { return tree->IsOpened(); })) << "the press opens the skill tree";
    EXPECT_TRUE(tree->gameObject()->activeInHierarchy());
    // The button's own window is hidden, which shows in activeInHierarchy because that takes the
    // parents into account.
    EXPECT_FALSE(skills->gameObject()->activeInHierarchy()) << "the inventory waits under it";
    EXPECT_FALSE(log.Contains("The skill tree needs")) << "the fixture gives what it needs";
}

}  // namespace
}  // namespace game
