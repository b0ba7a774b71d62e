// The shipped game played headless on its own content: the "Mission1" level
// with its walls and spawn points, the shipped survivor spawned by the
// player's initialisation and the shipped gameplay root with its HUD. A
// finger walks the survivor over the navigation mesh with the HUD's stick,
// kills a zombie with the HUD's attack button and another with the pistol by
// the HUD's ranged button; the HUD's experience bar shows both kills.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "camera_hud/HudPlayTesting.h"
#include "camera_hud/PlayerUI.h"
#include "camera_hud/SurvivorInfoUI.h"
#include "combat/AmmoModule.h"
#include "combat/AnimalDamageTarget.h"
#include "combat/MeleeWeapon.h"
#include "combat/PlayerMeleeWeaponSequence.h"
#include "combat/PlayerRangeWeaponSequence.h"
#include "combat/RangedWeapon.h"
#include "combat/ZombieDamageTarget.h"
#include "core/data/GenericDataContainer.h"
#include "creatures/NpcInitBootstrap.h"
#include "flow/GameController.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/PlayerInitBootstrap.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlot.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/input/TouchControls.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/object/GameObject.h"
#include "platform/physics/LayerSettings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/HumanController.h"
#include "player/PlayerDamageTarget.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "save/ProgressRecords.h"
#include "save/SerializableGameData.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"

namespace game {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::Vector3;
using testing::kHudFrame;

const std::filesystem::path kAssets = SURVIVOR_ASSETS_DIR;

class ShippedPlayTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::SceneManager::SetScenesFolder(kAssets / "scenes");
        platform::ObjectTemplate::SetTemplatesFolder(kAssets / "templates");
        platform::AssetDatabase::SetDefinitionsFolder(kAssets / "definitions");
        platform::AnimatorController::SetFolder(kAssets / "controllers");
        platform::LayerSettings::Load(kAssets / "config" / "Layers.json");
        platform::Application::SetDataPath(kAssets);
        platform::Application::SetPersistentDataPath(Root() / "data");
        // Played on a phone: the HUD's stick and buttons are the input.
        platform::Application::SetPlatform(platform::RuntimePlatform::Android);
        platform::PlayerPrefs::DeleteAll();
        MissionDirectory::Initialize();
    }
    void TearDown() override {
        EngineTest::TearDown();
        platform::PlayerPrefs::DeleteAll();
        platform::Application::SetPlatform(platform::RuntimePlatform::LinuxPlayer);
        platform::Application::SetPersistentDataPath({});
        platform::AnimatorController::SetFolder("assets/controllers");
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
    }

    // Opens "Mission1" as the loading screen does: the scene, the gameplay
    // root, the level built from its configuration, then the main player's
    // survivor.
    void PlayMission1() {
        GameObject* controller = GameObject::Create("Game Controller");
        controller->AddComponent<SequencePlayer>();
        controller->AddComponent<ActorStateSwitcher>();
        // The shipped controller's settings (its experience table among them),
        // without the start-up bootstrap that its template also carries.
        auto* game = controller->AddComponent<GameController>();
        {
            std::ifstream file(kAssets / "templates" / "Game Controller.json");
            const nlohmann::json root = nlohmann::json::parse(file);
            platform::ContentErrors errors;
            for (const nlohmann::json& component : root.at("components"))
                if (component.value("type", "") == "GameController") {
                    nlohmann::json fields = component;
                    fields.erase("type");
                    platform::JsonReader reader(fields, "Game Controller.json", "", errors);
                    game->Deserialize(reader);
                }
            ASSERT_TRUE(errors.Empty()) << errors.ToString();
        }
        ASSERT_NE(platform::Instantiate("Master Gameplay"), nullptr);
        Frames(1, kHudFrame);
        ASSERT_TRUE(platform::SceneManager::LoadScene("Mission1"));
        Frames(1, kHudFrame);

        const MissionConfig* mission = nullptr;
        ASSERT_TRUE(MissionDirectory::GetMissionConfig("Mission1", mission));
        LevelInitBootstrap* level = LevelInitBootstrap::Active();
        ASSERT_NE(level, nullptr);
        auto missionRecord = std::make_shared<MissionData>();
        missionRecord->SetMissionId("Mission1");
        const GenericDataContainer data =
            LevelInitBootstrap::PrepareDataForLoading("Mission1", false, missionRecord);
        ASSERT_TRUE(level->SetupContextFromLoadingData(&data));
        bool built = false;
        level->StartInit([&](bool ok, InitBootstrap*) { built = ok; });
        ASSERT_TRUE(Engine::RunUntil([&] { return level->HasFinished(); }, 200, kHudFrame));
        ASSERT_TRUE(built) << level->InitErrors().ToString();

        platform::Input::AddPlayer(0);
        record.SerializablePlayer().SetPlayerId(std::string("player-1"));
        record.SerializablePlayer().SetPlayerName(std::string("Ana"));
        bool done = false;
        bool spawned = false;
        PlayerInitBootstrap::CreateMainLocalPlayer(record, PlayerInitBootstrap::InitMode::All,
                                                   [&](bool ok, InitBootstrap*) {
                                                       done = true;
                                                       spawned = ok;
                                                   });
        ASSERT_TRUE(Engine::RunUntil([&] { return done; }, 800, kHudFrame));
        ASSERT_TRUE(spawned);
        player = SurvivorPlayer::MainLocalPlayer();
        ASSERT_NE(player, nullptr);
        survivor = player->GetSurvivor();
        ASSERT_NE(survivor, nullptr);
        hud = PlayerUI::Instance();
        ASSERT_NE(hud, nullptr) << "the gameplay root holds the shipped HUD";
        ASSERT_TRUE(hud->HasMainPlayer()) << "the spawned survivor was registered with the HUD";
        mesh = platform::NavigationMesh::Active();
        ASSERT_NE(mesh, nullptr);
        ASSERT_TRUE(mesh->IsBuilt());
    }

    Vector3 SurvivorAt() const { return survivor->transform()->position(); }
    // Whether `at` lies on the walkable mesh (up to the agent's radius).
    bool OnMesh(const Vector3& at) const {
        Vector3 nearest;
        return mesh->GetNearest(at, 0.5f, nearest) &&
               Vector3::Distance(Vector3(at.x, 0, at.z), Vector3(nearest.x, 0, nearest.z)) < 0.35f;
    }

    // One of the HUD's weapon buttons ("Melee Button", "Ranged Button").
    platform::TouchButton* HudButton(const std::string& name) const {
        if (platform::Transform* found = hud->transform()->Find("Weapons/" + name))
            return found->GetComponent<platform::TouchButton>();
        return nullptr;
    }
    // A HUD button held for `frames`, then let go, as a tap.
    void Tap(const std::string& name, int frames) {
        platform::TouchButton* touch = HudButton(name);
        ASSERT_NE(touch, nullptr) << "the shipped HUD has its " << name;
        touch->Press(5);
        Frames(frames, kHudFrame);
        touch->Release();
        Frames(1, kHudFrame);
    }
    void TapAttack() { Tap("Melee Button", 3); }

    // What the HUD's survivor panel shows: the experience bar's fill and the
    // level's text.
    std::pair<float, std::string> HudExperience() const {
        for (SurvivorInfoUI* info :
             hud->gameObject()->GetComponentsInChildren<SurvivorInfoUI>(true)) {
            platform::Transform* bar = info->transform()->Find("Experience");
            platform::Transform* level = info->transform()->Find("Level");
            if (bar == nullptr || bar->GetComponent<platform::Slider>() == nullptr)
                continue;
            const auto* text = level != nullptr ? level->GetComponent<platform::Text>() : nullptr;
            return {bar->GetComponent<platform::Slider>()->value(),
                    text != nullptr ? std::string(text->text()) : std::string()};
        }
        return {-1.0f, std::string()};
    }

    // The level's nearest living zombie.
    ZombieDamageTarget* NearestZombie() const {
        ZombieDamageTarget* best = nullptr;
        for (GameObject* root : platform::SceneManager::GetActiveScene().GetRootGameObjects())
            for (ZombieDamageTarget* zombie : root->GetComponentsInChildren<ZombieDamageTarget>())
                if (!zombie->IsDead() &&
                    (best == nullptr ||
                     Vector3::Distance(zombie->transform()->position(), SurvivorAt()) <
                         Vector3::Distance(best->transform()->position(), SurvivorAt())))
                    best = zombie;
        return best;
    }

    // The item in the main hand, as dragging it there from the bag does.
    void Equip(const char* key, float ammo) {
        const auto* item = platform::AssetDatabase::Load<InventoryItemSO>(key);
        ASSERT_NE(item, nullptr) << key;
        Inventory* equipment = player->Equipment();
        ASSERT_NE(equipment, nullptr);
        auto stack = std::make_shared<InventoryItemData>(item, 1, Rarity::None, 1.0f);
        stack->SetAmmoProgress(ammo);
        equipment->GetSlot(1)->SetInventoryItemData(stack);
        survivor->UseInventorySlotItem(equipment->GetSlot(1), true);
    }
    ActorStateSwitcher* Switcher() const { return survivor->GetComponent<ActorStateSwitcher>(); }

    SerializableGameData record;
    SurvivorPlayer* player = nullptr;
    Survivor* survivor = nullptr;
    PlayerUI* hud = nullptr;
    const platform::NavigationMesh* mesh = nullptr;
};

TEST_F(ShippedPlayTest, TheStickWalksTheSurvivorOverTheLevelsNavigationMesh) {
    PlayMission1();
    ASSERT_FALSE(HasFatalFailure());
    const Vector3 start = SurvivorAt();
    EXPECT_TRUE(OnMesh(start)) << "the survivor starts on the walkable floor";

    bool stayedOnMesh = true;
    const bool walked = testing::WalkUntil(
        *hud, 0.0f, -1.0f,
        [&] {
            stayedOnMesh = stayedOnMesh && OnMesh(SurvivorAt());
            return Vector3::Distance(start, SurvivorAt()) > 8.0f;
        },
        400);
    EXPECT_TRUE(walked) << "the shipped survivor walks with the HUD's stick";
    EXPECT_TRUE(stayedOnMesh) << "it walks over the navigation mesh";
    EXPECT_NEAR(SurvivorAt().y, 0.0f, 0.3f) << "on the floor, not through it";
}

// Every creature the level's spawn points place near the survivor (zombies
// and the road's rabbit) comes from its pool set up and alive, with the
// health its stats give.
TEST_F(ShippedPlayTest, TheLevelsCreaturesComeAliveWithTheirHealth) {
    PlayMission1();
    ASSERT_FALSE(HasFatalFailure());
    Frames(10, kHudFrame);
    int zombies = 0;
    int animals = 0;
    for (GameObject* root : platform::SceneManager::GetActiveScene().GetRootGameObjects())
        for (NPCDamageTarget* creature : root->GetComponentsInChildren<NPCDamageTarget>()) {
            SCOPED_TRACE(creature->gameObject()->name());
            const auto* bootstrap = creature->GetComponent<NpcInitBootstrap>();
            ASSERT_NE(bootstrap, nullptr) << "a pooled creature";
            if (!bootstrap->HasFinished())
                continue;
            EXPECT_TRUE(creature->Initialized());
            EXPECT_GT(creature->GetMaxHealth(), 0.0f);
            EXPECT_FLOAT_EQ(creature->GetHealth(), creature->GetMaxHealth());
            EXPECT_FALSE(creature->IsDead());
            zombies += dynamic_cast<ZombieDamageTarget*>(creature) != nullptr ? 1 : 0;
            animals += dynamic_cast<AnimalDamageTarget*>(creature) != nullptr ? 1 : 0;
        }
    EXPECT_GT(zombies, 0);
    EXPECT_GT(animals, 0) << "the road's rabbit";
}

// A zombie placed by the level's spawn points gets its health when it binds
// to its entity: before that mend it read 0 health, never died and killed
// the survivor.
TEST_F(ShippedPlayTest, TheAttackButtonKillsAZombieInMelee) {
    PlayMission1();
    ASSERT_FALSE(HasFatalFailure());
    Equip("items/MeleeSlashOnehandMachete", 0.0f);
    ASSERT_FALSE(HasFatalFailure());
    auto melee = [&] {
        return dynamic_cast<PlayerMeleeWeaponSequence*>(Switcher()->RunningSequence());
    };
    ASSERT_TRUE(Engine::RunUntil(
        [&] { return melee() != nullptr && melee()->BoundWeapon() != nullptr; }, 100, kHudFrame))
        << "the shipped survivor holds the machete through its melee sequence";

    ZombieDamageTarget* zombie = NearestZombie();
    ASSERT_NE(zombie, nullptr) << "the level's spawn points placed zombies near the survivor";
    EXPECT_GT(zombie->GetHealth(), 0.0f) << "a spawned zombie starts with its health";
    EXPECT_FLOAT_EQ(zombie->GetHealth(), zombie->GetMaxHealth());
    const auto [barBefore, levelBefore] = HudExperience();
    ASSERT_GE(barBefore, 0.0f) << "the HUD shows the survivor's experience";

    platform::Ref<ZombieDamageTarget> target(zombie);
    auto gone = [&] { return target.Get() == nullptr || target.Get()->IsDead(); };
    int swings = 0;
    int hits = 0;
    for (int round = 0; round < 120 && !gone(); ++round) {
        const Vector3 way = target.Get()->transform()->position() - SurvivorAt();
        const Vector3 flat(way.x, 0, way.z);
        const Vector3 dir = flat.normalized();
        if (flat.magnitude() > 1.8f) {
            testing::WalkUntil(
                *hud, dir.x, dir.z,
                [&] {
                    return gone() || Vector3::Distance(target.Get()->transform()->position(),
                                                       SurvivorAt()) < 1.6f;
                },
                50);
            continue;
        }
        // A nudge of the stick turns the survivor to the zombie, then a swing.
        testing::WalkUntil(
            *hud, dir.x, dir.z, [] { return false; }, 2);
        const float before = target.Get()->GetHealth();
        TapAttack();
        Frames(15, kHudFrame);
        ++swings;
        hits += gone() || target.Get()->GetHealth() < before ? 1 : 0;
    }
    ASSERT_TRUE(gone()) << "the attack button's swings kill the zombie (" << hits << " hits of "
                        << swings << " swings); it has " << target.Get()->GetHealth() << " of "
                        << target.Get()->GetMaxHealth() << " at "
                        << Vector3::Distance(target.Get()->transform()->position(), SurvivorAt())
                        << " m; the survivor has "
                        << survivor->GetComponent<PlayerDamageTarget>()->GetHealth();
    EXPECT_FALSE(survivor->GetComponent<PlayerDamageTarget>()->IsDead());
    Frames(10, kHudFrame);
    EXPECT_NE(HudExperience(), std::make_pair(barBefore, levelBefore))
        << "the kill shows on the HUD's experience bar";
}

TEST_F(ShippedPlayTest, TheRangedButtonKillsAZombieWithThePistol) {
    PlayMission1();
    ASSERT_FALSE(HasFatalFailure());
    Equip("items/RangedPistolP30", 1.0f);
    ASSERT_FALSE(HasFatalFailure());
    auto range = [&] {
        return dynamic_cast<PlayerRangeWeaponSequence*>(Switcher()->RunningSequence());
    };
    ASSERT_TRUE(Engine::RunUntil(
        [&] { return range() != nullptr && range()->GetRangedWeapon() != nullptr; }, 100,
        kHudFrame))
        << "the shipped survivor holds the loaded pistol";

    ZombieDamageTarget* zombie = NearestZombie();
    ASSERT_NE(zombie, nullptr);
    const auto [barBefore, levelBefore] = HudExperience();
    platform::Ref<ZombieDamageTarget> target(zombie);
    auto gone = [&] { return target.Get() == nullptr || target.Get()->IsDead(); };
    int shots = 0;
    int hits = 0;
    auto distance = [&] {
        const Vector3 way = target.Get()->transform()->position() - SurvivorAt();
        return Vector3(way.x, 0, way.z).magnitude();
    };
    for (int round = 0; round < 60 && !gone(); ++round) {
        const Vector3 way = target.Get()->transform()->position() - SurvivorAt();
        const Vector3 dir = Vector3(way.x, 0, way.z).normalized();
        if (distance() > 7.0f) {
            testing::WalkUntil(
                *hud, dir.x, dir.z, [&] { return gone() || distance() < 6.0f; }, 80);
            continue;
        }
        if (distance() < 2.5f) {
            // Too close to aim: the survivor backs away first.
            testing::WalkUntil(
                *hud, -dir.x, -dir.z, [&] { return gone() || distance() > 5.0f; }, 60);
            continue;
        }
        const RangedWeapon* pistol = range() != nullptr ? range()->GetRangedWeapon() : nullptr;
        ASSERT_NE(pistol, nullptr);
        if (pistol->Ammo()->GetRemainingBullets() == 0) {
            Tap("Equipment 1/Reload Button", 1);
            Frames(100, kHudFrame);
            continue;
        }
        // A nudge of the stick turns the survivor to the zombie; the button,
        // held, aims, and let go, the pistol fires.
        testing::WalkUntil(
            *hud, dir.x, dir.z, [] { return false; }, 3);
        const float before = target.Get()->GetHealth();
        Tap("Ranged Button", 30);
        ++shots;
        Frames(10, kHudFrame);
        hits += gone() || target.Get()->GetHealth() < before ? 1 : 0;
    }
    ASSERT_TRUE(gone()) << "the ranged button's shots kill the zombie (" << hits << " hits of "
                        << shots << " taps, "
                        << (range() != nullptr && range()->GetRangedWeapon() != nullptr
                                ? range()->GetRangedWeapon()->Ammo()->GetRemainingBullets()
                                : -1)
                        << " rounds left); it has " << target.Get()->GetHealth() << " of "
                        << target.Get()->GetMaxHealth() << " at "
                        << Vector3::Distance(target.Get()->transform()->position(), SurvivorAt())
                        << " m";
    EXPECT_FALSE(survivor->GetComponent<PlayerDamageTarget>()->IsDead());
    Frames(10, kHudFrame);
    EXPECT_NE(HudExperience(), std::make_pair(barBefore, levelBefore))
        << "the kill shows on the HUD's experience bar";
}

}  // namespace
}  // namespace game
