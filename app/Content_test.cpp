// Every piece of shipped content loads without an error: scenes, object
// templates and definitions.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "actors/player/GenericAnimationSequence.h"
#include "actors/progress/LevelUpUI.h"
#include "camera_hud/ArmorStatusUI.h"
#include "camera_hud/BatteryUI.h"
#include "camera_hud/EquipmentUIButton.h"
#include "camera_hud/MenuDropdownWindow.h"
#include "camera_hud/MiniMap.h"
#include "camera_hud/NotificationControllerUI.h"
#include "camera_hud/PlayerUI.h"
#include "camera_hud/SurvivorInfoUI.h"
#include "combat/DeathWindow.h"
#include "combat/DyingPopup.h"
#include "core/data/CSVReader.h"
#include "core/data/GenericDataContainer.h"
#include "core/data/TextSplit.h"
#include "creatures/BaseSpawnPoint.h"
#include "flow/LevelConfigAsset.h"
#include "flow/LevelInitBootstrap.h"
#include "items/crafting/CraftingController.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/WeaponSO.h"
#include "needs/ContextualActionSource.h"
#include "needs/RepairableKeyLock.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/LayerSettings.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/Shader.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "platform/ui/Screen.h"
#include "player/EquipableItem.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "presentation/PostProcessingSettings.h"
#include "presentation/QualityController.h"
#include "save/ProgressRecords.h"
#include "ui/GameUI.h"
#include "ui/windows/WindowDirectory.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"
#include "world_map/QuestNotificationUI.h"
#include "world_map/RepairKeyLockDefinitionSO.h"
#include "world_map/WorldMapConnection.h"
#include "world_map/WorldMapSO.h"

using namespace platform;

namespace {

const std::filesystem::path kAssets = SURVIVOR_ASSETS_DIR;

std::vector<std::string> Stems(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".json")
            out.push_back(entry.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ShippedContentTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::SetScenesFolder(kAssets / "scenes");
        ObjectTemplate::SetTemplatesFolder(kAssets / "templates");
        AssetDatabase::SetDefinitionsFolder(kAssets / "definitions");
        AnimatorController::SetFolder(kAssets / "controllers");
        LayerSettings::Load(kAssets / "config" / "Layers.json");
        // As the runner does: the first scene's localization reads from it,
        // and its start-up stores preferences.
        Application::SetDataPath(kAssets);
        Application::SetPersistentDataPath(Root() / "data");
    }
};

}  // namespace

TEST_F(ShippedContentTest, EverySceneLoads) {
    for (const std::string& name : Stems(kAssets / "scenes")) {
        LogCapture log;
        EXPECT_TRUE(SceneManager::LoadScene(name)) << name;
        EXPECT_EQ(log.Count(LogType::Error), 0u) << name;
    }
}

// The app opens the build list's first scene, and the game loads the others
// by name only when they are on the list.
TEST_F(ShippedContentTest, TheBuildListOpensWithTheSplashAndHoldsTheScenesLoadedByName) {
    const std::vector<std::string> scenes = SceneManager::BuildSceneNames();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front(), "Splash");
    for (const char* name : {"Empty", "World Map", "Kicked Out Screen", "Admin"})
        EXPECT_GE(SceneManager::GetBuildIndexByName(name), 0) << name;
}

TEST_F(ShippedContentTest, EveryTemplateInstantiates) {
    for (const std::string& id : Stems(kAssets / "templates")) {
        ContentErrors errors;
        auto tmpl = ObjectTemplate::Load(id, &errors);
        ASSERT_TRUE(tmpl) << errors.ToString();
        EXPECT_NE(tmpl->Instantiate(nullptr, errors), nullptr) << errors.ToString();
    }
}

// The layer settings load cleanly and name every layer the code asks for by
// name and every layer the scenes and templates put objects on or name.
TEST_F(ShippedContentTest, TheLayerSettingsNameEveryLayerTheCodeAndTheContentUse) {
    {
        LogCapture log;
        EXPECT_TRUE(LayerSettings::Load(kAssets / "config" / "Layers.json"));
        EXPECT_EQ(log.Count(LogType::Error), 0u);
    }
    for (const char* name : {"Default", "Terrain", "Survivor", "Player Inventory"})
        EXPECT_GE(LayerMask::NameToLayer(name), 0) << name;

    std::vector<std::string> unnamed;
    const std::function<void(const nlohmann::json&, const std::string&)> walk =
        [&](const nlohmann::json& node, const std::string& where) {
            if (node.is_array()) {
                for (const nlohmann::json& element : node)
                    walk(element, where);
                return;
            }
            if (!node.is_object())
                return;
            for (const auto& [key, value] : node.items()) {
                if (key == "layer" && value.is_number_integer() &&
                    LayerMask::LayerToName(value.get<int>()).empty())
                    unnamed.push_back(where + ": layer " + value.dump());
                if ((key == "walkableLayers" || key == "obstacleLayers" ||
                     key == "m_visibilitytestObstaclesLayer") &&
                    value.is_array()) {
                    for (const nlohmann::json& name : value) {
                        if (name.is_string() && LayerMask::NameToLayer(name.get<std::string>()) < 0)
                            unnamed.push_back(where + ": " + key + " " + name.dump());
                    }
                }
                if (key == "m_layerWhenDead" && value.is_string() &&
                    LayerMask::NameToLayer(value.get<std::string>()) < 0)
                    unnamed.push_back(where + ": " + key + " " + value.dump());
                walk(value, where);
            }
        };
    for (const char* folder : {"scenes", "templates"}) {
        for (const std::string& stem : Stems(kAssets / folder)) {
            const std::filesystem::path file = kAssets / folder / (stem + ".json");
            ContentErrors errors;
            nlohmann::json root;
            ASSERT_TRUE(ParseJsonFile(file, root, errors)) << errors.ToString();
            walk(root, file.filename().string());
        }
    }
    EXPECT_TRUE(unnamed.empty()) << ::testing::PrintToString(unnamed);
}

TEST_F(ShippedContentTest, EveryAnimatorControllerLoads) {
    for (const std::string& name : Stems(kAssets / "controllers")) {
        ContentErrors errors;
        EXPECT_TRUE(AnimatorController::Load(name, &errors)) << errors.ToString();
    }
}

TEST_F(ShippedContentTest, EveryDefinitionLoads) {
    ContentErrors errors;
    EXPECT_TRUE(AssetDatabase::ValidateAll(errors)) << errors.ToString();
}

// The game UI as the game places it: every part its templates name is found,
// and it holds the whole HUD, the downed popup (hidden while the survivor
// lives) and the death window with its text and its one button.
TEST_F(ShippedContentTest, TheShippedGameUiHoldsTheWholeHudTheDowningPopupAndTheDeathWindow) {
    LogCapture log;
    GameObject* master = Instantiate("Master Gameplay");
    ASSERT_NE(master, nullptr);
    Engine::RunFrame(1.0f / 30.0f);
    for (const LogEntry& entry : log.Entries())
        EXPECT_EQ(entry.type, LogType::Log) << entry.message;

    game::PlayerUI* hud = game::PlayerUI::Instance();
    ASSERT_NE(hud, nullptr);
    EXPECT_NE(hud->SurvivorInfo(), nullptr);
    EXPECT_NE(hud->ArmorStatus(), nullptr);
    ASSERT_NE(hud->BatteryAndClock(), nullptr);
    EXPECT_NE(hud->BatteryAndClock()->GetComponent<game::BatteryUI>(), nullptr);

    const std::pair<game::EquipmentUIButton*, int> buttons[] = {{hud->Equipment1(), 1},
                                                                {hud->Equipment2(), 2}};
    for (const auto& [button, slot] : buttons) {
        SCOPED_TRACE(slot);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->InventoryIndex(), slot);
        EXPECT_NE(button->WeaponState(), nullptr);
        EXPECT_NE(button->ConsumableState(), nullptr);
        EXPECT_NE(button->Cooldown(), nullptr);
        EXPECT_NE(button->ReloadButton(), nullptr);
        EXPECT_NE(button->Empty(), nullptr);
        ASSERT_EQ(button->GlowImages().size(), 1u);
        EXPECT_NE(button->GlowImages()[0].Get(), nullptr);
        ASSERT_EQ(button->FrameImages().size(), 1u);
        EXPECT_NE(button->FrameImages()[0].Get(), nullptr);
    }
    EXPECT_NE(hud->Equipment1(), hud->Equipment2());

    game::MenuDropdownWindow* dropdown = hud->MenuDropdownWindow();
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(game::MenuDropdownWindow::Instance(), dropdown);
    EXPECT_NE(dropdown->ButtonCanvas(), nullptr);
    EXPECT_NE(dropdown->MenuCanvas(), nullptr);
    for (const auto& [name, type] : game::kMenuDropdownButtonTypeNames) {
        game::MenuDropdownButton* entry = dropdown->Entry(type);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->ButtonType(), type) << name;
        EXPECT_NE(entry->Tooltip(), nullptr) << name;
    }

    // The HUD's own singletons live inside it.
    ASSERT_NE(game::MiniMap::Instance(), nullptr);
    EXPECT_TRUE(game::MiniMap::Instance()->transform()->IsChildOf(hud->transform()));
    auto* banners = hud->gameObject()->GetComponentInChildren<game::NotificationControllerUI>(true);
    ASSERT_NE(banners, nullptr);
    EXPECT_NE(banners->GetLevelUpUI(), nullptr);
    EXPECT_NE(banners->GetQuestNotificationUI(), nullptr);

    game::GameUI* ui = game::GameUI::Instance();
    ASSERT_NE(ui, nullptr);
    game::DyingPopup* popup = ui->DyingOverlay();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsOpen());
    popup->Open();
    EXPECT_NE(popup->CircleBorderWithTime(), nullptr);
    EXPECT_NE(popup->TimeLeftLabel(), nullptr);
    popup->Close();
    auto* death =
        game::WindowDirectory::GetWindowByType<game::DeathWindow>(game::WindowTypes::DeathWindow);
    ASSERT_NE(death, nullptr);
    // It finds its parts at its first opening, which without a survivor it
    // refuses.
    EXPECT_FALSE(death->Initialize(game::WindowOpenModes::Overlay, game::MakeWindowParameters()));
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains("[ERROR] Can't get Survivor."));
    EXPECT_NE(death->TimeAliveValue(), nullptr);
    ASSERT_NE(death->BackToCityButton(), nullptr);
    EXPECT_NE(death->BackToCityButton()->Button(), nullptr);
}

// Every shipped recipe can be crafted, makes an item no other learnt recipe
// makes (the player's records name recipes by result), and every recipe an
// item definition names resolves.
TEST_F(ShippedContentTest, EveryShippedRecipeIsValidAndTheOnlyOneOfItsResult) {
    const std::vector<const game::CraftRecipeSO*> recipes =
        AssetDatabase::LoadAll<game::CraftRecipeSO>("recipes");
    EXPECT_FALSE(recipes.empty());
    std::set<game::ItemIds> results;
    for (const game::CraftRecipeSO* recipe : recipes) {
        EXPECT_TRUE(game::CraftingController::IsValid(recipe)) << recipe->key();
        // A repair recipe is never learnt, so it keeps no record: it may mend
        // what another recipe makes.
        if (recipe->Result() != nullptr &&
            recipe->RecipeType() != game::RecipeTypes::RepairBlueprint) {
            EXPECT_TRUE(results.insert(recipe->Result()->Id()).second) << recipe->key();
        }
    }
    LogCapture log;
    for (const auto* item : AssetDatabase::LoadAll<game::InventoryItemSO>("items"))
        (void)item->CraftRecipe();
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

// Chests and bodies without loot of their own fall back to their level's
// defaults, so every shipped level's defaults must be able to roll.
TEST_F(ShippedContentTest, EveryShippedLevelHasDefaultLootThatRolls) {
    const std::vector<const game::LevelConfigAsset*> levels =
        AssetDatabase::LoadAll<game::LevelConfigAsset>("levels");
    EXPECT_GE(levels.size(), 2u);
    for (const game::LevelConfigAsset* level : levels) {
        EXPECT_TRUE(level->DefaultChestLoot().CanUseLootTable()) << level->key();
        EXPECT_TRUE(level->DefaultEnemyLoot().CanUseLootTable()) << level->key();
    }
}

// Whatever the survivor can hold plays its states on an animator layer of its
// own: a held item without one would leave the survivor's animator on the
// previous item's layer and log it at every equip.
TEST_F(ShippedContentTest, EveryEquipableItemTemplateNamesItsAnimatorLayer) {
    size_t checked = 0;
    for (const game::InventoryItemSO* item :
         AssetDatabase::LoadAll<game::InventoryItemSO>("items")) {
        if (item->ItemsActionType() != game::ItemsActionType::Equipable ||
            !item->ItemTemplate().IsTemplate())
            continue;
        SCOPED_TRACE(item->key());
        ContentErrors errors;
        auto tmpl = ObjectTemplate::Load(item->ItemTemplate().TemplateId(), &errors);
        ASSERT_TRUE(tmpl) << errors.ToString();
        GameObject* object = tmpl->Instantiate(nullptr, errors);
        ASSERT_NE(object, nullptr) << errors.ToString();
        const auto* equipable = object->GetComponent<game::EquipableItem>();
        if (equipable == nullptr)
            continue;
        ++checked;
        EXPECT_NE(equipable->GetEquipableData().m_playerAnimationLayer,
                  game::PlayerAnimationLayers::None);
        Object::Destroy(object);
    }
    EXPECT_GT(checked, 0u) << "the shipped weapons are equipable templates";
}

// A weapon that a chest or a body can give must come to hand: without an
// item template its sequence could never load it, and a survivor holding it
// would try again at every frame. (Traps are placed, not held.)
TEST_F(ShippedContentTest, EveryWeaponThatCanDropHasATemplateToHold) {
    for (const game::InventoryItemSO* item :
         AssetDatabase::LoadAll<game::InventoryItemSO>("items")) {
        const bool held = dynamic_cast<const game::RangeWeaponSO*>(item) != nullptr ||
                          dynamic_cast<const game::MeleeWeaponSO*>(item) != nullptr ||
                          dynamic_cast<const game::ThrowableWeaponSO*>(item) != nullptr;
        if (!held || item->ItemsActionType() != game::ItemsActionType::Equipable ||
            item->DropWeightRaw() <= 0.0f)
            continue;
        EXPECT_TRUE(item->ItemTemplate().IsTemplate())
            << item->key() << " drops but has no item template";
        // What firing reads of the weapon's stats: each missing one logs an
        // error at every shot.
        const auto* ranged = dynamic_cast<const game::RangeWeaponSO*>(item);
        if (ranged == nullptr)
            continue;
        for (const game::ActorStatTypes stat :
             {game::ActorStatTypes::Damage, game::ActorStatTypes::AmmoQuantity,
              game::ActorStatTypes::StoppingPower, game::ActorStatTypes::DegradationPerHit}) {
            const game::SerializableActorStats* found = nullptr;
            EXPECT_TRUE(ranged->SearchStat(stat, found))
                << item->key() << " lacks the stat " << game::ToString(stat);
        }
    }
}

// Eating, drinking and healing play their item's animation through the
// survivor's generic animation sequence, on a state of its animator's base
// layer: without either, using the item is refused with an error.
TEST_F(ShippedContentTest, EveryConsumablesAnimationIsPlayedByTheSurvivor) {
    ContentErrors errors;
    auto tmpl = ObjectTemplate::Load("GenericAnimationSequence", &errors);
    ASSERT_TRUE(tmpl) << errors.ToString();
    GameObject* object = tmpl->Instantiate(nullptr, errors);
    ASSERT_NE(object, nullptr) << errors.ToString();
    const auto* sequence = object->GetComponent<game::GenericAnimationSequence>();
    ASSERT_NE(sequence, nullptr);
    std::ifstream in(kAssets / "controllers" / "Survivor.json");
    const nlohmann::json controller = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(controller.is_object());
    std::set<std::string> baseStates;
    for (const nlohmann::json& state : controller["layers"][0]["states"])
        baseStates.insert(state.value("name", ""));
    for (const game::ConsumableSO* item : AssetDatabase::LoadAll<game::ConsumableSO>("items")) {
        if (item->AnimName().empty())
            continue;
        SCOPED_TRACE(item->key());
        EXPECT_TRUE(sequence->HasAnim(item->AnimName())) << item->AnimName();
        EXPECT_TRUE(baseStates.contains(item->AnimName())) << item->AnimName();
    }
    Object::Destroy(object);
}

// A level's difficulty and its default loot levels are what the creatures and
// chests placed in it offset from: each is a fixed level, never relative to
// something else (the level's set-up would log it and fall back).
TEST_F(ShippedContentTest, EveryShippedLevelGivesItsDifficultyAndLootLevelsAsFixedLevels) {
    using game::AdaptableLevelModes;
    for (const game::LevelConfigAsset* level :
         AssetDatabase::LoadAll<game::LevelConfigAsset>("levels")) {
        SCOPED_TRACE(level->key());
        EXPECT_EQ(level->DifficultyLevel().m_levelMode, AdaptableLevelModes::UseFixedLevel);
        EXPECT_EQ(level->DefaultChestLoot().LootLevel().m_levelMode,
                  AdaptableLevelModes::UseFixedLevel);
        EXPECT_EQ(level->DefaultEnemyLoot().LootLevel().m_levelMode,
                  AdaptableLevelModes::UseFixedLevel);
    }
}

// Every text resource reads as lines of key, comma and text, each key once,
// and holds exactly the keys of English.
TEST(ShippedLocalizationTest, EveryLanguageHasTheKeysOfEnglish) {
    const auto readKeys = [](const std::filesystem::path& path) {
        std::set<std::string> keys;
        std::string text;
        EXPECT_TRUE(File::ReadAllText(path, text)) << path;
        for (std::string_view line : game::SplitPlain(text, '\n')) {
            const std::vector<std::string> fields = game::CSVReader::SplitCsvLine(line, ',');
            if (fields.size() < 2) {
                EXPECT_TRUE(line.empty() || line == "\r") << path << ": " << line;
                continue;
            }
            EXPECT_FALSE(fields[0].empty()) << path << ": " << line;
            EXPECT_TRUE(keys.insert(fields[0]).second) << path << ": twice " << fields[0];
        }
        return keys;
    };
    const std::filesystem::path folder = kAssets / "localization";
    const std::set<std::string> english = readKeys(folder / "LOC_EN");
    EXPECT_FALSE(english.empty());
    int languages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("LOC_"))
            continue;
        ++languages;
        const std::set<std::string> keys = readKeys(entry.path());
        for (const std::string& key : english)
            EXPECT_TRUE(keys.contains(key)) << name << " lacks " << key;
        for (const std::string& key : keys)
            EXPECT_TRUE(english.contains(key)) << name << " has " << key << ", English not";
    }
    EXPECT_EQ(languages, 14);
}

// Every mission plays in a shipped scene with shipped level configurations.
TEST_F(ShippedContentTest, EveryMissionNamesAShippedSceneAndLevels) {
    const auto missions = AssetDatabase::LoadAll<game::MissionConfig>("missions");
    EXPECT_GE(missions.size(), 3u);
    for (const game::MissionConfig* mission : missions) {
        EXPECT_TRUE(mission->IsValid()) << mission->key();
        EXPECT_TRUE(SceneManager::SceneExists(mission->m_sceneName)) << mission->key();
        for (const auto& level : mission->m_levelConfigAssets)
            EXPECT_NE(AssetDatabase::Load<game::LevelConfigAsset>(level.RuntimeKey()), nullptr)
                << mission->key();
    }
}

// The tutorial level is entered without a mission and runs its scene's own.
TEST_F(ShippedContentTest, TheTutorialLevelStartsThroughItsLevelBootstrap) {
    ASSERT_NE(Instantiate("Master Gameplay"), nullptr);
    ASSERT_TRUE(SceneManager::LoadScene("FTUE Level"));
    game::LevelInitBootstrap* level = game::LevelInitBootstrap::Active();
    ASSERT_NE(level, nullptr);
    const game::GenericDataContainer data =
        game::LevelInitBootstrap::PrepareDataForLoadingWithoutMission();
    LogCapture log;
    ASSERT_TRUE(level->SetupContextFromLoadingData(&data));
    bool success = false;
    level->StartInit([&success](bool ok, game::InitBootstrap*) { success = ok; });
    for (int i = 0; i < 10 && !level->HasFinished(); ++i)
        Frames(1);
    EXPECT_TRUE(success) << level->InitErrors().ToString();
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    ASSERT_NE(level->MissionConfig(), nullptr);
    EXPECT_EQ(level->MissionConfig()->m_missionId, "Ftue");
}

// Each mission level builds from its shipped configuration.
TEST_F(ShippedContentTest, EveryMissionLevelStartsWithItsShippedConfiguration) {
    game::MissionDirectory::Initialize();
    ASSERT_NE(Instantiate("Master Gameplay"), nullptr);
    for (const char* missionId : {"Mission1", "Mission2"}) {
        const game::MissionConfig* mission = nullptr;
        ASSERT_TRUE(game::MissionDirectory::GetMissionConfig(missionId, mission)) << missionId;
        ASSERT_TRUE(SceneManager::LoadScene(mission->m_sceneName)) << missionId;
        game::LevelInitBootstrap* level = game::LevelInitBootstrap::Active();
        ASSERT_NE(level, nullptr) << missionId;
        auto record = std::make_shared<game::MissionData>();
        record->SetMissionId(missionId);
        const game::GenericDataContainer data =
            game::LevelInitBootstrap::PrepareDataForLoading(missionId, false, record);
        LogCapture log;
        ASSERT_TRUE(level->SetupContextFromLoadingData(&data)) << missionId;
        bool success = false;
        level->StartInit([&success](bool ok, game::InitBootstrap*) { success = ok; });
        for (int i = 0; i < 10 && !level->HasFinished(); ++i)
            Frames(1);
        EXPECT_TRUE(success) << missionId << " " << level->InitErrors().ToString();
        EXPECT_EQ(log.Count(LogType::Error), 0u) << missionId;
        EXPECT_NE(level->LoadedLevelConfig(), nullptr) << missionId;
    }
}

// Every level is walkable: its scene's colliders build a navigation mesh,
// and every spawn point its level draws stands on that mesh, so nothing is
// placed inside a wall or off the floor.
TEST_F(ShippedContentTest, EveryLevelBuildsANavigationMeshUnderEverySpawnPoint) {
    game::MissionDirectory::Initialize();
    // The gameplay root outlives scenes and is up before any level, as in
    // the game.
    ASSERT_NE(Instantiate("Master Gameplay"), nullptr);
    for (const char* missionId : {"Ftue", "Mission1", "Mission2"}) {
        SCOPED_TRACE(missionId);
        const game::MissionConfig* mission = nullptr;
        ASSERT_TRUE(game::MissionDirectory::GetMissionConfig(missionId, mission));
        ASSERT_TRUE(SceneManager::LoadScene(mission->m_sceneName));
        game::LevelInitBootstrap* level = game::LevelInitBootstrap::Active();
        ASSERT_NE(level, nullptr);
        auto record = std::make_shared<game::MissionData>();
        record->SetMissionId(missionId);
        const game::GenericDataContainer data =
            mission->m_missionType == game::MissionTypes::Ftue
                ? game::LevelInitBootstrap::PrepareDataForLoadingWithoutMission()
                : game::LevelInitBootstrap::PrepareDataForLoading(missionId, false, record);
        LogCapture log;
        ASSERT_TRUE(level->SetupContextFromLoadingData(&data));
        bool success = false;
        level->StartInit([&success](bool ok, game::InitBootstrap*) { success = ok; });
        for (int i = 0; i < 10 && !level->HasFinished(); ++i)
            Frames(1);
        EXPECT_TRUE(success) << level->InitErrors().ToString();
        for (const LogEntry& entry : log.Entries()) {
            EXPECT_NE(entry.type, LogType::Error) << entry.message;
            EXPECT_EQ(entry.message.find("Max attempts"), std::string::npos) << entry.message;
        }

        const NavigationMesh* mesh = NavigationMesh::Active();
        ASSERT_NE(mesh, nullptr);
        ASSERT_TRUE(mesh->IsBuilt()) << "the floor is walkable";
        std::vector<game::BaseSpawnPoint*> points;
        std::vector<game::BaseSpawnPoint*> found;
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
            root->GetComponentsInChildren(found);
            points.insert(points.end(), found.begin(), found.end());
        }
        EXPECT_GE(points.size(), 10u);
        EXPECT_LE(points.size(), 30u);
        for (const game::BaseSpawnPoint* point : points) {
            const Vector3 at = point->transform()->position();
            Vector3 nearest;
            ASSERT_TRUE(mesh->GetNearest(at, 0.5f, nearest)) << point->gameObject()->name();
            EXPECT_LT(Vector3::Distance(Vector3(at.x, 0, at.z), Vector3(nearest.x, 0, nearest.z)),
                      0.05f)
                << point->gameObject()->name();
        }
    }
}

// The campaign is a chain a player can walk. From the connections open at
// the start, a connection opens once its lower node is reached and a key lock
// placed in the level of the mission there opens it; every campaign mission
// is reached so. Each key lock stands where a survivor walking in from the
// level's exit reaches it, clear of the level's spawn points, and records its
// repair at the mission whose level holds it, so that it shows repaired on
// later visits; the one exception is the world map's bridge, placed in the
// tutorial's level and in the level of the mission it records at, for a
// player who left the tutorial before repairing it. Two key locks never share
// a node's unlock type, and each one's texts are in English.
TEST_F(ShippedContentTest, EveryCampaignMissionIsOpenedByAKeyLockInTheMissionBeforeIt) {
    const auto* map = AssetDatabase::Load<game::WorldMapSO>("worldmap/WorldMap");
    ASSERT_NE(map, nullptr);
    std::set<std::string> english;
    {
        std::string text;
        ASSERT_TRUE(File::ReadAllText(kAssets / "localization" / "LOC_EN", text));
        for (std::string_view line : game::SplitPlain(text, '\n')) {
            const std::vector<std::string> fields = game::CSVReader::SplitCsvLine(line, ',');
            if (!fields.empty())
                english.insert(fields[0]);
        }
    }
    // A connection by its nodes, the lower first.
    const auto ends = [](const game::ConnectionData& c) {
        return std::make_pair(std::min<int>(c.Connection1(), c.Connection2()),
                              std::max<int>(c.Connection1(), c.Connection2()));
    };

    // The key locks each mission's level places, built as the game builds them.
    game::MissionDirectory::Initialize();
    ASSERT_NE(Instantiate("Master Gameplay"), nullptr);
    std::map<int, std::vector<const game::RepairKeyLockDefinitionSO*>> locksAtNode;
    for (const game::WorldMapSO::Node& node : map->m_nodes) {
        const game::MissionConfig* mission = node.m_mission;
        if (mission == nullptr)
            continue;
        SCOPED_TRACE(mission->m_missionId);
        EXPECT_EQ(mission->m_worldMapNodeIndex, node.m_nodeIndex);
        ASSERT_TRUE(SceneManager::LoadScene(mission->m_sceneName));
        game::LevelInitBootstrap* level = game::LevelInitBootstrap::Active();
        ASSERT_NE(level, nullptr);
        auto record = std::make_shared<game::MissionData>();
        record->SetMissionId(mission->m_missionId);
        const game::GenericDataContainer data =
            mission->m_missionType == game::MissionTypes::Ftue
                ? game::LevelInitBootstrap::PrepareDataForLoadingWithoutMission()
                : game::LevelInitBootstrap::PrepareDataForLoading(mission->m_missionId, false,
                                                                  record);
        ASSERT_TRUE(level->SetupContextFromLoadingData(&data));
        bool success = false;
        level->StartInit([&success](bool ok, game::InitBootstrap*) { success = ok; });
        for (int i = 0; i < 10 && !level->HasFinished(); ++i)
            Frames(1);
        ASSERT_TRUE(success) << level->InitErrors().ToString();

        const NavigationMesh* mesh = NavigationMesh::Active();
        ASSERT_TRUE(mesh != nullptr && mesh->IsBuilt());
        std::vector<game::RepairableKeyLock*> locks;
        std::vector<game::BaseSpawnPoint*> points;
        const game::WorldMapConnection* exit = nullptr;
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
            for (game::RepairableKeyLock* lock :
                 root->GetComponentsInChildren<game::RepairableKeyLock>())
                locks.push_back(lock);
            for (game::BaseSpawnPoint* point :
                 root->GetComponentsInChildren<game::BaseSpawnPoint>())
                points.push_back(point);
            if (exit == nullptr)
                exit = root->GetComponentInChildren<game::WorldMapConnection>();
        }
        ASSERT_NE(exit, nullptr) << "the level's way in and out";
        Vector3 entry;
        ASSERT_TRUE(mesh->GetNearest(exit->transform()->position(), 3.0f, entry));
        for (const game::RepairableKeyLock* lock : locks) {
            const std::string& name = lock->gameObject()->name();
            const game::RepairKeyLockDefinitionSO* definition = lock->Definition();
            ASSERT_NE(definition, nullptr) << name;
            locksAtNode[node.m_nodeIndex].push_back(definition);

            const Vector3 at = lock->transform()->position();
            const auto* source = lock->GetComponent<game::ContextualActionSource>();
            ASSERT_NE(source, nullptr) << name;
            const float reach = source->CanBeInteractedDistance();
            std::vector<Vector3> corners;
            ASSERT_TRUE(mesh->FindPath(entry, at, corners)) << name << ": no way from the exit";
            EXPECT_LE(Vector3::Distance(Vector3(corners.back().x, 0, corners.back().z),
                                        Vector3(at.x, 0, at.z)),
                      reach)
                << name << ": the walk from the exit ends out of its reach";
            // Nothing a spawn point places stands where the contextual button
            // could offer it in the key lock's stead.
            for (const game::BaseSpawnPoint* point : points) {
                const Vector3 spot = point->transform()->position();
                EXPECT_GT(Vector3::Distance(Vector3(spot.x, 0, spot.z), Vector3(at.x, 0, at.z)),
                          2.0f * reach)
                    << name << " stands by " << point->gameObject()->name();
            }

            EXPECT_FALSE(definition->RepairCosts().empty()) << name;
            for (const std::string* key :
                 {&definition->m_titleKey, &definition->m_descriptionKey, &definition->m_buttonKey})
                EXPECT_TRUE(english.contains(*key)) << name << ": no English text for " << *key;
            for (const game::ConnectionData& opened : definition->m_campaignMissionConnectionsSO)
                EXPECT_TRUE(std::any_of(map->m_connections.begin(), map->m_connections.end(),
                                        [&](const game::WorldMapSO::Connection& connection) {
                                            return ends(connection.m_connectionData) ==
                                                   ends(opened);
                                        }))
                    << name << " opens " << opened.Connection1() << "-" << opened.Connection2()
                    << ", which the world map does not hold";

            if (mission->m_missionType == game::MissionTypes::Ftue) {
                EXPECT_EQ(definition, map->m_bridgeKeyLock)
                    << name << " (" << definition->key()
                    << "): the tutorial's key lock is the world map's bridge";
            } else {
                const game::MissionConfig* recordsAt = definition->m_addUnlockToMission;
                EXPECT_EQ(recordsAt, mission)
                    << name << " records its repair at "
                    << (recordsAt != nullptr ? recordsAt->m_missionId : "no mission");
            }
        }
    }

    // Where each key lock records its repair: it is placed there too, and no
    // other key lock takes the same unlock type at that node.
    std::map<std::pair<int, game::MissionUnlockTypes>, const game::RepairKeyLockDefinitionSO*>
        unlocks;
    for (const auto& [node, definitions] : locksAtNode) {
        for (const game::RepairKeyLockDefinitionSO* definition : definitions) {
            const int recordedAt = definition->UnlockNodeIndex();
            const auto there = locksAtNode.find(recordedAt);
            EXPECT_TRUE(there != locksAtNode.end() &&
                        std::find(there->second.begin(), there->second.end(), definition) !=
                            there->second.end())
                << definition->key() << " is not placed at node " << recordedAt
                << ", where it records its repair";
            const auto [entry, added] = unlocks.emplace(
                std::make_pair(recordedAt, definition->m_missionUnlockType), definition);
            EXPECT_EQ(entry->second, definition)
                << definition->key() << " and " << entry->second->key() << " share unlock type "
                << game::ToString(definition->m_missionUnlockType) << " at node " << recordedAt;
        }
    }

    // The walk over the world map.
    std::set<int> reached;
    std::vector<bool> open;
    for (const game::WorldMapSO::Connection& connection : map->m_connections) {
        open.push_back(connection.m_unlockedAtStart);
        if (connection.m_unlockedAtStart) {
            reached.insert(ends(connection.m_connectionData).first);
            reached.insert(ends(connection.m_connectionData).second);
        }
    }
    for (bool opened = true; opened;) {
        opened = false;
        for (size_t i = 0; i < map->m_connections.size(); ++i) {
            const auto [lower, upper] = ends(map->m_connections[i].m_connectionData);
            const auto there = locksAtNode.find(lower);
            if (open[i] || !reached.contains(lower) || there == locksAtNode.end())
                continue;
            for (const game::RepairKeyLockDefinitionSO* definition : there->second)
                for (const game::ConnectionData& by : definition->m_campaignMissionConnectionsSO)
                    if (ends(by) == std::make_pair(lower, upper))
                        open[i] = true;
            if (open[i]) {
                reached.insert(upper);
                opened = true;
            }
        }
    }
    for (const game::WorldMapSO::Node& node : map->m_nodes) {
        if (node.m_mission != nullptr &&
            node.m_mission->m_missionType == game::MissionTypes::CampaignMission) {
            EXPECT_TRUE(reached.contains(node.m_nodeIndex))
                << node.m_mission->m_missionId << " at node " << node.m_nodeIndex
                << " is never reached: no key lock in the level of a mission on a lower node "
                   "opens a connection to it";
        }
    }
}

// The shipped quality levels on a 1080-row phone and on a tablet: each
// names its pipeline asset and draws at a render scale of at least a quarter
// that never falls as the level rises, Ultra at every row.
TEST_F(ShippedContentTest, EveryQualityLevelNamesAnAssetAndItsRenderScaleRisesWithTheLevel) {
    ASSERT_NE(Instantiate("Master Gameplay"), nullptr);
    ASSERT_NE(game::QualityController::Instance(), nullptr);
    for (const float dpi : {400.0f, 150.0f}) {
        Screen::SetResolution(1920, 1080);
        Screen::SetDpi(dpi);
        float previous = 0.0f;
        for (const game::QualityEnum level : game::QUALITY_LEVELS_BY_INDEX) {
            game::QualityController::SetQualityLevel(level, 0, false);
            const std::string name(game::QualityName(level));
            const game::CustomQuality* record = game::QualityController::CurrentQuality();
            ASSERT_NE(record, nullptr) << name;
            EXPECT_EQ(game::QualityController::IsTablet(), dpi < 200.0f);
            EXPECT_FALSE(record->GetAsset(game::QualityController::IsTablet()).empty()) << name;
            const float scale = game::QualityController::RenderScale();
            // The level's asset draws the cameras from then on, at its scale.
            const platform::RenderPipelineAsset* pipeline =
                platform::GraphicsSettings::renderPipelineAsset();
            ASSERT_NE(pipeline, nullptr) << name;
            EXPECT_EQ(pipeline, platform::AssetDatabase::Load<platform::RenderPipelineAsset>(
                                    record->GetAsset(game::QualityController::IsTablet())))
                << name;
            EXPECT_FLOAT_EQ(pipeline->renderScale(), scale) << name;
            EXPECT_EQ(platform::Shader::globalMaximumLOD(), record->m_maxShaderLOD) << name;
            EXPECT_GE(scale, previous) << name << " at " << dpi << " dpi";
            EXPECT_GE(scale, game::QualityController::MIN_RENDER_SCALE) << name;
            previous = scale;
        }
        EXPECT_FLOAT_EQ(previous, 1.0f) << "Ultra at " << dpi << " dpi";
    }
}
