// Looting and gathering played headless: the shipped chests, pick-up, bush and
// tree placed on the survivor's level as their spawn points place them, the
// shipped HUD and loot window, and the survivor walked up to each, the
// contextual button pressed, and what the player then sees and carries,
// also after the level's state was saved and read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "camera_hud/HudPlayTesting.h"
#include "camera_hud/PlayerUI.h"
#include "flow/LevelConfigData.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlot.h"
#include "items/inventory/InventoryTestSupport.h"
#include "items/loot/LootInitBootstrap.h"
#include "items/loot/LootOptions.h"
#include "needs/BaseGatherSource.h"
#include "needs/ContextualActionManager.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "needs/GatherSourceInitBootstrap.h"
#include "needs/GatherSourceWithHealth.h"
#include "needs/LootableInventory.h"
#include "needs/LootingStep.h"
#include "needs/PickupSource.h"
#include "needs/ToolItemSO.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchJoystick.h"
#include "platform/io/BinaryStream.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Graphic.h"
#include "player/SurvivorPlayFixture.h"
#include "screens/InventoryLootWindow.h"
#include "ui/widgets/VantorButton.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using testing::kFrame;
using testing::TestInventoryItemSO;

// A bag with room for the loot and every gathering of the level.
constexpr const char* kInventories = R"({ "assets": [
  { "id": "Global", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Global Inventory", "m_inventoryType": "Global",
      "m_inventory": [ { "m_slotType": 2 } ] } },
  { "id": "Equipment", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Equipment Inventory", "m_inventoryType": "Equipment",
      "m_inventory": [ { "m_slotType": 1 }, { "m_slotType": 128, "m_slotTag": "MainItem" },
                       { "m_slotType": 1 } ] } },
  { "id": "Bag", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Bag Inventory", "m_inventoryType": "Bag",
      "m_inventory": [ { "m_slotType": 2 }, { "m_slotType": 2 }, { "m_slotType": 2 },
                       { "m_slotType": 2 }, { "m_slotType": 2 }, { "m_slotType": 2 } ] } },
  { "id": "Safe", "type": "InventorySO", "m_serializableContent": {
      "m_inventoryName": "Safe Inventory", "m_inventoryType": "Safe",
      "m_inventory": [ { "m_slotType": 2 } ] } }
] })";

// The stats the axe's object carries, beside the fixture's own.
std::string StatsWithGathering() {
    std::string stats = testing::kStats;
    stats.insert(stats.rfind(']'), R"(,
  { "id": "GatherDamage", "type": "ActorStatSO", "m_actorStatType": "GatherDamage",
    "m_maxValue": 1000 },
  { "id": "DegradationPerUse", "type": "ActorStatSO", "m_actorStatType": "DegradationPerUse",
    "m_maxValue": 1000 })");
    return stats;
}

// The survivor's locomotion and the clips of world interaction: picking up
// from the floor and chopping mark their hit frame, and the end of any
// interaction plays a short exit that reports the animation finished.
std::string Controller() {
    return testing::SurvivorController(
        R"({ "name": "Gathering", "type": "Bool" },
                  { "name": "FinishedContextualAction", "type": "Bool" })",
        R"({ "name": "Pickup Floor", "length": 0.8,
        "events": [ { "time": 0.3, "functionName": "AttackHitAnimationEvent" } ] },
      { "name": "Chop", "length": 0.6, "loop": true,
        "events": [ { "time": 0.3, "functionName": "AttackHitAnimationEvent" } ] },
      { "name": "Interaction End", "length": 0.3,
        "events": [ { "time": 0.1, "functionName": "AnimationFinishedEvent" } ] })",
        R"(,
    "transitions": [
      { "from": "Any", "to": "Interaction End", "duration": 0.05,
        "conditions": [ { "parameter": "FinishedContextualAction", "mode": "If" } ] },
      { "from": "Pickup Floor", "to": "Idle", "hasExitTime": true, "exitTime": 1,
        "duration": 0.1 },
      { "from": "Interaction End", "to": "Idle", "hasExitTime": true, "exitTime": 1,
        "duration": 0.1 } ])");
}

// The fixture's survivor as a player drives it through the world: the
// contextual action user, the action player and animation events the
// interaction steps use, and the contextual action sequence.
std::string InteractingSurvivor() {
    return testing::WithSequencePlayer(testing::kSurvivor, R"({ "type": "AnimationNotifier" },
    { "type": "ActionControllerPlayer" },
    { "type": "ContextualActionUser" },
    { "type": "SequencePlayer", "sequenceTemplates": ["ContextualActionSequence"] })");
}

// The shipped gameplay scene's game UI object, as a template's text.
std::string ShippedGameUi() {
    std::ifstream in(std::filesystem::path(SURVIVOR_ASSETS_DIR) / "templates" /
                     "Master Gameplay.json");
    const nlohmann::json gameplay = nlohmann::json::parse(in);
    for (const auto& child : gameplay["children"]) {
        if (child.value("name", "") == "Game UI")
            return child.dump();
    }
    return {};
}

// The stone axe as the item database knows it: a cutting tool whose object
// is the shipped tool template.
class StoneAxe : public ToolItemSO {
public:
    StoneAxe() {
        m_id = ItemIds::MeleeSlashOnehandToolStoneAxe;
        m_category = ItemCategories::Tool;
        m_slotType = InventorySlotType::MainWeapon;
        m_weaponType = WeaponType::Melee;
        m_rarity = Rarity::R1;
        m_maxStackPerSlot = 1;
        m_toolFamilyType = ToolFamilyTypes::Cut;
        m_itemTemplate = platform::AssetReference("templates/ToolStoneAxe");
    }
};

class LootGatherPlayTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        PlayOnPhone();
        WriteFile("definitions/inventories/player.json", kInventories);
        WriteFile("definitions/stats/stats.json", StatsWithGathering());
        WriteFile("controllers/Survivor.json", Controller());
        WriteFile("templates/Survivor Player.json", InteractingSurvivor());
        for (const char* name :
             {"ContextualActionSequence", "LootChest", "LootChestOneTime", "PickupWoodLog",
              "GatherBerryBush", "GatherTree", "ToolStoneAxe", "GoToActionController",
              "ThreeStatesAnimActionController", "GatheringAnimationsAction"})
            CopyShippedTemplate(name);
        // The shipped gameplay scene's game UI: the HUD and the loot window
        // among its windows.
        const std::string gameUi = ShippedGameUi();
        ASSERT_FALSE(gameUi.empty());
        WriteFile("templates/Game UI.json", gameUi);
        static const std::regex reference(R"re("template"\s*:\s*"([^"]+)")re");
        for (auto it = std::sregex_iterator(gameUi.begin(), gameUi.end(), reference);
             it != std::sregex_iterator(); ++it)
            CopyShippedTemplate((*it)[1].str());
        std::filesystem::copy(std::filesystem::path(SURVIVOR_ASSETS_DIR) / "definitions/timelines",
                              Root() / "definitions/timelines",
                              std::filesystem::copy_options::recursive);
        WriteLevelWithManagers(R"({ "type": "ContextualActionManager" },
    { "type": "WindowManager" }, { "type": "ActionContainer" }, { "type": "AssetLoader" })",
                               R"({ "template": "Game UI" })");
    }

    // The level with its items, the survivor registered with the HUD, and
    // the level's saved state (`saved`) in use.
    void PlayLevel(const LevelConfigData& saved = LevelConfigData()) {
        // The device's first player, whose actions the HUD's controls feed.
        platform::Input::AddPlayer(0);
        Play();
        if (HasFatalFailure())
            return;
        auto* database = GameObject::Create("Items")->AddComponent<ItemDatabase>();
        database->SetItems({&rope, &cloth, &berries, &wood, &axe});
        database->Init();
        hud = PlayerUI::Instance();
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(hud->HasMainPlayer()) << "the spawned survivor was registered with the HUD";
        user = survivor->GetComponent<ContextualActionUser>();
        ASSERT_NE(user, nullptr);
        ASSERT_TRUE(user->IsInitialized()) << "the local survivor's set-up starts its sampling";
        bag = survivor->GetBag();
        ASSERT_NE(bag, nullptr);
        ManageSurvivorLocally();
        OpenLevel(saved);
    }
    void OpenLevel(const LevelConfigData& saved) {
        level = GameObject::Create("Level")->AddComponent<LevelInitBootstrap>();
        level->m_levelData = saved;
        Frames(1, kFrame);
    }
    // The level's state as it is written into the save and read back.
    LevelConfigData SavedLevel() const {
        platform::BinaryWriter writer;
        level->LevelData()->Serialize(writer);
        const auto bytes = writer.TakeData();
        platform::BinaryReader reader(bytes);
        LevelConfigData loaded;
        loaded.Deserialize(reader, SerializableGameData::VERSION, SerializableGameData::VERSION);
        EXPECT_TRUE(reader.Ok());
        return loaded;
    }

    // A chest placed as a loot spawn point places it, filled with `items`.
    LootableInventory* PlaceChest(const char* templateName, const std::string& localId,
                                  const Vector3& at,
                                  std::vector<std::pair<const InventoryItemSO*, int>> items) {
        auto options = std::make_unique<LootOptions>();
        options->m_useFixedItems = true;
        for (const auto& [item, quantity] : items)
            options->FixedItems().push_back(std::make_unique<InventorySlot>(
                InventorySlotType::All, item, quantity, Rarity::R1, 1.0f, nullptr));
        LootInitBootstrap* created = nullptr;
        LootInitBootstrap::CreateLootableObject(
            platform::AssetReference(std::string("templates/") + templateName), localId, at,
            platform::Quaternion::identity(), false, options.get(),
            [&](bool success, LootInitBootstrap* bootstrap) {
                EXPECT_TRUE(success);
                created = bootstrap;
            });
        m_lootOptions.push_back(std::move(options));
        EXPECT_TRUE(platform::Engine::RunUntil(
            [&] { return created != nullptr && created->HasFinished(); }, 20, kFrame));
        return created != nullptr ? created->GetComponent<LootableInventory>() : nullptr;
    }
    // A gather source placed as a gather-source spawn point places it.
    template <class T>
    T* PlaceGatherSource(const char* templateName, const std::string& localId, const Vector3& at) {
        GatherSourceInitBootstrap* created = nullptr;
        GatherSourceInitBootstrap::CreateGatherSource(
            platform::AssetReference(std::string("templates/") + templateName), localId, at,
            platform::Quaternion::identity(), nullptr, [&](bool ok, InitBootstrap* bootstrap) {
                EXPECT_TRUE(ok);
                created = dynamic_cast<GatherSourceInitBootstrap*>(bootstrap);
            });
        EXPECT_TRUE(platform::Engine::RunUntil([&] { return created != nullptr; }, 20, kFrame));
        return created != nullptr ? created->GetComponent<T>() : nullptr;
    }

    void Joystick(float x, float y) const { testing::HoldJoystick(*hud, x, y); }
    template <class Condition>
    bool WalkUntil(float x, float y, Condition done, int maxFrames = 400) {
        return testing::WalkUntil(*hud, x, y, done, maxFrames);
    }
    void PressContextualButton() { testing::PressContextualButton(*hud); }
    GameObject* ContextualButton() const {
        platform::Transform* found = hud->transform()->Find("ContextualActions/Contextual Button");
        return found != nullptr ? found->gameObject() : nullptr;
    }
    std::string ContextualIcon() const {
        platform::Transform* found =
            hud->transform()->Find("ContextualActions/Contextual Button/Icon");
        auto* image = found != nullptr ? found->GetComponent<platform::Image>() : nullptr;
        return image != nullptr ? image->sprite() : std::string("<no icon>");
    }
    bool ButtonShows(const ContextualActionSource* source) const {
        const GameObject* button = ContextualButton();
        return user->ActiveContextualActionSource() == source && hud->HasContextualAction() &&
               button != nullptr && button->activeInHierarchy() &&
               ContextualIcon() == source->Icon();
    }
    InventoryLootWindow* LootWindow() const {
        return hud->transform()->root()->gameObject()->GetComponentInChildren<InventoryLootWindow>(
            true);
    }
    bool Interacting() const {
        return user->ActiveContextualActionSource() != nullptr && !user->IsEnabled();
    }
    int InBag(ItemIds id) const {
        int count = 0;
        for (const auto& slot : bag->GetSlots())
            if (!slot->IsEmpty() && slot->InventoryItem()->Id() == id)
                count += slot->Quantity();
        return count;
    }
    float FlatDistanceTo(const platform::Component* thing) const {
        const Vector3 d = thing->transform()->position() - survivor->transform()->position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    // Walks up to the source until it is the one the button offers; presses
    // the button and waits until the sequence has let the survivor go again.
    void UseWithButton(ContextualActionSource* source, int maxFrames = 600) {
        ASSERT_TRUE(WalkUntil(0, 1, [&] { return ButtonShows(source); }))
            << "walking up to " << source->name() << " offers it on the button";
        PressContextualButton();
        ASSERT_TRUE(platform::Engine::RunUntil([&] { return !user->IsEnabled(); }, 20, kFrame))
            << "the press starts the interaction";
        ASSERT_TRUE(
            platform::Engine::RunUntil([&] { return user->IsEnabled(); }, maxFrames, kFrame))
            << "the interaction with " << source->name() << " ends";
    }

    const TestInventoryItemSO rope{{.id = ItemIds::Rope, .maxStack = 10}};
    const TestInventoryItemSO cloth{{.id = ItemIds::Cloth, .maxStack = 10}};
    const TestInventoryItemSO berries{{.id = ItemIds::Berries, .maxStack = 10}};
    const TestInventoryItemSO wood{{.id = ItemIds::Wood1Log, .maxStack = 10}};
    const StoneAxe axe;
    PlayerUI* hud = nullptr;
    ContextualActionUser* user = nullptr;
    Inventory* bag = nullptr;
    LevelInitBootstrap* level = nullptr;

private:
    std::vector<std::unique_ptr<LootOptions>> m_lootOptions;
};

TEST_F(LootGatherPlayTest, TheButtonOffersTheChestAheadAndLootingItMovesTheLootIntoTheBag) {
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    // Two chests: one straight ahead, one beside the way that comes in reach
    // first.
    LootableInventory* chest =
        PlaceChest("LootChest", "chest-1", Vector3(0, 0, 5), {{&rope, 4}, {&cloth, 2}});
    LootableInventory* aside =
        PlaceChest("LootChest", "chest-2", Vector3(1.2f, 0, 3.0f), {{&rope, 1}});
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(aside, nullptr);
    auto* source = chest->GetComponent<ContextualActionSource>();
    auto* sideSource = aside->GetComponent<ContextualActionSource>();
    Frames(20, kFrame);
    EXPECT_EQ(user->ActiveContextualActionSource(), nullptr) << "nothing is in reach at the start";
    EXPECT_FALSE(hud->HasContextualAction());

    // A slow walk, so the sampling sees the survivor come nearer in short steps.
    std::vector<const ContextualActionSource*> offered;
    ASSERT_TRUE(WalkUntil(0, 0.3f, [&] {
        const ContextualActionSource* active = user->ActiveContextualActionSource();
        if (active != nullptr && (offered.empty() || offered.back() != active))
            offered.push_back(active);
        return active == source;
    })) << "walking on brings the chest ahead in reach";
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], sideSource) << "the chest beside the way is offered while alone";
    EXPECT_EQ(user->UsableContextualActions().size(), 2u)
        << "both are usable: the manager picks the one ahead";
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return ButtonShows(source); }, 30, kFrame))
        << "the HUD's button shows the chest's icon";
    const float before = FlatDistanceTo(chest);
    EXPECT_GT(before, source->InteractionDistance() + 0.3f) << "still a step away";

    PressContextualButton();
    InventoryLootWindow* window = nullptr;
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] {
            window = LootWindow();
            return window != nullptr && window->IsOpened();
        },
        300, kFrame))
        << "pressing the button opens the loot window";
    EXPECT_LT(FlatDistanceTo(chest), before - 0.3f) << "the survivor walked to the chest";
    EXPECT_NEAR(FlatDistanceTo(chest), source->InteractionDistance(), 0.3f);
    EXPECT_FALSE(user->IsEnabled()) << "no other source is offered meanwhile";
    EXPECT_EQ(window->TitleKey(), "CHEST_MANAGEMENT_WINDOW_TITLE");
    EXPECT_EQ(window->LootImage(), chest->ChestSprite());
    ASSERT_EQ(window->Inventories().size(), 2u) << "the chest, and the one beside it";
    EXPECT_EQ(window->Inventories()[0], &chest->m_inventory);
    EXPECT_EQ(window->Inventories()[1], &aside->m_inventory);
    EXPECT_EQ(InBag(ItemIds::Rope), 0);

    ASSERT_NE(window->TakeAllButton(), nullptr) << "the shipped window has its take-all";
    window->TakeAllButton()->OnClick();
    EXPECT_TRUE(chest->m_inventory.IsEmpty());
    EXPECT_TRUE(aside->m_inventory.IsEmpty());
    EXPECT_EQ(InBag(ItemIds::Rope), 5);
    EXPECT_EQ(InBag(ItemIds::Cloth), 2);

    window->Close(WindowCloseModes::CloseButton);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return user->IsEnabled(); }, 100, kFrame))
        << "closing the window ends the looting";
    EXPECT_FALSE(window->IsOpened());
    MatchEntityData record;
    ASSERT_TRUE(level->LevelData()->GetEntity("chest-1", record));
    EXPECT_EQ(record.state, LootingStep::UNLOCKED_STATE) << "the opened chest is kept opened";
}

TEST_F(LootGatherPlayTest, ALootedOneTimeChestStaysEmptyAfterTheLevelIsSavedAndLoaded) {
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    LootableInventory* chest =
        PlaceChest("LootChestOneTime", "special-1", Vector3(0, 0, 5), {{&rope, 3}});
    ASSERT_NE(chest, nullptr);
    EXPECT_FALSE(chest->m_inventory.AcceptItems()) << "nothing can be swapped into it";
    auto* source = chest->GetComponent<ContextualActionSource>();

    ASSERT_TRUE(WalkUntil(0, 1, [&] { return ButtonShows(source); }));
    PressContextualButton();
    InventoryLootWindow* window = nullptr;
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] {
            window = LootWindow();
            return window != nullptr && window->IsOpened();
        },
        300, kFrame));
    window->TakeAllButton()->OnClick();
    EXPECT_EQ(InBag(ItemIds::Rope), 3);
    window->Close(WindowCloseModes::CloseButton);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return user->IsEnabled(); }, 100, kFrame));
    EXPECT_FALSE(chest->gameObject()->transform()->Find("Visual")->gameObject()->activeSelf())
        << "the emptied chest's look goes";
    EXPECT_TRUE(chest->OneTimeEventRecorded());
    Frames(20, kFrame);
    EXPECT_NE(user->ActiveContextualActionSource(), source)
        << "an empty one-time chest is not offered";

    // The level is left and entered again from its saved state.
    const LevelConfigData saved = SavedLevel();
    platform::Object::DestroyImmediate(chest->gameObject());
    platform::Object::DestroyImmediate(level->gameObject());
    Frames(1, kFrame);
    OpenLevel(saved);
    chest = PlaceChest("LootChestOneTime", "special-1", Vector3(0, 0, 5), {{&rope, 3}});
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->m_inventory.IsEmpty()) << "its loot is not made again";
    EXPECT_FALSE(chest->gameObject()->activeSelf()) << "the one-time chest stays switched off";
    Frames(20, kFrame);
    EXPECT_NE(user->ActiveContextualActionSource(), chest->GetComponent<ContextualActionSource>());
    EXPECT_EQ(InBag(ItemIds::Rope), 3);
}

TEST_F(LootGatherPlayTest, PickingUpGatheringByHandAndFellingATreeStayDoneInTheSavedLevel) {
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    // The axe is in the bag: the survivor takes it out to chop.
    bag->GetSlot(5)->SetInventoryItemData(
        std::make_shared<InventoryItemData>(&axe, 1, Rarity::R1, 1.0f));
    auto* log = PlaceGatherSource<PickupSource>("PickupWoodLog", "log-1", Vector3(0, 0, 3));
    auto* bush =
        PlaceGatherSource<GatherSourceWithHealth>("GatherBerryBush", "bush-1", Vector3(0, 0, 7));
    auto* tree =
        PlaceGatherSource<GatherSourceWithHealth>("GatherTree", "tree-1", Vector3(0, 0, 11));
    ASSERT_NE(log, nullptr);
    ASSERT_NE(bush, nullptr);
    ASSERT_NE(tree, nullptr);

    UseWithButton(log->GetComponent<ContextualActionSource>());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(InBag(ItemIds::Wood1Log), 2) << "the log is in the bag";
    EXPECT_TRUE(log->Consumed());
    EXPECT_FALSE(log->gameObject()->activeInHierarchy()) << "and gone from the ground";

    UseWithButton(bush->GetComponent<ContextualActionSource>());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(InBag(ItemIds::Berries), 3);
    EXPECT_TRUE(bush->Consumed());

    // The tree takes several hits of the axe before it falls.
    std::vector<float> lives;
    auto* treeSource = tree->GetComponent<ContextualActionSource>();
    ASSERT_TRUE(WalkUntil(0, 1, [&] { return ButtonShows(treeSource); }));
    PressContextualButton();
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] {
            if (lives.empty() || lives.back() != tree->CurrentLife())
                lives.push_back(tree->CurrentLife());
            return tree->Consumed();
        },
        600, kFrame))
        << "chopping fells the tree";
    EXPECT_GE(lives.size(), 3u) << "over several hits";
    EXPECT_FLOAT_EQ(lives.back(), 0.0f);
    GameObject* felled = tree->transform()->Find("Felled")->gameObject();
    GameObject* standing = tree->transform()->Find("Standing")->gameObject();
    EXPECT_TRUE(felled->activeInHierarchy()) << "the felled trunk shows";
    EXPECT_FALSE(standing->activeSelf()) << "instead of the standing tree";
    auto* trunk = felled->GetComponent<platform::Rigidbody>();
    ASSERT_NE(trunk, nullptr);
    EXPECT_FALSE(trunk->isKinematic());
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return user->IsEnabled(); }, 200, kFrame));
    // The trunk tips over about its foot, top first along the survivor's
    // facing, rather than sliding upright over the ground.
    EXPECT_TRUE(
        platform::Engine::RunUntil([&] { return felled->transform()->up().y < 0.3f; }, 300, kFrame))
        << "the trunk lies on the ground";
    Frames(30, kFrame);
    const Vector3 lying = felled->transform()->up();
    EXPECT_LT(std::abs(lying.y), 0.3f) << "and stays down";
    EXPECT_GT(lying.z, 0.8f) << "top first along the survivor's facing";
    const Vector3 middle = felled->transform()->position();
    EXPECT_GT(middle.z, 11.0f + 1.2f) << "its middle fell ahead of the stump";
    EXPECT_LT(middle.y, 1.0f);
    EXPECT_EQ(InBag(ItemIds::Wood1Log), 2 + 3);
    EXPECT_EQ(InBag(ItemIds::MeleeSlashOnehandToolStoneAxe), 1) << "the axe goes back";

    // The level's saved state keeps all three used up.
    const LevelConfigData saved = SavedLevel();
    for (GatherSourceWithHealth* source : {bush, tree})
        platform::Object::DestroyImmediate(source->gameObject());
    platform::Object::DestroyImmediate(log->gameObject());
    platform::Object::DestroyImmediate(level->gameObject());
    Frames(1, kFrame);
    OpenLevel(saved);
    log = PlaceGatherSource<PickupSource>("PickupWoodLog", "log-1", Vector3(0, 0, 3));
    bush = PlaceGatherSource<GatherSourceWithHealth>("GatherBerryBush", "bush-1", Vector3(0, 0, 7));
    tree = PlaceGatherSource<GatherSourceWithHealth>("GatherTree", "tree-1", Vector3(0, 0, 11));
    ASSERT_NE(log, nullptr);
    ASSERT_NE(bush, nullptr);
    ASSERT_NE(tree, nullptr);
    Frames(20, kFrame);
    for (const BaseGatherSource* source :
         {static_cast<BaseGatherSource*>(log), static_cast<BaseGatherSource*>(bush),
          static_cast<BaseGatherSource*>(tree)}) {
        SCOPED_TRACE(source->name());
        EXPECT_TRUE(source->Consumed());
        EXPECT_NE(user->ActiveContextualActionSource(),
                  source->GetComponent<ContextualActionSource>());
    }
    EXPECT_FALSE(log->gameObject()->activeInHierarchy());
    EXPECT_EQ(user->ActiveContextualActionSource(), nullptr) << "nothing is left to offer";
}

}  // namespace
}  // namespace game
