// The shipped game played headless from its first start through the whole
// tutorial, as a player plays it: the intro, the control windows, the walk to
// the chest and its loot, the closing window, the repair of the bridge's key
// lock, then the world map and the city. Only the HUD's stick and buttons and
// the windows' buttons are used; no developer skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "camera_hud/HudPlayTesting.h"
#include "camera_hud/PlayerUI.h"
#include "flow/CityInitBootstrap.h"
#include "flow/GameConfig.h"
#include "flow/GameController.h"
#include "flow/LoadingInitBootstrap.h"
#include "flow/PlayerInitBootstrap.h"
#include "items/inventory/Inventory.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "needs/LootableInventory.h"
#include "needs/RepairableKeyLock.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/LayerSettings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/RemoteConfig.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "platform/ui/EventSystem.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntities.h"
#include "save/LocalFileSaveGameProvider.h"
#include "save/SaveGameManager.h"
#include "save/SerializableGameData.h"
#include "screens/InventoryLootWindow.h"
#include "screens/RepairWindow.h"
#include "services/ads/AdsManager.h"
#include "ui/windows/WindowDirectory.h"
#include "world_map/FtueWindows.h"
#include "world_map/MissionDirectory.h"
#include "world_map/QuestManager.h"
#include "world_map/QuestSO.h"
#include "world_map/StorySO.h"
#include "world_map/TutorialController.h"

namespace game {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::SceneManager;
using testing::kHudFrame;

const std::filesystem::path kAssets = SURVIVOR_ASSETS_DIR;

class TutorialPlayTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetDataPath(kAssets);
        platform::Application::SetPersistentDataPath(Root() / "data");
        SceneManager::SetScenesFolder(kAssets / "scenes");
        platform::ObjectTemplate::SetTemplatesFolder(kAssets / "templates");
        platform::AssetDatabase::SetDefinitionsFolder(kAssets / "definitions");
        platform::AnimatorController::SetFolder(kAssets / "controllers");
        platform::RemoteConfig::LoadPublishedValues(kAssets / "config" / "RemoteConfig.json");
        platform::LayerSettings::Load(kAssets / "config" / "Layers.json");
        platform::PlayerPrefs::ResetForTests();
        PlayerInitBootstrap::ResetStatics();
        ServerEntities::ResetAll();
        // The device's own player, as the runner adds it.
        platform::Input::AddPlayer(0);
    }
    void TearDown() override {
        Engine::Quit();
        PlayerInitBootstrap::ResetStatics();
        EngineTest::TearDown();
        ServerEntities::ResetAll();
        MissionDirectory::Reset();
        GameConfig::ResetActiveGameConfig();
        platform::PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
        platform::AnimatorController::SetFolder("assets/controllers");
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        platform::AssetDatabase::Reset();
        platform::LayerSettings::Reset();
    }

    static std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }
    static bool Arrived(const std::string& scene) {
        const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
        return ActiveScene() == scene && loading != nullptr && !loading->IsRunning() &&
               SurvivorPlayer::MainLocalPlayer() != nullptr;
    }
    template <class Condition>
    static bool Until(Condition done, int maxFrames) {
        return Engine::RunUntil(done, maxFrames, kHudFrame);
    }
    static SurvivorPlayer* Player() { return SurvivorPlayer::MainLocalPlayer(); }
    static Survivor* Body() { return Player() != nullptr ? Player()->GetSurvivor() : nullptr; }
    static int StepIndex() {
        const TutorialController* tutorial = TutorialController::Instance();
        return tutorial != nullptr ? tutorial->CurrentStepIndex() : -1;
    }
    template <class W>
    static W* OpenWindow(WindowTypes type) {
        W* window = WindowDirectory::GetWindowByType<W>(type);
        return window != nullptr && window->IsActive() ? window : nullptr;
    }
    // A tap on a button of the UI, through the event system.
    static void Tap(const platform::Component* button) {
        ASSERT_NE(button, nullptr);
        // The buttons act on the release; the click itself has no handler.
        platform::EventSystem::Click(button->gameObject());
        Engine::RunFrames(2, kHudFrame);
    }
    // Steers the stick toward the object, re-aiming as the survivor goes,
    // until `done` holds.
    template <class Condition>
    static bool WalkTowards(const GameObject& target, Condition done, int maxFrames) {
        const PlayerUI* hud = PlayerUI::Instance();
        if (hud == nullptr)
            return false;
        for (int frame = 0; frame < maxFrames; frame += 5) {
            if (done())
                break;
            const platform::Vector3 from = Body()->transform()->position();
            const platform::Vector3 to = target.transform()->position();
            const float dx = to.x - from.x;
            const float dz = to.z - from.z;
            const float length = std::sqrt(dx * dx + dz * dz);
            if (length > 0.01f)
                testing::HoldJoystick(*hud, dx / length, dz / length);
            Engine::RunFrames(5, kHudFrame);
        }
        testing::HoldJoystick(*hud, 0, 0);
        Engine::RunFrames(2, kHudFrame);
        return done();
    }
    // The HUD's contextual button offers a source on an object with a T.
    template <class T>
    static bool HasSourceOf() {
        const Survivor* body = Body();
        const auto* user = body != nullptr ? body->GetComponent<ContextualActionUser>() : nullptr;
        const ContextualActionSource* active =
            user != nullptr ? user->ActiveContextualActionSource() : nullptr;
        return active != nullptr && active->gameObject()->GetComponentInParent<T>() != nullptr;
    }
};

TEST_F(TutorialPlayTest, AFreshSaveIsPlayedFromTheFirstStartIntoTheCityWithTheTutorialDone) {
    platform::LogCapture log(getenv("TUT_ECHO") != nullptr);
    ASSERT_TRUE(SceneManager::LoadScene("Splash"));
    ASSERT_TRUE(Until([] { return Arrived("FTUE Level"); }, 3000)) << ActiveScene();
    ASSERT_FALSE(Player()->IsFtueCompleted());
    ASSERT_TRUE(Until([] { return StepIndex() >= 1; }, 600)) << "the script starts";

    // The intro dialog plays, then the controls are chosen and shown.
    ASSERT_TRUE(Until(
        [] {
            return OpenWindow<FtueSelectControlsWindow>(WindowTypes::FtueSelectControls) != nullptr;
        },
        900));
    Tap(OpenWindow<FtueSelectControlsWindow>(WindowTypes::FtueSelectControls)->SimpleButton());
    EXPECT_TRUE(Player()->OptionsData().UseSimpleControllers());
    ASSERT_TRUE(Until(
        [] {
            return OpenWindow<FtueDisplayControlsWindow>(WindowTypes::FtueDisplayControls) !=
                   nullptr;
        },
        60));
    auto* controls = OpenWindow<FtueDisplayControlsWindow>(WindowTypes::FtueDisplayControls);
    EXPECT_TRUE(controls->SimpleControls()->activeSelf());
    EXPECT_FALSE(controls->AdvancedControls()->activeSelf());
    Tap(controls->CloseButton());

    // The stick is handed over: walk to the chest and loot it.
    GameObject* chest = GameObject::Find("Tutorial Chest Point");
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(WalkTowards(
        *chest, [] { return HasSourceOf<LootableInventory>(); }, 1500))
        << "the chest is offered; step " << StepIndex();
    ASSERT_TRUE(Until([] { return PlayerUI::Instance()->HasContextualAction(); }, 100));
    testing::PressContextualButton(*PlayerUI::Instance());
    ASSERT_TRUE(Until(
        [] { return OpenWindow<InventoryLootWindow>(WindowTypes::TwoInventories) != nullptr; },
        300));
    auto* loot = OpenWindow<InventoryLootWindow>(WindowTypes::TwoInventories);
    Tap(loot->TakeAllButton());
    // The loot window's own close (its template has no close button).
    if (loot->IsActive())
        loot->Close(WindowCloseModes::CloseButton);
    EXPECT_EQ(Body()->GetBag()->GetItemCount(ItemIds::Wood1Planks), 6);
    EXPECT_EQ(Body()->GetBag()->GetItemCount(ItemIds::Rope), 2);

    // The bridge's dialog, then the closing window.
    ASSERT_TRUE(Until(
        [] { return OpenWindow<FtueFinalWindow>(WindowTypes::FtueFinalWindow) != nullptr; }, 900))
        << "step " << StepIndex();
    Tap(OpenWindow<FtueFinalWindow>(WindowTypes::FtueFinalWindow)->CloseButton());

    // The key lock: walk up, open its repair window, pay and repair.
    GameObject* bridge = GameObject::Find("Bridge Key Lock");
    ASSERT_NE(bridge, nullptr);
    ASSERT_TRUE(WalkTowards(
        *bridge, [] { return HasSourceOf<RepairableKeyLock>(); }, 3000))
        << "the key lock is offered; step " << StepIndex();
    ASSERT_TRUE(Until([] { return PlayerUI::Instance()->HasContextualAction(); }, 100));
    testing::PressContextualButton(*PlayerUI::Instance());
    ASSERT_TRUE(
        Until([] { return OpenWindow<RepairWindow>(WindowTypes::RepairWindow) != nullptr; }, 300));
    auto* repair = OpenWindow<RepairWindow>(WindowTypes::RepairWindow);
    EXPECT_TRUE(GameController::Instance()->IsBridgeTutorial())
        << "the bag pays the first repair: the bridge tutorial runs";
    const std::vector<RepairWindow::CostRow> costs = repair->Costs();
    for (size_t row = 0; row < costs.size(); ++row) {
        Inventory* bag = Body()->GetBag();
        for (int i = 0; i < bag->SlotCount(); ++i) {
            if (bag->GetSlot(i)->InventoryItem() == costs[row].item) {
                EXPECT_TRUE(repair->DropMaterial(static_cast<int>(row), bag->GetSlot(i)));
                break;
            }
        }
    }
    Tap(repair->RepairButton());
    ASSERT_TRUE(Player()->IsFirstFtueSceneCompleted()) << "the bridge at node 1 is unlocked";
    EXPECT_FALSE(GameController::Instance()->IsBridgeTutorial());

    // The tutorial level ends: the world map, then the city.
    ASSERT_TRUE(Until([] { return Arrived("World Map"); }, 1500)) << ActiveScene();
    ASSERT_TRUE(
        Until([] { return Arrived("City") && CityInitBootstrap::Active() != nullptr; }, 3000))
        << ActiveScene();
    EXPECT_TRUE(Player()->IsFtueCompleted());
    const QuestManager* quests = QuestManager::Instance();
    ASSERT_NE(quests, nullptr);
    const StorySO* story1 = quests->FindStory(1);
    ASSERT_TRUE(story1 != nullptr && !story1->m_quests.empty());
    const QuestSO* first = story1->m_quests.front();
    EXPECT_TRUE(quests->IsQuestDiscovered(first));
    EXPECT_FALSE(log.Contains(platform::LogType::Error, "tutorial"));
    EXPECT_TRUE(log.Contains(platform::LogType::Log,
                             std::string(AdsManager::INTERSTITIAL_READY_LOG) + "False"))
        << "the world map's tutorial asks whether an interstitial is ready";
    EXPECT_EQ(GameConfig::Instance() != nullptr && GameConfig::Instance()->SkipFtue(), false);

    // The save on disk, read back, holds the finished tutorial.
    SaveGameManager::Instance()->SaveGame(true, true, false, false);
    Engine::RunFrames(5, kHudFrame);
    LocalFileSaveGameProvider disk;
    disk.SetFileMode(FileSaveModes::Compressed);
    std::shared_ptr<SerializableGameData> saved;
    disk.LoadGame(
        [&saved](bool ok, std::shared_ptr<SerializableGameData> data) {
            if (ok)
                saved = std::move(data);
        },
        false);
    Engine::RunFrames(5, kHudFrame);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->SerializablePlayer().FtueCompleted());
    EXPECT_TRUE(saved->UserUnlockData().PlayerHasUnlockInLevel(TutorialController::FTUE_BRIDGE_NODE,
                                                               MissionUnlockTypes::BridgeKeyLock));
    const auto& savedQuests = saved->PlayerQuestData().Quests();
    EXPECT_TRUE(std::any_of(savedQuests.begin(), savedQuests.end(), [first](const QuestData& q) {
        return q.QuestId() == first->m_questId;
    })) << "story 1 quest 1 is discovered in the save";

    // What the publisher saw of the tutorial, in order: each event by its
    // name and its own fields (after the ten common ones), a level end
    // without its seconds.
    std::vector<std::string> seen;
    for (const platform::AnalyticsEvent& sent : platform::AnalyticsClient::LoggedEvents()) {
        if (sent.name != "ftue_landmark" && sent.name.rfind("level_", 0) != 0 &&
            sent.name != "ftue_completed")
            continue;
        std::string line = sent.name;
        const size_t end = sent.name == "level_end" ? 11 : sent.parameters.size();
        for (size_t i = 10; i < end; ++i) {
            const auto& value = sent.parameters[i].value;
            line += " " + (std::holds_alternative<std::string>(value)
                               ? std::get<std::string>(value)
                               : std::to_string(std::get<int64_t>(value)));
        }
        seen.push_back(line);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "ftue_landmark 1 StartLoadingScreen", "ftue_landmark 2 ShowFirstTimeScreen",
                        "level_unlock ftue", "level_start ftue -1 -1",
                        "ftue_landmark 3 StartFTUECinematic",
                        // The bridge opens the way on to the second forest.
                        "level_unlock forest2", "ftue_landmark 9 RepairBridge", "level_end ftue",
                        "ftue_landmark 10 WorldMap", "ftue_landmark 11 SelectBase",
                        "ftue_landmark 12 TravelBase", "ftue_landmark 13 BaseLoaded",
                        "level_unlock base", "level_start base ftue -1", "ftue_completed 0 1"}));
}

}  // namespace
}  // namespace game
